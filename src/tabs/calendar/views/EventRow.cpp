/*
 * Draws one event as a row and places a real child button on it for joining the call. setState()
 * brings in the texts and the ongoing and past marks, then repaints. Painting works from both
 * ends: the bar fixes the left edge of the text, the join button and the badge push its right edge
 * inwards, and the text gets what remains.
 */
#include "tabs/calendar/views/EventRow.h"

#include "shell/PlainButton.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"
#include "tabs/calendar/views/CalendarLook.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using CalendarLook::white;

namespace {

constexpr double sidePadding = 6;
constexpr double verticalPadding = 4;
constexpr double gap = 8;
constexpr double barWidth = 3;
constexpr double barHeight = 26;
constexpr double badgeHeight = 15;
constexpr QSize joinSize(24, 20);

QFont timeFont()
{
    return UiFont::system(10, QFont::Medium);
}
QFont titleFont()
{
    return UiFont::system(12, QFont::DemiBold);
}
QFont badgeFont()
{
    return UiFont::system(9, QFont::Bold);
}
const QString badgeText = QStringLiteral("идёт");

double textHeight()
{
    // The 1 is the space between the two lines; paintEvent() uses the same step to place the
    // title.
    return QFontMetricsF(timeFont()).height() + 1 + QFontMetricsF(titleFont()).height();
}

} // namespace

EventRow::EventRow(const CalendarEvent& event, const QColor& color, const std::optional<QUrl>& link,
                   QWidget* parent)
    : QAbstractButton(parent)
    , event_(event)
    , color_(color)
    , link_(link)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The fonts do not depend on the state, so the height is settled here once and setState() need
    // not touch it.
    setFixedHeight(sizeHint().height());
    const QString opens = QStringLiteral("Клик — открыть в календаре");
    setToolTip(UiFont::tip(event.location.isEmpty() ? opens : event.location + QLatin1Char('\n') + opens));
    // join_ exists only when there is a link, and link_ is not changed later, so the handler can
    // dereference it.
    if (link_) {
        PlainButton::Look look;
        look.radius = 5;
        look.fill = white(0.12);
        look.font = UiFont::system(10);
        join_ = new PlainButton(QString(), QStringLiteral("video.fill"), look, this);
        join_->setFixedSize(joinSize);
        join_->setToolTip(QStringLiteral("Подключиться"));
        connect(join_, &PlainButton::clicked, this, [this] { Q_EMIT joinClicked(*link_); });
    }
}

PlainButton* EventRow::joinButton() const
{
    // Decided from the state and not from the widget's visibility, so painting reserves the same
    // room even before the row is shown.
    return join_ && !state_.past ? join_ : nullptr;
}

void EventRow::setState(const AgendaRow& state)
{
    if (state_ == state)
        return;
    state_ = state;
    if (join_)
        join_->setVisible(!state.past);
    placeJoin();
    update();
}

QSize EventRow::sizeHint() const
{
    // The bar sets the least height: 26 + 2 * 4 = 34. Text 28.3 high gives 36.3, rounded up to 37
    // so that nothing is cut.
    return {200, int(std::ceil(std::max(barHeight, textHeight()) + 2 * verticalPadding))};
}

double EventRow::badgeWidth() const
{
    // The 10 is the padding, 5 on each side of the word.
    return QFontMetricsF(badgeFont()).horizontalAdvance(badgeText) + 10;
}

void EventRow::placeJoin()
{
    // In a row 300 wide and 36 high the button lands at x = 300 - 6 - 24 = 270, y = 8.
    if (join_)
        join_->move(int(width() - sidePadding - joinSize.width()), (height() - joinSize.height()) / 2);
}

void EventRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    placeJoin();
}

void EventRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before the background is filled, so a past row fades as a whole. The join button is a
    // separate widget and is hidden by then.
    if (state_.past)
        painter.setOpacity(pastOpacity);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(background, white(state_.ongoing ? 0.12 : 0.05));
    // Multiplied, so that a pressed past row stays fainter than a pressed current one: 0.45 * 0.6
    // = 0.27. The background is already painted and keeps its look.
    if (isDown())
        painter.setOpacity(painter.opacity() * 0.6);

    QPainterPath bar;
    bar.addRoundedRect(QRectF(sidePadding, (height() - barHeight) / 2, barWidth, barHeight), 1.5, 1.5);
    painter.fillPath(bar, color_);

    // What stands at the right end: the badge, then the join button.
    double right = width() - sidePadding;
    // At a width of 300 the right edge moves from 294 to 294 - 32 = 262.
    if (joinButton())
        right -= joinSize.width() + gap;
    if (state_.ongoing) {
        const QRectF badge(right - badgeWidth(), (height() - badgeHeight) / 2, badgeWidth(), badgeHeight);
        QPainterPath capsule;
        capsule.addRoundedRect(badge, badgeHeight / 2, badgeHeight / 2);
        painter.fillPath(capsule, SystemColors::green);
        painter.setFont(badgeFont());
        painter.setPen(Qt::black);
        painter.drawText(badge, Qt::AlignCenter, badgeText);
        right = badge.left() - gap;
    }

    const double left = sidePadding + barWidth + gap;
    // At a width of 300 with no badge or button this is 294 - 4 - 17 = 273. A row too narrow for
    // its parts would give a negative width, hence the floor at zero.
    const double room = std::max(0.0, right - 4 - left);
    const QFontMetricsF timeMetrics(timeFont());
    const QFontMetricsF titleMetrics(titleFont());
    const double top = (height() - textHeight()) / 2;
    painter.setFont(timeFont());
    painter.setPen(state_.ongoing ? SystemColors::green : CalendarLook::dim());
    UiFont::drawTabular(painter, QRectF(left, top, room, timeMetrics.height()), Qt::AlignLeft, state_.when);
    painter.setFont(titleFont());
    painter.setPen(Qt::white);
    UiFont::drawLine(painter, QRectF(left, top + timeMetrics.height() + 1, room, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, state_.title);
}
