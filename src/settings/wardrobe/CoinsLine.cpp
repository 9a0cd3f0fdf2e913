/*
 * Paints the coin balance and today's earnings as one line, without child widgets. Nothing is
 * cached: either ledger signal schedules a repaint, and paintEvent() asks for both texts afresh.
 */
#include "settings/wardrobe/CoinsLine.h"

#include "settings/coins/Coins.h"
#include "shell/CoinWords.h"
#include "shell/Icons.h"
#include "shell/UiFont.h"
#include "shell/WindowInk.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

QFont headline() { return UiFont::system(13, QFont::DemiBold); }
QFont caption() { return UiFont::system(10); }
constexpr double symbolSide = 15;
constexpr double symbolGap = 5;

} // namespace

CoinsLine::CoinsLine(Coins& coins, QWidget* parent)
    : QWidget(parent)
    , coins_(coins)
{
    // Both signals share one type, so a single loop connects them. `qOverload<>` picks the
    // update() without arguments, as the name alone is ambiguous.
    for (auto signal : {&Coins::balanceChanged, &Coins::earnedTodayChanged})
        connect(&coins_, signal, this, qOverload<>(&QWidget::update));
}

QString CoinsLine::balanceText() const
{
    return CoinWords::count(coins_.balance());
}

QString CoinsLine::todayText() const
{
    return QStringLiteral("Сегодня ") + QString::number(coins_.earnedToday()) + QStringLiteral(" из ") +
           QString::number(Coins::dailyCap);
}

// The height follows the larger of the two fonts plus 8 px, cut to a whole number.
QSize CoinsLine::sizeHint() const { return {300, int(QFontMetricsF(headline()).height() + 8)}; }

void CoinsLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const QRectF symbol(0, box.center().y() - symbolSide / 2, symbolSide, symbolSide);
    Icons::paint(painter, u"circle.circle.fill", symbol, WindowInk::orange(palette()));
    painter.setFont(headline());
    painter.setPen(WindowInk::orange(palette()));
    // Starts 20 px in, the symbol's 15 plus the gap of 5.
    painter.drawText(box.adjusted(symbolSide + symbolGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, balanceText());
    painter.setFont(caption());
    painter.setPen(WindowInk::secondary(palette()));
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, todayText());
}
