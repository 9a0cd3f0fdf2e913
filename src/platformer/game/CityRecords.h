#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The platformer's plain value records, shared by every part of the game.
// World positions are pixels: x right from the map's left edge, y down from
// its top; a map cell is 16 × 16.

struct V2 {
    double x = 0;
    double y = 0;
};

// A rectangle of world pixels.
struct WorldRect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    bool intersects(const WorldRect& other) const
    {
        return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
    }
    bool contains(double px, double py) const { return x <= px && px < x + w && y <= py && py < y + h; }
    WorldRect grown(double d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
};

struct Fish {
    double x = 0; // centre
    double y = 0;
    bool taken = false;
};

struct Kitten {
    double x = 0; // top-left of its cell
    double y = 0;
    bool freed = false;
    double t = 0;
    bool ice = false; // frozen in an ice block
};

struct Checkpoint {
    double x = 0;      // centre
    double ground = 0; // y of the floor it stands on
    bool on = false;
};

struct Hero {
    static constexpr double width = 12;
    static constexpr double height = 13;

    double x = 0; // top-left of the 12 × 13 box
    double y = 0;
    double vx = 0;
    double vy = 0;
    bool onGround = false;
    double facing = 1; // +1 right, -1 left
    double coyote = 0;
    double buffer = 0;
    int wallDir = 0;
    double wallLock = 0;
    bool jumpCut = true;
    std::optional<int> anchor; // index into the anchors
    double rope = 0;
    bool armed = false;
    double webCD = 0;
    double shootT = 0;
    double dropT = 0;
    bool charging = false;
    double charge = 0;
    double mana = 1;
    bool hovering = false;
    std::optional<int> hook; // index into the anchors
    bool gliding = false;
    int flaps = 2;
    bool slam = false;
    bool breathing = false;
    bool overheat = false;
    double fireTick = 0;
    double frozen = 0;
    double dead = 0;

    double cx() const { return x + 6; }
    double cy() const { return y + 6.5; }
    double bottom() const { return y + 13; }
    WorldRect box() const { return {x, y, width, height}; }
};

struct Boss {
    double x = 0;
    double y = 0;
    double startX = 0;
    double minX = 0;
    double maxX = 0;
    int hp = 0;
    double flash = 0;
    bool on = false;
    bool dead = false;
    double deathT = 0;
    int state = 0;
    double timer = 3;
    double dir = -1;
    double spawnT = 5;
    int kind = 0; // 0 ... 9
    int cycle = 0;
    double shot = 0;
    int shots = 0;
    double baseY = 0;
    double lowY = 0;
    int phase = 1;
    double laserX = 0;
    double laserT = 0;
    int attack = 0;
    double beamY = 0;
    double beamT = 3;
    int beamPhase = 0;
    double armor = 1;
    double armorT = 0;
    bool gold = false;
    // Seconds a charging boss's walk towards the hero has been held at an
    // end of its arena: he stands where it cannot come.
    double held = 0;

    int maxHP() const;
    QString name() const;
    QString defeatText() const;
};

enum class EnemyKind { vacuum, pigeon, driller, gull, soot, snowvac, icicle, snowman, frostbat, golem };

struct Enemy {
    EnemyKind kind = EnemyKind::vacuum;
    double x = 0; // top-left
    double y = 0;
    double w = 0;
    double h = 0;
    double vx = 0;
    double baseX = 0;
    double baseY = 0;
    double phase = 0;
    double stun = 0;
    bool alive = true;
    bool spawned = false;
    double cd = 0;
    int hp = 1;
    double hurt = 0;
    int state = 0;
};

struct Plat {
    enum class Kind { plank, moveX, moveY, buoy, neon, orbit };
    Kind kind = Kind::plank;
    double x = 0; // top-left of the walkable top
    double y = 0;
    double w = 0;
    double baseX = 0;
    double baseY = 0;
    double phase = 0;
    double touched = 0;
    bool falling = false;
    double vy = 0;
    double gone = 0;

    static constexpr double liftTravel = 40;  // a lift's way up and down from where the map puts it
    static constexpr double orbitRadius = 44; // round the centre half a cell under its cell's top
    // How far its top rises over where the map puts it.
    static constexpr double rise(Kind kind)
    {
        return kind == Kind::moveY ? liftTravel : kind == Kind::orbit ? orbitRadius - 8 : 0;
    }
};

struct Train {
    double y = 0;
    double x0 = 0;
    double x1 = 0;
    double t = 0;
    double x = 0;
    int phase = 0;
};

struct Rock {
    double x = 0;
    double t = 0;
};

struct Bolt {
    double x = 0;
    double y = 0;
    double vy = 0;
};

struct Press {
    double x = 0;
    double floorY = 0;
    double t = 0;
    int phase = 0;
    double headY = 0;
};

struct Jet {
    double x = 0;
    double floorY = 0;
    double t = 0;
    int phase = 0;
};

struct Ball {
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
};

struct Nozzle {
    double x = 0;
    double top = 0;
    double bottom = 0;
    double t = 0;
    int phase = 0;
};

struct Brazier {
    double x = 0; // left edge
    double y = 0; // the floor it stands on
    double lit = 0; // seconds of burning left
    bool done = false;
};

struct Gate {
    std::vector<int> tiles; // cell indexes
    double x = 0;
    int lo = 0;
    int hi = 0;
    bool open = false;
};

struct Rang {
    double x = 0;
    double y = 0;
    double vx = 0;
    double t = 0;
    bool back = false;
    bool hitBoss = false;
};

struct Searchlight {
    double x = 0;
    double y = 0;
    double phase = 0;
    double a = 0; // the beam's angle
};

struct Laser {
    double x0 = 0;
    double x1 = 0;
    double y0 = 0;
    double y1 = 0;
    bool vertical = false;
    double phase = 0;
};

struct Boom {
    double x = 0;
    double y = 0;
    double t = 0;
};

struct Draft {
    double x = 0;
    double top = 0;
    double bottom = 0;
    bool lit = false;
};

struct Firefly {
    double x = 0;
    double y = 0;
    double t = 0;
};

struct Strike {
    double x = 0;
    double t = 0;
    int phase = 0;
};

struct Zap {
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
};

struct Pendulum {
    double x = 0;
    double y = 0;
    double phase = 0;
};

struct Web {
    double x = 0;
    double y = 0;
    double vx = 0;
    double life = 0;
    bool big = false;
};

struct Spark {
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    double life = 0;
    std::uint32_t color = 0; // 0xRRGGBB
};

// What a message speaks of: the thing kept in sight under it, and by which a
// hint still waiting its turn is known to be done (a brazier lit, a gate
// open, a kitten thawed, an enemy gone) or gone from the frame.
struct Subject {
    enum class Of { nothing, place, stove, enemy, boss, press, brazier, gate, kitten };
    Of of = Of::nothing;
    int index = 0;      // into the level's list of such things (a stove: its draft)
    WorldRect box = {}; // a place's drawn box (a place, a stove)

    static Subject place(const WorldRect& box) { return {Of::place, 0, box}; }
};

struct Popup {
    QString text;
    double x = 0;
    double y = 0;
    double t = 0; // counts up; gone at 1.3, so a hint starts below 0
    QColor color;
    // A message stands in the yellow stack at the top of the frame, its
    // point the thing it speaks of; a floating popup rises from its world
    // point and fades.
    enum class Kind { floating, message };
    Kind kind = Kind::floating;
    double up = 0; // seconds on the screen
    Subject about = {};
    bool news = false; // a message telling of what just happened: said at once
    int id = 0;        // the game's count of popups at its making, by which the drawing knows it again
    double beat = 0;   // seconds a hint waits, next in line with nothing shown, for news or its task done

    bool isMessage() const { return kind == Kind::message; }
};
