#pragma once

#include "cat/views/CatFigureLayer.h"

class CatSpriteSheet;

// The cat's current frame in its coat and hat, mirrored when it faces left,
// standing on the container's bottom line. Without a sheet or a frame an
// orange square stands in for the cat.
class CatSpriteView : public CatFigureLayer {
    Q_OBJECT
public:
    // `sheet` may be null: the app could not read its cat sheet.
    CatSpriteView(CatBrain& brain, CatSpriteSheet* sheet, QWidget* parent = nullptr);

protected:
    Look look() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    CatSpriteSheet* sheet_;
};
