/*
 * Controls the life of the cat window. `show` selects the page in the model, builds the window if
 * there is none and raises it; closing hides it and posts a delayed release, which deletes it and
 * trims the sprite sheet. The model belongs to the controller, so the next window opens on the
 * page it holds.
 */
#include "settings/window/SettingsWindow.h"

#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/Wardrobe.h"
#include "platform/core/Graphemes.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "shell/CatSettings.h"
#include "shell/UiFont.h"
#include "shell/WindowPlacement.h"

#include <QCloseEvent>
#include <QVBoxLayout>

// The platform window: closing only hides it and tells the controller.
class SettingsWindow::Window final : public QWidget {
public:
    Window(std::function<void()> closed)
        : closed_(std::move(closed))
    {
        // The hidden window must survive its close so that a quick `show` can bring it back
        // without rebuilding.
        setAttribute(Qt::WA_DeleteOnClose, false);
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
        setFixedSize(SettingsWindow::size);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        // The base class decides first; a refused close leaves the window up and must not start a
        // release.
        if (event->isAccepted())
            closed_();
    }

private:
    std::function<void()> closed_;
};

SettingsWindow::SettingsWindow(Services services, SettingsActions actions, PageMaker makePage,
                               std::function<bool(CatPage)> available, QObject* parent)
    : QObject(parent)
    , services_(services)
    , actions_(std::move(actions))
    , makePage_(std::move(makePage))
    , available_(std::move(available))
{
}

// The window has no parent to delete it. Doing it here, before the members go, matters because the
// view holds a reference to `model_`.
SettingsWindow::~SettingsWindow() { delete window_.data(); }

CatWindowView* SettingsWindow::view() const
{
    return window_ ? window_->findChild<CatWindowView*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void SettingsWindow::show(CatPage page)
{
    // Set before the window is built, so a new view starts on the right page; an existing one
    // switches through the model's signal.
    model_.setPage(page);
    if (!window_) {
        auto* window = new Window([this] { releaseLater(); });
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The asking page outlives its own handler: the view deletes pages later.
        const PageSwitch openPage = [this](CatPage page) { model_.setPage(page); };
        layout->addWidget(new CatWindowView(
            model_,
            [this, openPage](CatPage page, QWidget* parent) {
                return makePage_ ? makePage_(page, actions_, openPage, parent) : nullptr;
            },
            available_, window));
        WindowPlacement::centre(*window, services_.screens);
        window_ = window;
        DebugLog::write("window", "окно кота открыто");
    }
    updateTitle();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void SettingsWindow::updateTitle()
{
    // Shortening comes first, so only the part that is kept has to be tamed.
    if (window_)
        window_->setWindowTitle(UiFont::tamed(Graphemes::shortened(CatSettings::shownName(), titleLength)));
}

void SettingsWindow::releaseLater()
{
    services_.scheduler.post(releaseDelay, this, [this] {
        // The window may have been shown again during the delay, or an earlier callback may have
        // released it already, since each close posts its own.
        if (!window_ || window_->isVisible())
            return;
        release();
    });
}

void SettingsWindow::release()
{
    // Deleted before the trim, so no preview is left to use the frames being dropped. The QPointer
    // becomes null by itself, which makes the next `show` build a new window.
    delete window_.data();
    const CatSkin skin = CatSettings::skin();
    const CatHat stored = CatSettings::hat();
    // A hat forced by the skin wins; otherwise the stored hat counts only if it is available on
    // today's local date. One out of its dates gives `none` here, while the stored setting stays
    // as it is.
    const CatHat hat = forcedHat(skin).value_or(isAvailable(stored, services_.clock.localNow().date()) ? stored
                                                                                                       : CatHat::none);
    if (services_.sprites)
        services_.sprites->trim(skin, hat);
    DebugLog::write("window", "окно кота отпущено");
}
