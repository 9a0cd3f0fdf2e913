/*
 * Paints a small clock with a line of text above it, for a ring or else for the nearest timer.
 * follow() matches the repaint rate to look() when the engine signals a change or the view is
 * shown or hidden. A tick merely asks for a repaint, and paintEvent() builds a new face() from the
 * clock, so no frame depends on the one before.
 */
#include "tabs/timers/views/TongueClockView.h"

#include "platform/storage/JsonDates.h"
#include "platform/time/Clock.h"
#include "shell/UiFont.h"
#include "tabs/timers/CatTimer.h"
#include "tabs/timers/views/ClockArt.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont faceFont()
{
    return UiFont::rounded(9, QFont::DemiBold);
}

// The ring's «стоп» in the system face: the rounded one's Cyrillic "т" is an
// "m" at this size, and the word read as "cmon".
QFont wordFont()
{
    return UiFont::system(9, QFont::Bold);
}

bool isReading(QStringView text)
{
    // "12:34" passes and "стоп" does not; an empty text passes too.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || c == u':'; });
}

// Room for the longest text over the clock, "23:59:59".
constexpr double cornerWidth = 60;

} // namespace

TongueClockView::TongueClockView(CatTimer& timer, Clock& clock, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , timer_(timer)
    , clock_(clock)
    , scheduler_(scheduler)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The constructor needs no follow() of its own: a new widget is hidden, and showEvent() starts
    // the schedule.
    connect(&timer, &CatTimer::timersChanged, this, &TongueClockView::follow);
    connect(&timer, &CatTimer::ringColorChanged, this, &TongueClockView::follow);
}

TongueClockView::Look TongueClockView::look() const
{
    // A ring is checked first, here as in face(), so it hides a timer that is still running.
    if (timer_.ringColor())
        return Look::ringing;
    const std::optional<RunningTimer> nearest = timer_.nearest();
    if (!nearest)
        return Look::none;
    return nearest->paused() ? Look::paused : Look::running;
}

std::optional<TongueClockView::Face> TongueClockView::face(const QDateTime& at) const
{
    if (const std::optional<qint64> ring = timer_.ringColor())
        return Face{
            .progress = 0, .color = *ring, .text = QStringLiteral("стоп"), .shake = shake(at), .dim = false};
    const std::optional<RunningTimer> t = timer_.nearest();
    if (!t)
        return std::nullopt;
    return Face{.progress = t->progress(at),
                .color = t->color,
                .text = CatTimer::text(t->timeLeft(at)),
                .shake = 0,
                .dim = t->paused()};
}

double TongueClockView::shake(const QDateTime& at)
{
    // At 1.00 s the quotient is 12.5, frame 12, and the result -1; at 1.05 s it is frame 13 and 1.
    // Testing against 0 also works for times before the reference date, where an odd remainder is
    // -1.
    const auto frame = qint64(std::floor(JsonDates::toReferenceSeconds(at) / ringingFrame));
    return frame % 2 != 0 ? 1 : -1;
}

void TongueClockView::follow()
{
    double interval = 0;
    if (isVisible()) {
        switch (look()) {
        case Look::ringing:
            interval = ringingFrame;
            break;
        case Look::running:
            interval = runningFrame;
            break;
        // A paused face does not change with time, so it needs no schedule.
        case Look::paused:
        case Look::none:
            break;
        }
    }
    if (interval != redrawInterval_) {
        redrawInterval_ = interval;
        redraw_ = interval > 0 ? scheduler_.every(interval, [this] { update(); }) : TimerHandle();
    }
    // Needed even when the interval stays the same: going from a paused timer to none keeps it at
    // 0, yet the clock must vanish.
    update();
}

void TongueClockView::showEvent(QShowEvent* event)
{
    follow();
    QWidget::showEvent(event);
}

void TongueClockView::hideEvent(QHideEvent* event)
{
    follow();
    QWidget::hideEvent(event);
}

void TongueClockView::paintEvent(QPaintEvent* event)
{
    // The view fills the tongue, so a paint of the cat may reach it; only a
    // change in the corner needs the face, and no timer needs nothing at all.
    if (look() == Look::none)
        return;
    const QFont font = faceFont();
    const double line = QFontMetricsF(font).height();
    // Counted up from the bottom edge: the inset, the picture, the gap and one line of text.
    const double top = height() - bottomInset - ClockArt::height - textGap - line;
    // The corner is 6 + 60 = 66 wide and reaches the bottom edge; toAlignedRect() rounds outwards,
    // so a partly covered pixel still counts.
    if (!event->rect().intersects(QRectF(0, top, leftInset + cornerWidth, height() - top).toAlignedRect()))
        return;
    const std::optional<Face> f = face(clock_.now());
    if (!f)
        return;
    QPainter painter(this);
    if (f->dim)
        painter.setOpacity(0.5);
    const QColor ink = CatTimer::color(f->color);
    // The shake moves only the picture, to 5 or 7 from the left edge; the text box below starts at
    // the plain inset, so the word stays still and readable.
    const QPointF picture(leftInset + f->shake, height() - bottomInset - ClockArt::height);
    ClockArt::draw(painter, picture, f->progress, ink);

    painter.setPen(ink);
    const QRectF box(leftInset, picture.y() - textGap - line, width() - leftInset, line);
    if (isReading(f->text)) {
        painter.setFont(font);
        UiFont::drawTabular(painter, box, Qt::AlignLeft, f->text);
    } else {
        painter.setFont(wordFont());
        // The box height was measured with the other font, so the word is centred in it
        // vertically.
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, f->text);
    }
}
