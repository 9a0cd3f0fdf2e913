/*
 * Shows a vertical drum of whole numbers and changes its value by click, drag or scroll. These
 * inputs all end in set(), which clamps the number, slides the drum, asks for haptic feedback and
 * emits valueChanged(); setValue() jumps there with neither slide nor feedback. value_ changes at
 * once, while offset_ only shifts the picture and shrinks to 0 as the slide runs. Leftover scroll
 * travel and the number a drag began at are kept between events.
 */
#include "tabs/timers/views/TimeWheel.h"

#include "platform/input/Haptics.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "shell/CatSettings.h"
#include "shell/UiFont.h"

#include <QEasingCurve>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double slideFrame = 1.0 / 60;
constexpr double rightGap = 16; // left empty right of the numbers, under the unit
constexpr double unitWidth = 22;

const QColor chosenInk = QColor::fromRgbF(1, 1, 1, 0.95f);
const QColor otherInk = QColor::fromRgbF(1, 1, 1, 0.55f);
const QColor unitInk = QColor::fromRgbF(1, 1, 1, 0.50f);

} // namespace

// The upper bound is exclusive: 0 and 60 give the numbers 0 to 59. It is raised to at least lower
// + 1, so the wheel holds one number or more and clamp() has a valid range.
TimeWheel::TimeWheel(int lower, int upper, const QString& unit, Clock& clock, Scheduler& scheduler,
                     Haptics& haptics, QWidget* parent)
    : QWidget(parent)
    , lower_(lower)
    , upper_(std::max(upper, lower + 1))
    , unit_(unit)
    , clock_(clock)
    , scheduler_(scheduler)
    , haptics_(haptics)
    , value_(lower)
{
    setFixedHeight(int(wheelHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TimeWheel::sizeHint() const
{
    return {60, int(wheelHeight)};
}

int TimeWheel::clamp(int value) const
{
    return std::clamp(value, lower_, upper_ - 1);
}

void TimeWheel::setValue(int value)
{
    const int c = clamp(value);
    // A slide still running would go on writing offset_ after the jump, so it is cancelled first.
    slide_.cancel();
    offset_ = 0;
    if (c == value_)
        return;
    value_ = c;
    update();
    Q_EMIT valueChanged(c);
}

void TimeWheel::set(int wanted, const QString& why)
{
    const int c = clamp(wanted);
    if (c == value_)
        return;
    // A drag passes no reason and so isn't logged step by step; mouseReleaseEvent() writes one
    // line for the whole drag.
    if (!why.isEmpty())
        DebugLog::write(QStringLiteral("timer"),
                        QStringLiteral("барабан ") + unit_ + QStringLiteral(": ") + why, value_, "→", c);
    const int old = value_;
    value_ = c;
    // Going from 10 to 12 adds two rows to the offset, so 10 is still drawn in the middle when the
    // slide begins. Adding to the offset already there lets a change during a slide go on from
    // where the drum stands.
    slideFrom(offset_ + (c - old) * rowHeight);
    CatSettings::feel(haptics_, HapticPattern::alignment);
    Q_EMIT valueChanged(c);
}

void TimeWheel::slideFrom(double offset)
{
    offset_ = offset;
    update();
    const double start = clock_.uptime();
    // Progress comes from the time passed, not from counted frames, so late ticks don't make the
    // slide longer. The starting offset is captured by value because offset_ changes with each
    // tick.
    slide_ = scheduler_.every(slideFrame, [this, from = offset, start] {
        const double t = std::min((clock_.uptime() - start) / slideDuration + 1e-9, 1.0);
        // The curve slows towards its end: halfway through the time it stands at 0.75, leaving a
        // quarter of the offset.
        offset_ = from * (1 - QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t));
        update();
        if (t >= 1)
            slide_.cancel();
    });
}

QList<int> TimeWheel::shownNumbers() const
{
    QList<int> numbers;
    // Cut off at both ends of the range, with no wrapping round: at the lowest value nothing is
    // shown above it.
    for (int n = std::max(lower_, value_ - reach); n <= std::min(upper_ - 1, value_ + reach); ++n)
        numbers.append(n);
    return numbers;
}

std::optional<int> TimeWheel::numberAt(double y) const
{
    // Half a row is added so that the middle row covers half a row either side of the centre; a
    // point one full row below it gives value_ + 1. Places without a shown number give nothing.
    const int n = value_ + int(std::floor((y - height() / 2.0 + rowHeight / 2) / rowHeight));
    if (!shownNumbers().contains(n))
        return std::nullopt;
    return n;
}

void TimeWheel::paintEvent(QPaintEvent*)
{
    const double ratio = devicePixelRatioF();
    // The numbers are drawn on an image of their own, since the fade below would otherwise also
    // cut into what lies behind the widget. It is sized in device pixels to stay sharp on dense
    // screens.
    QImage column(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    column.setDevicePixelRatio(ratio);
    column.fill(Qt::transparent);
    {
        // The braces end this painter before the image is drawn on the widget.
        QPainter cells(&column);
        cells.setRenderHint(QPainter::TextAntialiasing);
        const QFont chosen = UiFont::rounded(15, QFont::DemiBold);
        const QFont other = UiFont::rounded(15);
        for (const int n : shownNumbers()) {
            const double centre = height() / 2.0 + (n - value_) * rowHeight + offset_;
            cells.setFont(n == value_ ? chosen : other);
            cells.setPen(n == value_ ? chosenInk : otherInk);
            UiFont::drawTabular(cells, QRectF(0, centre - rowHeight / 2, width() - rightGap, rowHeight),
                                Qt::AlignHCenter, QString::asprintf("%02d", n));
        }
        // The drum's fade: clear at the top and the bottom edge.
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(0.3, Qt::black);
        fade.setColorAt(0.7, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        // Keeps the numbers in proportion to the gradient's alpha, so only the opacity of its
        // stops matters, not their colour.
        cells.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        cells.fillRect(QRectF(0, 0, width(), height()), fade);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), column);
    painter.setFont(UiFont::system(9));
    painter.setPen(unitInk);
    // Drawn straight on the widget, so the unit neither fades nor slides with the numbers.
    painter.drawText(QRectF(width() - unitWidth, 0, unitWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     unit_);
}

void TimeWheel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    dragging_ = false;
    pressAt_ = event->position();
}

void TimeWheel::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_)
        return;
    const QPointF moved = event->position() - pressAt_;
    // Small movements still count as a click. Once a drag has begun, coming back near the start
    // doesn't end it.
    if (!dragging_ && std::hypot(moved.x(), moved.y()) < dragStart)
        return;
    dragging_ = true;
    // The number at the start of the drag is kept and the whole distance from the press applied to
    // it, so rounding errors don't add up. Dragging two rows down from 30 gives 28.
    const int base = dragFrom_.value_or(value_);
    dragFrom_ = base;
    set(base + int(std::round(moved.y() / -rowHeight)), QString());
}

void TimeWheel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_ || event->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        // Written before the reset, and needed so that the next drag takes its base from the
        // current value.
        if (dragFrom_) {
            DebugLog::write(QStringLiteral("timer"),
                            QStringLiteral("барабан ") + unit_ + QStringLiteral(": тянули"), *dragFrom_, "→",
                            value_);
            dragFrom_.reset();
        }
        return;
    }
    if (const std::optional<int> n = numberAt(event->position().y()))
        set(*n, QStringLiteral("клик"));
}

void TimeWheel::wheelEvent(QWheelEvent* event)
{
    // Taken whole, so nothing around the wheel scrolls with it.
    event->accept();
    const double now = clock_.uptime();
    // After a pause the unfinished travel of the last gesture is dropped, so it can't add to a new
    // one.
    const bool anew = now - lastScroll_ > scrollPause;
    lastScroll_ = now;
    int steps = 0;
    // Devices that report pixels are counted in pixels, others in wheel angle, each with its own
    // remainder.
    if (!event->pixelDelta().isNull()) {
        if (anew)
            precise_ = 0;
        precise_ += event->pixelDelta().y();
        for (; precise_ >= scrollStep; precise_ -= scrollStep)
            --steps;
        for (; precise_ <= -scrollStep; precise_ += scrollStep)
            ++steps;
    } else {
        if (anew)
            notches_ = 0;
        notches_ += event->angleDelta().y();
        // Takes out whole notches and keeps the rest: two and a half notches of positive travel
        // lower the value by 2 and leave half a notch for the next event.
        for (; notches_ >= wheelNotch; notches_ -= wheelNotch)
            --steps;
        for (; notches_ <= -wheelNotch; notches_ += wheelNotch)
            ++steps;
    }
    // Several steps in one event make a single change, with one slide and one signal.
    if (steps != 0)
        set(value_ + steps, QStringLiteral("прокрутка"));
}
