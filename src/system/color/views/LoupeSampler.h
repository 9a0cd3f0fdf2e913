#pragma once

#include "platform/x11/LeavingWindows.h"
#include "platform/x11/X11ScreenGrab.h"
#include "system/color/ColorSampler.h"

#include <QObject>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <vector>

class LoupeOverlay;
class LoupePreview;

// The colour sampler on the desktop: every screen's picture in an overlay of
// its own (so each screen keeps its own pixel density), the keyboard grabbed
// by the one under the pointer. The loupe shows at once over the few pixels
// round the pointer (LoupePreview); the screens' pictures, megabytes each,
// follow off the main thread, and the overlays take over when they come.
// Every picture is asked for before anything of the sampler shows, so the
// loupe never magnifies itself, and once our windows that closed for the pick
// are off the screen. The first overlay to end the pick ends it
// for all; an overlay closed or hidden by anyone else cancels it.
class LoupeSampler final : public QObject, public ColorSampler {
    Q_OBJECT
public:
    // Made before what closes for the pick closes: it follows that off the screen.
    explicit LoupeSampler(Scheduler& scheduler) : leaving_(scheduler) {}
    ~LoupeSampler() override;

    void show(ColorFormat format, std::function<void(std::optional<quint32> color)> done) override;

    // The overlays while the pick is on (tests look at them).
    std::vector<LoupeOverlay*> overlays() const;

protected:
    // The overlay under the pointer grabs the keyboard once it is first exposed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Asks for the pictures: the few pixels round the pointer and every screen.
    void grab(ColorFormat format);
    void showPreview(ColorFormat format, const QPointer<QScreen>& screen, QPoint pointer, const QImage& pixels,
                     QPoint centre);
    void showOverlays(ColorFormat format, const QList<QPointer<QScreen>>& screens, const QList<QImage>& pictures);
    void finish(std::optional<quint32> color);
    void closePreview();
    void closeOverlays();

    LeavingWindows leaving_;
    X11ScreenGrab grab_;
    QPointer<LoupePreview> preview_;
    std::vector<QPointer<LoupeOverlay>> overlays_;
    std::function<void(std::optional<quint32>)> done_;
    // One of the overlays has had the keyboard.
    bool focused_ = false;
    // The overlay waiting to be exposed before it grabs the keyboard.
    QPointer<QWindow> grabbing_;
};
