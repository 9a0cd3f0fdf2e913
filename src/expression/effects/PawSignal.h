#pragma once

#include "platform/core/Geometry.h"
#include "shell/OpacityFade.h"

#include <QImage>

#include <array>
#include <memory>
#include <string_view>

class Clock;
class Compositor;
class NotchPanel;
class PawSignalView;
class Scheduler;

// The guardian's answer to the web shot: a pale searchlight beam from the
// cat to a spot near a top corner of the screen, a dark pixel paw in the
// spot. Drawn once at a quarter of the point resolution and shown stretched
// without smoothing; it fades in, stays until the cat next wakes, and fades
// out. The panel lets every click through.
class PawSignal {
public:
    // Points per picture pixel.
    static constexpr double cell = 4;
    static constexpr double fadeIn = 0.6;
    static constexpr double fadeOut = 0.8;
    // Four toe pads over a sole pad; '#' is paw.
    // clang-format off
    static constexpr std::array<std::string_view, 12> paw{
        ".....##...##.....",
        "....####.####....",
        "....####.####....",
        ".##..##...##..##.",
        "####.........####",
        "####..#####..####",
        ".##..#######..##.",
        "....#########....",
        "...###########...",
        "...###########...",
        "....#########....",
        ".....#######.....",
    };
    // clang-format on

    struct Placement {
        // The lit spot's centre.
        Point spot;
        // The panel, before it is grown to whole points.
        Rect rect;
    };
    // The spot 100 points in from the chosen side and 70 below the top of
    // `visibleFrame` (at least 50 below the cat), and the box around it and the cat.
    static Placement place(Point from, bool right, const Rect& visibleFrame);
    // The picture for a panel `size` points large, the beam's start and the
    // spot's centre in the panel's points (y up), one pixel per `px` points;
    // null when no picture can be made.
    static QImage render(Size size, Point from, Point spot, double px);

    // The picture is shown for the desktop as `compositor` finds it, and
    // again when a compositing manager starts or stops.
    PawSignal(Scheduler& scheduler, const Clock& clock, Compositor& compositor);
    ~PawSignal();

    // The beam from the cat's point to the top-right (or top-left) corner of
    // `visibleFrame`, drawn anew and faded in, also when one is shown.
    void show(Point from, bool right, const Rect& visibleFrame);
    // Fades a shown signal out; nothing when none is shown.
    void clear();

    NotchPanel& panel() const { return *panel_; }
    PawSignalView& view() const { return *view_; }
    // Raised at every show; a fade-out ends only when it is unchanged.
    int generation() const { return generation_; }

private:
    std::unique_ptr<NotchPanel> panel_;
    PawSignalView* view_;
    OpacityFade fade_;
    int generation_ = 0;
};
