/*
 * Shows the picked colours as a grid with a line of text below, and copies one on a click.
 * swatchRect() is the single source of the grid's geometry for painting, hit tests and tooltips.
 * The copied and the hovered swatch are remembered by colour, not by index, so they stay right
 * when the history shifts. Changes to the history or the format come back as signals from `pick_`,
 * which lead to a repaint.
 */
#include "system/views/ColorSwatches.h"

#include "platform/desktop/Pasteboard.h"
#include "platform/time/Scheduler.h"
#include "shelf/panel/ShelfPanel.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"
#include "system/color/ColorPick.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

using SystemColors::white;

QFont monospaced(double size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(size);
    return font;
}

} // namespace

ColorSwatches::ColorSwatches(ColorPick& pick, Scheduler& scheduler, Pasteboard& pasteboard, QWidget* parent)
    : QWidget(parent), pick_(pick), scheduler_(scheduler), pasteboard_(pasteboard)
{
    // Without tracking Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    connect(&pick_, &ColorPick::historyChanged, this, [this] {
        // The number of rows may have changed, and with it sizeHint(); a change of format alters
        // just the text, so a repaint is enough there.
        updateGeometry();
        update();
    });
    connect(&pick_, &ColorPick::formatChanged, this, qOverload<>(&QWidget::update));
}

QSize ColorSwatches::sizeHint() const
{
    // Rounds up, so one colour more than a full row opens a new one. An empty history gives no
    // rows, and the height is the text line's alone.
    const int rows = (int(pick_.history().size()) + columns - 1) / columns;
    return {columns * side + (columns - 1) * gap, rows * (side + gap) + lineHeight};
}

QRect ColorSwatches::swatchRect(int index) const
{
    return {index % columns * (side + gap), index / columns * (side + gap), side, side};
}

// The gaps between swatches belong to none of them, so a point there gives nothing.
std::optional<int> ColorSwatches::swatchAt(QPoint point) const
{
    for (int i = 0; i < pick_.history().size(); ++i)
        if (swatchRect(i).contains(point))
            return i;
    return std::nullopt;
}

QString ColorSwatches::line() const
{
    const QList<quint32>& history = pick_.history();
    if (history.isEmpty())
        return QStringLiteral("Ctrl+Alt+C — пипетка из любого места. Цвет сразу в буфере.");
    // A colour just copied takes the line over until its mark is cleared; otherwise the first of
    // the history is shown.
    return ColorPick::text(copied_.value_or(history.front()), pick_.format());
}

void ColorSwatches::copy(quint32 color, std::optional<ColorFormat> format)
{
    auto* data = new QMimeData;
    // A given format applies to this copy alone; the chosen format in `pick_` stays as it was.
    data->setText(ColorPick::text(color, format.value_or(pick_.format())));
    pasteboard_.setContents(data);
    copied_ = color;
    update();
    // Each copy clears its own mark, and only while the mark is still its colour.
    scheduler_.post(markSeconds, this, [this, color] {
        if (copied_ == color) {
            copied_.reset();
            update();
        }
    });
}

void ColorSwatches::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<quint32>& history = pick_.history();
    if (history.isEmpty()) {
        painter.setFont(UiFont::system(10));
        painter.setPen(white(0.55));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line());
        return;
    }
    for (int i = 0; i < history.size(); ++i) {
        const quint32 color = history[i];
        // False for every swatch when nothing is marked, as an empty optional equals no colour.
        const bool marked = copied_ == color;
        const double border = marked ? 1.5 : 1;
        QPainterPath shape;
        shape.addRoundedRect(QRectF(swatchRect(i)), 5, 5);
        painter.fillPath(shape, QColor::fromRgb(color | 0xFF000000u));
        // Drawn inside the edge, along the same rounded shape.
        const QRectF inner = QRectF(swatchRect(i)).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        painter.setPen(QPen(white(marked ? 0.9 : 0.15), border));
        painter.setBrush(Qt::NoBrush);
        // The inset and the smaller radius keep the stroke's outer edge on the swatch's own
        // outline: a border of 1.5 is inset by 0.75 and has a radius of 4.25.
        painter.drawRoundedRect(inner, 5 - border / 2, 5 - border / 2);
    }
    const int rows = (int(history.size()) + columns - 1) / columns;
    const QRectF lineBox(0, rows * (side + gap), width(), lineHeight);
    QFont font = monospaced(10);
    const QString text = line();
    // Shrinks down to 0.7 of its size before it is cut.
    for (double scale = 1; scale >= 0.7 && QFontMetricsF(font).horizontalAdvance(text) > lineBox.width(); scale -= 0.05)
        font.setPointSizeF(10 * scale);
    painter.setFont(font);
    painter.setPen(white(copied_ ? 0.85 : 0.45));
    // Text still too wide at the smallest size loses its end to an ellipsis.
    painter.drawText(lineBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, lineBox.width()));
}

void ColorSwatches::hover(std::optional<int> index)
{
    const std::optional<quint32> color = index ? std::optional(pick_.history().at(*index)) : std::nullopt;
    // Moves within one swatch end here, so the shared hover is not rewritten and the panel is not
    // asked for the keys at every mouse event.
    if (color == under_)
        return;
    // `under_` is what this widget last reported. The shared value is cleared only while it still
    // equals that, so a hover set elsewhere since is left alone.
    if (under_ && pick_.hovered == under_)
        pick_.hovered.reset();
    under_ = color;
    if (!color)
        return;
    pick_.hovered = color;
    // So the next Delete reaches the panel's keys, which remove the hovered colour.
    if (auto* panel = dynamic_cast<ShelfPanel*>(window()); panel && !panel->isKey())
        panel->makeKey();
}

void ColorSwatches::mouseMoveEvent(QMouseEvent* event)
{
    hover(swatchAt(event->position().toPoint()));
}

void ColorSwatches::leaveEvent(QEvent* /*event*/)
{
    // No move event comes once the pointer is outside, so the hover has to be ended here, or
    // Delete would still act on the last colour.
    hover(std::nullopt);
}

void ColorSwatches::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The swatch under the pointer at release is the one copied, wherever the press began.
    if (const auto index = swatchAt(event->position().toPoint()))
        copy(pick_.history().at(*index));
}

void ColorSwatches::contextMenuEvent(QContextMenuEvent* event)
{
    const auto index = swatchAt(event->pos());
    if (!index)
        return;
    // Taken by value before the menu opens: exec() runs its own event loop, in which the history
    // can change and the index come to mean another colour.
    const quint32 color = pick_.history().at(*index);
    QMenu menu(this);
    QPointer<ColorSwatches> self(this);
    // Each item carries the colour written in its format, so the label shows the very text that
    // will be copied.
    for (ColorFormat format : allCases<ColorFormat>())
        menu.addAction(QStringLiteral("Скопировать ") + ColorPick::text(color, format), this,
                       [self, color, format] {
                           if (self)
                               self->copy(color, format);
                       });
    menu.addSeparator();
    ColorPick* pick = &pick_;
    // Removes by colour, and goes to `pick` directly; the grid follows through historyChanged.
    menu.addAction(QStringLiteral("Удалить"), this, [pick, color] { pick->remove(color); });
    menu.exec(event->globalPos());
}

bool ColorSwatches::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Passing the swatch's rectangle makes Qt hide the hint when the pointer leaves that
        // swatch, so a neighbour does not keep the wrong text.
        if (const auto index = swatchAt(help->pos()))
            QToolTip::showText(help->globalPos(),
                               ColorPick::text(pick_.history().at(*index), pick_.format()) +
                                   QStringLiteral(" — клик копирует, Delete — удалить, правый клик — другой формат"),
                               this, swatchRect(*index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
