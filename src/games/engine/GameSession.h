#pragma once

#include "games/engine/GameBase.h"
#include "games/kinds/GameKind.h"

#include <QColor>
#include <QObject>
#include <QPointF>

#include <memory>
#include <optional>
#include <vector>

class Random;

// The running game as the overlay sees it. `changed` fires after every real
// change; the redraw counter `frame` changes on every tick that redraws.
class GameSession : public QObject {
    Q_OBJECT
public:
    struct Phase {
        enum Kind { countdown, playing, over };
        Kind kind = countdown;
        double left = 0; // seconds of countdown left

        static Phase startCountdown(double seconds) { return {countdown, seconds}; }
        friend bool operator==(const Phase&, const Phase&) = default;
    };

    struct Result {
        int score = 0;
        int record = 0; // the best score after this game was submitted
        bool newRecord = false;
        std::vector<int> medals; // indices newly earned by this game
        friend bool operator==(const Result&, const Result&) = default;
    };

    struct Spark {
        QPointF position;
        QPointF velocity; // points per second
        QColor color;
        double life = 0; // seconds
    };

    static constexpr double countdownSeconds = 2.4;

    GameSession(GameKind kind, std::unique_ptr<GameBase> game, QObject* parent = nullptr);

    GameKind kind() const { return kind_; }
    GameBase& game() const { return *game_; }
    const Phase& phase() const { return phase_; }
    const std::optional<Result>& result() const { return result_; }
    int frame() const { return frame_; }
    int cup() const { return cup_; }
    double celebrate() const { return celebrate_; }
    const std::vector<Spark>& sparks() const { return sparks_; }

    void setKind(GameKind kind);
    void setGame(std::unique_ptr<GameBase> game);
    void setPhase(const Phase& phase);
    void setResult(const std::optional<Result>& result);
    void nextFrame();
    void setCup(int cup);
    void setCelebrate(double seconds);
    void setSparks(std::vector<Spark> sparks);

    // One firework: 26 sparks at a random point of the upper middle of the game's screen.
    void burst(Random& random);

Q_SIGNALS:
    void changed();

private:
    GameKind kind_;
    std::unique_ptr<GameBase> game_;
    Phase phase_ = Phase::startCountdown(countdownSeconds);
    std::optional<Result> result_;
    int frame_ = 0;
    int cup_ = 0;
    double celebrate_ = 0;
    std::vector<Spark> sparks_;
};
