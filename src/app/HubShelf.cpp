#include "app/HubShelf.h"

#include "app/AppDelegate.h"
#include "app/NotchTongueView.h"
#include "shelf/store/ShelfStore.h"
#include "shell/NotchPanel.h"

#include <QPointer>

namespace HubShelf {

std::unique_ptr<ShelfStore> makeShelf(const HubServices& services)
{
    return std::make_unique<ShelfStore>(
        ShelfStore::Services{services.clock, services.random, services.workspace, services.pasteboard});
}

void wireDrops(AppDelegate& hub)
{
    NotchTongueView* tongue = hub.tongueView();
    if (!tongue)
        return;
    tongue->onDrop = [shelf = QPointer<ShelfStore>(hub.shelf())](const QMimeData& drop) {
        return shelf && shelf->add(drop);
    };
}

} // namespace HubShelf
