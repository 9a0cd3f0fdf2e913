#pragma once

#include <QPainterPath>
#include <QWidget>

// A spider web hanging in a top corner of the view: seven spokes fanning
// from the corner, then rings whose threads sag towards it. Every web has the
// same shape.
class CornerWebView : public QWidget {
    Q_OBJECT
public:
    explicit CornerWebView(QWidget* parent = nullptr);

    // How much is drawn: each of the first seven steps adds a spoke, each
    // further step a ring (14: the whole web).
    int stage() const { return stage_; }
    // The web hangs in the top-right corner (false: top-left).
    bool right() const { return right_; }
    void setWeb(int stage, bool right);
    // Whether the desktop's compositing manager runs (as the view assumes
    // until told). Without one the window shows only its pixels at least
    // three quarters opaque, which smoothed threads this thin mostly are not:
    // the web is then drawn in solid steps.
    bool composited() const { return composited_; }
    void setComposited(bool composited);

    // The spokes and rings for a view of `size`, in its own coordinates
    // (y down): one subpath per spoke and per ring.
    static QPainterPath path(QSizeF size, int stage, bool right);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int stage_ = 0;
    bool right_ = false;
    bool composited_ = true;
};
