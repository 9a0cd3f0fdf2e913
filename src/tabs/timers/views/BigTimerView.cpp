/*
 * Shows one timer with its ring, name and buttons, and passes the user's clicks on to the engine.
 * The view holds a copy of the timer, which setTimer() replaces; a click changes nothing in that
 * copy, so the new state appears once setTimer() is called again. Each new copy goes through
 * layOut(), which places the buttons, and follow(), which starts or stops the redraw each second.
 * paintEvent() takes the time from the clock, so the ticks carry no count of their own.
 */
#include "tabs/timers/views/BigTimerView.h"

#include "platform/time/Clock.h"
#include "shell/PlainButton.h"
#include "shell/UiFont.h"
#include "tabs/timers/CatTimer.h"
#include "tabs/timers/views/ProgressRing.h"
#include "tabs/timers/views/TimerButtons.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double columnGap = 12;
constexpr double lineGap = 4;
constexpr double buttonGap = 6;
constexpr double ringTextInset = 8;
constexpr double ringTextSize = 15;
// At 15 points the text goes no lower than 9.
constexpr double smallestShare = 0.6; // the ring's text shrinks to fit, down to this share
constexpr int nameLinesMost = 2;      // the last one cut short when the name overflows

QFont nameFont()
{
    return UiFont::system(12, QFont::DemiBold);
}
QFont detailFont()
{
    return UiFont::system(10);
}
const QColor reset = QColor::fromRgbF(1, 1, 1, 0.12f);

// The timer's palette colour, made slightly see-through for the pause button.
QColor fillOf(qint64 color)
{
    QColor fill = CatTimer::color(color);
    fill.setAlphaF(0.9f);
    return fill;
}

} // namespace

// The pause button starts with palette colour 0 and the running look; setTimer() puts the real
// timer's text, symbol and fill in their place.
BigTimerView::BigTimerView(CatTimer& timer, Clock& clock, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , engine_(timer)
    , clock_(clock)
    , scheduler_(scheduler)
    , plusMinute_(TimerButtons::pill(QStringLiteral("+1 мин"), this))
    , plusFive_(TimerButtons::pill(QStringLiteral("+5"), this))
    , pause_(TimerButtons::wide(QStringLiteral("Пауза"), QStringLiteral("pause.fill"), fillOf(0), true, this))
    , reset_(TimerButtons::wide(QStringLiteral("Сброс"), QStringLiteral("xmark"), ::reset, false, this))
    , more_(TimerButtons::corner(QStringLiteral("plus"), QStringLiteral("Ещё один таймер"), this))
{
    plusMinute_->setObjectName(QStringLiteral("plusMinute"));
    plusFive_->setObjectName(QStringLiteral("plusFive"));
    pause_->setObjectName(QStringLiteral("pause"));
    reset_->setObjectName(QStringLiteral("reset"));
    more_->setObjectName(QStringLiteral("more"));
    // The id is read at the click, not at the connection, so the buttons act on the timer set
    // last. The additions are in seconds.
    connect(plusMinute_, &PlainButton::clicked, this, [this] { engine_.add(t_.id, 60); });
    connect(plusFive_, &PlainButton::clicked, this, [this] { engine_.add(t_.id, 300); });
    // One button does both jobs, chosen by the state of the copy at the moment of the click.
    connect(pause_, &PlainButton::clicked, this, [this] {
        if (t_.paused())
            engine_.resume(t_.id);
        else
            engine_.pause(t_.id);
    });
    connect(reset_, &PlainButton::clicked, this, [this] { engine_.stop(t_.id); });
    connect(more_, &PlainButton::clicked, this, &BigTimerView::moreAsked);
}

void BigTimerView::setTimer(const RunningTimer& t)
{
    // Stored first, because layOut() measures the name in t_ and follow() reads its paused state.
    t_ = t;
    pause_->setText(t.paused() ? QStringLiteral("Продолжить") : QStringLiteral("Пауза"));
    pause_->setSymbol(t.paused() ? QStringLiteral("play.fill") : QStringLiteral("pause.fill"));
    // The look is taken, changed in one field and set back, so its shape, ink and font stay as
    // they were.
    PlainButton::Look look = pause_->look();
    look.fill = fillOf(t.color);
    pause_->setLook(look);
    layOut();
    follow();
}

// Redraws each second only while there is something moving to see. It is called on each change of
// timer or visibility, so a redraw already active is left alone instead of being started anew. The
// update() at the end shows a change at once, and also a paused timer, which gets no ticks.
void BigTimerView::follow()
{
    if (isVisible() && !t_.paused()) {
        if (!redraw_.isActive())
            redraw_ = scheduler_.every(1, [this] { update(); });
    } else {
        redraw_.cancel();
    }
    update();
}

void BigTimerView::showEvent(QShowEvent* event)
{
    follow();
    QWidget::showEvent(event);
}

void BigTimerView::hideEvent(QHideEvent* event)
{
    follow();
    QWidget::hideEvent(event);
}

// The ring is centred in the 84-point top part, 4 points from its upper edge.
QRectF BigTimerView::ringBox() const
{
    return {0, (topHeight - ringSide) / 2, ringSide, ringSide};
}

// Starts at 76 + 12 = 88, so a view 300 wide leaves 212 for the text. A view narrower than 88
// gives width 0, not a negative one.
QRectF BigTimerView::textColumn() const
{
    const double left = ringSide + columnGap;
    return {left, (topHeight - ringSide) / 2, std::max(0.0, width() - left), ringSide};
}

double BigTimerView::nameWidth() const
{
    // The name keeps clear of the corner button beside it.
    return std::max(0.0, textColumn().width() - TimerButtons::cornerSide - lineGap);
}

QString BigTimerView::ringText() const
{
    return CatTimer::text(t_.timeLeft(clock_.now()));
}

double BigTimerView::ringTextOpacity() const
{
    return t_.paused() ? 0.45 : 0.95;
}

void BigTimerView::resizeEvent(QResizeEvent* event)
{
    layOut();
    QWidget::resizeEvent(event);
}

void BigTimerView::layOut()
{
    const QRectF column = textColumn();
    // Wraps with the same font, width and line limit as paintEvent(), so the pills land below the
    // lines really drawn. A change to one place needs the same change in the other.
    const double nameHeight =
        double(UiFont::wrapped(nameFont(), nameWidth(), t_.name, nameLinesMost).size()) *
        QFontMetricsF(nameFont()).height();
    // The space of the detail line is counted here too, between the name and the pills.
    const int pillsTop =
        int(column.top() + nameHeight + lineGap + QFontMetricsF(detailFont()).height() + lineGap);
    const int pillHeight = int(TimerButtons::pillHeight);
    int x = int(column.left());
    for (PlainButton* pill : {plusMinute_, plusFive_}) {
        const int w = pill->sizeHint().width();
        pill->setGeometry(x, pillsTop, w, pillHeight);
        x += w + int(lineGap);
    }
    const int buttonsTop = int(topHeight + gap);
    // At a width of 301 each half is 147 and the second button starts at 154: it is placed from
    // the right edge, so the rounded-off point widens the gap between them.
    const int half = int((width() - buttonGap) / 2);
    const int buttonHeight = int(TimerButtons::wideHeight);
    pause_->setGeometry(0, buttonsTop, half, buttonHeight);
    reset_->setGeometry(width() - half, buttonsTop, half, buttonHeight);
    const int side = int(TimerButtons::cornerSide);
    more_->setGeometry(width() - side, 0, side, side);
}

void BigTimerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QDateTime now = clock_.now();
    const QRectF ring = ringBox();
    ProgressRing::paint(painter, ring, ringLine, t_.progress(now), CatTimer::color(t_.color));

    const QString left = ringText();
    QFont ringFont = UiFont::rounded(ringTextSize, QFont::DemiBold);
    const double room = ring.width() - 2 * ringTextInset;
    const double natural = UiFont::tabularWidth(ringFont, left);
    // The room is 76 - 16 = 60 points; text 75 wide is set at 15 * 60 / 75 = 12 points. Text that
    // already fits keeps its full size.
    if (natural > room)
        ringFont = UiFont::rounded(std::max(ringTextSize * smallestShare, ringTextSize * room / natural),
                                   QFont::DemiBold);
    painter.setFont(ringFont);
    painter.setPen(QColor::fromRgbF(1, 1, 1, float(ringTextOpacity())));
    UiFont::drawTabular(painter, ring, Qt::AlignHCenter, left);

    // The name, the set length, and (below, as buttons) the quick additions;
    // the lines stay at the top of the column.
    const QRectF column = textColumn();
    const QFontMetricsF nameMetrics(nameFont());
    double y = column.top();
    painter.setFont(nameFont());
    painter.setPen(Qt::white);
    for (const QString& line : UiFont::wrapped(nameFont(), nameWidth(), t_.name, nameLinesMost)) {
        painter.drawText(QRectF(column.left(), y, nameWidth(), nameMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        // Moves on by each line drawn, so the detail line follows directly under a name of one
        // line as well as two.
        y += nameMetrics.height();
    }
    y += lineGap;
    painter.setFont(detailFont());
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.55f));
    // Shows the length the timer was started with, so the quick additions don't alter this text.
    const QString detail =
        t_.paused() ? QStringLiteral("пауза") : QStringLiteral("из ") + CatTimer::label(t_.seconds);
    const QFontMetricsF details(detailFont());
    painter.drawText(QRectF(column.left(), y, column.width(), details.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     details.elidedText(detail, Qt::ElideRight, column.width()));
}

void BigTimerView::contextMenuEvent(QContextMenuEvent* event)
{
    // The test is on the ring's square, corners included. Elsewhere the event is ignored, which
    // lets Qt offer it to the parent widget.
    if (ringBox().contains(event->pos()))
        Q_EMIT colorMenuAsked(event->globalPos());
    else
        event->ignore();
}
