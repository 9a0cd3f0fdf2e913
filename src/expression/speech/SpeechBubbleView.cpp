/*
 * Draws a speech bubble from the state held in SpeechUI and turns a click on one of its buttons
 * into a call of the UI's `onButton`. Nothing is cached: painting and hit testing both run
 * `layOut` on the current UI state and widget size, so the button rectangles drawn are computed
 * exactly like those tested. A `changed` signal from the UI schedules a repaint. Between mouse
 * events the view itself remembers just which button was pressed.
 */
#include "expression/speech/SpeechBubbleView.h"

#include "expression/speech/SpeechUI.h"
#include "shell/UiFont.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double cornerRadius = 12;
// The tail's tip keeps this far from the body's ends, clear of the corners.
constexpr double tipMargin = 14;
constexpr double tailHalfWidth = 6;
constexpr double stackSpacing = 8;
constexpr double buttonSpacing = 8;
constexpr double buttonPadding = 12;
constexpr double buttonHeight = 22;
// The panel's width is rounded to whole pixels: a point more on each side
// keeps a text the bubble was made for from being cut.
constexpr double textSlack = 1;
const QColor sparkleColor = QColor::fromRgbF(1.0f, 0.82f, 0.25f);

// One sparkle, 2-point squares on a 5 x 5 grid.
constexpr const char* sparkleRows[] = {"..X..", ".XXX.", "XXXXX", ".XXX.", "..X.."};
constexpr double sparkleCell = 2;

} // namespace

// The view reads `ui` at every paint and click, so it must outlive the view's use.
SpeechBubbleView::SpeechBubbleView(SpeechUI& ui, QWidget* parent)
    : QWidget(parent)
    , ui_(ui)
{
    // The bubble fills just part of the widget; what lies outside its shape has to stay
    // see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&ui_, &SpeechUI::changed, this, qOverload<>(&QWidget::update));
}

QFont SpeechBubbleView::buttonFont()
{
    QFont font = bubbleFont(BubbleStyle::normal);
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

SpeechBubbleView::Layout SpeechBubbleView::layOut(const SpeechUI& ui, QSizeF size)
{
    const BubbleLook& l = look(ui.style());
    Layout layout;
    layout.body = QRectF(l.inset, l.tailRoom + l.inset, size.width() - 2 * l.inset,
                         size.height() - l.tailRoom - 2 * l.inset);
    // The tip follows the cat until it nears an end of the body: with a body from 0 to 100 it
    // stays within 14 to 86. The right limit is applied last, so it wins on a body narrower than
    // 28.
    double tip = ui.tailX();
    if (tip < layout.body.left() + tipMargin)
        tip = layout.body.left() + tipMargin;
    if (tip > layout.body.right() - tipMargin)
        tip = layout.body.right() - tipMargin;
    layout.tip = tip;

    // The text and the row of buttons stack, centred in the body.
    const double textHeight = std::ceil(QFontMetricsF(bubbleFont(ui.style())).height());
    const QStringList buttons = ui.buttons();
    // A row of buttons adds 30 points to the stack: 8 of spacing and 22 of button.
    const double stackHeight = textHeight + (buttons.isEmpty() ? 0 : stackSpacing + buttonHeight);
    const double top = layout.body.top() + (layout.body.height() - stackHeight) / 2;
    // Half the style's width allowance, less what the inset already took and the slack. Unless it
    // is held at 0, the text gets the panel's width less the allowance, plus 2.
    const double side = std::max(0.0, l.widthAllowance / 2 - l.inset - textSlack);
    layout.text = QRectF(layout.body.left() + side, top, std::max(0.0, layout.body.width() - 2 * side), textHeight);
    // Also keeps the row width below from starting at minus one spacing.
    if (buttons.isEmpty())
        return layout;
    const QFontMetricsF metrics(buttonFont());
    QList<double> widths;
    double rowWidth = buttonSpacing * double(buttons.size() - 1);
    for (const QString& title : buttons) {
        widths.append(metrics.horizontalAdvance(title) + 2 * buttonPadding);
        rowWidth += widths.back();
    }
    // The row is centred on the body: titles 30 and 50 wide give buttons of 54 and 74, a row of
    // 136 with the gap, starting 68 left of the centre.
    double x = layout.body.center().x() - rowWidth / 2;
    const double y = top + textHeight + stackSpacing;
    for (double width : widths) {
        layout.buttons.append(QRectF(x, y, width, buttonHeight));
        x += width + buttonSpacing;
    }
    return layout;
}

QPainterPath SpeechBubbleView::shape(BubbleStyle style, const QRectF& body, double tip)
{
    QPainterPath path;
    // The tail and the think circle overlap the body; the default odd-even rule would leave holes
    // there.
    path.setFillRule(Qt::WindingFill);
    switch (style) {
    case BubbleStyle::normal:
    case BubbleStyle::happy: {
        path.addRoundedRect(body, cornerRadius, cornerRadius);
        // The base dips 1 point into the body, so no seam shows.
        QPolygonF tail;
        tail << QPointF(tip - tailHalfWidth, body.top() + 1) << QPointF(tip, body.top() - 6)
             << QPointF(tip + tailHalfWidth, body.top() + 1);
        path.addPolygon(tail);
        path.closeSubpath();
        break;
    }
    // Two circles lead up to the tip in place of a tail: the larger reaches 1 point into the body,
    // the smaller floats 1 point above it.
    case BubbleStyle::think: {
        const double radius = body.height() / 2;
        path.addRoundedRect(body, radius, radius);
        path.addEllipse(QRectF(tip - 2, body.top() - 11, 4, 4));
        path.addEllipse(QRectF(tip - 3.5, body.top() - 6, 7, 7));
        break;
    }
    // A burst has no tail, so `tip` goes unused here.
    case BubbleStyle::shout:
        burst(path, body.adjusted(1, 1, -1, -1), spikes(body.width()));
        break;
    }
    return path;
}

int SpeechBubbleView::spikes(double bodyWidth)
{
    // One spike for every 14 points of width, at least 14 of them: a body 340 wide gets 24, one of
    // 200 gets 14.
    return std::max(14, int(bodyWidth / 14));
}

void SpeechBubbleView::burst(QPainterPath& path, const QRectF& rect, int spikes)
{
    const QPointF centre = rect.center();
    const int vertices = 2 * spikes;
    // Even vertices are tips, odd ones notches.
    for (int k = 0; k < vertices; ++k) {
        // Tips on the ellipse, the notches between them alternately deeper.
        const double r = k % 2 == 0 ? 1.0 : (k % 4 == 1 ? 0.8 : 0.84);
        // The quarter turn back puts the first tip at the top, as y grows downwards.
        const double angle = 2 * std::numbers::pi * k / vertices - std::numbers::pi / 2;
        const QPointF vertex(centre.x() + r * std::cos(angle) * rect.width() / 2,
                             centre.y() + r * std::sin(angle) * rect.height() / 2);
        if (k == 0)
            path.moveTo(vertex);
        else
            path.lineTo(vertex);
    }
    path.closeSubpath();
}

QList<QRectF> SpeechBubbleView::sparkles(const QRectF& body)
{
    QList<QRectF> squares;
    // Each sparkle is 10 points square and sits over a corner, reaching 4 points past both edges
    // there.
    for (const QPointF corner :
         {QPointF(body.right() - 6, body.top() - 4), QPointF(body.left() - 4, body.bottom() - 6)}) {
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 5; ++c) {
                if (sparkleRows[r][c] == 'X')
                    squares.append(QRectF(corner.x() + sparkleCell * c, corner.y() + sparkleCell * r,
                                          sparkleCell, sparkleCell));
            }
        }
    }
    return squares;
}

void SpeechBubbleView::paintEvent(QPaintEvent*)
{
    const Layout layout = layOut(ui_, size());
    const BubbleStyle style = ui_.style();
    const BubbleLook& l = look(style);
    QPainter painter(this);
    // Set before the shape is filled, for its curves and slanted edges.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape(style, layout.body, layout.tip), l.fill);

    const QFont font = bubbleFont(style);
    painter.setFont(font);
    painter.setPen(l.text);
    UiFont::drawLine(painter, layout.text, Qt::AlignCenter, ui_.text());

    const QStringList buttons = ui_.buttons();
    painter.setFont(buttonFont());
    for (int i = 0; i < layout.buttons.size(); ++i) {
        const QRectF& rect = layout.buttons[i];
        // The first button is the one to press.
        const bool first = i == 0;
        QPainterPath capsule;
        capsule.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
        painter.fillPath(capsule, first ? QColor(Qt::white) : QColor::fromRgbF(1, 1, 1, 0.18f));
        painter.setPen(first ? QColor(Qt::black) : QColor(Qt::white));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, buttons[i]);
    }

    if (style == BubbleStyle::happy) {
        // Small axis-aligned squares would blur at their edges if smoothed.
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const QRectF& square : sparkles(layout.body))
            painter.fillRect(square, sparkleColor);
    }
}

std::optional<int> SpeechBubbleView::buttonAt(QPointF point) const
{
    const Layout layout = layOut(ui_, size());
    for (int i = 0; i < layout.buttons.size(); ++i) {
        if (layout.buttons[i].contains(point))
            return i;
    }
    return std::nullopt;
}

void SpeechBubbleView::mousePressEvent(QMouseEvent* event)
{
    // A press outside the buttons stores none, which also clears an earlier press.
    pressed_ = buttonAt(event->position());
    event->accept();
}

void SpeechBubbleView::mouseReleaseEvent(QMouseEvent* event)
{
    // A button acts when released over the button it was pressed on.
    const std::optional<int> pressed = std::exchange(pressed_, std::nullopt);
    // The first test matters: without it, a press and a release both off the buttons would compare
    // equal as none.
    if (pressed && pressed == buttonAt(event->position()) && ui_.onButton) {
        // Called through a copy, so the function stays alive even if the call replaces or clears
        // `onButton`.
        const std::function<void(int)> onButton = ui_.onButton;
        onButton(*pressed);
    }
    event->accept();
}
