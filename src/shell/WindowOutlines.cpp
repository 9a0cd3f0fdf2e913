#include "shell/WindowOutlines.h"

#include "platform/desktop/Compositor.h"

#include <QCoreApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

namespace {

// A window this faded shows nothing: without a compositor it could only show whole.
constexpr double shownOpacity = 0.5;

// The status icon's window, which Qt makes clear inside a tray with an alpha
// visual: the tray draws round it, and a click anywhere on its square is the
// icon's (shaped to the sparse paw prints, it took almost none).
bool qtTrayIcon(const QWidget& window) { return window.objectName() == QLatin1String("QSystemTrayIconSys"); }

QRegion devicePixels(const QRegion& logical, double ratio)
{
    if (ratio == 1)
        return logical;
    QRegion device;
    for (const QRect& rect : logical)
        device += QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect();
    return device;
}

} // namespace

WindowOutlines::WindowOutlines(Compositor& compositor, Pictures pictures, QObject* parent)
    : QObject(parent)
    , compositor_(compositor)
    , pictures_(std::move(pictures))
{
    QCoreApplication::instance()->installEventFilter(this);
    connect(&compositor_, &Compositor::runningChanged, this, &WindowOutlines::compositorChanged);
}

WindowOutlines::~WindowOutlines()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool WindowOutlines::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the app passes here: only paints and shows go further.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Paint && type != QEvent::Show) || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* window = widget->window();
    if (!window->testAttribute(Qt::WA_TranslucentBackground) || qtTrayIcon(*window))
        return false;
    Window& entry = follow(*window);
    if (compositor_.running())
        return false;
    if (type == QEvent::Show) {
        // Sent before the window is mapped: one never shaped yet shows nothing
        // until its first picture is read, rather than a black box.
        if (widget == window && !entry.sent && window->windowHandle()) {
            entry.sent = QRegion();
            compositor_.setShape(*window->windowHandle(), entry.sent);
        }
        return false;
    }
    const QRegion& region = static_cast<QPaintEvent*>(event)->region();
    entry.painted += widget == window ? region : region.translated(widget->mapTo(window, QPoint()));
    post();
    return false;
}

WindowOutlines::Window& WindowOutlines::follow(QWidget& window)
{
    if (auto it = windows_.find(&window); it != windows_.end())
        return it->second;
    Window& entry = windows_[&window];
    entry.widget = &window;
    connect(&window, &QObject::destroyed, this, [this, key = &window] { windows_.erase(key); });
    // A fade changes no pixel: the window's opacity is looked at on its own.
    if (QWindow* handle = window.windowHandle())
        connect(handle, &QWindow::opacityChanged, this, [this] {
            if (!compositor_.running())
                post();
        });
    return entry;
}

void WindowOutlines::post()
{
    // After the repaint under way has reached the backing store.
    if (posted_)
        return;
    posted_ = true;
    QMetaObject::invokeMethod(this, qOverload<>(&WindowOutlines::settle), Qt::QueuedConnection);
}

void WindowOutlines::settle()
{
    posted_ = false;
    if (compositor_.running())
        return;
    for (auto& [key, window] : windows_)
        if (window.widget && window.widget->isVisible())
            settle(window);
}

void WindowOutlines::settle(Window& window)
{
    QWidget& widget = *window.widget;
    const QImage* picture = pictures_(widget);
    if (!picture || !widget.windowHandle())
        return;
    if (!window.painted.isEmpty())
        window.outline.update(*picture, devicePixels(window.painted, picture->devicePixelRatio()));
    window.painted = QRegion();
    const std::optional<QRegion> shape =
        widget.windowOpacity() < shownOpacity ? QRegion() : window.outline.region();
    if (shape == window.sent)
        return;
    window.sent = shape;
    compositor_.setShape(*widget.windowHandle(), shape);
}

const QImage* WindowOutlines::backingStore(QWidget& window)
{
    // Read after the repaint has reached it, before the next one.
    QBackingStore* store = window.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device) : nullptr;
}

void WindowOutlines::compositorChanged(bool running)
{
    for (auto& [key, window] : windows_) {
        if (!window.widget)
            continue;
        if (running) {
            window.outline.clear();
            window.painted = QRegion();
            if (window.sent) {
                window.sent.reset();
                            compositor_.setShape(*window.widget->windowHandle(), std::nullopt);
            }
        } else {
            // The backing store still holds the last picture.
            window.painted = window.widget->rect();
        }
    }
    if (!running)
        post();
}
