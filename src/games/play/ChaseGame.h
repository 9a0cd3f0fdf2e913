#pragma once

#include "games/engine/CatAnimator.h"
#include "games/engine/GameBase.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The player is a mouse following the pointer inside an arena under the
// tongue; cats hunt it until one reaches it. The score is the whole seconds
// survived. The cats speed up and learn lunges, leaps and dashes; two more
// join at 30 s, all of them tire at 85 s and every other coat joins at 95 s.
class ChaseGame final : public GameBase {
public:
    enum class Mode { direct, intercept, flank, swarm };

    struct Chaser {
        CatAnimator anim;
        QPointF c; // the drawn cat stands 21 points below this
        CatSkin skin = CatSkin::ginger;
        Mode mode = Mode::direct;
        double speedMul = 1;
        double dashLeft = 0;   // a dash runs while positive
        double nextDash = 3.5; // until a dash may start
        double angle = 0;      // the flanking angle, radians
        std::optional<QPointF> ambush;
        double lunge = 0; // until another lunge may start
        // A leap: negative while winding up, 0 ... 1 in flight.
        std::optional<double> leapT;
        QPointF leapFrom;
        QPointF leapTo;
        double leapCD = 3; // until another leap may start
    };

    // The mouse running in a circle, as the cats see it.
    struct Circle {
        QPointF center;
        double radius = 0;
        double angle = 0; // from the centre to the newest trail point
        double dir = 1;   // +1 or −1, the way it goes round
    };

    struct Banner {
        QString text;
        double seconds = 0;
    };

    static constexpr double catchDistance = 26;

    std::vector<Chaser> chasers; // in the order they joined
    double t = 0;
    QPointF lastMouse; // (0, 0) until the first tick
    QPointF vel;       // smoothed, points per second
    bool mouseRight = true;
    QPointF mouse; // the pointer held inside the arena
    QPointF aim;   // the pointer itself
    QRectF arena;
    std::optional<Banner> banner;
    bool spawnedPair = false;
    bool tired = false;
    bool swarm = false;
    double scale = 3;
    std::vector<std::pair<QPointF, double>> trail; // recent mouse positions and their t

    void setup() override;
    void update(double dt, const GameInput& input) override;
    void render() override;

    std::optional<Circle> circling() const;
    // The plain coats no chaser wears yet, in random order.
    std::vector<CatSkin> freeSkins() const;

private:
    // What one tick asks of every cat.
    struct Pace {
        int level = 0; // tens of seconds played
        int cappedLevel = 0;
        double baseSpeed = 0;
        bool tiredOnly = false;
        double tiredness = 1;
        double gapMin = 0;
        double gapMax = 0;
    };

    // The farthest from the mouse of six random points just inside the arena's edges.
    QPointF edgePoint();
    void join(QPointF at, CatSkin coat, Mode mode, double speedMul);
    void advance(std::size_t index, const Pace& pace, const std::optional<Circle>& circle, double dt);
    void leap(Chaser& cat, double dt);
    void run(std::size_t index, QPointF target, double speed, double dt);
};
