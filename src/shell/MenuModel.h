#pragma once

#include "shell/MenuCaption.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QObject;
class QToolButton;
class QWidget;

// A menu as data, so the code that decides what a menu offers can be tested
// without opening one: titles, separators, submenus and check marks. Turned
// into a `QMenu` of `ActionMenuItem`s each time the menu opens.
struct MenuEntry {
    enum class Kind {
        action,
        submenu,
        separator,
        // A choice that is not open now, and what it needs: read, not
        // chosen, in a quieter ink beside its symbol (`MenuCaption`):
        // "Нет доступных сервисов", a trick not learnt yet with its lock.
        disabled,
        // Read, not chosen, in the items' own ink and in bold
        // (`MenuCaption`): a section's title, or a line saying what runs.
        heading,
    };

    Kind kind = Kind::action;
    QString title;
    std::function<void()> action;
    QList<MenuEntry> children;
    // A tick beside the title; nothing for an item that cannot show one.
    std::optional<bool> checked;
    QIcon icon;

    static MenuEntry item(QString title, std::function<void()> action);
    static MenuEntry submenu(QString title, QList<MenuEntry> children);
    static MenuEntry separator();
    static MenuEntry disabledItem(QString title);
    static MenuEntry heading(QString title);

    bool isSeparator() const { return kind == Kind::separator; }

private:
    // An entry of `kind` with only a title.
    static MenuEntry line(Kind kind, QString title);
};

namespace MenuModel {
std::unique_ptr<QMenu> menu(const QList<MenuEntry>& entries, QWidget* parent = nullptr);
// Fills `menu` (its own submenus are its children).
void fill(QMenu& menu, const QList<MenuEntry>& entries);
// Adds a line that is read, not chosen (`MenuCaption`); its action is
// disabled and carries the text.
QAction* addCaption(QMenu& menu, const QString& text, MenuCaption::Look look, const QIcon& icon = {});
// Empties `menu` and fills it with `entries()` each time it is about to
// show, while `context` lives.
void refillOnShow(QMenu& menu, const QObject* context, std::function<QList<MenuEntry>()> entries);
// Brings a filled `menu` up to `entries` while it shows: the titles of its
// read lines change in place (the pointer and the keyboard keep their item);
// entries of another shape fill it anew.
void refresh(QMenu& menu, const QList<MenuEntry>& entries);
// User text as a menu shows it literally: "&" doubled, so Qt reads no
// mnemonic; cut short with an ellipsis past a line of a menu's width.
QString literal(QString text);
// The same for a line set before its menu first shows, cut with an ellipsis
// only past what a line of that width could show at most: measuring it
// would load the menu's font, which an app resting with its menus closed
// never needs. The menu measures the line as it opens.
QString unmeasuredLiteral(QString text);
// The titles in order, a separator as "—": what a test compares.
QStringList titles(const QList<MenuEntry>& entries);
// The entry with this title at the top level; null when none.
const MenuEntry* find(const QList<MenuEntry>& entries, const QString& title);
// Makes `button` a bare icon that opens `menu` at a press: no frame, no
// arrow, never taking the keyboard's focus from the page.
void attachAsPopup(QToolButton& button, QMenu* menu);
} // namespace MenuModel
