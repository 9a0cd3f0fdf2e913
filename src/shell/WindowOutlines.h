#pragma once

#include "shell/AlphaOutline.h"

#include <QObject>
#include <QPointer>
#include <QRegion>

#include <functional>
#include <optional>
#include <unordered_map>

class Compositor;
class QWidget;

// Without a compositing manager the clear parts of a translucent window show
// black. This gives each translucent window of the app the outline of what it
// drew instead, read from the window's backing store after each repaint on the
// lines it painted, and sent only when it changed: a cat whose outline stays
// costs no shape. A window faded below half shows nothing (a fade has no soft
// part there); a fully clear one is shaped to nothing. While a compositor runs
// the windows keep no shape, and this follows it starting and stopping.
class WindowOutlines final : public QObject {
    Q_OBJECT
public:
    // Where a window's drawn pixels are read; none while it has none.
    using Pictures = std::function<const QImage*(QWidget& window)>;
    // The pixels Qt drew the window in, in its device pixels.
    static const QImage* backingStore(QWidget& window);

    explicit WindowOutlines(Compositor& compositor, Pictures pictures = backingStore, QObject* parent = nullptr);
    ~WindowOutlines() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Window {
        QPointer<QWidget> widget;
        AlphaOutline outline;
        // Logical pixels painted since the last look.
        QRegion painted;
        // What the window was last given; none: no shape.
        std::optional<QRegion> sent;
    };

    Window& follow(QWidget& window);
    void post();
    void settle();
    void settle(Window& window);
    void compositorChanged(bool running);

    Compositor& compositor_;
    Pictures pictures_;
    std::unordered_map<const QWidget*, Window> windows_;
    bool posted_ = false;
};
