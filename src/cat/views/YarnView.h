#pragma once

#include "cat/views/CatLayer.h"

// The yarn ball lying in the home strip, while there is one.
class YarnView : public CatLayer {
    Q_OBJECT
public:
    explicit YarnView(CatBrain& brain, QWidget* parent = nullptr);

protected:
    Look look() const override;
    void paintEvent(QPaintEvent* event) override;
};
