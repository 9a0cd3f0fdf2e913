#pragma once

#include "cat/views/CatLayer.h"

#include <QRect>

#include <optional>
#include <vector>

// A layer drawn around the cat itself: the sprite, its wardrobe and its mood
// sign. Placed by the cat's centre and moved down by a bob on the music's beat.
class CatFigureLayer : public CatLayer {
    Q_OBJECT
public:
    using CatLayer::CatLayer;

    // The cat's centre in the container; none follows the brain's x.
    void setFixedX(std::optional<double> x);
    // Points the cat is drawn lower.
    void setBob(double bob);

protected:
    std::optional<double> fixedX() const { return fixedX_; }
    double bob() const { return bob_; }
    // The centre x the cat is drawn at.
    double centreX() const;
    // The cat's box on whole pixels: the sprite and its wardrobe draw in it.
    QRect box() const;
    // What decides the cat's picture in its box: the frame, coat, hat, facing, place and bob.
    std::vector<double> figure() const;

private:
    std::optional<double> fixedX_;
    double bob_ = 0;
};
