#include "settings/onboarding/Onboarding.h"

#include "platform/storage/Defaults.h"
#include "platform/x11/X11Windows.h"
#include "settings/onboarding/OnboardingView.h"
#include "settings/permissions/Permissions.h"
#include "shell/WindowPlacement.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWindow>

// A title bar without a close button; the window manager's close request
// (its menu, a key) is refused too: the introduction ends by its buttons.
// The application's own closing (quitting from the menu, a signal) goes
// through: refusing it would keep the app from quitting.
class Onboarding::Window final : public QWidget {
public:
    Window()
    {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setWindowTitle(QStringLiteral("Kestrova"));
        setFixedSize(Onboarding::size);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (event->spontaneous())
            event->ignore();
    }
};

Onboarding::Onboarding(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
}

Onboarding::~Onboarding() { delete window_.data(); }

OnboardingView* Onboarding::view() const
{
    return window_ ? window_->findChild<OnboardingView*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void Onboarding::show()
{
    if (!window_) {
        auto* window = new Window();
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        const QPointer<Onboarding> self(this);
        const auto call = [self](std::function<void()> Onboarding::*callback) {
            return [self, callback] {
                if (self && self->*callback)
                    (self->*callback)();
            };
        };
        OnboardingView::Callbacks callbacks{call(&Onboarding::onWeather), call(&Onboarding::onName), [self] {
                                                if (self)
                                                    self->finish();
                                            }};
        layout->addWidget(new OnboardingView(
            {services_.scheduler, services_.location, services_.hotKeys,
             services_.sprites ? services_.sprites() : nullptr, services_.permissions},
            std::move(callbacks), window));
        WindowPlacement::centre(*window, services_.screens);
        window->winId();
        if (QWindow* handle = window->windowHandle())
            X11::keepOnAllDesktops(*handle);
        window_ = window;
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void Onboarding::finish()
{
    Defaults::standard().set(QStringLiteral("onboarded"), true);
    if (QWidget* window = window_.data()) {
        window_ = nullptr;
        window->hide();
        // The press that ends the introduction is still being handled inside it.
        window->deleteLater();
    }
    if (onFinish)
        onFinish();
}
