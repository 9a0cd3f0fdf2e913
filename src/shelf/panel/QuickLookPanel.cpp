#include "shelf/panel/QuickLookPanel.h"

#include "platform/desktop/FileIcons.h"
#include "shelf/store/FilePicture.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeDatabase>
#include <QPainter>
#include <QWindow>

namespace {

constexpr int margin = 16;
constexpr int iconPixels = 128;
const QColor background(0x1E, 0x1E, 0x1E);

} // namespace

QuickLookPanel::QuickLookPanel()
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
{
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

QString QuickLookPanel::name() const
{
    return index_ < urls_.size() ? QFileInfo(urls_[index_].toLocalFile()).fileName() : QString();
}

void QuickLookPanel::load()
{
    const QString path = urls_[index_].toLocalFile();
    pages_ = FilePicture::pdfPages(path);
    showPage(0);
}

void QuickLookPanel::showPage(int page)
{
    const QString path = urls_[index_].toLocalFile();
    page_ = page;
    text_.clear();
    picture_ = FilePicture::of(path, int(side * devicePixelRatioF()), page);
    if (!picture_.isNull()) {
        picture_.setDevicePixelRatio(devicePixelRatioF());
        content_ = Content::picture;
    } else if (QFile file(path); QMimeDatabase().mimeTypeForFile(path).inherits(QStringLiteral("text/plain")) &&
                                 file.open(QIODevice::ReadOnly)) {
        text_ = QString::fromUtf8(file.read(textLimit));
        content_ = Content::text;
    } else {
        picture_ = FileIcons::image(path, iconPixels);
        content_ = Content::icon;
    }
    QString title = name();
    if (pages_ > 1)
        title += QStringLiteral(" — стр. %1 из %2").arg(page_ + 1).arg(pages_);
    if (urls_.size() > 1)
        title += QStringLiteral(" (%1 из %2)").arg(index_ + 1).arg(urls_.size());
    setWindowTitle(title);
    update();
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
    case Content::text:
        painter.setPen(QColor(0xE8, 0xE8, 0xE8));
        painter.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text_);
        break;
    case Content::icon: {
        const QSizeF icon = picture_.deviceIndependentSize();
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
        if (page_ + 1 < pages_)
            showPage(page_ + 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
