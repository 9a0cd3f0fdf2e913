#pragma once

#include "shell/OpacityFade.h"

#include <QString>
#include <QWidget>

class Clock;
class PageHint;
class PlainButton;
class Scheduler;

// The yellow capsule of the panel's one-time hint at the panel's bottom
// edge, with its close button. It lies on a veil of the panel's black
// across the band it floats in, so a line of the page it half covers does
// not peek out round it; the veil lets the mouse through to the page. Both
// fade in and out with the hint; the close button takes them away at once.
class HintCapsule final : public QWidget {
public:
    static constexpr double fadeSeconds = 0.3;

    HintCapsule(PageHint& hint, Scheduler& scheduler, const Clock& clock, QWidget* panel);

    // Lays the capsule and its veil out over the panel, on top of its other children.
    void place();
    double opacity() const { return opacity_; }
    QWidget* veil() const { return veil_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Veil;

    void hintChanged();
    void setOpacity(double opacity);
    void hideNow();
    QSizeF fitted(double most) const;
    QStringList lines(double most) const;
    QRectF textBox(double most) const;

    PageHint& hint_;
    QWidget* veil_;
    PlainButton* close_;
    OpacityFade fade_;
    double opacity_ = 0;
    // The text shown, kept while the capsule fades out after the hint went.
    QString text_;
};
