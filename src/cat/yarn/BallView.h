#pragma once

#include <QWidget>

// The yarn ball on the desktop: 6 × 6 squares of 2 points, centred at the
// bottom of the view, its two reds swapped while `spin` is set.
class BallView : public QWidget {
    Q_OBJECT
public:
    explicit BallView(QWidget* parent = nullptr);

    bool spin() const { return spin_; }
    void setSpin(bool spin);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool spin_ = false;
};
