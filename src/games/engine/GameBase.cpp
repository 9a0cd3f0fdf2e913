#include "games/engine/GameBase.h"

std::optional<GameSprite> GameBase::sprite(const QImage& image, QPointF center, double scale, bool flip) const
{
    if (image.isNull())
        return std::nullopt;
    return GameSprite{image, center, QSizeF(image.width() * scale, image.height() * scale), flip, 1.0};
}

void GameBase::clear()
{
    sprites.clear();
    texts.clear();
    boxes.clear();
    dots.clear();
}

std::unique_ptr<GameBase> GameBase::make(GameKind kind, const PlatformerMaker& platformer)
{
    if (const auto level = platformerLevel(kind))
        return platformer ? platformer(*level) : nullptr;
    // The six mini-games join here as each is built.
    return nullptr;
}
