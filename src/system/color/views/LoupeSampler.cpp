#include "system/color/views/LoupeSampler.h"

#include "platform/core/MainThread.h"
#include "platform/log/DebugLog.h"
#include "platform/x11/OverlayWindow.h"
#include "platform/x11/X11Windows.h"
#include "system/color/views/LoupeGlass.h"
#include "system/color/views/LoupeOverlay.h"
#include "system/color/views/LoupePreview.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

LoupeSampler::~LoupeSampler()
{
    done_ = nullptr;
    closeOverlays();
}

void LoupeSampler::show(ColorFormat format, std::function<void(std::optional<quint32> color)> done)
{
    done_ = std::move(done);
    // What closed for the pick (the shelf panel, a menu) is off the screen
    // before the screen's picture is asked for; with nothing closing, at once.
    leaving_.whenGone([this, format] { grab(format); });
}

void LoupeSampler::grab(ColorFormat format)
{
    QList<QPointer<QScreen>> screens;
    QList<QRect> areas;
    for (QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen);
        // Device pixels of this screen, whatever its scale.
        areas.append(X11::nativeGeometry(*screen));
    }
    // The few pixels round the pointer first: they come at once, and the
    // loupe shows on them while the screens' pictures are on their way.
    const QPoint pointer = QCursor::pos();
    if (const QPointer<QScreen> screen = QGuiApplication::screenAt(pointer)) {
        const QPoint at = X11::nativePoint(pointer);
        const QRect around = QRect(at - QPoint(LoupeGlass::span / 2, LoupeGlass::span / 2),
                                   QSize(LoupeGlass::span, LoupeGlass::span)) & X11::nativeGeometry(*screen);
        grab_.take({around}, this, [this, format, screen, pointer, centre = at - around.topLeft()](const QList<QImage>& pixels) {
            if (done_ && overlays_.empty())
                showPreview(format, screen, pointer, pixels.value(0), centre);
        });
    }
    grab_.take(areas, this, [this, format, screens](const QList<QImage>& pictures) {
        if (done_)
            showOverlays(format, screens, pictures);
    });
}

void LoupeSampler::showPreview(ColorFormat format, const QPointer<QScreen>& screen, QPoint pointer,
                               const QImage& pixels, QPoint centre)
{
    if (!screen || pixels.isNull())
        return;
    preview_ = new LoupePreview(*screen, pointer, pixels, centre, format);
    preview_->show();
    OverlayWindow::setLevel(*preview_->windowHandle(), WindowLevel::game);
}

void LoupeSampler::showOverlays(ColorFormat format, const QList<QPointer<QScreen>>& screens,
                                const QList<QImage>& pictures)
{
    LoupeOverlay* underPointer = nullptr;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        // A screen gone meanwhile shows nothing.
        if (!screens[i])
            continue;
        if (pictures[i].isNull())
            DebugLog::write("color", "пипетка: картинку экрана не прочитать");
        auto* overlay = new LoupeOverlay(*screens[i], pictures[i], format);
        overlay->onEnd = [this](std::optional<quint32> color) { finish(color); };
        overlays_.emplace_back(overlay);
        overlay->showFullScreen();
        OverlayWindow::setLevel(*overlay->windowHandle(), WindowLevel::game);
        overlay->raise();
        if (screens[i]->geometry().contains(QCursor::pos()))
            underPointer = overlay;
    }
    if (overlays_.empty()) {
        DebugLog::write("color", "пипетка: нет экранов");
        finish(std::nullopt);
        return;
    }
    if (!underPointer)
        underPointer = overlays_.front();
    underPointer->activateWindow();
    underPointer->setFocus(Qt::ActiveWindowFocusReason);
    // Escape must reach the loupe whatever window the desktop keeps in front.
    // X grants the keyboard only to a window on screen: the grab waits for
    // the overlay's first exposure.
    grabbing_ = underPointer->windowHandle();
    grabbing_->installEventFilter(this);
    DebugLog::write("color", "пипетка на экране, экранов:", qint64(overlays_.size()));
    // The keyboard going to another program ends the pick, as Escape would.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        for (const auto& overlay : overlays_)
            if (overlay && overlay->windowHandle() == window) {
                focused_ = true;
                return;
            }
        if (focused_)
            finish(std::nullopt);
    });
}

bool LoupeSampler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grabbing_ && event->type() == QEvent::Expose && grabbing_->isExposed()) {
        grabbing_->removeEventFilter(this);
        if (!grabbing_->setKeyboardGrabEnabled(true))
            DebugLog::write("color", "пипетка: клавиатура занята другим приложением");
        grabbing_ = nullptr;
        // Once the overlay has drawn its own loupe (this exposure is painted
        // when the filter returns), the first one goes.
        MainThread::post(this, [this] { closePreview(); });
    }
    return QObject::eventFilter(watched, event);
}

std::vector<LoupeOverlay*> LoupeSampler::overlays() const
{
    std::vector<LoupeOverlay*> alive;
    for (const auto& overlay : overlays_)
        if (overlay)
            alive.push_back(overlay);
    return alive;
}

void LoupeSampler::finish(std::optional<quint32> color)
{
    if (!done_)
        return;
    auto done = std::move(done_);
    done_ = nullptr;
    closeOverlays();
    done(color);
}

void LoupeSampler::closePreview()
{
    if (preview_) {
        preview_->hide();
        preview_->deleteLater();
    }
    preview_ = nullptr;
}

void LoupeSampler::closeOverlays()
{
    closePreview();
    disconnect(qGuiApp, nullptr, this, nullptr);
    if (grabbing_)
        grabbing_->removeEventFilter(this);
    grabbing_ = nullptr;
    for (const auto& overlay : overlays_) {
        if (!overlay)
            continue;
        overlay->onEnd = nullptr;
        if (QWindow* window = overlay->windowHandle())
            window->setKeyboardGrabEnabled(false);
        overlay->hide();
        overlay->deleteLater();
    }
    overlays_.clear();
}
