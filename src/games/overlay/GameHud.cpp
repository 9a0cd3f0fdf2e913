/*
 * Turns a game's current fields into a row of short texts and paints them on one rounded plate.
 * items() picks the texts, frame() adds up their widths to size the plate around a centre, and
 * paint() walks the same widths again to place each text. Nothing is kept between calls, so
 * measuring and painting agree only because both go through fontFor(), tabular() and widthOf().
 */
#include "games/overlay/GameHud.h"

#include "games/engine/GameBase.h"
#include "games/overlay/GamePlate.h"
#include "shell/UiFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double spacing = 14;
constexpr double padX = 16;
constexpr double padY = 8;
constexpr double fontSize = 14;

using Role = GameHud::Item::Role;

QFont fontFor(Role role)
{
    return UiFont::rounded(fontSize, role == Role::title ? QFont::ExtraBold : QFont::DemiBold);
}

// Counting numbers stand still: tabular digits.
bool tabular(Role role)
{
    return role == Role::score || role == Role::time;
}

QColor inkFor(Role role)
{
    switch (role) {
    case Role::ownHearts:
        return QColor::fromRgbF(1, 0.45f, 0.55f);
    case Role::opponentHearts:
        return QColor::fromRgbF(1, 0.75f, 0.4f);
    case Role::exit:
        return QColor::fromRgbF(1, 1, 1, 0.6f);
    default:
        return Qt::white;
    }
}

// Has to measure the way paint() writes: a tabular role measured with plain advances would no
// longer fit its place in the row.
double widthOf(const GameHud::Item& item)
{
    const QFont font = fontFor(item.role);
    return tabular(item.role) ? UiFont::tabularWidth(font, item.text)
                              : QFontMetricsF(font).horizontalAdvance(item.text);
}

} // namespace

QString GameHud::hearts(int lives)
{
    // 2 lives give two full hearts and an empty one; 5 give five full and no empty; a negative
    // count reads as 0.
    const int full = std::max(lives, 0);
    return QString(full, QChar(0x2665)) + QString(std::max(3 - full, 0), QChar(0x2661));
}

QString GameHud::time(double seconds)
{
    // Rounded up, so 4.2 seconds read 0:05 and 0:00 shows only once the time has run out.
    const int whole = std::max(0, int(std::ceil(seconds)));
    return QStringLiteral("0:%1").arg(whole, 2, 10, QLatin1Char('0'));
}

std::vector<GameHud::Item> GameHud::items(GameKind kind, const GameBase& game)
{
    std::vector<Item> list{{Role::title, title(kind)}};
    if (kind != GameKind::pong && kind != GameKind::murburg && !isCityLevel(kind))
        list.push_back({Role::score, unit(kind, game.score)});
    if (game.lives)
        list.push_back(
            {Role::ownHearts, (game.opponentLives ? QStringLiteral("Ты ") : QString()) + hearts(*game.lives)});
    if (game.opponentLives)
        list.push_back({Role::opponentHearts, QStringLiteral("Кот ") + hearts(*game.opponentLives)});
    if (game.timeLeft)
        list.push_back({Role::time, time(*game.timeLeft)});
    list.push_back({Role::exit, QStringLiteral("Esc — выйти")});
    return list;
}

QPointF GameHud::centre(const GameBase& game)
{
    return {game.screen.width() / 2, game.tongueBottom() + 20};
}

QRectF GameHud::frame(const std::vector<Item>& items, QPointF centre)
{
    // `items` must not be empty, since the unsigned size less one would wrap; items() puts in at
    // least the title and the exit. Texts 40 and 60 wide make 32 + 14 + 100 = 146.
    double width = 2 * padX + spacing * double(items.size() - 1);
    for (const Item& item : items)
        width += widthOf(item);
    // Taken from the title's font whatever the items are, so the height stays the same as they
    // change.
    const double height = QFontMetricsF(fontFor(Role::title)).height() + 2 * padY;
    return {centre.x() - width / 2, centre.y() - height / 2, width, height};
}

void GameHud::paint(QPainter& painter, GamePlate& plates, const std::vector<Item>& items, QPointF centre)
{
    const QRectF capsule = frame(items, centre);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A radius of half the height makes the ends full half circles.
    plates.draw(painter, capsule, capsule.height() / 2, QColor::fromRgbF(0, 0, 0, 0.75f));
    double x = capsule.left() + padX;
    for (const Item& item : items) {
        const double width = widthOf(item);
        const QRectF box(x, capsule.top(), width, capsule.height());
        painter.setFont(fontFor(item.role));
        painter.setPen(inkFor(item.role));
        if (tabular(item.role))
            UiFont::drawTabular(painter, box, Qt::AlignLeft, item.text);
        else
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
        // The same gap frame() counted, so the last text ends padX before the right edge.
        x += width + spacing;
    }
    painter.restore();
}
