/*
 * Keeps a row of card widgets in step with the store and turns the mouse and wheel into selection
 * and sideways scrolling. A store change reuses cards by id and then lays the row out, as a resize
 * does too. A press records a starting point, a move past a threshold makes it a band, and the
 * release ends the band or counts as a tap. What must lie over the cards is painted by a separate
 * overlay, so a change to the band or the highlight has to update that widget too.
 */
#include "shelf/panel/ShelfArea.h"

#include "platform/time/Clock.h"
#include "shelf/cards/CardSelection.h"
#include "shelf/cards/ShelfCard.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/store/ShelfStore.h"
#include "shell/OpenTips.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double fieldRadius = 12;
constexpr int rowPadding = 2;
// The panel's two side paddings.
constexpr double panelPadding = 28;

using SystemColors::white;

} // namespace

// Over the whole page, taking no mouse: the drop highlight over the row and
// the band.
class ShelfArea::Overlay final : public QWidget {
public:
    explicit Overlay(ShelfArea& area)
        : QWidget(&area)
        , area_(area)
    {
        // The overlay lies above the cards and would otherwise take their clicks and hovers.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // On an empty shelf the page brightens its own dashed field instead, so the edge is not
        // drawn twice.
        if (area_.targeted() && !area_.store_.items().isEmpty())
            paintDashedField(painter, area_.cardsRect(), white(0.6));
        if (const auto& band = area_.band()) {
            painter.fillRect(*band, white(0.1));
            painter.setPen(QPen(white(0.5), 1));
            painter.setBrush(Qt::NoBrush);
            // Moved in by half the pen's width, so the 1 wide outline stays inside the filled
            // band.
            painter.drawRect(band->adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }

private:
    ShelfArea& area_;
};

ShelfArea::ShelfArea(ShelfStore& store, ShelfUI& ui, Clock& clock, Scheduler& scheduler, CardHooks hooks,
                     QString noteKey, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , ui_(ui)
    , clock_(clock)
    , scheduler_(scheduler)
    , openTips_(new OpenTips(scheduler, this))
    , hooks_(std::move(hooks))
    , noteKey_(std::move(noteKey))
    , scroll_(new QScrollArea(this))
    , row_(new QWidget)
    , overlay_(new Overlay(*this))
{
    // Replaces whatever hook the caller passed under this name. It must be set before rebuild(),
    // which hands `hooks_` to each new card.
    hooks_.opened = [tips = openTips_](QWidget& card, const QString& line) {
        return tips->beside(card, line);
    };
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layOutRow() sizes the row itself; a resizable widget would be fitted to the viewport
    // instead.
    scroll_->setWidgetResizable(false);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setStyleSheet(QStringLiteral("background: transparent;"));
    // The scroll area takes ownership of the row here, which is why the row was made without a
    // parent.
    scroll_->setWidget(row_);
    // Lets eventFilter() see the wheel before the scroll area handles it.
    scroll_->viewport()->installEventFilter(this);
    // The frames move with the row; the band and the highlight follow.
    connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, overlay_,
            qOverload<>(&QWidget::update));
    connect(&store_, &ShelfStore::itemsChanged, this, &ShelfArea::rebuild);
    // The store may hold entries already, and no signal will come for those.
    rebuild();
}

void ShelfArea::setTargeted(bool on)
{
    if (targeted_ == on)
        return;
    targeted_ = on;
    // Which of the two widgets shows the highlight depends on whether the shelf is empty, so both
    // repaint.
    update();
    overlay_->update();
}

ShelfCard* ShelfArea::card(const QUuid& id) const
{
    const auto found =
        std::find_if(cards_.cbegin(), cards_.cend(), [&](ShelfCard* c) { return c->item().id == id; });
    return found == cards_.cend() ? nullptr : *found;
}

// mapTo() includes the scroll offset, so a card scrolled out on the left has a negative x. The
// frames thus share the coordinates of the mouse positions the band is drawn from.
QHash<QUuid, QRectF> ShelfArea::cardFrames() const
{
    QHash<QUuid, QRectF> frames;
    for (ShelfCard* card : cards_)
        frames.insert(card->item().id, QRectF(card->mapTo(this, QPoint(0, 0)), QSizeF(card->size())));
    return frames;
}

QRectF ShelfArea::cardsRect() const
{
    return {0, 0, double(width()), double(cardsHeight)};
}

QString ShelfArea::hintLine() const
{
    if (store_.items().size() >= 5)
        return QStringLiteral("Потяни отсюда вверх — выделить рамкой · Ctrl+A — все");
    return QStringLiteral("Брось файл или текст · ") + noteKey_ +
           QStringLiteral(" — заметка · Ctrl+Alt+V — буфер с клавиатуры");
}

QString ShelfArea::fieldText() const
{
    if (!store_.items().isEmpty())
        return {};
    return targeted_ ? QStringLiteral("Отпускай") : QStringLiteral("Брось сюда файл или текст");
}

void ShelfArea::rebuild()
{
    // A card that stays keeps its state (a "Скопировано" on show).
    QHash<QUuid, ShelfCard*> kept;
    for (ShelfCard* card : std::as_const(cards_))
        kept.insert(card->item().id, card);
    QList<ShelfCard*> cards;
    for (const ShelfItem& item : store_.items()) {
        // take() removes the card from `kept`, so what is left there after the loop belongs to
        // entries no longer in the store.
        ShelfCard* card = kept.take(item.id);
        if (card) {
            card->setItem(item);
        } else {
            card = new ShelfCard(item, store_, ui_, clock_, scheduler_, hooks_, row_);
            // A child added to a parent that is already visible stays hidden until it is shown.
            card->show();
        }
        cards.append(card);
    }
    for (ShelfCard* gone : std::as_const(kept))
        delete gone;
    cards_ = std::move(cards);
    scroll_->setVisible(!cards_.isEmpty());
    layOutRow();
    update();
}

void ShelfArea::layOutRow()
{
    int x = 0;
    for (ShelfCard* card : std::as_const(cards_)) {
        // Centres the card between the two paddings: a card 80 high would start at 2 + (88 - 4 -
        // 80) / 2 = 4.
        card->setGeometry(x, rowPadding + (cardsHeight - 2 * rowPadding - ShelfCard::cardHeight) / 2,
                          ShelfCard::cardWidth, ShelfCard::cardHeight);
        x += ShelfCard::cardWidth + cardSpacing;
    }
    // The loop adds a gap after the last card too; it is taken off so the row does not scroll past
    // its end.
    const int used = cards_.isEmpty() ? 0 : x - cardSpacing;
    const int least = int(std::max(ui_.metrics().width - panelPadding, 0.0));
    // The row fills at least the page, also with few cards. A panel width of 500 gives 500 - 28 =
    // 472, and a width below the padding gives 0 rather than a negative size.
    row_->resize(std::max({used, least, width()}), cardsHeight);
    overlay_->update();
}

void ShelfArea::resizeEvent(QResizeEvent*)
{
    scroll_->setGeometry(cardsRect().toRect());
    overlay_->setGeometry(rect());
    // Keeps the overlay above the scroll area and its cards.
    overlay_->raise();
    layOutRow();
}

void ShelfArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (store_.items().isEmpty()) {
        const QRectF field = cardsRect();
        paintDashedField(painter, field, white(targeted_ ? 0.6 : 0.18));
        painter.setFont(UiFont::system(12));
        painter.setPen(white(targeted_ ? 0.8 : 0.55));
        painter.drawText(field, Qt::AlignCenter, fieldText());
    }
    paintHintLine(painter, QRectF(0, cardsHeight + hintGap, width(), hintHeight), hintLine());
}

void ShelfArea::paintDashedField(QPainter& painter, const QRectF& box, const QColor& color)
{
    QPen pen(color, 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // In units of the pen's width: 5 drawn, 4 blank.
    pen.setDashPattern({5 / 1.5, 4 / 1.5});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    // Half the 1.5 wide pen falls on each side of the path, so the inset of 0.75 keeps the whole
    // stroke inside the box.
    path.addRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), fieldRadius, fieldRadius);
    painter.drawPath(path);
}

void ShelfArea::paintHintLine(QPainter& painter, const QRectF& line, const QString& text)
{
    const QFont font = UiFont::system(10);
    painter.setFont(font);
    painter.setPen(white(0.55));
    // A line too long for the width takes the second line the strip has room for.
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
}

void ShelfArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Kept in the page's coordinates, and also the mark that a left press is under way: moves and
    // releases without it are not handled here.
    down_ = event->position();
    band_.end();
}

void ShelfArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!down_)
        return;
    const QPointF moved = event->position() - *down_;
    // The threshold counts only until a band exists, so the band can shrink back to its start. A
    // move of (3, 2) is 3.6 long and ignored; (3, 3) is 4.2 and starts the band.
    if (!band_.rect() && std::hypot(moved.x(), moved.y()) < bandDistance)
        return;
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    // The frames are taken afresh on each move, because the row may have scrolled since the last
    // one.
    band_.drag(ui_, *down_, event->position(), ctrl, cardFrames());
    overlay_->update();
}

void ShelfArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !down_)
        return QWidget::mouseReleaseEvent(event);
    // Read before band_.end() below, as is the distance before `down_` is reset; afterwards a drag
    // could not be told from a tap.
    const bool banded = band_.rect().has_value();
    const QPointF moved = event->position() - *down_;
    down_.reset();
    band_.end();
    overlay_->update();
    // A press that went nowhere is a tap on the background.
    if (!banded && std::hypot(moved.x(), moved.y()) < bandDistance)
        CardSelection::backgroundTap(ui_, clock_.uptime());
}

bool ShelfArea::eventFilter(QObject* watched, QEvent* event)
{
    // An ordinary wheel turns the row sideways.
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        QScrollBar* bar = scroll_->horizontalScrollBar();
        const QPoint pixels = wheel->pixelDelta();
        const QPoint angle = wheel->angleDelta();
        // Pixel deltas win when the device gives them; otherwise half the angle is used, along the
        // stronger axis. One notch of 120 gives 60, and turning it towards the user gives -60,
        // which moves the row 60 to the right.
        const int step = !pixels.isNull()
                             ? (std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y())
                             : (std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y()) / 2;
        // With nothing to scroll the event goes on to its usual handling; otherwise true keeps the
        // scroll area from acting on it as well.
        if (bar->maximum() > 0 && step != 0) {
            bar->setValue(bar->value() - step);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
