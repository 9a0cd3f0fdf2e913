#pragma once

#include "platform/time/Scheduler.h"
#include "shell/MenuModel.h"

#include <QObject>

#include <functional>

class CatTimer;
class Clock;
class QMenu;

// The status menu's "Таймер" submenu, refilled each time it opens: the
// timers that exist (paused ones too) as "… — идёт" with the time left,
// counting down while the submenu is open, three quick timers, the
// favourites and a way to the timer page.
class TimerMenu final : public QObject {
    Q_OBJECT
public:
    TimerMenu(CatTimer& timers, const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);

    // Shows the timer page; nothing until the hub sets it.
    std::function<void()> openTab;

    // Empties `menu` and fills it anew whenever it is about to show.
    void attach(QMenu& menu);
    QList<MenuEntry> entries() const;

private:
    CatTimer& timers_;
    const Clock& clock_;
    Scheduler& scheduler_;
    // Brings the open submenu up to the clock.
    TimerHandle ticking_;
};
