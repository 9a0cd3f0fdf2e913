/*
 * Shows one history entry as a small card and turns mouse input into copying, pinning, shelving,
 * removing or dragging it. setEntry replaces the entry together with its tooltip, pin look and
 * file icon, while the other setters store one value and ask for a repaint; paintEvent then draws
 * from that stored state. A left press is remembered in pressedAt_, and either a long enough move
 * spends it on a drag or a release inside the card spends it on a click.
 */
#include "tabs/clipboard/views/ClipCard.h"

#include "platform/core/UnitWords.h"
#include "platform/desktop/FileIcons.h"
#include "platform/desktop/PasteboardData.h"
#include "platform/time/Clock.h"
#include "shelf/store/ShelfStore.h"
#include "shell/Icons.h"
#include "shell/PlainButton.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"
#include "tabs/clipboard/ClipboardHistory.h"

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double cornerRadius = 10;
constexpr int iconSide = 40;
constexpr int buttonSide = 16;
// The picker's number badge and a pinned card's star in the top-left corner.
constexpr double cornerTop = 4;
constexpr double badgeSide = 13;
constexpr double starSide = 8;
// The last line of a text kept only in part.
const QString cutMark = QStringLiteral("обрезано");

using SystemColors::white;

// A white symbol on a grey disc; `filled` false leaves the disc faint, as
// the pin of an entry that is not pinned.
PlainButton::Look cornerLook(bool filled = true)
{
    PlainButton::Look look;
    look.shape = PlainButton::Shape::circle;
    look.fill = QColor(0x8E, 0x8E, 0x93, filled ? 255 : 96);
    look.ink = Qt::white;
    look.symbolSize = 9;
    return look;
}

PlainButton* cornerButton(const QString& symbol, QWidget* parent)
{
    auto* button = new PlainButton(QString(), symbol, cornerLook(), parent);
    button->setFixedSize(buttonSide, buttonSide);
    button->hide();
    return button;
}

} // namespace

ClipCard::ClipCard(const ClipEntry& entry, const Services& services, QWidget* parent)
    : QWidget(parent)
    , services_(services)
{
    setFixedSize(cardWidth, cardHeight);
    setAttribute(Qt::WA_Hover);
    pin_ = cornerButton(QStringLiteral("star"), this);
    shelf_ = cornerButton(QStringLiteral("arrow.down"), this);
    shelf_->setToolTip(QStringLiteral("Положить на полку"));
    remove_ = cornerButton(QStringLiteral("xmark"), this);
    remove_->setToolTip(QStringLiteral("Убрать из истории"));
    // Buttons right to left from the corner, 3 in and 2 apart.
    int x = cardWidth - 3 - buttonSide;
    // On the 72-wide card the left edges come out as 53, 35 and 17, so the pin is leftmost and the
    // remove button sits in the corner.
    for (PlainButton* button : {remove_, shelf_, pin_}) {
        button->move(x, 3);
        x -= buttonSide + 2;
    }
    connect(pin_, &QAbstractButton::clicked, this, [this] { services_.history.togglePin(entry_.id); });
    connect(shelf_, &QAbstractButton::clicked, this, [this] {
        // The store is handed no entry and takes what the clipboard holds, so the copy has to come
        // first.
        services_.history.copy(entry_);
        services_.store.addFromClipboard();
    });
    connect(remove_, &QAbstractButton::clicked, this, [this] { services_.history.remove(entry_.id); });
    setEntry(entry);
}

// Leaves hover_, copied_, number_ and chosen_ alone, which is how a card the page reuses keeps its
// hover and its copied mark across a rebuild.
void ClipCard::setEntry(const ClipEntry& entry)
{
    entry_ = entry;
    const bool pinned = entry.pinned;
    pin_->setSymbol(pinned ? QStringLiteral("star.fill") : QStringLiteral("star"));
    pin_->setLook(cornerLook(pinned));
    pin_->setToolTip(pinned ? QStringLiteral("Открепить")
                            : QStringLiteral("Закрепить — не пропадёт и сохранится после перезапуска"));
    QString help = QStringLiteral("Скопировано в ") +
                   entry.date.toTimeZone(services_.clock.timeZone()).toString(QStringLiteral("HH:mm"));
    if (entry.cut())
        help += QStringLiteral("\nТекст длиннее %1 МБ: сохранено и вставится только начало")
                    .arg(ClipboardHistory::textLimit / (1024 * 1024));
    setToolTip(help);
    const QList<QUrl>* files = entry.files();
    // Fetched here so that painting only draws a ready image. The size is in device pixels: 40 at
    // a ratio of 1.5 asks for 60. A files entry must hold at least one URL for front().
    fileIcon_ = files ? FileIcons::image(files->front().toLocalFile(), qRound(iconSide * devicePixelRatioF())) : QImage();
    update();
}

void ClipCard::setNumber(std::optional<int> number)
{
    if (number_ == number)
        return;
    number_ = number;
    update();
}

void ClipCard::setChosen(bool chosen)
{
    if (chosen_ == chosen)
        return;
    chosen_ = chosen;
    update();
}

QString ClipCard::filesCaption(const QList<QUrl>& files)
{
    if (files.size() == 1)
        return QFileInfo(files.front().toLocalFile()).fileName();
    return declined(files.size(), {"файл", "файла", "файлов"});
}

QMimeData* ClipCard::dragData() const
{
    if (const QString* text = entry_.text())
        return PasteboardData::text(*text);
    if (const ClipImage* image = entry_.image())
        return PasteboardData::png(image->png);
    // Reached when the entry has neither text nor image, so it must then have a files list with at
    // least one URL.
    return PasteboardData::files({entry_.files()->front()});
}

void ClipCard::setHover(bool hover)
{
    if (hover_ == hover)
        return;
    hover_ = hover;
    for (PlainButton* button : {pin_, shelf_, remove_})
        button->setVisible(hover);
    update();
}

void ClipCard::enterEvent(QEnterEvent* event)
{
    setHover(true);
    QWidget::enterEvent(event);
}

void ClipCard::leaveEvent(QEvent* event)
{
    setHover(false);
    QWidget::leaveEvent(event);
}

void ClipCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressedAt_ = event->position().toPoint();
    event->accept();
}

void ClipCard::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is horizontal plus vertical travel: with a threshold of 10, 6 across and 3 down
    // is still a click, 6 and 4 starts a drag.
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec, which runs its own event loop until the drop: later moves cannot start
    // a second drag, and the release does not count as a click.
    pressedAt_.reset();
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData());
    drag->setPixmap(grab());
    drag->setHotSpot(event->position().toPoint());
    drag->exec(Qt::CopyAction);
}

void ClipCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before pressedAt_ is cleared. A release outside the card is no click, and the
    // release of any button ends the wait for one.
    const bool clicked = pressedAt_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressedAt_.reset();
    if (clicked)
        click();
}

void ClipCard::click()
{
    copied_ = true;
    update();
    if (!copiedWait_.isActive())
        copiedWait_ = services_.scheduler.after(copiedSeconds, [this] {
            copied_ = false;
            update();
        });
    // Last: the page reorders its cards at once, this one among them.
    services_.history.copy(entry_);
}

void ClipCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, white(hover_ || chosen_ ? 0.13 : 0.06));
    if (chosen_) {
        painter.setPen(QPen(white(0.8), 1.5));
        // The pen is centred on its path, so insetting by half its width of 1.5 keeps the whole
        // border inside the widget; the radius shrinks by the same 0.75 to 9.25 to stay parallel
        // to the background's corner.
        const QRectF inside = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        painter.drawRoundedRect(inside, cornerRadius - 0.75, cornerRadius - 0.75);
    }
    paintContent(painter);
    paintCorner(painter);
    // Painted after content and badge so that it darkens both; the hover buttons are child widgets
    // and still appear above it.
    if (copied_) {
        painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.75f));
        painter.setFont(UiFont::system(10, QFont::Medium));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Скопировано"));
    }
}

void ClipCard::paintContent(QPainter& painter) const
{
    if (const QString* text = entry_.text()) {
        const QFont font = UiFont::system(10);
        // The picker's number badge or the pin's star keeps the corner, and a
        // hovered card's buttons its top: the text starts under them, never
        // behind them.
        const double top = number_         ? cornerTop + badgeSide + 2
                           : hover_        ? 3 + buttonSide + 2
                           : entry_.pinned ? cornerTop + starSide + 2
                                           : 7;
        // The top is 19 with a number badge, 21 when hovered, 14 with a star and 7 otherwise. A
        // badge takes precedence over hover, and its 19 is exactly where the buttons end (3 + 16).
        const QRectF box = QRectF(rect()).adjusted(7, top, -7, -7);
        painter.setFont(font);
        painter.setPen(white(0.9));
        const double step = QFontMetricsF(font).lineSpacing();
        // Only whole lines count: a box 58 high with a spacing of 13 holds 4. At least one is
        // tried even if the font is taller than the box.
        const int lines = std::clamp(int(box.height() / step), 1, 6);
        // A text kept only in part says so on its last line.
        const bool cut = entry_.cut() && lines > 1;
        double y = box.top();
        for (const QString& line : UiFont::wrapped(font, box.width(), *text, cut ? lines - 1 : lines)) {
            painter.drawText(QRectF(box.left(), y, box.width(), step), Qt::AlignLeft | Qt::AlignTop, line);
            y += step;
        }
        // Placed by line number, not by y, so the mark stays on the last row even when the wrapped
        // text took fewer lines.
        if (cut) {
            painter.setPen(white(0.5));
            painter.drawText(QRectF(box.left(), box.top() + step * (lines - 1), box.width(), step),
                             Qt::AlignLeft | Qt::AlignTop, cutMark);
        }
    } else if (const ClipImage* image = entry_.image()) {
        if (image->thumb.isNull())
            return; // still being made
        const QRectF box = QRectF(rect()).adjusted(6, 6, -6, -6);
        // The box is 60 by 72, and scaling works both ways: 200 by 100 becomes 60 by 30, while 10
        // by 10 grows to 60 by 60.
        const QSizeF fitted = image->thumb.deviceIndependentSize().scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        // A photo, not pixel art: smoothed.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image->thumb);
    } else if (const QList<QUrl>* files = entry_.files()) {
        const QFont font = UiFont::system(10);
        const double width = cardWidth - 8;
        const QStringList lines = UiFont::wrapped(font, width, filesCaption(*files), 2, Qt::ElideMiddle);
        const double step = QFontMetricsF(font).lineSpacing();
        // Icon, gap and caption are centred as one block: with a spacing of 13, two lines make 70
        // and start at 7, one line makes 57 and starts at 13.5.
        const double height = iconSide + 4 + step * double(lines.size());
        double y = (cardHeight - height) / 2;
        painter.drawImage(QRectF((cardWidth - iconSide) / 2.0, y, iconSide, iconSide), fileIcon_);
        y += iconSide + 4;
        painter.setFont(font);
        painter.setPen(white(0.85));
        for (const QString& line : lines) {
            painter.drawText(QRectF(4, y, width, step), Qt::AlignHCenter | Qt::AlignTop, line);
            y += step;
        }
    }
}

void ClipCard::paintCorner(QPainter& painter) const
{
    constexpr double circle = badgeSide;
    constexpr double star = starSide;
    // On hover the filled pin button already tells that the entry is pinned, and beside a badge
    // the star (x from 20) would lie under that button (17 to 33).
    const bool showsStar = entry_.pinned && !hover_;
    // The star is centred on this height: its top is 4 + (13 - 8) / 2 = 6.5 beside a badge and
    // plain 4 without one.
    const double row = number_ ? circle : star;
    double x = 4;
    if (number_) {
        const QRectF badge(x, cornerTop, circle, circle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.85));
        painter.drawEllipse(badge);
        painter.setFont(UiFont::rounded(9, QFont::Bold));
        painter.setPen(Qt::black);
        painter.drawText(badge, Qt::AlignCenter, QString::number(*number_));
        x += circle + 3;
    }
    if (showsStar)
        Icons::paint(painter, QStringLiteral("star.fill"),
                     QRectF(x, cornerTop + (row - star) / 2, star, star), QColor::fromRgbF(1, 0.8f, 0, 0.9f));
}
