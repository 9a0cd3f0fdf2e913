#pragma once

#include <QWidget>

class CatBrain;
class CatSpriteSheet;

// The photo's home scene, 120 x 80 points: the slice of the notch strip that
// starts `cropX` points from its left end, with the cat, its bed, its ball
// and its mood sign where they really are, on the notch's black.
class HomeShot : public QWidget {
    Q_OBJECT
public:
    HomeShot(CatBrain& brain, CatSpriteSheet* sheet, double stripWidth, double cropX, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
