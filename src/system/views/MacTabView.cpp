/*
 * Lays out the page's controls and paints its four statistics tiles by hand. The buttons and
 * swatches are child widgets acting on the shared ColorPick, while the tiles are no widgets:
 * tileRect gives their places, tileTexts their words and chartPoints their curves, and both
 * painting and tool tips go by these. Showing the page attaches it to the statistics and hiding it
 * detaches it; in between, each new sample asks for a repaint, which reads the histories afresh. A
 * tile is known by its index, 0 to 3, so every list of tiles has to keep the same order.
 */
#include "system/views/MacTabView.h"

#include "shell/Icons.h"
#include "shell/PlainButton.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"
#include "system/color/ColorPick.h"
#include "system/stats/SystemStats.h"
#include "system/views/ColorSwatches.h"

#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using SystemColors::white;

// A full history has one interval fewer than it has samples, so its first sample falls on the left
// edge and its last on the right.
constexpr double samplesAcross = SystemStats::historyLength - 1;

// A history without samples reads as 0, so the network and disk rates show a figure from the first
// paint on.
double lastOf(const QList<double>& history)
{
    return history.isEmpty() ? 0.0 : history.back();
}

} // namespace

MacTabView::MacTabView(const Services& services, QWidget* parent) : QWidget(parent), services_(services)
{
    PlainButton::Look dropperLook;
    dropperLook.radius = 7;
    dropperLook.fill = white(0.14);
    dropperLook.font = UiFont::system(11, QFont::DemiBold);
    eyedropper_ = new PlainButton(QStringLiteral("Пипетка"), QStringLiteral("eyedropper"), dropperLook, this);
    eyedropper_->setToolTip(QStringLiteral("Взять цвет с экрана (Ctrl+Alt+C) — сразу в буфер"));
    connect(eyedropper_, &QAbstractButton::clicked, this, [this] { services_.pick.sample(); });

    PlainButton::Look formatLook;
    formatLook.ink = white(0.7);
    formatLook.font = UiFont::system(10, QFont::Medium);
    format_ = new PlainButton(ColorPick::label(services_.pick.format()), QString(), formatLook, this);
    format_->setToolTip(QStringLiteral("В каком виде копировать"));
    connect(format_, &QAbstractButton::clicked, this, &MacTabView::showFormatMenu);

    swatches_ = new ColorSwatches(services_.pick, services_.scheduler, services_.pasteboard, this);

    // The label's width decides how the row is shared, so a new format needs a new layout as well
    // as a new text.
    connect(&services_.pick, &ColorPick::formatChanged, this, [this] {
        format_->setText(ColorPick::label(services_.pick.format()));
        layOut();
    });
    connect(&services_.stats, &SystemStats::sampled, this, qOverload<>(&QWidget::update));
}

// A page destroyed while still shown has to give its attachment back here: when QWidget's own
// destructor runs, this class's hideEvent can no longer be reached.
MacTabView::~MacTabView()
{
    if (attached_)
        services_.stats.detach();
}

QSize MacTabView::sizeHint() const
{
    return {pickerWidth + spacing + 300, height};
}

void MacTabView::showEvent(QShowEvent* /*event*/)
{
    // The flag keeps attach and detach in pairs. A second show event without a hide between them
    // must not attach again, as one detach is all that would follow.
    if (!attached_) {
        attached_ = true;
        services_.stats.attach();
    }
}

void MacTabView::hideEvent(QHideEvent* /*event*/)
{
    if (attached_) {
        attached_ = false;
        services_.stats.detach();
    }
}

void MacTabView::resizeEvent(QResizeEvent* /*event*/)
{
    layOut();
}

// The format button is as wide as its label; the eyedropper takes the rest of the row.
void MacTabView::layOut()
{
    // With a label 50 wide the eyedropper gets 150 - 50 - 6 = 94, and the format button starts at
    // 100. The swatches take what is left below the row: from 34 down, 92 high.
    const int formatWidth = format_->sizeHint().width();
    const int rowHeight = 28;
    eyedropper_->setGeometry(0, 0, pickerWidth - formatWidth - 6, rowHeight);
    format_->setGeometry(pickerWidth - formatWidth, 0, formatWidth, rowHeight);
    swatches_->setGeometry(0, rowHeight + 6, pickerWidth, height - rowHeight - 6);
}

void MacTabView::showFormatMenu()
{
    // The menu can live on the stack because exec returns only once it is closed. Choosing a
    // format changes just the picker; the button's label follows through formatChanged.
    QMenu menu(this);
    ColorPick* pick = &services_.pick;
    for (ColorFormat format : allCases<ColorFormat>()) {
        const bool current = format == pick->format();
        menu.addAction(current ? Icons::symbol(u"checkmark", palette().color(QPalette::WindowText)) : QIcon(),
                       ColorPick::label(format), this, [pick, format] { pick->setFormat(format); });
    }
    if (!pick->history().isEmpty()) {
        menu.addSeparator();
        menu.addAction(QStringLiteral("Очистить историю"), this, [pick] { pick->setHistory({}); });
    }
    menu.exec(format_->mapToGlobal(QPoint(0, format_->height())));
}

// Even indexes go to the left column and odd ones to the right, two to a row. At the hinted width
// of 462 a tile is (462 - 162 - 6) / 2 = 147 wide and (126 - 6) / 2 = 60 high, so tile 3 starts at
// x = 162 + 153 = 315 and y = 66. The integer division of the index has to come before the
// multiplication, or the rows would drift.
QRectF MacTabView::tileRect(int index) const
{
    const double left = pickerWidth + spacing;
    const double tileWidth = (width() - left - tileGap) / 2;
    const double tileHeight = (height - tileGap) / 2.0;
    return {left + index % 2 * (tileWidth + tileGap), index / 2 * (tileHeight + tileGap), tileWidth, tileHeight};
}

// The order must match the tiles in paintEvent, which takes text and curve by the same index. A
// processor history without samples gives a dash, not 0 %, so that "not measured yet" differs from
// "idle".
QList<MacTabView::TileText> MacTabView::tileTexts() const
{
    const SystemStats& stats = services_.stats;
    const auto perSecond = [](const QList<double>& history) { return SystemStats::bytes(lastOf(history), true); };
    return {
        {QStringLiteral("Процессор"),
         pct(stats.cpu().isEmpty() ? std::nullopt : std::optional(stats.cpu().back())), {}},
        {QStringLiteral("Память"), SystemStats::bytes(stats.memoryUsed()), {}},
        {QStringLiteral("Сеть ↓ ") + perSecond(stats.netIn()), QStringLiteral("↑ ") + perSecond(stats.netOut()),
         QStringLiteral("↓ приходит из сети, ↑ уходит в сеть")},
        // As the network's: what comes in (read from the disk), what goes out (written).
        {QStringLiteral("Диск ↓ ") + perSecond(stats.diskRead()), QStringLiteral("↑ ") + perSecond(stats.diskWrite()),
         QStringLiteral("↓ читается с диска, ↑ пишется на диск")},
    };
}

bool MacTabView::event(QEvent* event)
{
    // Other events must reach QWidget, which hands them on to paintEvent, showEvent and the rest.
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QList<TileText> texts = tileTexts();
    for (int i = 0; i < texts.size(); ++i) {
        // Rounded outwards to whole pixels, so the tile's fractional edges still count as the
        // tile. Given to showText as well, it makes the tip go away when the pointer leaves the
        // tile.
        const QRect tile = tileRect(i).toAlignedRect();
        if (tile.contains(help->pos()) && !texts[i].toolTip.isEmpty()) {
            QToolTip::showText(help->globalPos(), texts[i].toolTip, this, tile);
            return true;
        }
    }
    // Reached between tiles, over the picker's side, and over the processor and memory tiles,
    // whose tip is empty: a tip left from another tile is taken down.
    QToolTip::hideText();
    event->ignore();
    return true;
}

// Points are relative to the area's top left corner, with y growing downwards. Three samples in an
// area 118 wide and 40 high are 118 / 59 = 2 apart, at x = 114, 116 and 118; a value of 0.25 with
// a maximum of 1 lies at y = 40 * 0.75 = 30. The maximum must be above zero, since values are
// divided by it.
QList<QPointF> MacTabView::chartPoints(const QList<double>& history, double maximum, QSizeF area)
{
    QList<QPointF> points;
    const qsizetype n = history.size();
    if (n < 2)
        return points;
    const double step = area.width() / samplesAcross;
    const double firstX = area.width() - step * double(n - 1);
    for (qsizetype i = 0; i < n; ++i)
        points.append({firstX + step * double(i), area.height() * (1 - std::min(history[i] / maximum, 1.0))});
    return points;
}

// Both curves of a tile share this scale, so their heights can be compared. Peaks of 300 and 5000
// give 5000; peaks of 300 and 200 give 1024, so a trickle stays low in the chart instead of
// filling it. The floor also keeps chartPoints from dividing by zero when nothing moves.
double MacTabView::scaleMaximum(const QList<double>& first, const QList<double>& second)
{
    double top = 1024;
    for (const QList<double>* history : {&first, &second})
        for (double v : *history)
            top = std::max(top, v);
    return top;
}

// The load is a fraction, rounded to the nearest whole per cent: 0.374 reads as 37 and 0.996 as
// 100.
QString MacTabView::pct(std::optional<double> load)
{
    if (!load)
        return QStringLiteral("—");
    return QString::number(std::llround(*load * 100)) + QStringLiteral(" %");
}

void MacTabView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const SystemStats& stats = services_.stats;
    struct Tile {
        const QList<double>* history;
        const QList<double>* second;
        double maximum;
        QColor color;
    };
    // Loads are fractions and are drawn against a fixed top of 1, so a full chart means full load;
    // the rates have no such limit and scale to their own peaks. The histories are pointed to, not
    // copied, for the length of this paint.
    const std::array<Tile, 4> tiles{{
        {&stats.cpu(), nullptr, 1, SystemColors::orange},
        {&stats.memory(), nullptr, 1, SystemColors::purple},
        {&stats.netIn(), &stats.netOut(), scaleMaximum(stats.netIn(), stats.netOut()), SystemColors::blue},
        {&stats.diskRead(), &stats.diskWrite(), scaleMaximum(stats.diskRead(), stats.diskWrite()), SystemColors::green},
    }};
    const QList<TileText> texts = tileTexts();
    const QFont titleFont = UiFont::system(9, QFont::Medium);
    const QFont valueFont = UiFont::system(9, QFont::DemiBold);
    const double headerHeight = QFontMetricsF(titleFont).height();
    for (int i = 0; i < 4; ++i) {
        const QRectF box = tileRect(i);
        QPainterPath shape;
        shape.addRoundedRect(box, 7, 7);
        painter.fillPath(shape, white(0.06));

        const QRectF inner = box.adjusted(6, 6, -6, -6);
        const QRectF header(inner.topLeft(), QSizeF(inner.width(), headerHeight));
        painter.setFont(valueFont);
        painter.setPen(Qt::white);
        const double valueWidth = UiFont::tabularWidth(valueFont, texts[i].value);
        UiFont::drawTabular(painter, header, Qt::AlignRight, texts[i].value);
        painter.setFont(titleFont);
        painter.setPen(white(0.6));
        // The figure is never shortened: the title gets the width it leaves, less 2, and is elided
        // when that is too narrow.
        const QRectF titleBox = header.adjusted(0, 0, -(valueWidth + 2), 0);
        painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(titleFont).elidedText(texts[i].title, Qt::ElideRight, titleBox.width()));

        const QRectF area(inner.left(), header.bottom() + 2, inner.width(), inner.bottom() - header.bottom() - 2);
        const Tile& tile = tiles[size_t(i)];
        const auto place = [&](const QList<double>& history) {
            QPolygonF line;
            for (const QPointF& p : chartPoints(history, tile.maximum, area.size()))
                line.append(p + area.topLeft());
            return line;
        };
        const QPolygonF line = place(*tile.history);
        if (!line.isEmpty()) {
            // The curve ends at the right edge, so going to the bottom right corner and then to
            // the bottom under the first point closes the shape, even for a history that does not
            // yet reach the left edge.
            QPolygonF fill = line;
            fill.append(area.bottomRight());
            fill.append(QPointF(line.front().x(), area.bottom()));
            QColor under = tile.color;
            under.setAlphaF(0.25f);
            // The fill is drawn without a pen, so that no outline runs along the chart's bottom
            // and sides; the curve is then stroked over it.
            painter.setPen(Qt::NoPen);
            painter.setBrush(under);
            painter.drawPolygon(fill);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(tile.color, 1.2));
            painter.drawPolyline(line);
        }
        if (tile.second) {
            const QPolygonF second = place(*tile.second);
            if (!second.isEmpty()) {
                // Dash lengths count in pen widths: at width 1 this is 2 on, 2 off. Flat caps keep
                // the dashes from growing into the gaps.
                QPen dashed(white(0.55), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
                dashed.setDashPattern({2, 2});
                dashed.setMiterLimit(10);
                painter.setPen(dashed);
                painter.drawPolyline(second);
            }
        }
    }
}
