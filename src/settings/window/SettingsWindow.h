#pragma once

#include "settings/window/CatPage.h"
#include "settings/window/CatWindowModel.h"
#include "settings/window/CatWindowView.h"
#include "settings/window/SettingsActions.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CatSpriteSheet;
class Clock;
class Scheduler;
class Screens;

// The cat window's controller: the hub makes one the first time the window
// must show and keeps it. The window itself is built on `show` and released
// 0.5 s after the user closes it (unless shown again meanwhile); then the
// sprite sheet lets go of the frames the previews cached, keeping the coat
// and hat the cat wears. The model, and so the last page, outlives it.
class SettingsWindow final : public QObject {
    Q_OBJECT
public:
    static constexpr double releaseDelay = 0.5;
    static constexpr QSize size{860, 600};

    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        // Null when the sheet could not be loaded: nothing to trim.
        CatSpriteSheet* sprites;
        // The window is built centred on the primary one.
        const Screens& screens;
    };

    // Switches the window to another page (a page's link to another).
    using PageSwitch = std::function<void(CatPage page)>;
    // `makePage` builds a page's view with the actions the pages call;
    // `available` says which pages this build has (the others are greyed out
    // in the sidebar).
    using PageMaker = std::function<QWidget*(CatPage page, const SettingsActions& actions,
                                             const PageSwitch& openPage, QWidget* parent)>;
    SettingsWindow(Services services, SettingsActions actions, PageMaker makePage,
                   std::function<bool(CatPage)> available, QObject* parent = nullptr);
    ~SettingsWindow() override;

    // Selects the page and brings the window up, built anew when released.
    void show(CatPage page);
    // The title from the cat's name ("Кот" when unset or empty), cut after
    // `titleLength` characters (a pasted name may be pages long) and its
    // marks tamed; nothing without a window.
    void updateTitle();
    static constexpr qsizetype titleLength = 40;

    const SettingsActions& actions() const { return actions_; }
    QWidget* window() const { return window_; }
    CatWindowModel& model() { return model_; }
    CatWindowView* view() const;

private:
    class Window;
    void releaseLater();
    void release();

    Services services_;
    SettingsActions actions_;
    PageMaker makePage_;
    std::function<bool(CatPage)> available_;
    CatWindowModel model_;
    QPointer<QWidget> window_;
};
