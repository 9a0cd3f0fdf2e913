/*
 * Gives the games their common helpers: sprites of the cat and of plain images, the clearing of
 * what is drawn, sound and haptic cues, and a factory from kind to game. The cat's images, the
 * audio and the haptics are optional; without them the helpers return nothing or stay silent, so
 * game code need not check.
 */
#include "games/engine/GameBase.h"

#include "games/engine/GameCat.h"
#include "games/play/ChaseGame.h"
#include "games/play/FishGame.h"
#include "games/play/PongGame.h"
#include "games/play/RunnerGame.h"
#include "games/play/SnakeGame.h"
#include "games/play/TypingGame.h"
#include "shell/CatSettings.h"

#include <algorithm>

std::optional<GameSprite> GameBase::catSprite(const CatAnimator& animator, QPointF feet, double scale,
                                              double opacity) const
{
    return catSprite(animator, feet, scale, opacity, skin);
}

std::optional<GameSprite> GameBase::catSprite(const CatAnimator& animator, QPointF feet, double scale,
                                              double opacity, CatSkin coat) const
{
    const auto cells = frames(animator.anim);
    if (!cats || cells.empty())
        return std::nullopt;
    // The clamp keeps an index set from outside within the animation's frames.
    const SpriteFrame frame = cells[std::size_t(std::clamp(animator.index, 0, int(cells.size()) - 1))];
    // The hat and neckwear belong to the game's own skin; a cat drawn in another coat goes without
    // them.
    const bool own = coat == skin;
    const QImage image = cats->image(frame, coat, own ? hat : CatHat::none, own ? neck : CatNeck::none);
    if (image.isNull())
        return std::nullopt;
    // A cell is 32 units square and sprites are placed by their centre. Feet at (100, 200) with
    // scale 2 give a side of 64 and a centre of (100, 168).
    const double side = 32 * scale;
    return GameSprite{image, QPointF(feet.x(), feet.y() - side / 2), QSizeF(side, side),
                      !animator.facingRight, opacity};
}

std::optional<GameSprite> GameBase::sprite(const QImage& image, QPointF center, double scale, bool flip) const
{
    if (image.isNull())
        return std::nullopt;
    return GameSprite{image, center, QSizeF(image.width() * scale, image.height() * scale), flip, 1.0};
}

// Empties only the drawing lists; the backdrop is left as it is.
void GameBase::clear()
{
    sprites.clear();
    texts.clear();
    boxes.clear();
    dots.clear();
}

QColor GameBase::backdropColor() const
{
    // A backdrop of 0.5 gives black with alpha 128; values outside 0 to 1 are clamped first.
    return QColor(0, 0, 0, qRound(255 * std::clamp(backdrop, 0.0, 1.0)));
}

void GameBase::cue(GameSound sound, bool loud) const
{
    if (audio)
        audio->play(sound, loud);
}

void GameBase::haptic(HapticPattern pattern) const
{
    if (haptics)
        CatSettings::feel(*haptics, pattern);
}

std::unique_ptr<GameBase> GameBase::make(GameKind kind, const PlatformerMaker& platformer)
{
    // Platformer kinds are built by the caller's maker. The result is null if that maker is empty.
    if (const auto level = platformerLevel(kind))
        return platformer ? platformer(*level) : nullptr;
    switch (kind) {
    case GameKind::chase:
        return std::make_unique<ChaseGame>();
    case GameKind::runner:
        return std::make_unique<RunnerGame>();
    case GameKind::fish:
        return std::make_unique<FishGame>();
    case GameKind::pong:
        return std::make_unique<PongGame>();
    case GameKind::typing:
        return std::make_unique<TypingGame>();
    case GameKind::snake:
        return std::make_unique<SnakeGame>();
    default:
        return nullptr; // the platformer's kinds are made above
    }
}
