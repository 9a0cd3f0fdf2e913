#pragma once

#include "games/engine/GameBase.h"
#include "games/engine/GameCat.h"
#include "games/engine/GameInput.h"
#include "games/engine/KeyReplay.h"
#include "games/overlay/ResultCardView.h"
#include "games/kinds/GameKind.h"
#include "platform/core/Geometry.h"
#include "platform/time/Scheduler.h"
#include "shell/WardrobeCases.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class Compositor;
class GameAudio;
class GamePanel;
class GameSession;
class GameStats;
class Haptics;
class Random;
class Screens;
struct ScreenInfo;

// The one game runner: opens the full-screen game panel over the home
// screen, counts down, drives the game at 60 ticks a second, routes the
// keyboard and the mouse into it, plays its cues, ends it with its result,
// restarts it and closes it. One game at a time.
class GameController : public QObject {
    Q_OBJECT
public:
    GameController(Clock& clock, Scheduler& scheduler, Random& random, Screens& screens, GameStats& stats,
                   GameAudio& audio, Haptics& haptics, Compositor& compositor, QObject* parent = nullptr);
    ~GameController() override;

    // Called when a game's panel has been built, before it shows.
    std::function<void()> onStart;
    // Called when the panel has closed.
    std::function<void()> onEnd;

    // Filled by the hub.
    // Makes a game object; by default the games of this library, and none for
    // the platformer until its maker is given.
    std::function<std::unique_ptr<GameBase>(GameKind)> makeGame;
    // 0.5 s after the panel closed, unless another game opened, the game
    // audio lets its players go; then this lets the hub trim the cat's sprite
    // sheet to the coat and hat given (the cat's own).
    std::function<void(CatSkin skin, CatHat hat)> onCleanUp;
    // Keys that play one game in place of the keyboard, tick by tick (the
    // display tests' way to play a platformer level through).
    std::optional<KeyReplay> replay;

    void play(GameKind kind);
    void stop();

    // The panel, present exactly while a game runs.
    GamePanel* window() const;
    GameSession* session() const { return session_.get(); }
    // The dressed cat frames the games draw; the hub connects its sheet.
    GameCat& cats() { return cats_; }
    bool cursorHidden() const { return cursorHidden_; }

    static constexpr double tickInterval = 1.0 / 60;
    static constexpr double longestStep = 0.05;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    std::unique_ptr<GameBase> buildGame(GameKind kind, const ScreenInfo& screen);
    void tick();
    void countdownTick(double dt);
    // False when the tick ended early (the game switched to another kind).
    bool playingTick(double dt);
    void overTick(double dt);
    void endGame();
    void pushPixelFrame();
    // The result card's buttons; they hold the controller weakly.
    OverlayActions overlayActions();
    void restart(std::optional<GameKind> kind);
    void playAudio();
    void resetAudio();
    void hideCursor();
    void showCursor();

    bool handleKeyDown(int code, const QString& characters, const QString& unmodified, bool autoRepeat);
    void releaseHeldKeys();

    Clock& clock_;
    Scheduler& scheduler_;
    Random& random_;
    Screens& screens_;
    GameStats& stats_;
    GameAudio& audio_;
    Haptics& haptics_;
    Compositor& compositor_;
    GameCat cats_;

    QPointer<GamePanel> panel_;
    std::unique_ptr<GameSession> session_;
    TimerHandle timer_;
    bool monitoring_ = false;
    GameInput input_;
    double lastTime_ = 0;
    bool cursorHidden_ = false;
    Rect screenFrame_; // the frame of the screen the game runs on (y up)
    int lastScore_ = 0;
    std::optional<int> lastLives_;
    std::optional<int> lastOpponent_;
    int lastBeep_ = 0;
};
