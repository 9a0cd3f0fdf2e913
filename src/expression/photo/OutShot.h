#pragma once

#include <QWidget>

class CatBrain;
class CatSpriteSheet;

// The photo's outside scene, 120 x 80 points: the cat in the middle of an
// evening sky, standing on a window's top when it is on one.
class OutShot : public QWidget {
    Q_OBJECT
public:
    OutShot(CatBrain& brain, CatSpriteSheet* sheet, bool onWindow, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
