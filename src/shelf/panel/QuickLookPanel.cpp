/*
 * Previews one file of a list at a time, choosing between a picture, a PDF page, a text's
 * beginning and an icon. Loading a file resets the page state and raises a serial number; each
 * page job carries that number and its page, so a late result can be matched with what is wanted
 * now. One job runs at a time, and its end starts the next if the file or page changed meanwhile.
 * The list is set first and an item shown after it, since setting the list loads nothing.
 */
#include "shelf/panel/QuickLookPanel.h"

#include "platform/desktop/FileIcons.h"
#include "shelf/store/FilePicture.h"
#include "shelf/store/ShelfWorker.h"
#include "shell/UiFont.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeDatabase>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

constexpr int margin = 16;
constexpr int iconPixels = 128;
const QColor background(0x1E, 0x1E, 0x1E);

} // namespace

QuickLookPanel::QuickLookPanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Without this, the preview would count among the windows whose closing can end the
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    resize(side + 2 * margin, side + 2 * margin);
}

void QuickLookPanel::setUrls(QList<QUrl> urls)
{
    urls_ = std::move(urls);
    index_ = 0;
}

void QuickLookPanel::showItem(int index)
{
    // Stepping past either end is ignored rather than wrapped, so Left on the first file leaves it
    // and its page as they are.
    if (index < 0 || index >= urls_.size())
        return;
    index_ = index;
    load();
}

void QuickLookPanel::makeKey()
{
    raise();
    activateWindow();
    if (QWindow* window = windowHandle())
        window->requestActivate();
}

// QRect's right() and bottom() lie one pixel inside the true edge, hence the added ones. A panel
// at x 100, 500 wide, has its centre at 349, so a 592 wide preview starts at 350 - 296 = 54. An
// empty screen means no clamping.
QRect QuickLookPanel::frameUnder(const QRect& panel, const QRect& screen, QSize size)
{
    constexpr int gap = 8;
    QRect frame(QPoint(panel.center().x() + 1 - size.width() / 2, panel.bottom() + 1 + gap), size);
    if (screen.isEmpty())
        return frame;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A window wider than the screen therefore sticks to the left edge.
    frame.moveLeft(std::clamp(frame.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    frame.moveTop(std::clamp(frame.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return frame;
}

void QuickLookPanel::showUnder(QWidget& panel)
{
    const QScreen* screen = panel.screen();
    setGeometry(frameUnder(panel.frameGeometry(), screen ? screen->availableGeometry() : QRect(), size()));
    // A window of the panel's: the window manager keeps it with the panel.
    winId();
    // winId() has made the native window by now, so the parent can be set before the first show.
    if (QWindow* window = windowHandle())
        window->setTransientParent(panel.windowHandle());
    show();
}

QString QuickLookPanel::path() const
{
    return index_ < urls_.size() ? urls_[index_].toLocalFile() : QString();
}

QString QuickLookPanel::name() const
{
    return QFileInfo(path()).fileName();
}

// The side in device pixels: 560 points at a ratio of 1.5 ask for 840.
int QuickLookPanel::pixels() const
{
    return int(side * devicePixelRatioF());
}

void QuickLookPanel::load()
{
    const QString file = path();
    // Makes the result of a job still running stale, even when the same file is loaded again.
    ++shown_;
    page_ = 0;
    pages_ = 0;
    pdf_ = false;
    text_.clear();
    picture_ = FilePicture::of(file, pixels());
    if (!picture_.isNull()) {
        picture_.setDevicePixelRatio(devicePixelRatioF());
        content_ = Content::picture;
    } else if (worker_ && FilePicture::isPdf(file)) {
        // Blank until its first page is drawn.
        pdf_ = true;
        content_ = Content::none;
        drawPage();
    } else if (QFile text(file); QMimeDatabase().mimeTypeForFile(file).inherits(QStringLiteral("text/plain")) &&
                                 text.open(QIODevice::ReadOnly)) {
        // Reads at most 65536 bytes, so a huge file costs no more than a modest one.
        text_ = QString::fromUtf8(text.read(textLimit));
        content_ = Content::text;
    } else {
        showIcon(file);
    }
    showTitle();
    update();
}

// Number and title change at once, while the old picture stays until the new page arrives. The key
// handler checks the range before calling.
void QuickLookPanel::showPage(int page)
{
    page_ = page;
    showTitle();
    drawPage();
}

void QuickLookPanel::drawPage()
{
    // One job at a time: its end asks for the page wanted by then.
    if (drawing_)
        return;
    // Both callbacks take this copy, because `shown_` and `page_` may have moved on when they run.
    // Pages count from 0 here; only the title adds 1.
    const PageJob job{shown_, page_};
    drawing_ = job;
    ShelfJob look;
    look.kind = ShelfJob::Kind::look;
    look.files = {path()};
    look.size = pixels();
    look.pages = {ShelfJobPage{0, page_, 0}};
    const QPointer<QuickLookPanel> self(this);
    worker_->run(
        look,
        [self, job](const ShelfJobEvent& event) {
            if (self && event.kind == ShelfJobEvent::Kind::picture && event.pdfIndex == job.page)
                self->pageDrawn(job, event.image, event.pages);
        },
        [self, job](const ShelfWorker::End&) {
            if (self)
                self->pageJobEnded(job);
        });
}

void QuickLookPanel::pageDrawn(const PageJob& job, const QImage& image, int pages)
{
    // Only the file is compared, not the page: a page the user has already left still shows until
    // the newer one is drawn.
    if (job.shown != shown_ || image.isNull())
        return;
    pages_ = pages;
    picture_ = image;
    picture_.setDevicePixelRatio(devicePixelRatioF());
    content_ = Content::picture;
    showTitle();
    update();
}

void QuickLookPanel::pageJobEnded(const PageJob& job)
{
    // Must come before drawPage(), which returns at once while a job is set.
    drawing_.reset();
    if (!pdf_)
        return;
    // Pages skipped in a hurry are never drawn: if page 1 is being drawn while the user steps on
    // to 3, this asks for 3 next and passes over 2.
    if (job.shown != shown_ || job.page != page_) {
        drawPage();
    } else if (content_ == Content::none) {
        // Not even its first page could be drawn.
        showIcon(path());
        update();
    }
}

void QuickLookPanel::showIcon(const QString& file)
{
    picture_ = FileIcons::image(file, iconPixels);
    content_ = Content::icon;
}

// The second of three files at page 4 of 10 reads "name — стр. 4 из 10 (2 из 3)". The page part
// waits until the first drawn page has told the count.
void QuickLookPanel::showTitle()
{
    QString title = name();
    if (pages_ > 1)
        title += QStringLiteral(" — стр. %1 из %2").arg(page_ + 1).arg(pages_);
    if (urls_.size() > 1)
        title += QStringLiteral(" (%1 из %2)").arg(index_ + 1).arg(urls_.size());
    setWindowTitle(title);
}

void QuickLookPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), background);
    const QRect room = rect().adjusted(margin, margin, -margin, -margin);
    switch (content_) {
    case Content::none:
        break;
    case Content::picture: {
        // Made to fit the room already.
        const QSizeF shown = picture_.deviceIndependentSize();
        painter.drawImage(QRectF(QPointF(room.center()) - QPointF(shown.width() / 2, shown.height() / 2), shown),
                          picture_);
        break;
    }
    case Content::text: {
        const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // Rounded up so that a partly visible last line counts: 560 points at a spacing of 17 give
        // 32.9, so 33 lines.
        const int lines = int(std::ceil(room.height() / QFontMetricsF(font).lineSpacing()));
        painter.setPen(QColor(0xE8, 0xE8, 0xE8));
        painter.setFont(font);
        painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere,
                         UiFont::shownStart(text_, room.width(), lines).toString());
        break;
    }
    case Content::icon: {
        const QSizeF icon = picture_.deviceIndependentSize();
        // The icon stands on the room's middle line, leaving the lower half for the name.
        const QRectF iconBox(room.center().x() - icon.width() / 2, room.center().y() - icon.height(), icon.width(),
                             icon.height());
        painter.drawImage(iconBox, picture_);
        painter.setPen(QColor(0xE8, 0xE8, 0xE8));
        painter.drawText(QRectF(room.left(), iconBox.bottom() + 12, room.width(), 40),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, name());
        break;
    }
    }
}

void QuickLookPanel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        return;
    case Qt::Key_Left:
        showItem(index_ - 1);
        return;
    case Qt::Key_Right:
        showItem(index_ + 1);
        return;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        if (page_ > 0)
            showPage(page_ - 1);
        return;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        // The count is 0 for other files and until a PDF's first page is drawn, so Down does
        // nothing then.
        if (page_ + 1 < pages_)
            showPage(page_ + 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
