#pragma once

#include "expression/speech/BubbleStyle.h"
#include "games/kinds/GameKind.h"
#include "platform/core/Geometry.h"
#include "platform/input/HotKeys.h"

#include <QObject>

#include <functional>
#include <memory>

class AlertSounds;
class AudioOutput;
class CatBrain;
class CatSpriteSheet;
class CatTimer;
class Clock;
class CursorTracker;
class GameAudio;
class GameController;
class GameStats;
class InputIdle;
class InputMonitor;
class NotchPanel;
class PowerAssertions;
class QuietWatch;
class Random;
class RunningApplications;
class RunningTimer;
class Scheduler;
class Screens;
class SessionEvents;
class SoundPlayer;
class Speech;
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
        InputIdle& idle;
        InputMonitor& input;
        HotKeys& hotKeys;
        AudioOutput& audio;
        PowerAssertions& assertions;
        RunningApplications& applications;
    };

    // How long a reaction waits for the tongue to come out.
    static constexpr double tongueOutDelay = 0.35;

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

    // The hub's own text in a speech bubble: with the speech switch on, at
    // once whatever the gap since the last bubble, and beside the cat also
    // while it roams. Nothing before speech exists.
    void bubble(const QString& text, BubbleStyle style);
    // Brings the tongue out before the cat reacts at home: `action` runs at
    // once when the tongue was out and still (or there is none), else once
    // it has slid out. A gate of the caller that changes meanwhile is not
    // asked again.
    void tongueFirst(std::function<void()> action);
    // May a bubble show now at all.
    bool canSpeak();
    // The cat keeps still and silent: its tongue is tucked away in the
    // automatic mode, or the application in front keeps the display awake.
    bool quiet();
    // A game holds the screen.
    bool gameRuns() const;

    // The status menu's game items.
    void playGame(GameKind kind);

    CatBrain& brain() const { return *brain_; }
    NotchPanel* panel() const { return panel_.get(); }
    TongueController* tongue() const { return tongue_.get(); }
    CursorTracker* tracker() const { return tracker_.get(); }
    Speech* speech() const { return speech_.get(); }
    StatusItem* statusItem() const { return statusItem_.get(); }
    SoundPlayer& sounds() const { return *sounds_; }
    CatTimer& timers() const { return *timers_; }
    GameController& games() const { return *games_; }
    bool screenAsleep() const { return screenAsleep_; }

private:
    void becomeAccessory();
    void loadSprites();
    void buildPanel(const Rect& frame);
    void setupStatusItem();
    void dressCatAndRest();
    void startCursorTracker();
    void wireTongue();
    void layOutTongue(const ScreenInfo& home);
    void startSpeech();
    void wireCatSounds();
    void wireCatEvents();
    void wireGames();
    void wireTimers();
    void observeScreensAndSession();

    // Reactions.
    void timerDone(const RunningTimer& timer);
    void timersMissed(const QList<RunningTimer>& timers);
    void gameStarted();
    void gameEnded();

    Services services_;
    std::unique_ptr<CatBrain> brain_;
    std::unique_ptr<SoundPlayer> sounds_;
    std::unique_ptr<AlertSounds> alerts_;
    std::unique_ptr<GameAudio> gameAudio_;
    std::unique_ptr<GameStats> gameStats_;
    // Holds the game panel and hides the cat while it runs: gone before the brain.
    std::unique_ptr<GameController> games_;
    // Taken while a timer rings; outlives the timers, which give it back as they go.
    std::optional<HotKey> spaceKey_;
    std::unique_ptr<CatTimer> timers_;
    std::unique_ptr<QuietWatch> quietWatch_;
    std::unique_ptr<CatSpriteSheet> sprites_;
    std::unique_ptr<TongueController> tongue_;
    // Made after the tongue and gone before it: its view reads the tongue's state.
    std::unique_ptr<NotchPanel> panel_;
    std::unique_ptr<StatusItem> statusItem_;
    // Reads the cat and the notch panel; made after both and gone before them.
    std::unique_ptr<Speech> speech_;
    // Reads the panel and feeds the brain, the tongue and speech: gone before them.
    std::unique_ptr<CursorTracker> tracker_;
    bool screenAsleep_ = false;
};
