#include "system/color/views/LoupeSampler.h"

#include "platform/log/DebugLog.h"
#include "platform/x11/OverlayWindow.h"
#include "system/color/views/LoupeOverlay.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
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
    LoupeOverlay* underPointer = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        // Device pixels of this screen, whatever its scale.
        QImage picture = screen->grabWindow(0).toImage();
        auto* overlay = new LoupeOverlay(*screen, std::move(picture), format);
        overlay->onEnd = [this](std::optional<quint32> color) { finish(color); };
        overlays_.emplace_back(overlay);
        overlay->showFullScreen();
        OverlayWindow::setLevel(*overlay->windowHandle(), WindowLevel::game);
        overlay->raise();
        if (screen->geometry().contains(QCursor::pos()))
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

void LoupeSampler::closeOverlays()
{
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
