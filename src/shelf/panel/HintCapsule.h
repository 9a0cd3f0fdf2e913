#pragma once

#include "shell/OpacityFade.h"

#include <QString>

#include <functional>
#include <QWidget>

class Clock;
class PageHint;
class PlainButton;
class Scheduler;

// The yellow capsule of the panel's one-time hint at the panel's bottom
// edge, with its close button, on a veil of the panel's black across the
// band it floats in. The panel grows by that band while the capsule shows
// (`onRoom`), so it covers none of the page. Both fade in and out with the
// hint; the close button takes them away at once.
class HintCapsule final : public QWidget {
public:
    static constexpr double fadeSeconds = 0.3;

    HintCapsule(PageHint& hint, Scheduler& scheduler, const Clock& clock, QWidget* panel);

    // Lays the capsule and its veil out over the panel, on top of its other children.
    void place();
    double opacity() const { return opacity_; }
    // Told the height the capsule takes under the page: its band while it
    // shows, 0 once it has gone.
    std::function<void(double room)> onRoom;
    QWidget* veil() const { return veil_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Veil;

    void hintChanged();
    void setOpacity(double opacity);
    void hideNow();
    // The capsule's size for `lines_`, at most `most` wide.
    QSizeF fitted(double most) const;
    // The text in lines for a capsule at most `most` wide.
    QStringList wrap(double most) const;
    QRectF textBox() const;

    PageHint& hint_;
    QWidget* veil_;
    PlainButton* close_;
    OpacityFade fade_;
    double opacity_ = 0;
    // The text shown, kept while the capsule fades out after the hint went.
    QString text_;
    // The text as shown, laid out when the capsule is placed.
    QStringList lines_;
};
