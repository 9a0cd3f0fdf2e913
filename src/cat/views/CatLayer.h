#pragma once

#include <QWidget>

class CatBrain;

// One layer of the cat's container: transparent, letting every click
// through, and painted afresh from the brain whenever it changes. The layers
// keep no state of their own.
class CatLayer : public QWidget {
    Q_OBJECT
public:
    explicit CatLayer(CatBrain& brain, QWidget* parent = nullptr);

protected:
    const CatBrain& brain() const { return brain_; }

private:
    CatBrain& brain_;
};
