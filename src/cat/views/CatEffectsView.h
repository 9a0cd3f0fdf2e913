#pragma once

#include "cat/pixel/PixelArt.h"
#include "cat/views/CatFigureLayer.h"

#include <QColor>
#include <QPointF>

#include <optional>
#include <vector>

// The sign of the cat's mood beside it: a bang when scared or alert, a big
// and a small Z while it sleeps, two rising hearts while it purrs, and a
// note that swings to the music's beat while the cat is calm at home. The
// signs keep their height when the cat bobs.
class CatEffectsView : public CatFigureLayer {
    Q_OBJECT
public:
    explicit CatEffectsView(CatBrain& brain, QWidget* parent = nullptr);

    // The music's beat; none while no music is to be shown.
    void setBeat(std::optional<bool> beat);

protected:
    Look look() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // One sign's squares, where and in what colour.
    struct Sign {
        PixelRows rows;
        QPointF topLeft;
        QColor color;
    };
    // The signs shown now, back to front.
    std::vector<Sign> signs() const;

    std::optional<bool> beat_;
};
