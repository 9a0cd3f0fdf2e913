/*
 * Makes the statistics and the colour picker, and turns their news into something the cat says.
 * Each model reports through a callback that holds the hub weakly; the handler then decides
 * whether the cat can be seen, and the bubble waits for the tongue.
 */
#include "app/HubMonitor.h"

#include "app/AppDelegate.h"
#include "app/HubReactions.h"
#include "cat/brain/CatBrain.h"
#include "cat/brain/CatEvent.h"
#include "platform/core/Random.h"
#include "platform/storage/Defaults.h"
#include "system/color/ColorPick.h"
#include "system/color/views/LoupeSampler.h"
#include "system/stats/SystemStats.h"

#include <QPointer>

#include <array>

namespace HubMonitor {

std::unique_ptr<SystemStats> makeStats(const HubServices& services)
{
    return std::make_unique<SystemStats>(services.counters, services.clock, services.scheduler);
}

std::unique_ptr<ColorPick> makeColorPick(const HubServices& services)
{
    // The loupe is given as a maker, so the picker can create one when it samples. The maker keeps
    // a reference to the scheduler, which must outlive the picker.
    return std::make_unique<ColorPick>(ColorPick::Services{
        Defaults::standard(), services.scheduler, services.pasteboard,
        [&scheduler = services.scheduler] { return std::make_unique<LoupeSampler>(scheduler); }});
}

void wireColorPick(AppDelegate& hub)
{
    hub.colorPick().onPicked = [guard = QPointer<AppDelegate>(&hub)](const QString& text) {
        if (guard)
            colorPicked(*guard, text);
    };
}

void startHeatWatch(AppDelegate& hub)
{
    // Set before the watch starts, so that even its first report finds someone to take it.
    hub.stats().onHot = [guard = QPointer<AppDelegate>(&hub)] {
        if (guard)
            heat(*guard);
    };
    hub.stats().startHeatWatch();
}

void colorPicked(AppDelegate& hub, const QString& text)
{
    // A sleeping screen, a running game and quiet don't count here, unlike in `heat`. The text
    // "#FF8800" becomes "#FF8800 — в буфере".
    if (HubReactions::catOut(hub) || hub.tongueHidden())
        return;
    // Tucked away, the cat counts as quiet: the tongue comes out (and wakes
    // the cat it paused) before the cat notices.
    hub.tongueFirst([guard = QPointer<AppDelegate>(&hub), line = text + QStringLiteral(" — в буфере")] {
        if (guard)
            guard->bubble(line, BubbleStyle::happy);
    });
    hub.brain().send(CatEvent::plain(CatEventKind::notice));
}

void heat(AppDelegate& hub)
{
    // The cat must be at home and visible, with the screens awake, no game running and no quiet
    // asked for; one failed condition drops this report, and nothing is kept for later.
    if (HubReactions::catOut(hub) || hub.tongueHidden() || hub.screenAsleep() || hub.gameRuns() || hub.quiet())
        return;
    hub.brain().send(CatEvent::plain(CatEventKind::tired));
    hub.tongueFirst([guard = QPointer<AppDelegate>(&hub)] {
        // The line is picked when the tongue is ready, not when the heat is reported. The views
        // point at literals, so the array can stay for the whole run, and toString() makes the
        // copy the bubble gets.
        static constexpr std::array<QStringView, 3> lines{u"жарко… комп пыхтит", u"фух, горячо",
                                                          u"процессор греется — я тоже"};
        if (guard)
            guard->bubble(guard->services().random.pick(lines).toString(), BubbleStyle::think);
    });
}

} // namespace HubMonitor
