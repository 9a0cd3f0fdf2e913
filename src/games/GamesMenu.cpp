/*
 * Builds a menu from the list of game kinds, storing each kind's index in its action. Both the
 * click and the availability check turn that index back into a kind through kindForTag(), which
 * bounds-checks it, so menu order and list order must stay the same.
 */
#include "games/GamesMenu.h"

#include <QAction>
#include <QMenu>

std::optional<GameKind> GamesMenu::kindForTag(int tag)
{
    if (tag < 0 || tag >= int(GameKinds::menuCases.size()))
        return std::nullopt;
    return GameKinds::menuCases[std::size_t(tag)];
}

QMenu* GamesMenu::make(std::function<void(GameKind)> playGame, std::function<bool(GameKind)> available,
                       QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("Мини-игры"), parent);
    for (std::size_t tag = 0; tag < GameKinds::menuCases.size(); ++tag) {
        QAction* item = menu->addAction(title(GameKinds::menuCases[tag]));
        item->setData(int(tag));
        QObject::connect(item, &QAction::triggered, menu, [item, playGame] {
            if (const auto kind = kindForTag(item->data().toInt()); kind && playGame)
                playGame(*kind);
        });
    }
    // The single-shot connection drops itself after the first opening, so items keep that enabled
    // state. Without a callback every item stays enabled.
    if (available)
        QObject::connect(
            menu, &QMenu::aboutToShow, menu,
            [menu, available = std::move(available)] {
                for (QAction* item : menu->actions())
                    if (const auto kind = kindForTag(item->data().toInt()))
                        item->setEnabled(available(*kind));
            },
            Qt::SingleShotConnection);
    return menu;
}
