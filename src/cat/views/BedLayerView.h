#pragma once

#include "cat/pixel/PixelArt.h"
#include "cat/views/CatLayer.h"

// The cat's bed at the brain's bed x: the back layer behind the cat whenever
// a bed is set, or the front layer over it while the cat lies in the bed.
class BedLayerView : public CatLayer {
    Q_OBJECT
public:
    BedLayerView(CatBrain& brain, bool front, QWidget* parent = nullptr);

protected:
    Look look() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the layer draws: none for the front while the cat is out of its bed.
    PixelRows rows() const;
    double bottom() const;

    bool front_;
};
