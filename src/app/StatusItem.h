#pragma once

#include "settings/window/CatPage.h"
#include "shelf/panel/ShelfPage.h"

#include <QObject>
#include <QRect>

#include <functional>
#include <memory>

class CatTimer;
class Clock;
class Scheduler;
class MenuRefresher;
class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;
class TimerMenu;
class TrickMenu;

// What the status menu's items do, set by the hub; an item whose action is
// empty does nothing.
struct StatusActions {
    // The first line: the cat's name with its level and coins.
    std::function<QString()> catLine;
    // What the key left of 1 types in the current layout; none for "ё".
    std::function<std::optional<QString>()> noteKey;
    std::function<void(CatPage)> showCat;
    // Opens the shelf panel on the page and gives it the keyboard.
    std::function<void(ShelfPage)> showPage;
    std::function<void()> newNote;
    std::function<void()> clipboard;
    std::function<void()> pickColor;
    std::function<void()> callHome;
    std::function<void()> photo;
};

// The cat's item in the desktop's tray with its menu: the cat line, the
// panel's tools, the cat's commands, the settings and quitting. Without a
// tray host the item waits unseen (it appears when a tray starts) and
// everything else works. A left click on the icon opens the menu by it, as
// the tray's own right click does. The keys beside the panel's tools are the
// global hot keys the shelf panel registers, shown here only; those beside
// "Настройки…" and "Выйти" work in the open menu and in the windows given to
// `bindKeys`.
class StatusItem final : public QObject {
    Q_OBJECT
public:
    // `games` is the "Мини-игры" submenu; the item owns it.
    StatusItem(StatusActions actions, std::function<int()> trainingLevel, CatTimer& timers, const Clock& clock,
               Scheduler& scheduler, QMenu* games, QObject* parent = nullptr);
    ~StatusItem() override;

    // Sets the first line from `catLine`; runs each time the menu opens.
    void refreshCatItem();
    // Opens the menu by the icon, or at the pointer where the tray tells
    // no place (a StatusNotifierItem host); an open menu stays as it is.
    void openMenu();
    // Makes the keys of "Настройки…" and "Выйти" work while `window`, one
    // of the app's own, has the keyboard; again for the same window does
    // nothing.
    void bindKeys(QWidget& window);

    // Where the menu's top-left corner goes for an icon at `icon` on
    // `screen`: under the icon where the menu fits there (a top panel), else
    // over it (a bottom one), from the icon's left edge, inside the screen.
    static QPoint menuPlace(const QRect& icon, const QSize& menu, const QRect& screen);

    QMenu& menu() const { return *menu_; }
    QSystemTrayIcon& trayIcon() const { return *tray_; }
    QAction& catItem() const { return *catItem_; }
    QAction& quitAction() const { return *quit_; }
    TrickMenu& trickMenu() const { return *tricks_; }
    TimerMenu& timerMenu() const { return *timers_; }

private:
    void build(QMenu* games);
    // The first line as it reads now, before it is cut for the menu.
    QString catLine() const;
    void refreshNoteKey();

    StatusActions actions_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    TrickMenu* tricks_ = nullptr;
    TimerMenu* timers_ = nullptr;
    MenuRefresher* refresher_ = nullptr;
    QAction* catItem_ = nullptr;
    QAction* noteItem_ = nullptr;
    QAction* settings_ = nullptr;
    QAction* quit_ = nullptr;
};
