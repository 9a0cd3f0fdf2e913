/*
 * Shows a menu line by having the style draw it as an ordinary menu item, so its margins and
 * columns match the lines around it. Measuring and painting both go through one option, built at
 * each call from the widget's text, look and icon and from the menu's current actions. So no
 * column width is stored that could go stale when the menu gets more lines.
 */
#include "shell/MenuCaption.h"

#include "shell/WindowInk.h"

#include <QAction>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QStylePainter>

MenuCaption::MenuCaption(const QString& text, Look look, QMenu& menu, const QIcon& icon)
    : QWidget(&menu)
    , menu_(menu)
    , text_(text)
    , look_(look)
    , icon_(icon)
    , font_(menu.font())
{
    font_.setBold(look == Look::heading);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MenuCaption::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    updateGeometry();
    update();
}

QStyleOptionMenuItem MenuCaption::item() const
{
    QStyleOptionMenuItem item;
    item.initFrom(&menu_);
    // Replaces the state taken from the menu and leaves out `State_Selected`, so the line is drawn
    // neither greyed nor highlighted although its action is disabled.
    item.state = QStyle::State_Enabled;
    item.rect = rect();
    item.text = text_;
    item.icon = icon_;
    item.font = font_;
    if (look_ == Look::locked)
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            item.palette.setColor(role, WindowInk::secondary(item.palette));
    item.fontMetrics = QFontMetrics(font_);
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.checkType = QStyleOptionMenuItem::NotCheckable;
    item.reservedShortcutWidth = 0;
    // The column the menu keeps for its items' symbols and ticks, worked out
    // as the menu does, so the caption's words start where theirs do.
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu_) + 4;
    item.maxIconWidth = 0;
    item.menuHasCheckableItems = false;
    // One action with an icon is enough to widen the symbol column, and one checkable action to
    // ask for the tick column.
    for (const QAction* action : menu_.actions()) {
        if (!action->icon().isNull())
            item.maxIconWidth = icon;
        item.menuHasCheckableItems = item.menuHasCheckableItems || action->isCheckable();
    }
    return item;
}

QSize MenuCaption::sizeHint() const
{
    const QStyleOptionMenuItem option = item();
    const QSize text(option.fontMetrics.horizontalAdvance(text_), option.fontMetrics.height());
    return style()->sizeFromContents(QStyle::CT_MenuItem, &option, text, &menu_);
}

void MenuCaption::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_MenuItem, item());
}
