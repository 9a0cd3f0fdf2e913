/*
 * Turns a list of entries into the actions of a `QMenu` and brings a menu up to a newer list.
 * `fill` does the building, and making a menu, refilling it before it shows and the fallback of
 * `refresh` all go through it. Read-only lines become widget actions that hold a `MenuCaption`;
 * the action carries the same text, which `refresh` compares. The rest prepares user text for
 * titles, looks entries up and sets up a button that opens a menu.
 */
#include "shell/MenuModel.h"

#include "shell/ActionMenuItem.h"
#include "shell/MenuCaption.h"
#include "shell/UiFont.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// A menu is as wide as its widest line.
constexpr double longestLine = 360;

QString withoutMnemonics(QString text)
{
    // Qt draws "&&" as one ampersand: "R&D" goes in as "R&&D" and shows as it was typed.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

MenuEntry MenuEntry::item(QString title, std::function<void()> action)
{
    MenuEntry entry;
    entry.title = std::move(title);
    entry.action = std::move(action);
    return entry;
}

MenuEntry MenuEntry::submenu(QString title, QList<MenuEntry> children)
{
    MenuEntry entry;
    entry.kind = Kind::submenu;
    entry.title = std::move(title);
    entry.children = std::move(children);
    return entry;
}

MenuEntry MenuEntry::separator()
{
    MenuEntry entry;
    entry.kind = Kind::separator;
    return entry;
}

MenuEntry MenuEntry::disabledItem(QString title)
{
    return line(Kind::disabled, std::move(title));
}

MenuEntry MenuEntry::heading(QString title)
{
    return line(Kind::heading, std::move(title));
}

MenuEntry MenuEntry::line(Kind kind, QString title)
{
    MenuEntry entry;
    entry.kind = kind;
    entry.title = std::move(title);
    return entry;
}

std::unique_ptr<QMenu> MenuModel::menu(const QList<MenuEntry>& entries, QWidget* parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    fill(*menu, entries);
    return menu;
}

// Appends to what the menu already holds, so a caller that wants it fresh clears it first. It
// calls itself for each submenu, so children may nest to further levels.
void MenuModel::fill(QMenu& menu, const QList<MenuEntry>& entries)
{
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::separator:
            menu.addSeparator();
            break;
        case MenuEntry::Kind::submenu: {
            auto* sub = menu.addMenu(entry.icon, entry.title);
            fill(*sub, entry.children);
            break;
        }
        case MenuEntry::Kind::disabled:
            addCaption(menu, entry.title, MenuCaption::Look::locked, entry.icon);
            break;
        case MenuEntry::Kind::heading:
            addCaption(menu, entry.title, MenuCaption::Look::heading);
            break;
        case MenuEntry::Kind::action: {
            auto* item = new ActionMenuItem(entry.title, entry.action, &menu);
            item->setIcon(entry.icon);
            if (entry.checked) {
                item->setCheckable(true);
                item->setChecked(*entry.checked);
            }
            menu.addAction(item);
            break;
        }
        }
    }
}

QAction* MenuModel::addCaption(QMenu& menu, const QString& text, MenuCaption::Look look, const QIcon& icon)
{
    auto* action = new QWidgetAction(&menu);
    // The caption draws its own copy of the text; this one is what `refresh` reads to tell whether
    // the line changed, so the two must be kept equal.
    action->setText(text);
    action->setDefaultWidget(new MenuCaption(text, look, menu, icon));
    action->setEnabled(false);
    menu.addAction(action);
    return action;
}

void MenuModel::refillOnShow(QMenu& menu, const QObject* context, std::function<QList<MenuEntry>()> entries)
{
    QPointer<QMenu> target(&menu);
    QObject::connect(&menu, &QMenu::aboutToShow, context, [target, entries = std::move(entries)] {
        if (!target)
            return;
        target->clear();
        fill(*target, entries());
    });
}

void MenuModel::refresh(QMenu& menu, const QList<MenuEntry>& entries)
{
    const QList<QAction*> actions = menu.actions();
    bool sameShape = actions.size() == entries.size();
    // Unequal counts end the loop before its first index, so neither list is read past its end.
    for (qsizetype i = 0; sameShape && i < entries.size(); ++i) {
        const MenuEntry::Kind kind = entries[i].kind;
        const bool caption = qobject_cast<QWidgetAction*>(actions[i]) != nullptr;
        // Separators and captions must stand at the same places and the other lines must keep
        // their titles, but a caption's own text may differ. A heading going from "4:59" to "4:58"
        // keeps the shape; a renamed item does not, and the menu is filled anew.
        sameShape = actions[i]->isSeparator() == entries[i].isSeparator()
                    && caption == (kind == MenuEntry::Kind::heading || kind == MenuEntry::Kind::disabled)
                    && (caption || actions[i]->text() == entries[i].title);
    }
    if (!sameShape) {
        menu.clear();
        fill(menu, entries);
        menu.adjustSize();
        return;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        auto* line = qobject_cast<QWidgetAction*>(actions[i]);
        if (!line || line->text() == entries[i].title)
            continue;
        // The line first: the action's change lays the open menu out again.
        if (auto* caption = qobject_cast<MenuCaption*>(line->defaultWidget()))
            caption->setText(entries[i].title);
        line->setText(entries[i].title);
    }
}

QString MenuModel::literal(QString text)
{
    // Cut first and doubled after: the other way round, the cut could fall between the two signs
    // of a "&&", and the extra sign would count towards the width.
    return withoutMnemonics(UiFont::elided(QApplication::font("QMenu"), text, longestLine));
}

QString MenuModel::unmeasuredLiteral(QString text)
{
    return withoutMnemonics(UiFont::oneLine(text, longestLine));
}

QStringList MenuModel::titles(const QList<MenuEntry>& entries)
{
    QStringList titles;
    for (const MenuEntry& entry : entries)
        titles.append(entry.isSeparator() ? QStringLiteral("—") : entry.title);
    return titles;
}

// The result points into `entries`, so it holds only while that list lives unchanged. Of two
// entries with the same title the first is found.
const MenuEntry* MenuModel::find(const QList<MenuEntry>& entries, const QString& title)
{
    for (const MenuEntry& entry : entries)
        if (!entry.isSeparator() && entry.title == title)
            return &entry;
    return nullptr;
}

void MenuModel::attachAsPopup(QToolButton& button, QMenu* menu)
{
    button.setAutoRaise(true);
    button.setFocusPolicy(Qt::NoFocus);
    button.setPopupMode(QToolButton::InstantPopup);
    button.setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"
                                        "QToolButton::menu-indicator { image: none; width: 0; }"));
    // `setMenu` does not take ownership, so whoever made the menu must keep it alive while the
    // button may open it.
    button.setMenu(menu);
}
