/*
 * Builds the view for a page of the cat window, handing each one just the services, actions and
 * page switch it takes. `available` is asked first, to decide which rows can be picked; `make`
 * then creates a new widget on each call and keeps no record of it. The caller's `parent` owns the
 * result. The services are held by reference or pointer, so they must outlive this object and the
 * pages that go on using them.
 */
#include "settings/window/CatWindowPages.h"

#include "games/page/GamesTab.h"
#include "platform/input/HotKeys.h"
#include "platform/input/KeyCodes.h"
#include "settings/about/AboutTab.h"
#include "settings/controls/ControlsPage.h"
#include "settings/guide/GuidePage.h"
#include "settings/home/HomePage.h"
#include "settings/notch/NotchPage.h"
#include "settings/pages/CharacterPage.h"
#include "settings/pages/CoinsPage.h"
#include "settings/pages/ReactionsPage.h"
#include "settings/pages/SoundPage.h"
#include "settings/pages/TricksPage.h"
#include "settings/permissions/AccessibilityRow.h"
#include "settings/permissions/PermissionsPage.h"
#include "settings/wardrobe/WardrobeTab.h"
#include "shell/CatSettings.h"

#include <QVBoxLayout>

namespace {

constexpr int gamesPadding = 14;

} // namespace

CatWindowPages::CatWindowPages(Services services)
    : services_(services)
{
}

// Static, so it needs no services and can be passed directly as the predicate the window takes. A
// page answered with false would be greyed in the sidebar, and the view would show the first
// available page instead.
bool CatWindowPages::available(CatPage page)
{
    // Every page of the window is built now.
    (void)page;
    return true;
}

QWidget* CatWindowPages::make(CatPage page, const SettingsActions& actions, const SettingsWindow::PageSwitch& openPage,
                             QWidget* parent) const
{
    // Each page in the enum has its own case. A new page needs one here as well as an entry in
    // CatPage.cpp's table.
    switch (page) {
    case CatPage::home:
        return new HomePage({services_.defaults, services_.coins, services_.training, services_.sprites,
                             services_.hotKeys},
                            actions, openPage, parent);
    case CatPage::notch:
        return new NotchPage({services_.defaults, services_.hotKeys, services_.clipboard, services_.calendar,
                              services_.lyrics, services_.music},
                             actions, parent);
    case CatPage::controls:
        return new ControlsPage(services_.defaults, services_.hotKeys, parent);
    case CatPage::permissions:
        return new PermissionsPage(services_.permissions, actions, parent);
    case CatPage::wardrobe:
        return new WardrobeTab(services_.coins, services_.defaults, services_.clock, services_.sprites, actions,
                               parent);
    case CatPage::games: {
        // The tab sits in a plain widget whose layout supplies the margin. Of the 860-point window
        // the sidebar takes 210, and the two margins of 14 leave the tab 650 - 28 = 622 across.
        auto* padded = new QWidget(parent);
        auto* layout = new QVBoxLayout(padded);
        layout->setContentsMargins(gamesPadding, gamesPadding, gamesPadding, gamesPadding);
        // Copied so that the lambda below owns its callback and does not depend on the `actions`
        // reference after this call returns. If the callback is empty, SettingsActions::call makes
        // the click do nothing.
        const std::function<void(GameKind)> play = actions.play;
        layout->addWidget(new GamesTab(services_.games, services_.clock, services_.scheduler,
                                       [play](GameKind kind) { SettingsActions::call(play, kind); },
                                       GamesTab::Columns{2, 14}, padded));
        return padded;
    }
    case CatPage::tricks:
        return new TricksPage(services_.training, actions, parent);
    case CatPage::coins:
        return new CoinsPage(services_.coins, services_.clock, parent);
    case CatPage::character:
        // The hook is given `openPage`, so it can lead from this page to another one through the
        // window's model.
        return new CharacterPage(services_.defaults, AccessibilityRow::hook(services_.permissions, openPage), parent);
    case CatPage::reactions:
        return new ReactionsPage(services_.defaults, parent);
    case CatPage::sound:
        // The last three are pointers and may be null, unlike the references beside them.
        return new SoundPage({services_.defaults, services_.sounds, services_.timers, services_.alerts}, parent);
    case CatPage::guide:
        // The note key's character and the prank setting are read while the page is being built; a
        // later change is picked up when the page is made again.
        return new GuidePage(
            GuidePage::topics(services_.hotKeys.character(KeyCode::grave), CatSettings::prank()), parent);
    case CatPage::about:
        return new AboutTab(actions, services_.workspace, services_.scheduler, AboutTab::Build::current(),
                            parent);
    // Reached only by a value outside the enum or a page added without a case. The null makes
    // CatWindowView show a blank page, and this label can also silence the compiler's warning
    // about the forgotten case.
    default:
        return nullptr;
    }
}
