/*
 * Sizes and paints a push button whose icon and title are placed here instead of by the style.
 * contentSize() measures the pair for both sizeHint() and paintEvent(), so the room asked for and
 * the centring agree. The style still supplies the margins, the bevel and the focus frame.
 */
#include "shell/WindowButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

WindowButton::WindowButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

WindowButton::WindowButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent)
{
}

QSize WindowButton::contentSize() const
{
    const QFontMetrics metrics = fontMetrics();
    // TextShowMnemonic keeps the mnemonic's ampersand out of the width; an empty title adds no
    // width, but the height stays one font line.
    QSize size(text().isEmpty() ? 0 : metrics.size(Qt::TextShowMnemonic, text()).width(), metrics.height());
    if (!icon().isNull()) {
        size.rwidth() += iconSize().width() + (text().isEmpty() ? 0 : symbolGap);
        size.setHeight(std::max(size.height(), iconSize().height()));
    }
    return size;
}

QSize WindowButton::sizeHint() const
{
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, contentSize() + QSize(2 * extraRoom, 0), this);
}

QSize WindowButton::minimumSizeHint() const
{
    return sizeHint();
}

void WindowButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the bevel, since CE_PushButton would also draw the style's own label under the one
    // painted below.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // The symbol and the title centred together, as the style's label is.
    const QRect box = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QSize content = contentSize();
    // QRect's centre rounds down for an even width, hence the 1: a box from 0, 100 wide, has its
    // centre at 49, so content 40 wide starts at 30 and leaves 30 on either side.
    int x = box.center().x() + 1 - content.width() / 2;
    if (!icon().isNull()) {
        const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : QIcon::Normal;
        const QPixmap symbol = icon().pixmap(iconSize(), devicePixelRatio(), mode, isChecked() ? QIcon::On : QIcon::Off);
        const QRect place(x, box.center().y() + 1 - iconSize().height() / 2, iconSize().width(), iconSize().height());
        painter.drawItemPixmap(place, Qt::AlignCenter, symbol);
        x += iconSize().width() + symbolGap;
    }
    if (!text().isEmpty())
        painter.drawItemText(QRect(x, box.top(), box.right() + 1 - x, box.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                             QPalette::ButtonText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
