/*
 * Owns the application's long-lived parts and brings them up in two stages. Construction makes the
 * engines, stores and watchers that need no window; launch then shows the cat on its tongue, and
 * the rest is wired after the first paint, or after a time limit if no paint comes. Parts that
 * need the notch panel exist only when a home screen was found, so their pointers can be null and
 * the later methods test them before use. The hubs do the wiring and are handed this object, which
 * gives them shared questions and actions: whether the cat may speak, whether the tongue is
 * folded, how to delay a step or show a window.
 */
#include "app/AppDelegate.h"

#include "app/CatTips.h"
#include "app/HubCat.h"
#include "app/HubCatWindow.h"
#include "app/HubCoins.h"
#include "app/HubCommands.h"
#include "app/HubEffects.h"
#include "app/HubGames.h"
#include "app/HubMenus.h"
#include "app/HubMonitor.h"
#include "app/HubMusic.h"
#include "app/HubNotes.h"
#include "app/HubOnboarding.h"
#include "app/HubPranks.h"
#include "app/HubReactions.h"
#include "app/HubRoam.h"
#include "app/HubVoice.h"
#include "app/HubSession.h"
#include "app/HubShelf.h"
#include "app/HubSpeech.h"
#include "app/HubStorage.h"
#include "app/HubTimers.h"
#include "app/HubTips.h"
#include "app/HubTongue.h"
#include "app/HubWatchers.h"
#include "app/NotchTongueView.h"
#include "app/MenuIcon.h"
#include "app/StatusItem.h"
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/cursor/CursorTracker.h"
#include "cat/roam/Roamer.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/training/Training.h"
#include "cat/yarn/YarnToss.h"
#include "expression/effects/CornerWeb.h"
#include "expression/effects/FireBreath.h"
#include "expression/effects/Fireworks.h"
#include "expression/effects/PawSignal.h"
#include "expression/pranks/Prankster.h"
#include "expression/sound/AlertSounds.h"
#include "expression/sound/GameAudio.h"
#include "expression/sound/SoundPlayer.h"
#include "expression/speech/Speech.h"
#include "expression/voice/VoiceCommands.h"
#include "games/engine/GameController.h"
#include "games/kinds/GameStats.h"
#include "platform/log/DebugLog.h"
#include "platform/power/QuietWatch.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "settings/coins/Coins.h"
#include "settings/onboarding/Onboarding.h"
#include "settings/window/SettingsWindow.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/store/ShelfStore.h"
#include "shell/CatHostingView.h"
#include "shell/CatSettings.h"
#include "shell/NotchGeometry.h"
#include "shell/NotchPanel.h"
#include "shell/WindowOutlines.h"
#include "system/color/ColorPick.h"
#include "system/music/Lyrics.h"
#include "system/music/MusicState.h"
#include "system/music/MusicWatcher.h"
#include "system/stats/SystemStats.h"
#include "system/watchers/CameraWatcher.h"
#include "system/watchers/DownloadWatcher.h"
#include "system/watchers/FullScreenWatcher.h"
#include "system/watchers/InstallerWatcher.h"
#include "system/watchers/NetworkWatcher.h"
#include "system/watchers/SystemWatcher.h"
#include "system/watchers/VolumeWatcher.h"
#include "system/weather/WeatherWatcher.h"
#include "tabs/calendar/CatCalendar.h"
#include "tabs/clipboard/ClipboardHistory.h"
#include "tabs/notes/NotesStore.h"
#include "tabs/timers/CatTimer.h"

#include <QApplication>
#include <QPointer>

#include <utility>

namespace {

// What waits for the tongue's first paint waits at most this long.
constexpr double firstPaintLimit = 3;

} // namespace

// Members are initialised in the order the class declares them, whatever the order of this list.
// Several take a reference to an earlier one: coins_ dereferences training_, games_ dereferences
// gameStats_ and gameAudio_, and musicWatcher_ dereferences music_ and lyrics_. Moving a
// declaration in the class can therefore dereference a pointer that is not yet made.
AppDelegate::AppDelegate(Services services, QObject* parent)
    : QObject(parent)
    , services_(services)
    , outlines_(std::make_unique<WindowOutlines>(services.compositor))
    , brain_(std::make_unique<CatBrain>(services.clock, services.scheduler, services.random))
    , training_(std::make_unique<Training>(services.clock, Defaults::standard()))
    , coins_(HubCoins::makeCoins(services_, *training_))
    , fullScreen_(HubWatchers::makeFullScreen(services))
    , system_(HubWatchers::makeSystem(services))
    , installers_(HubWatchers::makeInstallers(services))
    , sounds_(
          std::make_unique<SoundPlayer>(services.audio, services.scheduler, services.clock, services.random))
    , alerts_(std::make_unique<AlertSounds>(services.audio, services.scheduler))
    , gameAudio_(std::make_unique<GameAudio>(services.audio, services.scheduler))
    , gameStats_(std::make_unique<GameStats>(Defaults::standard()))
    , downloads_(HubWatchers::makeDownloads(services))
    , network_(HubWatchers::makeNetwork(services))
    , volume_(HubWatchers::makeVolume(services))
    , games_(std::make_unique<GameController>(services.clock, services.scheduler, services.random,
                                              services.screens, *gameStats_, *gameAudio_, services.haptics,
                                              services.compositor))
    , cornerWeb_(std::make_unique<CornerWeb>(services.scheduler, services.clock, services.compositor))
    , pawSignal_(std::make_unique<PawSignal>(services.scheduler, services.clock, services.compositor))
    , fireworks_(std::make_unique<Fireworks>(services.scheduler))
    , fireBreath_(std::make_unique<FireBreath>(services.scheduler))
    , camera_(HubWatchers::makeCamera(services))
    , music_(std::make_unique<MusicState>(services.clock.now()))
    , lyrics_(std::make_unique<Lyrics>(services.http, Lyrics::serviceBase()))
    , musicWatcher_(std::make_unique<MusicWatcher>(services.nowPlaying, *music_, *lyrics_, services.clock,
                                                   services.scheduler))
    , weather_(HubWatchers::makeWeather(services))
    , timers_(std::make_unique<CatTimer>(services.clock, services.scheduler, Defaults::standard()))
    , calendar_(std::make_unique<CatCalendar>(services.clock, services.scheduler, Defaults::standard(),
                                              services.calendars, services.session))
    , notes_(HubNotes::makeStore(services_))
    , clipboard_(std::make_unique<ClipboardHistory>(services.clock, services.scheduler, services.pasteboard))
    , stats_(HubMonitor::makeStats(services))
    , colorPick_(HubMonitor::makeColorPick(services))
    , quietWatch_(std::make_unique<QuietWatch>(services.assertions, services.applications))
    , voice_(HubVoice::makeVoice(services))
    , onboarding_(HubOnboarding::make(*this, services_))
{
    HubTimers::wireRing(*timers_, *alerts_, services.hotKeys, spaceKey_);
    HubGames::wireMaker(*games_);
}

// Defined here because unique_ptr needs the complete type of what it deletes, and the includes
// above supply those types. Members go in reverse order of declaration, so a part is destroyed
// before those declared ahead of it.
AppDelegate::~AppDelegate() = default;

// The launch sequence, in order. A feature that arrives adds its line at its
// place; its wiring goes in the hub file of its concern.
void AppDelegate::launch()
{
    // No main window: the app lives in its panels and the status item.
    QApplication::setQuitOnLastWindowClosed(false);
    // Must come before showPanel, because buildPanel hands the raw sheet pointer to the tongue
    // view; in the other order the view would get null.
    sprites_ = HubCat::loadSprites(services_);
    // Without a home screen this returns with panel_ still null, which is why the steps below ask
    // for the panel or the view first.
    showPanel();
    HubCat::wireHaptics(*brain_, services_.haptics);
    HubCat::wireSounds(*brain_, *sounds_);
    // What the user wears but does not own goes back before the cat is dressed.
    coins_->validateSelections();
    HubCat::dressAndRest(*brain_, services_.clock);
    // A timer's news waits for speech, but the engine hands it over on the first turn.
    if (panel_)
        HubTimers::wireReactions(*this);
    // Until the first paint only the dressed cat on its tongue exists.
    NotchTongueView* tongue = tongueView();
    // With no view there is no paint to wait for, so the rest of the launch runs at once, before
    // launch returns.
    if (!tongue) {
        launchRest();
        return;
    }
    // An engaged optional means the first paint is still awaited, even while its list is empty. It
    // has to be engaged before afterFirstPaint is called below, or launchRest would be posted or
    // run instead of queued.
    awaitingPaint_.emplace();
    // The zero delay posts the rest of the launch instead of running it inside the view's paint
    // callback. The QPointer turns the callback into nothing if this object is gone by then.
    tongue->onFirstPaint = [guard = QPointer<AppDelegate>(this)] {
        if (guard)
            guard->after(0, [hub = guard.data()] { hub->firstPaintPassed(); });
    };
    // The fallback for a tongue that is never painted. Whichever of the paint and this timer comes
    // first runs the queue; the other finds it gone and does nothing.
    after(firstPaintLimit, [this] { firstPaintPassed(); });
    afterFirstPaint([this] { launchRest(); });
}

// Runs what was queued for the first paint, in the order it was added. Calling it again has no
// effect.
void AppDelegate::firstPaintPassed()
{
    if (!awaitingPaint_)
        return;
    // The list is moved out and the optional reset before any action runs. An action may itself
    // call afterFirstPaint: it then takes the branch for a launch already painted. Were the reset
    // left until after the loop, that new entry would land in the emptied list and be dropped with
    // it.
    const std::vector<std::function<void()>> waiting = std::exchange(*awaitingPaint_, {});
    awaitingPaint_.reset();
    for (const std::function<void()>& action : waiting)
        action();
}

// The second stage of the launch. The order matters where a step dereferences what an earlier one
// made, as wireEvents does with speech_, and a start call comes after its object is made. Without
// a panel the whole middle block is skipped, so the shelf, speech, roamer, pranks and tips stay
// null for the entire run unless something else makes them.
void AppDelegate::launchRest()
{
    statusItem_ = HubMenus::makeStatusItem(*this);
    menuIcon_ = HubMenus::makeMenuIcon(*this);
    HubGames::wireTraining(*gameStats_, *training_);
    // The features that live on the notch panel are wired here, only when it exists.
    if (panel_) {
        HubEffects::wire(*this);
        roamer_ = HubRoam::makeRoamer(*this, services_);
        yarnToss_ = HubRoam::makeYarnToss(*this, services_);
        yarnToss_->start();
        HubRoam::wire(*this);
        tracker_ = HubTongue::makeCursorTracker(*this, services_);
        tracker_->start();
        shelf_ = HubShelf::makeShelf(*this, services_);
        HubShelf::wireTongue(*this);
        HubMusic::wire(*this, services_);
        HubTongue::wire(*this);
        HubRoam::wireTongue(*this);
        roamer_->start();
        speech_ = HubSpeech::makeSpeech(*this, services_);
        HubCat::wirePlay(*this);
        HubCat::wireEvents(*brain_, *speech_, *sounds_);
        speech_->start();
        HubCommands::wire(*this);
        prankster_ = HubPranks::makePrankster(*this, services_);
        prankster_->start();
        HubGames::wire(*this);
        HubWatchers::startSystemAndCamera(*this);
        clipboard_->start();
        HubReactions::wireCompanions(*this);
        calendar_->start();
        HubMonitor::wireColorPick(*this);
        HubMonitor::startHeatWatch(*this);
        tips_ = HubTips::makeTips(*this, services_);
        tips_->start();
        HubWatchers::startDownloadsNetworkVolumeAndInstallers(*this);
        HubWatchers::startWeather(*this);
        HubWatchers::startFullScreen(*this);
    }
    // From here on the steps run with or without a panel, so this code must not count on the
    // pointers set in the block above.
    HubStorage::wireNotices(*this);
    HubVoice::setUpVoice(*this, services_.haptics);
    HubCoins::wire(*this, *gameStats_, services_);
    coins_->start();
    // A new user's welcome gift is the yarn ball: it lies in the notch from this launch on.
    brain_->setPickedYarn(CatSettings::yarn());
    HubSession::observe(*this, services_.screens, services_.session);
    HubOnboarding::wire(*this);
}

void AppDelegate::terminate()
{
    // Their saves wait a moment after a change: the last moment's must not be
    // lost. A store whose last save failed tries once more.
    notes_->flush();
    clipboard_->flush();
    // Notes and clipboard exist from construction, but the shelf is made only in launchRest and
    // only with a panel. It is null if the application quits before the first paint or ran without
    // a screen.
    if (shelf_)
        shelf_->store().flush();
    // Last, so that anything the flushes log is still taken.
    DebugLog::stop();
}

void AppDelegate::after(double seconds, std::function<void()> action)
{
    services_.scheduler.post(seconds, this, std::move(action));
}

// Has three outcomes. While the first paint is awaited the action is queued; with a visible tongue
// it is posted with no delay; with no tongue, or a hidden one, it runs before this method returns.
// Callers must therefore be ready for the action to run inside their own call.
void AppDelegate::afterFirstPaint(std::function<void()> action)
{
    if (awaitingPaint_)
        awaitingPaint_->push_back(std::move(action));
    else if (tongueView() && !tongueHidden())
        after(0, std::move(action));
    else
        action();
}

// Can be called again for a new screen layout: the panel is built only the first time, and later
// calls place the existing parts anew. If no home screen is found it returns before touching
// anything, so an existing panel stays as it was.
void AppDelegate::showPanel()
{
    const std::optional<ScreenInfo> home = NotchGeometry::homeScreen(services_.screens);
    if (!home)
        return;
    const Rect frame = NotchGeometry::panelRect(NotchGeometry::notchRect(*home));
    // The grounds of an outing belong to the old layout: the cat comes home first.
    brain_->snapHome();
    brain_->setHomeOrigin(frame.origin());
    if (!panel_)
        buildPanel(frame);
    // tongue_ can be dereferenced because buildPanel makes it together with the panel.
    HubTongue::layOut(*tongue_, *home);
    if (shelf_)
        shelf_->setTongue(frame);
    HubWatchers::placeFullScreen(*this, frame, *home);
    // A new layout must not bring a hidden tongue back into view.
    if (!tongueHidden())
        panel_->orderFrontRegardless();
}

// Gives the screen that holds the panel. If there is no panel, or its frame lies on no present
// screen, as after a monitor is unplugged, the first listed screen stands in. The result is empty
// only when no screens are listed.
std::optional<ScreenInfo> AppDelegate::panelScreen() const
{
    std::optional<ScreenInfo> screen;
    if (panel_)
        screen = services_.screens.holding(panel_->frame());
    if (!screen && !services_.screens.screens().isEmpty())
        screen = services_.screens.screens().first();
    return screen;
}

// The session hub is told only when set returns true, so that result decides whether a call has
// any effect beyond the stored blocker.
void AppDelegate::block(Blocker blocker, bool holds)
{
    if (blockers_.set(blocker, holds))
        HubSession::blocked(*this, blocker, holds);
}

// The order is fixed by what each part is given: the controller takes the panel, and the view
// takes the controller's state. The view is also handed the brain, the sprite sheet and the
// timers, all of which must exist by now.
void AppDelegate::buildPanel(const Rect& frame)
{
    panel_ = std::make_unique<NotchPanel>(frame);
    tongue_ = std::make_unique<TongueController>(*brain_, panel_.get(), *timers_, services_.clock,
                                                 services_.scheduler);
    // Its trick menu, clicks and drops are wired once launch has made the
    // shelf and the training.
    auto* view = new NotchTongueView(*brain_, tongue_->state(), sprites_.get(),
                                     NotchTongueView::Timers{*timers_, services_.clock, services_.scheduler});
    panel_->setContentView(new CatHostingView(view));
}

// Unwraps what buildPanel nested: the panel's content is a hosting view whose root is the tongue
// view. If either layer changes type, the cast quietly gives null, and launch then behaves as if
// there were no tongue and skips the wait for its paint.
NotchTongueView* AppDelegate::tongueView() const
{
    auto* hosting = panel_ ? qobject_cast<CatHostingView*>(panel_->contentView()) : nullptr;
    return hosting ? qobject_cast<NotchTongueView*>(hosting->rootView()) : nullptr;
}

// Text is dropped, not kept for later, while speech_ is null: before launchRest has made it, or
// for a whole run without a panel. The same holds for tell.
void AppDelegate::bubble(const QString& text, BubbleStyle style)
{
    if (speech_)
        speech_->announce(text, style);
}

void AppDelegate::tell(const QString& text, BubbleStyle style)
{
    if (speech_)
        speech_->tell(text, style);
}

// Asks the tongue to come out, then runs the action after the lead, adding tongueOutDelay when
// expand reports that it is not ready yet. With a lead of 0.5 the wait is 0.5 s for a ready tongue
// and 0.5 s plus that delay otherwise. A missing tongue counts as ready.
void AppDelegate::tongueFirst(std::function<void()> action, double lead)
{
    const bool ready = !tongue_ || tongue_->expand();
    after(lead + (ready ? 0 : tongueOutDelay), std::move(action));
}

// Not the opposite of hushed. With no blocker and no video, a tongue tucked away in automatic mode
// makes both this and hushed false.
bool AppDelegate::canSpeak()
{
    return !blockers_.any() && !quiet();
}

bool AppDelegate::hushed()
{
    return blockers_.any() || quietWatch_->videoPlaying();
}

bool AppDelegate::shelfOpen() const
{
    return shelf_ && shelf_->isOpen();
}

// True for a collapsed tongue in any mode, while quiet counts it only in automatic mode.
bool AppDelegate::tongueFolded() const
{
    return tongue_ && tongue_->collapsed();
}

bool AppDelegate::quiet()
{
    // A tucked tongue answers before the system is asked about the display.
    if (tongue_ && tongue_->mode() == TongueMode::automatic && tongue_->collapsed())
        return true;
    return quietWatch_->videoPlaying();
}

// The game's window is the sign of a running game; no separate flag is kept here.
bool AppDelegate::gameRuns() const
{
    return games_->window() != nullptr;
}

void AppDelegate::playGame(GameKind kind)
{
    games_->play(kind);
}

// The window is made on the first call and kept, so later calls only switch its page. The keys are
// bound on every call, not just the first.
void AppDelegate::showCat(CatPage page)
{
    if (!settingsWindow_)
        settingsWindow_ = HubCatWindow::make(*this, services_, *gameStats_, HubCommands::settingsActions(*this));
    settingsWindow_->show(page);
    HubMenus::bindKeys(*this, settingsWindow_->window());
}
