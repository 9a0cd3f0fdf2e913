/*
 * Shows the games page as one scrolled column. Content paints the header and the legend and owns
 * the grid of cards; GamesTab scrolls it and passes questions on to it. Two things lead to
 * layOut(): a resize of the tab, which hands over the viewport's width, and a change in the stats,
 * after which refresh() reads the totals and the cards' values again. Painting measures with the
 * same helpers as the layout, so the drawn header and the space kept for it agree.
 */
#include "games/page/GamesTab.h"

#include "cat/pixel/PixelArt.h"
#include "games/kinds/GameStats.h"
#include "games/overlay/MedalDot.h"
#include "games/page/GameCard.h"
#include "games/page/GameCardArt.h"
#include "games/page/GamesPageModel.h"
#include "shell/UiFont.h"
#include "shell/WindowInk.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr double pagePadding = 6;
constexpr double itemGap = 14;
constexpr double headerPadding = 14;
constexpr double legendGap = 16;

QFont headlineFont() { return UiFont::rounded(20, QFont::ExtraBold); }
QFont noteFont() { return UiFont::rounded(11); }
QFont countFont() { return UiFont::rounded(15, QFont::Bold); }
QFont coinsFont() { return UiFont::rounded(11); }
QFont legendFont() { return UiFont::rounded(11, QFont::DemiBold); }

const QString headline = QStringLiteral("Мини-игры");
const QString note = QStringLiteral("За игру монет нет — только за цели. Каждая цель даётся один раз.");

double lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

double advance(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// One index picks from both lists, so the names and the coins must stand in the same order.
QString legendText(int index)
{
    return GameKinds::medalNames()[index] + QStringLiteral(" +") +
           QString::number(GameKinds::medalCoins[std::size_t(index)]);
}

} // namespace

// The scrolled column: the header and the legend painted, the cards laid out in the grid.
class GamesTab::Content : public QWidget {
public:
    Content(GameStats& stats, Clock& clock, Scheduler& scheduler, std::function<void(GameKind)> play,
            Columns columns, QWidget* parent)
        : QWidget(parent)
        , stats_(stats)
        , columns_(columns)
    {
        // The order of menuCases becomes the grid's order, left to right and then down.
        for (const GameKind kind : GameKinds::menuCases) {
            const GameCardArt::Icon art = GameCardArt::icon(kind);
            // Content is the card's parent and deletes it; cards_ holds plain pointers that own
            // nothing.
            auto* card = new GameCard(kind, PixelArt::image(art.rows, art.palette), clock, scheduler, this);
            card->onPlay = play;
            cards_.push_back(card);
        }
        connect(&stats, &GameStats::changed, this, &Content::refresh);
        // The signal tells only of later changes, so the first values are read here, once the
        // cards exist.
        refresh();
    }

    const std::vector<GameCard*>& cards() const { return cards_; }

    QString medalsLine() const
    {
        return QStringLiteral("%1 из %2").arg(totals_.medals).arg(GamesPageModel::allMedals);
    }
    QString coinsLine() const { return QStringLiteral("получено монет: %1").arg(totals_.coins); }

    // Lays the page out `width` wide and takes the height it needs.
    void layOut(int width)
    {
        const double inner = width - 2 * pagePadding;
        // The grid starts below the header and the legend. paintEvent places those two with the
        // same heights and gaps, so a change to one sum needs the other.
        double y = pagePadding + headerHeight(inner) + itemGap + lineHeight(legendFont()) + itemGap;
        // At least one column, as the count divides the width below and is the loop's step: 0
        // would never move on.
        const int count = std::max(columns_.count, 1);
        // An inner width of 620 with three columns 10 apart gives (620 - 20) / 3 = 200 each.
        const double column = (inner - columns_.spacing * (count - 1)) / count;
        for (std::size_t first = 0; first < cards_.size(); first += std::size_t(count)) {
            const std::size_t last = std::min(cards_.size(), first + std::size_t(count));
            // A row is as tall as its tallest card; the others stand in its middle.
            double row = 0;
            // heightForWidth speaks of the whole widget, so the column is widened by the room on
            // both sides, and `row` holds 32 points of room that are taken off again below.
            for (std::size_t i = first; i < last; ++i)
                row = std::max(row, double(cards_[i]->heightForWidth(int(column) + 2 * GameCard::room)));
            for (std::size_t i = first; i < last; ++i) {
                const double x = pagePadding + double(i - first) * (column + columns_.spacing);
                // A widget 212 tall in a row of 232 starts (232 - 180) / 2 - 16 = 10 points below
                // y, while the tallest starts at y itself.
                const int h = cards_[i]->heightForWidth(int(column) + 2 * GameCard::room);
                // The card's widget has room round the card for its shadow and growth.
                cards_[i]->setGeometry(int(std::round(x)) - GameCard::room,
                                       int(std::round(y + (row - (h - 2 * GameCard::room)) / 2)) - GameCard::room,
                                       int(column) + 2 * GameCard::room, h);
            }
            // Only the card's own height counts here, so the widgets of two rows overlap by their
            // rooms and the visible gap is itemGap. A row of 232 at y = 100 shows its card from
            // 116 to 316 and moves y to 314; the next card shows from 330.
            y += row - 2 * GameCard::room + itemGap;
        }
        // Drops the gap after the last row and adds back the room above its card: with y at 314
        // the height is 314 - 14 + 6 + 16 = 322, which is pagePadding below a card that ends at
        // 316.
        resize(width, int(std::ceil(y - itemGap + pagePadding + GameCard::room)));
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double inner = width() - 2 * pagePadding;
        const QRectF header(pagePadding, pagePadding, inner, headerHeight(inner));
        paintHeader(painter, header);
        paintLegend(painter, QRectF(pagePadding, header.bottom() + itemGap, inner, lineHeight(legendFont())));
    }

private:
    // The trailing stack: three medals and the count, the coins under them.
    double countsWidth() const
    {
        // Each 12-point medal has 4 points after it, the last one's standing before the count: 48
        // points and the text.
        const double medalsRow = 3 * 12 + 3 * 4 + UiFont::tabularWidth(countFont(), medalsLine());
        return std::max(medalsRow, advance(coinsFont(), coinsLine()));
    }

    // `inner` is the header's full width; its padding comes off here, so callers must not take it
    // off first.
    double noteWidth(double inner) const { return inner - 2 * headerPadding - itemGap - countsWidth(); }

    double noteHeight(double inner) const
    {
        // The counts can leave the note little width or less than none; the floor of 40 still
        // gives it somewhere to wrap. paintHeader draws with the same floor, so the line breaks
        // match this height.
        return QFontMetricsF(noteFont())
            .boundingRect(QRectF(0, 0, std::max(40.0, noteWidth(inner)), 1e4), Qt::TextWordWrap, note)
            .height();
    }

    // The taller of the two stacks decides; paintHeader centres each of them on its own.
    double headerHeight(double inner) const
    {
        const double leading = lineHeight(headlineFont()) + 4 + noteHeight(inner);
        const double trailing = std::max(12.0, lineHeight(countFont())) + 4 + lineHeight(coinsFont());
        return std::max(leading, trailing) + 2 * headerPadding;
    }

    void paintHeader(QPainter& painter, const QRectF& header)
    {
        QPainterPath shape;
        shape.addRoundedRect(header, 16, 16);
        painter.fillPath(shape, WindowInk::wash(palette(), 0.05));
        const QRectF inside = header.adjusted(headerPadding, headerPadding, -headerPadding, -headerPadding);

        const double leading = lineHeight(headlineFont()) + 4 + noteHeight(header.width());
        double y = inside.center().y() - leading / 2;
        painter.setFont(headlineFont());
        painter.setPen(WindowInk::primary(palette()));
        painter.drawText(QRectF(inside.left(), y, inside.width(), lineHeight(headlineFont())),
                         Qt::AlignLeft | Qt::AlignVCenter, headline);
        y += lineHeight(headlineFont()) + 4;
        painter.setFont(noteFont());
        painter.setPen(WindowInk::secondary(palette()));
        painter.drawText(QRectF(inside.left(), y, std::max(40.0, noteWidth(header.width())), noteHeight(header.width())),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);

        const double count = std::max(12.0, lineHeight(countFont()));
        const double trailing = count + 4 + lineHeight(coinsFont());
        y = inside.center().y() - trailing / 2;
        const double countWidth = UiFont::tabularWidth(countFont(), medalsLine());
        // Works back from the right edge: with the edge at 600 and a count 60 wide, x starts at
        // 600 - 60 - 4 - 36 - 8 = 492. Three steps of 16 bring it to 540, where the count begins.
        double x = inside.right() - countWidth - 4 - 3 * 12 - 2 * 4;
        for (int i = 0; i < 3; ++i) {
            MedalDot::paint(painter, QPointF(x + 6, y + count / 2), i, true, 12);
            x += 12 + 4;
        }
        painter.setFont(countFont());
        painter.setPen(WindowInk::primary(palette()));
        UiFont::drawTabular(painter, QRectF(x, y, countWidth, count), Qt::AlignLeft, medalsLine());
        y += count + 4;
        painter.setFont(coinsFont());
        painter.setPen(WindowInk::orange(palette()));
        painter.drawText(QRectF(inside.left(), y, inside.width(), lineHeight(coinsFont())),
                         Qt::AlignRight | Qt::AlignVCenter, coinsLine());
    }

    void paintLegend(QPainter& painter, const QRectF& line)
    {
        const QFont font = legendFont();
        // Three entries have two gaps between them. The whole width is needed before the first is
        // drawn, to centre the line.
        double width = 2 * legendGap;
        for (int i = 0; i < 3; ++i)
            width += 11 + 5 + advance(font, legendText(i));
        double x = line.center().x() - width / 2;
        painter.setFont(font);
        for (int i = 0; i < 3; ++i) {
            MedalDot::paint(painter, QPointF(x + 5.5, line.center().y()), i, true, 11);
            x += 11 + 5;
            const QString text = legendText(i);
            painter.setPen(WindowInk::secondary(palette()));
            painter.drawText(QRectF(x, line.top(), advance(font, text) + 1, line.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
            x += advance(font, text) + legendGap;
        }
    }

    void refresh()
    {
        // The totals come first: the count and coin lines are made from them, and their width
        // decides the note's wrapping in layOut().
        totals_ = GamesPageModel::totals(stats_);
        for (GameCard* card : cards_)
            card->setValues(GamesPageModel::card(card->kind(), stats_));
        // The counts' width moves the note's line breaks.
        if (width() > 0)
            layOut(width());
        // A layout that ends at the same size brings no repaint of its own, yet the painted
        // numbers may have changed.
        update();
    }

    GameStats& stats_;
    Columns columns_;
    std::vector<GameCard*> cards_;
    GamesPageModel::Totals totals_;
};

GamesTab::GamesTab(GameStats& stats, Clock& clock, Scheduler& scheduler, std::function<void(GameKind)> play,
                   Columns columns, QWidget* parent)
    : QScrollArea(parent)
    , content_(new Content(stats, clock, scheduler, std::move(play), columns, this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went could change the viewport's width, and with it the page height that
    // calls for the bar.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // layOut() sets the content's size itself; a resizable area would stretch it to its own.
    setWidgetResizable(false);
    setWidget(content_);
    viewport()->setAutoFillBackground(false);
    // This has to follow setWidget(), which turns the widget's background filling on.
    content_->setAutoFillBackground(false);
}

void GamesTab::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The viewport's width is what the scroll bar and the frame leave, so the cards do not run
    // under the bar.
    content_->layOut(viewport()->width());
}

const std::vector<GameCard*>& GamesTab::cards() const
{
    return content_->cards();
}

QString GamesTab::medalsLine() const
{
    return content_->medalsLine();
}

QString GamesTab::coinsLine() const
{
    return content_->coinsLine();
}
