#pragma once

#include "platform/core/Geometry.h"

#include <QObject>

#include <functional>
#include <memory>

class CatBrain;
class CatSpriteSheet;
class Clock;
class NotchPanel;
class Random;
class Scheduler;
class Screens;
class SessionEvents;
class StatusItem;
struct ScreenInfo;
class TongueController;

// The hub: owns every feature object, creates them in a fixed order, wires
// them together at launch and is the only place that connects them.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    // What the hub takes from the desktop.
    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        Random& random;
        Screens& screens;
        SessionEvents& session;
    };

    explicit AppDelegate(Services services, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Runs once, after this copy has taken the single-instance lock and started the log.
    void launch();
    // On quit: closes the log; every store has saved itself already.
    void terminate();

    // Runs `action` on the main thread `seconds` from now, unless the hub is gone by then.
    void after(double seconds, std::function<void()> action);

    // Builds the notch panel on the home screen, or lays it out there again.
    void showPanel();
    void screensChanged();
    // The screens sleep or the session is no longer in front, and back.
    void pauseCat();
    void resumeCat();

    CatBrain& brain() const { return *brain_; }
    NotchPanel* panel() const { return panel_.get(); }
    TongueController* tongue() const { return tongue_.get(); }
    StatusItem* statusItem() const { return statusItem_.get(); }
    bool screenAsleep() const { return screenAsleep_; }

private:
    void becomeAccessory();
    void loadSprites();
    void buildPanel(const Rect& frame);
    void setupStatusItem();
    void dressCatAndRest();
    void wireTongue();
    void layOutTongue(const ScreenInfo& home);
    void observeScreensAndSession();

    Services services_;
    std::unique_ptr<CatBrain> brain_;
    std::unique_ptr<CatSpriteSheet> sprites_;
    std::unique_ptr<TongueController> tongue_;
    // Made after the tongue and gone before it: its view reads the tongue's state.
    std::unique_ptr<NotchPanel> panel_;
    std::unique_ptr<StatusItem> statusItem_;
    bool screenAsleep_ = false;
};
