#pragma once

#include "cat/views/CatLayer.h"

// The cat's bed at the brain's bed x: the back layer behind the cat whenever
// a bed is set, or the front layer over it while the cat lies in the bed.
class BedLayerView : public CatLayer {
    Q_OBJECT
public:
    BedLayerView(CatBrain& brain, bool front, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool front_;
};
