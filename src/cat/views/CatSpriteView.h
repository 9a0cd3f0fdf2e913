#pragma once

#include "cat/views/CatLayer.h"

#include <optional>

class CatSpriteSheet;

// The cat's current frame in its coat and hat, mirrored when it faces left,
// standing on the container's bottom line. Without a sheet or a frame an
// orange square stands in for the cat.
class CatSpriteView : public CatLayer {
    Q_OBJECT
public:
    // `sheet` may be null: the app could not read its cat sheet.
    CatSpriteView(CatBrain& brain, CatSpriteSheet* sheet, QWidget* parent = nullptr);

    // The cat's centre in the container; none follows the brain's x.
    void setFixedX(std::optional<double> x);
    // Points the cat is drawn lower, as it bobs to the music.
    void setBob(double bob);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CatSpriteSheet* sheet_;
    std::optional<double> fixedX_;
    double bob_ = 0;
};
