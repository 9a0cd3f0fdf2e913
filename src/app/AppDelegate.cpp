#include "app/AppDelegate.h"

#include "app/NotchTongueView.h"
#include "app/StatusItem.h"
#include "app/TongueController.h"
#include "app/core/CatHostingView.h"
#include "app/core/CatSettings.h"
#include "app/core/NotchGeometry.h"
#include "app/core/NotchPanel.h"
#include "cat/brain/CatBrain.h"
#include "cat/cursor/CursorTracker.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/Wardrobe.h"
#include "expression/speech/Speech.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/SessionEvents.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QApplication>
#include <QPointer>

AppDelegate::AppDelegate(Services services, QObject* parent)
    : QObject(parent)
    , services_(services)
    , brain_(std::make_unique<CatBrain>(services.clock, services.scheduler, services.random))
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::launch()
{
    becomeAccessory();
    loadSprites();
    showPanel();
    setupStatusItem();
    dressCatAndRest();
    // The features that live on the notch panel are wired here, only when it exists.
    if (panel_) {
        startCursorTracker();
        wireTongue();
        startSpeech();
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
    auto* view = new NotchTongueView(*brain_, tongue_->state(), sprites_.get(), nullptr);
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
    if (const std::optional<ScreenInfo> home = NotchGeometry::homeScreen(services_.screens))
        layOutTongue(*home);
}

void AppDelegate::startSpeech()
{
    speech_ = std::make_unique<Speech>(*brain_, panel_.get(),
                                       Speech::Services{services_.clock, services_.scheduler,
                                                        services_.random, services_.screens, services_.idle});
    QPointer<AppDelegate> hub(this);
    speech_->canSpeak = [hub] { return hub && hub->canSpeak(); };
    speech_->reveal = [hub] { return !hub || !hub->tongue_ || hub->tongue_->expand(); };
    speech_->start();
}

bool AppDelegate::canSpeak() const
{
    // The cat keeps quiet while its tongue is tucked away in the automatic mode.
    return !(tongue_ && tongue_->mode() == TongueMode::automatic && tongue_->collapsed());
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
