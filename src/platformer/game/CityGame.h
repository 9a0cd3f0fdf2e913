#pragma once

#include "games/engine/GameBase.h"
#include "games/overlay/TextSizes.h"
#include "games/pixel/PixelSprite.h"
#include "games/pixel/Raster.h"
#include "platform/core/Random.h"
#include "platformer/game/CityHints.h"
#include "platformer/game/CityRecords.h"
#include "platformer/maps/MapSections.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// The platformer: one object per visit to the chapter map hub (level -1) or
// to one of the 28 levels (0-6 hero, 7-13 witch, 14-20 guard, 21-27 dragon).
// It builds its level from the map, runs the frame at the controller's ticks
// and ends with the level's score. Every draw of chance goes through the
// lent `random`, so a seed and the same keys replay a run exactly.
class CityGame : public GameBase {
public:
    // `map` replaces the level's stored sections (a fixture or a file); its
    // rows must outlive setup().
    explicit CityGame(int level, std::optional<MapSections> map = {});

    bool usesPixelLayer() const override { return true; }
    bool waitsOnPage() const override { return level >= 0 && (introOn || outroOn); }
    void setup() override;
    void update(double dt, const GameInput& input) override;
    // Paints the frame into `raster`, hands it over as `pixelFrame` and fills
    // `texts`; it reads the game and changes nothing a run depends on.
    void render() override;

    // The frame's keys.
    struct Pad {
        bool left = false;
        bool right = false;
        bool down = false;
        bool up = false;
        bool jumpHeld = false;
        bool jumpPressed = false;
        bool actionHeld = false;
        bool actionPressed = false;
        bool downPressed = false;
    };

    static constexpr double subStep = 1.0 / 120;
    static constexpr int frameW = 400;
    static constexpr int frameH = 240;
    static constexpr int lastLevels[] = {6, 13, 20, 27};
    static constexpr double bigShotCharge = 0.45; // seconds X is held for the big shot
    static constexpr double cameraFollow = 5;     // the share of its way to the hero the camera goes a second

    // Fields, in the order every platformer part names them.
    int level;
    int colsN = 0;
    int rowsN = 0;
    std::vector<std::uint8_t> tiles;
    std::vector<std::int8_t> tileArt;
    std::vector<PixelSprite> tileSprites;
    std::vector<V2> anchors;
    std::vector<Fish> fish;
    std::vector<Kitten> kittens;
    std::vector<Checkpoint> checkpoints;
    std::vector<WorldRect> cucumbers;
    std::vector<Enemy> enemies;
    std::vector<Enemy> enemyStart;
    WorldRect trap;
    WorldRect exitDoor;
    std::vector<Plat> plats;
    bool drillHint = false;
    std::vector<Train> trains;
    std::optional<Boss> boss;
    bool bossMusic = false;
    std::optional<double> grateX;
    bool grateHint = false;
    bool trainHint = false;
    bool bossHint = false;
    bool armorHint = false;
    std::vector<Rock> rocks;
    bool introOn = true;
    bool outroOn = false;
    bool outroDone = false;
    double farK = 0.2;
    double nearK = 0.45;
    std::optional<double> waterY;
    std::vector<Bolt> bolts;
    bool gullHint = false;
    std::vector<Press> presses;
    std::vector<Jet> jets;
    std::vector<Ball> balls;
    bool pressHint = false;
    bool jetHint = false;
    double windT = 3.0;
    int windPhase = 0;
    double windDir = -1.0;
    bool windHint = false;
    Hero hero;
    std::vector<int> meltedIce;
    std::vector<double> meltT;
    std::vector<double> iceHeat;
    double fireEnd = 0;
    std::vector<Nozzle> nozzles;
    bool nozzleHint = false;
    std::vector<Brazier> braziers;
    std::vector<Gate> gates;
    bool brazierHint = false;
    bool slickHint = false;
    bool gateHint = false;
    bool armorMeltHint = false;
    bool flapHint = false;
    bool stoveHint = false;
    bool kittenIceHint = false;
    bool slamHint = false;
    bool iceHint = false;
    std::optional<Rang> rang;
    bool hookHint = false;
    bool glideHint = false;
    std::vector<Searchlight> lights;
    std::vector<Laser> lasers;
    double laserCD = 0;
    double alarmT = 0;
    double alarmCD = 0;
    bool lightHint = false;
    bool laserHint = false; // the laser alarm's own hint was shown
    double seen = 0;
    double sirenT = 0;
    std::vector<int> lightStop = std::vector<int>(frameW, 0);
    bool flying = false;
    std::vector<Boom> booms;
    std::vector<Draft> drafts;
    bool draftHint = false;
    bool sootHint = false;
    bool dark = false;
    std::vector<Firefly> fireflies;
    std::vector<V2> lanterns;
    std::vector<int> lightX = std::vector<int>(32, 0);
    std::vector<int> lightY = std::vector<int>(32, 0);
    std::vector<int> lightR = std::vector<int>(32, 0);
    int lightN = 0;
    std::vector<std::uint32_t> nightOrig;
    bool fireflyHint = false;
    std::vector<Strike> strikes;
    std::vector<Zap> zaps;
    bool strikeHint = false;
    bool heatHint = false;
    std::vector<Pendulum> pendulums;
    std::vector<V2> saws;
    V2 spawn;
    bool landed = false;
    std::vector<Web> webs;
    std::vector<Spark> sparks;
    std::vector<Popup> popups;
    // One message shows at a time; the others wait here in turn. While one
    // waits, the message shown gives way after `messageTurn` seconds.
    std::deque<Popup> waitingMessages;
    static constexpr double messageTurn = 2.5;
    // A message shown this long or less is not put off by news: a hint
    // showing for a moment before news took its place read as a flash.
    static constexpr double messageFresh = 0.75;
    int popupsMade = 0;
    double time = 0;
    int deaths = 0;
    int fishGot = 0;
    int kittensGot = 0;
    int totalFish = 0;
    int trapHP = 3;
    double trapInv = 0;
    bool trapBroken = false;
    bool chaseOn = false;
    double chaseX = 0;
    double chaseStartX = 0;
    double chaseT = 0;
    double chaseLeft = 0;
    double lockedHintT = 0;
    double cam = 0;
    double shake = 0;
    CatAnimator anim;
    Raster raster;
    PixelSprite sky = clearPixel();
    PixelSprite flashSky = clearPixel();
    PixelSprite far = clearPixel();
    PixelSprite near = clearPixel();
    PixelSpans farSpans;
    PixelSpans nearSpans;
    PixelSprite levelArt = clearPixel();
    PixelSpans levelSpans;
    QHash<SpriteFrame, PixelSprite> heroSprites;
    PixelSprite beamArt;
    PixelSprite containerArt;
    PixelSprite cradleArt;
    PixelSprite neonLit;
    PixelSprite neonDark;
    QRectF frame;
    double pxScale = 1.0;
    QString lastOverlay;
    int mapSel = 0;
    double mapT = 0;
    int mapCh = 0;

    // Positions within the witch chapter that fly (levels 8, 11, 13).
    static constexpr std::array<int, 3> witchFlightLevels{1, 4, 6};
    static constexpr std::array<std::array<int, 3>, 3> stormBlobs{{{14, 18, 13}, {28, 14, 15}, {40, 20, 11}}};
    static const std::array<V2, 16>& ring();

    bool isWitchLevel() const { return level >= 7 && level <= 13; }
    bool isGuardLevel() const { return level >= 14 && level <= 20; }
    bool isDragonLevel() const { return level >= 21 && level <= 27; }
    bool isLastLevel() const;
    // Whether the wind blows in gusts (the roofs, the storm, the bridges, the airship).
    bool windy() const;
    // What the level has now that its hints may speak of: the hero's means
    // and the things on its map (CityHints::Has).
    CityHints::Set hintHas() const;
    // The kinds of enemy the boss calls in.
    std::vector<EnemyKind> minionKinds() const;

    // Set-up.
    void placeHero();
    double targetCam() const;
    void setupGates();
    void setupMap();

    // The hub.
    void updateMap(const GameInput& input, double dt);
    bool mapUnlocked(int position) const;
    void pickMapSel();

    // The frame and the hero.
    Pad pad(const GameInput& input) const;
    void step(double dt, const Pad& pad);
    void moveX(double dx);
    void moveY(double dy);
    std::pair<int, int> spanX(double x) const;
    int groundKind() const;
    bool wallAt(int side, double gap) const;
    bool boxHitsSolid(double x, double y) const;
    std::uint8_t tile(int col, int row) const;
    bool solidTile(int col, int row) const;
    double beltUnder() const;
    bool onSlick() const;
    void collide(double prevBottom, const Pad& pad);
    void die();
    void respawn();
    void splash();
    // Sparks from the game's chance, or from `from` when the drawing makes them.
    void burst(double x, double y, const std::vector<std::uint32_t>& colours, int count, Random* from = nullptr);
    void updateAnim(double dt);
    static QString clock(double seconds);
    void finish();
    // Run-time map edits: the cell becomes empty, its art transparent, and the
    // tile layer's spans follow.
    void clearCell(int col, int row);
    void refreshRows(int row);

    // The anchor the web (any height above the centre) or the hook (also a
    // little below it) would catch now.
    std::optional<int> nearestAnchor() const;
    std::optional<int> nearestHook() const;
    // How far the dragon's flame gets before a wall or the map's edge (44 free).
    double fireReach() const;
    // One hit of the flame, every 0.1 s of breathing.
    void fireHit();
    void melt(int col, int row);
    void freeze(int index);
    // On respawn: the melted ice is back, the mana full, unfinished braziers out.
    void refreezeAll();
    void breakCracked(int col, int row);
    void breakGrate(int col, int row);
    void checkGates();
    // The gate a cell belongs to (-1 when none), and the first grate's cells.
    int gateOf(int cell) const;
    WorldRect grateBox() const;

    void updateEnemies(double dt);
    void hurtEnemy(std::size_t i, int damage);

    void updatePlats(double dt);
    void updateWind(double dt);
    void updateNozzles(double dt);
    void updateStrikes(double dt);
    void updatePresses(double dt);
    void updateJets(double dt);
    void updateTrains(double dt);
    void updateBolts(double dt);
    void updateBalls(double dt);
    void updateRocks(double dt);
    void updateChase(double dt);
    void hitTrap();

    void updateLasers(double dt);
    bool litByLight(const Searchlight& light) const;
    // `cause`: CityHints::Topic::lightAlarm or laserAlarm, told once each.
    void raiseAlarm(CityHints::Topic cause);
    V2 fireflyPos(std::size_t i) const;
    void updateFireflies(double dt);
    // A light of the dark frame (frame coordinates); the 33rd is dropped.
    void addLight(int x, int y, int r);

    void updateBoss(double dt);
    // Whether a hit would hurt the boss now.
    bool bossOpen() const;
    // The boss's body: what hurts the hero and what a hit must touch.
    WorldRect bossHitBox() const;
    void bossDefeat();
    void explode(double x, double y);
    // A big shot's hit test after it moved; true when it is spent.
    bool updateBig(const Web& web);
    bool witchBig(const Web& web);
    // The music of the level itself, and a boss fight's.
    QString levelMusic() const;
    static QString bossMusicName(int kind);

    // Drawing. The drawing's own chance (shake, jitters, trembles): a run
    // replays the same whether it is drawn or not.
    SeededRandom renderRandom{1};
    void drawBoss(const Boss& b);
    // The map hub's letter for a record: S, A, B or C.
    static QString rankLetter(int record);
    // The hero's sheet cell now, and that cell in the chapter's dress (null
    // when the sheet has no image for it).
    SpriteFrame heroFrame() const;
    const PixelSprite* heroSprite(SpriteFrame frame);
    // Where the hero's cell is drawn: its top-left in world pixels, and
    // whether it is mirrored.
    struct HeroCell {
        int left;
        int top;
        bool mirrored;
    };
    HeroCell heroCell() const;
    // The box of the hero's drawn figure in the frame (frame pixels).
    QRectF heroFigure();
    void drawFire(int x, int y);
    void drawTrap(int x, int y);
    void drawTrain(const Train& train);
    void drawChaser(int x, int y);
    void renderMap();
    void drawComic();

    // A yellow message in the row at the top of the frame about `about`. A
    // hint waits its turn behind the message shown, and is dropped at its
    // turn when what it speaks of is done or left behind; news (what just
    // happened) is said at once, the hint shown waiting again for it. A
    // message waits `beat` seconds in line before it may show.
    enum class Say { inTurn, now };
    void message(const QString& text, const Subject& about, double t, Say say = Say::inTurn, double beat = 0);
    static constexpr double hintBeat = 0.6;
    // A waiting hint that has come too late: what it speaks of is done, or
    // out of the frame or leaving it as the frame scrolls on for `ahead` seconds.
    bool settled(const Popup& message, double ahead = 1) const;
    // What a message speaks of as drawn now (world pixels); none for nothing.
    std::optional<WorldRect> subjectBox(const Subject& about) const;
    // The first seconds' line of controls for this level; `news` tells
    // whether it tells what the level brings new.
    QString controlsLine(bool* news = nullptr) const;

    // The overlay's texts alone, laid out as render() lays them, without
    // painting the frame: for the tools that follow where the texts lie.
    void layTexts();
    // What the player needs to see in the frame (frame pixels), and how much
    // covering it costs: `sight` for a pickup, an enemy, a hazard, a hook
    // point, the boss with its pips; less for the footing near the hero.
    struct Need {
        QRectF box;
        int weight;
    };
    static constexpr int sight = 20;
    // Also what stands `beyond` pixels past the frame's sides.
    std::vector<Need> playNeeds(double beyond = 0) const;
    // The hero's drawn figure with the room over it he can still rise into.
    QRectF jumpRoom(const QRectF& figure) const;

    // What the game says to a person looking on (the simulator's trace):
    // landings, deaths, pick-ups, checkpoints, the finish.
    std::function<void(const QString&)> onEvent;

private:
    static PixelSprite clearPixel() { return PixelSprite(1, 1); }
    Random& chance();
    void say(const QString& event) const;
    // The topic's hint for this level's hero and map, once (`flag`); none
    // where they lack what it needs.
    void hint(bool& flag, CityHints::Topic topic, const Subject& about, double t, Say say = Say::inTurn);
    void popup(const QString& text, double x, double y, double t, QColor color);
    void bounce(const Pad& pad);
    bool contactBoss(const WorldRect& box, double prevBottom, const Pad& pad);
    void contactHints();
    void contactExit(const WorldRect& box);
    void ageEffects(double dt);
    void followCamera(double dt);
    void readMap();
    void setupLevelArt(const std::vector<std::pair<int, int>>& pumpkins);
    void setupViewport();
    void setupHints();

    // The powers.
    // The nearest anchor in reach whose point lies above `below`.
    std::optional<int> nearestAnchorAbove(double below) const;
    void guardAction();
    void webPress();
    void chargedShot();
    void webRelease();
    void catchAnchor();
    void smallShot();
    void updateWeb(std::size_t index, double dt);
    void updateWebs(double dt);
    void updateRang(double dt);
    void flightStep(double dt, const Pad& pad);
    void swingStep(double dt, const Pad& pad);
    void hookStep(double dt, const Pad& pad);
    void fallChecks();
    void airPowers(double dt, const Pad& pad);
    void witchHover(double dt, const Pad& pad, double h);
    void guardGlide(double dt, const Pad& pad, double h);
    void dragonAir(const Pad& pad);
    void wingFlap();
    void slamLanding();
    void updateDragon(double dt, const Pad& pad);
    // The dragon's mouth: the flame's start and its middle height.
    V2 fireMouth() const;
    WorldRect flame() const;
    void updateMelted(double dt);
    void lightStove(int col, int row);

    // Run-time map edits.
    bool onMap(int col, int row) const;
    void blankCell(int col, int row);
    // The sprite's opaque pixels on the tile layer's art, clipped to it.
    void paintArt(const PixelSprite& sprite, int x0, int y0);
    bool cellOccupied(int index) const;
    void refreezeAt(std::size_t melted);
    void breakPatch(int col, int row, std::uint8_t code, const std::vector<std::uint32_t>& colours, int count);

    // Enemies.
    static WorldRect enemyBox(const Enemy& e);
    // Where an enemy goes in the next moments: a floater its whole float, a
    // walker two seconds of its walk.
    static WorldRect enemyWay(const Enemy& e);
    // A bird's or the soot's float about its place, as the table of floats has it.
    void floatTo(Enemy& e, double dt);
    bool walkBlocked(const Enemy& e, double newX) const;
    void updateIcicle(std::size_t i, double dt);
    void updateSnowman(std::size_t i, double dt);
    void updateFrostBat(std::size_t i, double dt);
    void updateGolem(std::size_t i, double dt);
    bool contactEnemies(const WorldRect& box, double prevBottom, const Pad& pad);
    void stompEnemy(std::size_t i);
    // Takes the enemy out with a burst from its centre, a cue and the trace's "enemy killed".
    void killEnemy(std::size_t i, const std::vector<std::uint32_t>& colours, int count);

    // Hazards.
    void updateZaps(double dt);
    void updateProjectiles(double dt);
    void updateSwingers();
    bool heroTouches(double px, double py, double grow) const;
    bool contactTrains(const WorldRect& box);
    void breakTrap();

    // Searchlights and lasers.
    void updateLights(double dt);
    void updateSearchlights(double dt);
    void caught();

    // Bosses.
    double facingToHero(double middle) const;
    void bossPhase(int wanted, const QString& text = {});
    void walkBoss(double dt, double f, double speed);
    void chargePattern(double dt);
    void megavac(double dt);
    void stormvac(double dt);
    void doctor(double dt);
    void doctorAttack();
    int livingMinions() const;
    void addMinion(EnemyKind kind, double x, double y, double w, double h, double vx, int hp);
    void callMinion(double dt);
    void doctorMinion(int attack);
    void hurtBoss(double flash);
    void dropRock(double x, double t);
    void sayBossHp();
    void music(const QString& name);

    // Drawing steps; sx, sy and camX are the frame's shake and camera.
    struct View {
        int sx = 0;
        int sy = 0;
        int camX = 0;
        int X(double x) const;
        int Y(double y) const;
    };
    void drawDoctor(const Boss& b);
    void doctorWreck(const Boss& b);
    void drawSky();
    void drawAnchors(const View& v);
    void drawDrafts(const View& v);
    void drawBelts(const View& v);
    void drawPlats(const View& v);
    void drawLanterns(const View& v);
    void drawSearchlights(const View& v);
    void drawLasers(const View& v);
    void drawCheckpoints(const View& v);
    void drawExit(const View& v);
    void drawNozzles(const View& v);
    void drawBraziers(const View& v);
    void drawPickups(const View& v);
    void drawKittens(const View& v);
    void drawRails(const View& v);
    void drawSwingers(const View& v);
    void drawStrikes(const View& v);
    void drawRocks(const View& v);
    void drawJetsAndPresses(const View& v);
    void drawEnemies(const View& v);
    void drawShots(const View& v);
    void drawHero(const View& v);
    void drawDarkness(const View& v);
    void drawBolts(const View& v);
    void drawWater(const View& v);
    void drawWeather();
    void drawBossBar(const View& v);
    // The boss's health bar (CityHud::bossBar), filled in `fill`.
    void drawHealthBar(const Boss& b, std::uint32_t fill);
    void drawChapterBars(const View& v);
    void levelTexts();
    void comicTexts();
    void mapTexts();
    void signOverlay();
    // The chapter whose dress the hero wears: the level's, or the hub's shown one.
    int dressChapter() const;
    // The dragon chapter's coat: the user's when it is a dragon, else ruby.
    CatSkin dragonSkin() const;

    // Where the overlay's texts lie over the play (CityGamePlaces.cpp), in
    // frame pixels: what covering costs, what a text keeps clear of, a place
    // tried for it, and the drawing's memory of where each went.
    struct Keep {
        QRectF figure;                 // the hero as drawn
        QRectF reach;                  // and the room over him he can still rise into
        std::optional<QRectF> subject; // what the text speaks of
        std::vector<QRectF> room;      // where they go in the next moments: his jump and run, the scroll
        std::vector<QRectF> texts;     // the texts placed before it
        std::vector<Need> needs;       // the play in the frame
        std::vector<Need> coming;      // and where it goes in the next moments, the camera scrolling
        std::optional<QRectF> beam;    // the star vacuum's beam or the tell before it, across the frame
    };
    struct Place {
        std::vector<GameText> lines;
        std::vector<QRectF> boxes;
        int hard = 0; // over the hero, what it speaks of, another text or the frame's edge
        int room = 0;
        int play = 0;
        int preference = 0;
        int cost() const { return hard + room + play + preference; }
    };
    struct Placed {
        int id = 0;
        QString text = {};
        std::vector<GameText> lines = {};
        std::vector<QRectF> boxes = {};
        bool moved = false; // it moves now only to keep clear of the hero
        int laid = 0;       // the layout it was last laid in
    };
    struct Lifted {
        int id = 0;
        QSizeF size = {};
        QPointF by = {};
    };
    QRectF frameBox(const GameText& text) const;
    GameText frameText(const QString& words, QPointF at, double size, QColor colour) const;
    QRectF toFrame(const WorldRect& r) const { return {r.x - cam, r.y, r.w, r.h}; }
    WorldRect bossFigure(const Boss& b) const;
    // The star vacuum's beam, or the dashed tell of its row before it fires,
    // from the frame's left edge to the boss (frame pixels); none between.
    std::optional<QRectF> beamBox() const;
    // How fast the world moves across the frame (the camera's speed); how
    // far it goes in the next two seconds; where a box on the screen goes
    // in them, moved `by` pixels across (a thing of the world with the
    // scroll), and the hero with his own run and a jump.
    double cameraSpeed() const;
    double scrollAhead() const;
    QRectF drift(const QRectF& box, double by) const;
    QRectF heroZone(const QRectF& figure) const;
    // The play as it goes across the frame in the next moments.
    std::vector<Need> comingNeeds() const;
    // The status line's place at the frame's foot, where it makes way to.
    QRectF statusFoot() const;
    // Pieces joined into at most `most` even lines no wider than `width`
    // (frame pixels, on their plates); a text broken between its words.
    QStringList evenLines(const QStringList& pieces, const QString& joint, double width, double size,
                          int most) const;
    QStringList breakLines(const QString& text, double width, double size) const;
    Place layPlace(const QStringList& lines, double from, double to, double centre, double row, double size,
                   QColor colour, int preference, const Keep& keep) const;
    static int hardCost(const std::vector<QRectF>& boxes, const Keep& keep);
    Place bestPlace(const QString& text, double row, double size, QColor colour, const Keep& keep) const;
    std::vector<GameText> placeLines(int id, const QString& text, double row, QColor colour, double size,
                                     const Keep& keep);
    GameText floatingText(const Popup& p, double below, const std::vector<QRectF>& avoid,
                          std::vector<QRectF>& taken);
    // A text with a place of its own (the status line at the frame's top,
    // the boss's name and the chase's countdown in their row) makes way at
    // once for the hero (or a text, or the frame's edge), to where `away`
    // puts it, and comes back only once the room his jump takes has kept
    // clear of its place, with a margin, for a while: a hero at its edge, or
    // flying out of the frame's top and back, moved it for a few ticks. One
    // that `stays` comes back only when the hero comes to where it went (the
    // boss's name hopped top and foot six times in 15 s under a flying hero).
    enum class Away { returns, stays };
    struct Homed {
        bool away = false;
        double near = 0; // when the hero's room last came near its own place
        std::vector<GameText> lines = {}; // where it went
        std::vector<QRectF> boxes = {};
        QString text = {};
    };
    std::vector<GameText> homedLines(Homed& h, const GameText& home, const Keep& keep,
                                     const std::function<Place()>& away, Away way = Away::returns);
    void placeStatus(GameText& status, const QRectF& figure, const QRectF& zone);
    // The alarm meter's left column, beside the hero when he is under it.
    int meterPlace();
    std::vector<Placed> placed_;
    int layouts_ = 0; // the level's texts laid out so far
    std::vector<Lifted> lifted_;
    Homed statusPlace_;
    Homed chasePlace_;
    Homed bossNamePlace_;
    int meterX_ = 149;
    QString statusMeasured_; // the status line last measured, and its box at the top
    QRectF statusBox_;
    // The texts' sizes on their plates (most frames place the same texts again).
    mutable TextSizes measured_;

    std::optional<MapSections> mapOverride_;
    SeededRandom ownChance_{0};
};
