#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class CatSpriteSheet;
class Permissions;
class HotKeys;
class LocationSource;
class OnboardingView;
class Scheduler;
class Screens;

// The first-run introduction's controller: the hub makes the one instance
// with the hub, fills its three callbacks at launch and calls `show` while
// "onboarded" is not set (and again when the cat window asks to replay it).
// The window is built on `show` and released on `finish`.
class Onboarding final : public QObject {
    Q_OBJECT
public:
    static constexpr QSize size{580, 540};

    struct Services {
        Scheduler& scheduler;
        // Whether the weather may have the computer's place, asked when the
        // introduction ends.
        LocationSource& location;
        HotKeys& hotKeys;
        // The cat's sheet for the portrait, once launch has loaded it (null
        // before, or when it could not be loaded).
        std::function<CatSpriteSheet*()> sprites;
        // The desktop's permissions for the permission page, made with the
        // introduction so its slow answers are in by then.
        std::function<std::unique_ptr<Permissions>()> permissions;
        // The window is built centred on the primary one.
        const Screens& screens;
    };

    explicit Onboarding(Services services, QObject* parent = nullptr);
    ~Onboarding() override;

    // The user chose the weather scarf, or ended without location access.
    std::function<void()> onWeather;
    // The cat's name was stored.
    std::function<void()> onName;
    // The window closed and "onboarded" was set.
    std::function<void()> onFinish;

    // Builds the window on first use (page 0) and brings it to the front; a
    // window already up keeps its page.
    void show();
    // Sets "onboarded", closes and releases the window, then `onFinish`.
    void finish();

    // Null before the first `show` and after `finish`.
    QWidget* window() const { return window_; }
    OnboardingView* view() const;

private:
    class Window;

    Services services_;
    QPointer<QWidget> window_;
};
