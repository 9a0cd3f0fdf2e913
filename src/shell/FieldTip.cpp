#include "shell/FieldTip.h"

#include "platform/x11/OverlayWindow.h"

#include <QScreen>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>

FieldTip::FieldTip(QWidget& field, const QString& line)
    : QLabel(line, field.window(), Qt::ToolTip | Qt::WindowDoesNotAcceptFocus | Qt::BypassGraphicsProxyWidget)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The X window is made now, so the clicks go through it from the first.
    winId();
    OverlayWindow::setClickThrough(*windowHandle(), true);
    setFocusPolicy(Qt::NoFocus);
    // As Qt's own tooltip looks.
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setIndent(1);
    setTextFormat(Qt::PlainText);
    setWindowOpacity(style()->styleHint(QStyle::SH_ToolTipLabel_Opacity, nullptr, this) / 255.0);
    adjustSize();
    move(placeFor(field, size()));
}

QPoint FieldTip::placeFor(const QWidget& field, const QSize& size)
{
    const QRect inside = field.rect();
    QRect caret = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!caret.isValid())
        caret = QRect(inside.bottomLeft(), QSize(1, 1));
    // A line edit scrolls to its caret only when next drawn: right after a
    // long insert its caret lies far past the field's end. Under the last
    // line the tip goes under the field, clear of its frame.
    const int bottom = std::clamp(caret.bottom(), inside.top(), inside.bottom());
    const QPoint under(std::clamp(caret.left(), inside.left(), inside.right()),
                       bottom + caret.height() > inside.bottom() ? inside.bottom() + 3 : bottom + 4);
    QPoint at = field.mapToGlobal(under);
    if (const QScreen* screen = field.screen()) {
        const QRect room = screen->availableGeometry();
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - size.width())));
        if (at.y() + size.height() > room.bottom() + 1)
            at.setY(field.mapToGlobal(inside.topLeft()).y() - 4 - size.height());
    }
    return at;
}

void FieldTip::paintEvent(QPaintEvent* event)
{
    QStylePainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_PanelTipLabel, frame);
    painter.end();
    QLabel::paintEvent(event);
}
