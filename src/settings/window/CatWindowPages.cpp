#include "settings/window/CatWindowPages.h"

#include "games/page/GamesTab.h"
#include "settings/wardrobe/WardrobeTab.h"

#include <QVBoxLayout>

namespace {

constexpr int gamesPadding = 14;

} // namespace

CatWindowPages::CatWindowPages(Services services)
    : services_(services)
{
}

bool CatWindowPages::available(CatPage page) { return page == CatPage::wardrobe || page == CatPage::games; }

QWidget* CatWindowPages::make(CatPage page, const SettingsActions& actions, const SettingsWindow::PageSwitch&,
                             QWidget* parent) const
{
    switch (page) {
    case CatPage::wardrobe:
        return new WardrobeTab(services_.coins, services_.defaults, services_.clock, services_.sprites, actions,
                               parent);
    case CatPage::games: {
        auto* padded = new QWidget(parent);
        auto* layout = new QVBoxLayout(padded);
        layout->setContentsMargins(gamesPadding, gamesPadding, gamesPadding, gamesPadding);
        const std::function<void(GameKind)> play = actions.play;
        layout->addWidget(new GamesTab(services_.games, services_.clock, services_.scheduler,
                                       [play](GameKind kind) { SettingsActions::call(play, kind); },
                                       GamesTab::Columns{2, 14}, padded));
        return padded;
    }
    default:
        return nullptr;
    }
}
