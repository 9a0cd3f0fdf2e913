#pragma once

#include "platform/core/Geometry.h"

#include <QWidget>

// A web thread: one straight line with round ends, a dark halo under a pale
// core. Its two points are in the view's own points, from the bottom-left
// corner with y up, as the model measures.
class WebLineView : public QWidget {
    Q_OBJECT
public:
    explicit WebLineView(QWidget* parent = nullptr);

    Point from() const { return from_; }
    Point to() const { return to_; }
    void setLine(Point from, Point to);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Point from_;
    Point to_;
};
