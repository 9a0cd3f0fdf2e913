#pragma once

#include "games/engine/CatAnimator.h"
#include "games/engine/GameInput.h"
#include "games/engine/GamePrimitives.h"
#include "expression/sound/GameAudio.h"
#include "games/kinds/GameKind.h"
#include "platform/input/Haptics.h"
#include "shell/WardrobeCases.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GameCat;
class GameStats;
class Random;

// The base of every game the panel runs. A game only keeps state, fills its
// draw lists (or a pixel frame) and reports score, lives, time and its end
// through the fields below; the controller does everything else.
class GameBase {
public:
    // Makes the platformer for a level (-1 is the map hub). The platformer
    // lives in a library above this one, so its maker is handed in.
    using PlatformerMaker = std::function<std::unique_ptr<GameBase>(int level)>;

    GameBase() = default;
    virtual ~GameBase() = default;
    GameBase(const GameBase&) = delete;
    GameBase& operator=(const GameBase&) = delete;

    int score = 0;
    std::optional<int> lives;
    std::optional<int> opponentLives;
    std::optional<double> timeLeft;
    bool over = false;
    // The sprites alone are shown inside this rectangle, corners rounded.
    std::optional<QRectF> clipRect;
    QSizeF screen; // filled by the controller before setup()
    QRectF notch;  // likewise, in game coordinates
    CatSkin skin = CatSkin::ginger;
    CatHat hat = CatHat::none;
    CatNeck neck = CatNeck::none;
    // The coat the user chose, a dragon included (the games' `skin` never is
    // one): the platformer's dragon chapter wears it.
    CatSkin chosenSkin = CatSkin::ginger;
    QStringList summary; // extra lines under the result card's score
    double backdrop = 0.5; // how dark the desktop behind the game is, 0 ... 1
    // Asks the controller to switch at once to another kind.
    std::optional<GameKind> switchTo;
    // Whether the game shows a pixel frame rather than only draw lists.
    virtual bool usesPixelLayer() const { return false; }
    // Whether the game shows a page that waits for a key (the platformer's
    // comic page): the page is the wait before play, so no countdown goes
    // first to swallow the key it asks for.
    virtual bool waitsOnPage() const { return false; }
    QImage pixelFrame;
    QRectF pixelRect;
    // A pixel-layer game sets it on ticks where its draw lists changed.
    bool overlayDirty = true;
    std::vector<GameSprite> sprites;
    std::vector<GameText> texts;
    std::vector<GameBox> boxes;
    std::vector<GameDot> dots;
    // Lent by the controller before setup(): the dressed cat frames, the
    // game's chance (the hub's seeded generator, never a global one), the
    // cue player, the pointing device's tactile ticks and the records.
    GameCat* cats = nullptr;
    Random* random = nullptr;
    GameAudio* audio = nullptr;
    Haptics* haptics = nullptr;
    // The records, read by the platformer's map hub to unlock its levels.
    const GameStats* stats = nullptr;

    // Once, after screen, notch and the wardrobe are filled.
    virtual void setup() {}
    // dt: seconds since the previous tick, at most 0.05.
    virtual void update(double /*dt*/, const GameInput& /*input*/) {}
    // Rebuilds the draw lists; games begin it with clear().
    virtual void render() {}

    // The lower edge of the cat's tongue, 38 points under the notch.
    double tongueBottom() const { return notch.bottom() + 38; }
    // A play area of the given size, centred, 56 points under the tongue.
    QRectF field(double width, double height) const
    {
        return {(screen.width() - width) / 2, tongueBottom() + 56, width, height};
    }
    // The animator's frame of the game's dressed cat, standing on `feet`: a
    // square of 32 × scale points, mirrored when it faces left. None when the
    // frame has no image.
    std::optional<GameSprite> catSprite(const CatAnimator& animator, QPointF feet, double scale,
                                        double opacity = 1.0) const;
    // The same in another coat; the game's hat and neck item go only with
    // the game's own coat.
    std::optional<GameSprite> catSprite(const CatAnimator& animator, QPointF feet, double scale, double opacity,
                                        CatSkin coat) const;
    // The image centred on a point and scaled; none without an image.
    std::optional<GameSprite> sprite(const QImage& image, QPointF center, double scale,
                                     bool flip = false) const;
    // Empties the draw lists and keeps their storage.
    void clear();
    // The black that dims the desktop by `backdrop`.
    QColor backdropColor() const;
    // A cue of the game's own, at half volume unless loud; silent with game
    // sounds off.
    void cue(GameSound sound, bool loud = false) const;
    // A tactile tick, only while the haptics switch is on.
    void haptic(HapticPattern pattern) const;

    // A new game of the kind, not yet set up; none for a kind whose game is
    // not part of this build.
    static std::unique_ptr<GameBase> make(GameKind kind, const PlatformerMaker& platformer);
};
