/*
 * Builds the entries of a timer menu and keeps them current while it is open. attach() hooks the
 * menu's show and hide signals: showing starts a one-second repeat that hands a fresh entries()
 * list to MenuModel, and hiding stops it. entries() reads the timers and favourites anew on each
 * call, so no list is kept between refreshes.
 */
#include "app/TimerMenu.h"

#include "platform/time/Clock.h"
#include "tabs/timers/CatTimer.h"

#include <QMenu>
#include <QPointer>

namespace {

constexpr int quickMinutes[]{5, 10, 25};

} // namespace

TimerMenu::TimerMenu(CatTimer& timers, const Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , timers_(timers)
    , clock_(clock)
    , scheduler_(scheduler)
{
}

void TimerMenu::attach(QMenu& menu)
{
    MenuModel::refillOnShow(menu, this, [this] { return entries(); });
    // The repeating callback may find the menu already deleted; the guarded pointer then reads
    // null and the refresh is skipped.
    QPointer<QMenu> shown(&menu);
    connect(&menu, &QMenu::aboutToShow, this, [this, shown] {
        ticking_ = scheduler_.every(1, [this, shown] {
            if (shown)
                MenuModel::refresh(*shown, entries());
        });
    });
    connect(&menu, &QMenu::aboutToHide, this, [this] { ticking_.cancel(); });
}

QList<MenuEntry> TimerMenu::entries() const
{
    QList<MenuEntry> entries;
    // One reading of the clock serves every row, so the times left shown together belong to the
    // same moment.
    const QDateTime now = clock_.now();
    for (const RunningTimer& timer : timers_.timers())
        entries.append(MenuEntry::heading(MenuModel::literal(timer.name) + QStringLiteral(" — идёт, ещё ")
                                          + CatTimer::text(timer.timeLeft(now))));
    if (!entries.isEmpty())
        entries.append(MenuEntry::separator());

    // An entry's action can run long after this list was built, so it holds a guarded pointer and
    // does nothing once the engine is gone.
    QPointer<CatTimer> engine(&timers_);
    for (const int minutes : quickMinutes) {
        entries.append(MenuEntry::item(QStringLiteral("%1 минут").arg(minutes), [engine, minutes] {
            if (!engine)
                return;
            // The engine takes seconds: 25 minutes become 1500, and the label made from them
            // serves as the timer's name.
            const qint64 seconds = qint64(minutes) * 60;
            engine->start({CatTimer::label(seconds), seconds, engine->nextColor()});
        }));
    }
    if (!timers_.favorites().isEmpty()) {
        entries.append(MenuEntry::separator());
        for (const TimerPreset& preset : timers_.favorites()) {
            const QString title = QStringLiteral("★ %1 · %2")
                                      .arg(MenuModel::literal(preset.name), CatTimer::label(preset.seconds));
            entries.append(MenuEntry::item(title, [engine, preset] {
                if (engine)
                    engine->start(preset);
            }));
        }
    }
    entries.append(MenuEntry::separator());
    QPointer<const TimerMenu> self(this);
    entries.append(MenuEntry::item(QStringLiteral("Открыть таймер…"), [self] {
        if (self && self->openTab)
            self->openTab();
    }));
    return entries;
}
