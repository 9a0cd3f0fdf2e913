#include "app/AppDelegate.h"

#include "app/NotchTongueView.h"
#include "app/StatusItem.h"
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/cursor/CursorTracker.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/Wardrobe.h"
#include "expression/sound/AlertSounds.h"
#include "expression/sound/GameAudio.h"
#include "expression/sound/SoundPlayer.h"
#include "expression/speech/Speech.h"
#include "games/GamesMenu.h"
#include "games/engine/GameBase.h"
#include "games/engine/GameController.h"
#include "games/kinds/GameStats.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/SessionEvents.h"
#include "platform/input/KeyCodes.h"
#include "platform/log/DebugLog.h"
#include "platform/power/QuietWatch.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "shell/CatHostingView.h"
#include "shell/CatSettings.h"
#include "shell/NotchGeometry.h"
#include "shell/NotchPanel.h"
#include "tabs/timers/CatTimer.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>

AppDelegate::AppDelegate(Services services, QObject* parent)
    : QObject(parent)
    , services_(services)
    , brain_(std::make_unique<CatBrain>(services.clock, services.scheduler, services.random))
    , sounds_(
          std::make_unique<SoundPlayer>(services.audio, services.scheduler, services.clock, services.random))
    , alerts_(std::make_unique<AlertSounds>(services.audio, services.scheduler))
    , gameAudio_(std::make_unique<GameAudio>(services.audio, services.scheduler))
    , gameStats_(std::make_unique<GameStats>(Defaults::standard()))
    , games_(std::make_unique<GameController>(services.clock, services.scheduler, services.random,
                                              services.screens, *gameStats_, *gameAudio_))
    , timers_(std::make_unique<CatTimer>(services.clock, services.scheduler, Defaults::standard()))
    , quietWatch_(std::make_unique<QuietWatch>(services.assertions, services.applications))
{
    // The ring's sound and its Space key are the engine's own, with or
    // without a notch panel.
    timers_->playSound = [alerts = alerts_.get()](const QString& name) { alerts->play(name); };
    QPointer<AppDelegate> hub(this);
    timers_->holdSpaceKey = [hub](std::function<void()> pressed) {
        if (!hub)
            return false;
        hub->spaceKey_ = hub->services_.hotKeys.add(KeyCode::space, 0, std::move(pressed));
        return hub->spaceKey_.has_value();
    };
    timers_->releaseSpaceKey = [hub] {
        if (hub)
            hub->spaceKey_.reset();
    };
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::launch()
{
    becomeAccessory();
    loadSprites();
    showPanel();
    setupStatusItem();
    wireCatSounds();
    sounds_->warmUp();
    dressCatAndRest();
    // The features that live on the notch panel are wired here, only when it exists.
    if (panel_) {
        startCursorTracker();
        wireTongue();
        startSpeech();
        wireGames();
        wireTimers();
    }
    observeScreensAndSession();
}

void AppDelegate::terminate()
{
    DebugLog::stop();
}

void AppDelegate::after(double seconds, std::function<void()> action)
{
    services_.scheduler.post(seconds, this, std::move(action));
}

void AppDelegate::becomeAccessory()
{
    // No main window: the app lives in its panels and the status item.
    QApplication::setQuitOnLastWindowClosed(false);
}

void AppDelegate::loadSprites()
{
    sprites_ = CatSpriteSheet::load();
    if (!sprites_)
        DebugLog::write("sprites", "лист кота не прочитан — вместо кота рисуется оранжевый квадрат");
}

void AppDelegate::showPanel()
{
    const std::optional<ScreenInfo> home = NotchGeometry::homeScreen(services_.screens);
    if (!home)
        return;
    const Rect frame = NotchGeometry::panelRect(NotchGeometry::notchRect(*home));
    brain_->setHomeOrigin(frame.origin());
    if (!panel_)
        buildPanel(frame);
    layOutTongue(*home);
    panel_->orderFrontRegardless();
}

void AppDelegate::buildPanel(const Rect& frame)
{
    panel_ = std::make_unique<NotchPanel>(frame);
    tongue_ = std::make_unique<TongueController>(*brain_, panel_.get(), services_.clock, services_.scheduler);
    // Clicks, drops and tricks stay with the view until the shelf and the
    // training exist: a drop is refused where the user can see it.
    auto* view = new NotchTongueView(*brain_, tongue_->state(), sprites_.get(), timers_.get());
    panel_->setContentView(new CatHostingView(view));
}

void AppDelegate::layOutTongue(const ScreenInfo& home)
{
    const Rect notch = NotchGeometry::notchRect(home);
    const bool fake = CatSettings::debugNoNotch() || home.safeAreaTopInset <= 0;
    tongue_->setFrames(NotchGeometry::panelRect(notch), notch, fake);
}

void AppDelegate::screensChanged()
{
    showPanel();
}

void AppDelegate::pauseCat()
{
    screenAsleep_ = true;
    if (speech_)
        speech_->locked();
    if (tracker_)
        tracker_->stop();
    brain_->pause();
}

void AppDelegate::resumeCat()
{
    screenAsleep_ = false;
    if (speech_)
        speech_->unlocked();
    if (tracker_)
        tracker_->start();
    // A cat the tucked-away tongue holds waits for the tongue.
    if (!tongue_ || !tongue_->pausedBrain())
        brain_->resume();
}

void AppDelegate::setupStatusItem()
{
    statusItem_ = std::make_unique<StatusItem>();
    QPointer<AppDelegate> hub(this);
    // A kind this build has no game for stays in the list, greyed out.
    QMenu* games = GamesMenu::make(
        [hub](GameKind kind) {
            if (hub)
                hub->playGame(kind);
        },
        [this](GameKind kind) { return bool(games_->makeGame(kind)); });
    statusItem_->addGames(games);
}

void AppDelegate::playGame(GameKind kind)
{
    games_->play(kind);
}

bool AppDelegate::gameRuns() const
{
    return games_->window() != nullptr;
}

void AppDelegate::wireCatSounds()
{
    brain_->onMood = [sounds = QPointer<SoundPlayer>(sounds_.get())](CatMood mood) {
        if (sounds)
            sounds->moodChanged(rawValue(mood));
    };
}

void AppDelegate::wireCatEvents()
{
    QPointer<Speech> speech(speech_.get());
    brain_->onEvent = [speech, sounds = QPointer<SoundPlayer>(sounds_.get())](CatEvent event) {
        if (event.kind == CatEventKind::capsLock && event.on) {
            if (speech)
                speech->say(SpeechTopic::capsLock, false);
        } else if (event.kind == CatEventKind::poke) {
            if (sounds)
                sounds->meow();
            if (speech)
                speech->say(SpeechTopic::poke, false);
        }
    };
}

void AppDelegate::wireGames()
{
    QPointer<AppDelegate> hub(this);
    games_->onStart = [hub] {
        if (hub)
            hub->gameStarted();
    };
    games_->onEnd = [hub] {
        if (hub)
            hub->gameEnded();
    };
    games_->cats().sheetFrame = [hub](SpriteFrame frame, CatSkin skin, CatHat hat) {
        return hub && hub->sprites_ ? hub->sprites_->image(frame, skin, hat) : QImage();
    };
    games_->onCleanUp = [hub](CatSkin skin, CatHat hat) {
        if (hub && hub->sprites_)
            hub->sprites_->trim(skin, hat);
    };
}

void AppDelegate::gameStarted()
{
    if (tracker_)
        tracker_->stop();
    brain_->pause();
    // The cat leaves the notch while it plays on the screen.
    if (!brain_->hidden())
        brain_->setHidden(true);
}

void AppDelegate::gameEnded()
{
    if (brain_->hidden())
        brain_->setHidden(false);
    if (screenAsleep_)
        return;
    brain_->resume();
    if (tracker_)
        tracker_->start();
}

void AppDelegate::wireTimers()
{
    QPointer<AppDelegate> hub(this);
    timers_->onFinish = [hub](const RunningTimer& timer) {
        if (hub)
            hub->timerDone(timer);
    };
    timers_->onMissed = [hub](const QList<RunningTimer>& timers) {
        if (hub)
            hub->timersMissed(timers);
    };
}

void AppDelegate::timerDone(const RunningTimer& timer)
{
    if (screenAsleep_ || gameRuns())
        return;
    QPointer<AppDelegate> hub(this);
    tongueFirst([hub, name = timer.name, seconds = timer.seconds] {
        if (!hub)
            return;
        if (hub->brain_->place() == CatPlace::home)
            hub->brain_->send(CatEvent::plain(CatEventKind::happy));
        if (name != CatTimer::label(seconds))
            hub->bubble(QStringLiteral("дзынь! ") + name, BubbleStyle::happy);
        else if (hub->speech_)
            hub->speech_->say(SpeechTopic::timerDone, true);
    });
}

void AppDelegate::timersMissed(const QList<RunningTimer>& timers)
{
    // The engine has logged them; the user hears of them once, like a ring.
    if (timers.isEmpty() || screenAsleep_ || gameRuns())
        return;
    QStringList names;
    for (const RunningTimer& timer : timers)
        names.append(QStringLiteral("«") + timer.name + QStringLiteral("»"));
    const QString text =
        QStringLiteral("пока меня не было, вышло время: ") + names.join(QStringLiteral(", "));
    QPointer<AppDelegate> hub(this);
    tongueFirst([hub, text] {
        if (hub)
            hub->bubble(text, BubbleStyle::think);
    });
}

void AppDelegate::dressCatAndRest()
{
    CatBrain& brain = *brain_;
    brain.setSkin(CatSettings::skin());
    // The stored hat stays chosen; a seasonal one comes back in its season.
    const CatHat hat = CatSettings::hat();
    brain.setPickedHat(isAvailable(hat, services_.clock.localNow().date()) ? hat : CatHat::none);
    brain.setNeck(CatSettings::neck());
    brain.setPickedBed(CatSettings::bed());
    brain.setPickedYarn(CatSettings::yarn());
    brain.start();
}

void AppDelegate::startCursorTracker()
{
    tracker_ = std::make_unique<CursorTracker>(*brain_, panel_.get(), services_.input, services_.clock,
                                               services_.scheduler);
    // Speech is made after the tracker starts, so it is looked up on each move.
    QPointer<AppDelegate> hub(this);
    tracker_->onMove = [hub](Point point) {
        if (!hub)
            return;
        if (hub->tongue_)
            hub->tongue_->cursorMoved(point);
        if (hub->speech_)
            hub->speech_->cursorMoved();
    };
    tracker_->start();
}

void AppDelegate::wireTongue()
{
    QPointer<AppDelegate> hub(this);
    QPointer<TongueController> tongue(tongue_.get());
    tongue_->canRun = [hub] { return hub && !hub->screenAsleep_; };
    brain_->onSleepChange = [tongue](bool asleep) {
        if (!tongue)
            return;
        tongue->setAsleep(asleep);
        if (asleep || tongue->mode() != TongueMode::whenAsleep)
            tongue->evaluate();
        else
            tongue->expand();
    };
    brain_->onRest = [tongue] {
        if (tongue)
            tongue->evaluate();
    };
    // The frames were laid out with the panel; the cat started after that.
    tongue_->evaluate();
}

void AppDelegate::startSpeech()
{
    speech_ = std::make_unique<Speech>(*brain_, panel_.get(),
                                       Speech::Services{services_.clock, services_.scheduler,
                                                        services_.random, services_.screens, services_.idle});
    QPointer<AppDelegate> hub(this);
    speech_->canSpeak = [hub] { return hub && hub->canSpeak(); };
    speech_->reveal = [hub] { return !hub || !hub->tongue_ || hub->tongue_->expand(); };
    wireCatEvents();
    speech_->start();
}

bool AppDelegate::canSpeak()
{
    return !gameRuns() && !quiet();
}

bool AppDelegate::quiet()
{
    // A tucked tongue answers before the system is asked about the display.
    if (tongue_ && tongue_->mode() == TongueMode::automatic && tongue_->collapsed())
        return true;
    return quietWatch_->videoPlaying();
}

void AppDelegate::bubble(const QString& text, BubbleStyle style)
{
    if (speech_)
        speech_->announce(text, style);
}

void AppDelegate::tongueFirst(std::function<void()> action)
{
    const bool ready = !tongue_ || tongue_->expand();
    after(ready ? 0 : tongueOutDelay, std::move(action));
}

void AppDelegate::observeScreensAndSession()
{
    connect(&services_.screens, &Screens::changed, this, &AppDelegate::screensChanged);
    SessionEvents* session = &services_.session;
    connect(session, &SessionEvents::screensDidSleep, this, &AppDelegate::pauseCat);
    connect(session, &SessionEvents::sessionDidResignActive, this, &AppDelegate::pauseCat);
    connect(session, &SessionEvents::screensDidWake, this, &AppDelegate::resumeCat);
    connect(session, &SessionEvents::sessionDidBecomeActive, this, &AppDelegate::resumeCat);
}
