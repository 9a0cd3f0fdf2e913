/*
 * Lays out a list of shop items as equal cards, paints them and reports which one was clicked.
 * setItems stores the list, heightForWidth tells the parent layout how tall the grid is at a given
 * width, and cardRect places each card. Painting and clicking both go through cardRect, so a click
 * lands on the card that is drawn there. The picture itself comes from the callback given to the
 * constructor, and a tap is only signalled: selection and ownership change here when a new list
 * arrives.
 */
#include "settings/wardrobe/ShopCardGrid.h"

#include "shell/CoinWords.h"
#include "shell/Icons.h"
#include "shell/UiFont.h"
#include "shell/WindowInk.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double minColumn = 96;
constexpr double gap = 10;
constexpr double margin = 4;
constexpr double pictureSide = 64;
constexpr double inner = 6;
constexpr double partGap = 4;
constexpr double radius = 10;
constexpr double lockSide = 11;

QFont titleFont() { return UiFont::system(11); }
QFont statusFont(bool price) { return UiFont::system(9, price ? QFont::DemiBold : QFont::Normal); }

// A title takes up to two lines, whole; every card has room for two, so the rows stay even.
double titleHeight()
{
    return 2 * QFontMetricsF(titleFont()).height();
}

double cardHeight()
{
    return inner + pictureSide + partGap + titleHeight() + partGap +
           QFontMetricsF(statusFont(true)).height() + inner;
}

} // namespace

ShopCardGrid::ShopCardGrid(Picture picture, QWidget* parent)
    : QWidget(parent)
    , picture_(std::move(picture))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height follows from the width, as a narrower grid needs more rows; without this flag a
    // layout would not ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ShopCardGrid::setItems(QList<ShopItem> items)
{
    // Compared before the move below replaces the old list. Only the number of cards affects the
    // height, so a changed price or selection needs a repaint but no new layout.
    const bool resized = items.size() != items_.size();
    items_ = std::move(items);
    if (resized)
        updateGeometry();
    update();
}

// n columns need n * 96 + (n - 1) * 10, so one extra gap is added and the sum divided by 106: a
// width of 500 gives 510 / 106, that is 4. The minimum of 1 keeps the divisions by this count
// valid in a very narrow widget.
int ShopCardGrid::columns(int width) const { return std::max(1, int((width + gap) / (minColumn + gap))); }

int ShopCardGrid::heightForWidth(int width) const
{
    // Division rounded up: 7 items in 4 columns give (7 + 3) / 4 = 2 rows. An empty list gives 0
    // rows and a height of just the two margins.
    const int rows = (int(items_.size()) + columns(width) - 1) / columns(width);
    return int(std::ceil(2 * margin + rows * cardHeight() + std::max(rows - 1, 0) * gap));
}

QSize ShopCardGrid::sizeHint() const { return {500, heightForWidth(500)}; }

QRectF ShopCardGrid::cardRect(int index) const
{
    // The columns share the whole width: at 500 there are 4 of (500 - 30) / 4 = 117.5, and index 5
    // falls in the second column of the second row, at x = 127.5.
    const int n = columns(width());
    const double column = (width() - (n - 1) * gap) / n;
    return {(index % n) * (column + gap), margin + (index / n) * (cardHeight() + gap), column, cardHeight()};
}

QString ShopCardGrid::status(const ShopItem& item)
{
    // Tested before the price, as costumes cost 0 and would otherwise get the empty line of a free
    // item.
    if (item.costume)
        return QStringLiteral("куплено");
    if (item.price < 1)
        return {};
    if (item.owned)
        return QStringLiteral("куплено");
    return CoinWords::count(item.price);
}

void ShopCardGrid::paintEvent(QPaintEvent* event)
{
    // Only the cards in view: a coat's picture makes that coat's whole sheet,
    // so a card scrolled out of sight costs nothing until it comes in.
    QPainter painter(this);
    for (int i = 0; i < int(items_.size()); ++i)
        if (const QRectF box = cardRect(i); event->region().intersects(box.toAlignedRect()))
            paintCard(painter, box, items_[i]);
}

void ShopCardGrid::paintCard(QPainter& painter, const QRectF& box, const ShopItem& item) const
{
    const QPalette& colors = palette();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(box, radius, radius);
    painter.fillPath(plate, WindowInk::wash(colors, item.selected ? 0.12 : 0.04));
    if (item.selected) {
        QPainterPath rim;
        // The pen is 2 wide and centred on its path, so a path inset by 1 keeps the rim's outer
        // edge on the plate's edge.
        rim.addRoundedRect(box.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
        painter.strokePath(rim, QPen(WindowInk::accent(colors), 2));
    }

    const QRectF picture(box.center().x() - pictureSide / 2, box.top() + inner, pictureSide, pictureSide);
    // The saved state confines the fading and the unsmoothed drawing to the picture; the lock and
    // the texts after it are painted at full opacity.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setOpacity(item.owned ? 1.0 : 0.55);
    if (picture_)
        picture_(painter, picture, item);
    painter.restore();
    if (!item.owned)
        Icons::paint(painter, u"lock.fill",
                     QRectF(picture.right() - lockSide, picture.top(), lockSide, lockSide),
                     WindowInk::secondary(colors));

    double y = picture.bottom() + partGap;
    const QRectF titleBox(box.left() + inner, y, box.width() - 2 * inner, titleHeight());
    painter.setFont(titleFont());
    painter.setPen(WindowInk::primary(colors));
    painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, item.title);
    y += titleHeight() + partGap;

    const QString line = status(item);
    if (line.isEmpty())
        return;
    // Free items have returned by now, so what is neither a costume nor owned shows a price.
    const bool price = !item.costume && !item.owned;
    painter.setFont(statusFont(price));
    painter.setPen(price ? WindowInk::orange(colors) : WindowInk::secondary(colors));
    // Measured with the price font for both kinds of line, as in cardHeight, so the text sits at
    // the same height on every card.
    painter.drawText(QRectF(box.left(), y, box.width(), QFontMetricsF(statusFont(true)).height()),
                     Qt::AlignHCenter | Qt::AlignVCenter, line);
}

void ShopCardGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A click in a gap or margin matches no card and does nothing.
    for (int i = 0; i < int(items_.size()); ++i)
        if (cardRect(i).contains(event->position())) {
            const ShopItem item = items_[i]; // the handler may replace the list
            Q_EMIT tapped(item);
            return;
        }
}
