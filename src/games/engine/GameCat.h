#pragma once

#include "cat/sprites/SpriteFrame.h"
#include "shell/WardrobeCases.h"

#include <QHash>
#include <QImage>

#include <functional>

// The cat's sheet frames dressed in a hat and a neck item, made once per
// coat, hat, neck item and frame and kept until the game panel's clean-up.
class GameCat {
public:
    // The sheet's cell recoloured for the coat, with the pixels under the hat
    // cleared; null when there is none. The hub connects the cat's sprite sheet.
    std::function<QImage(SpriteFrame, CatSkin, CatHat)> sheetFrame;

    // Null when the sheet has no image for the frame (nothing is kept then).
    QImage image(SpriteFrame frame, CatSkin skin, CatHat hat, CatNeck neck);
    void clear() { cache_.clear(); }
    qsizetype size() const { return cache_.size(); }

private:
    // Looked up for every cat a game draws on every tick: no text is built for it.
    struct Key {
        SpriteFrame frame;
        CatSkin skin;
        CatHat hat;
        CatNeck neck;

        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, key.frame, int(key.skin), int(key.hat), int(key.neck));
        }
    };

    QHash<Key, QImage> cache_;
};
