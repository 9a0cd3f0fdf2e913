#pragma once

#include <QRect>
#include <QWidget>

#include <optional>
#include <vector>

class CatBrain;

// One layer of the cat's container: transparent, letting every click
// through, and painted afresh from the brain. A change of the brain repaints
// only where the layer drew and where it draws now, and nothing when its look
// stayed as it was: the cat's frames repaint the cat, not the whole tongue.
class CatLayer : public QWidget {
    Q_OBJECT
public:
    explicit CatLayer(CatBrain& brain, QWidget* parent = nullptr);

protected:
    // What the layer draws for the state it is in: the rectangle its pixels
    // fall in (empty when it draws nothing) and the values that decide them.
    struct Look {
        QRect area;
        std::vector<double> values;
        bool operator==(const Look&) const = default;
    };
    virtual Look look() const = 0;

    const CatBrain& brain() const { return brain_; }
    // The state changed: repaints where the look changed, if it did.
    void refresh();
    // Whether a paint reaches what the layer draws; a paint elsewhere on the
    // container (another layer's change) leaves it alone.
    bool reaches(const QPaintEvent& event) const;

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CatBrain& brain_;
    // What is on the screen now; none before the first show.
    std::optional<Look> shown_;
};
