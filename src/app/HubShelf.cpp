#include "app/HubShelf.h"

#include "app/AppDelegate.h"
#include "app/NotchTongueView.h"
#include "platform/storage/Defaults.h"
#include "shelf/store/ShelfStore.h"
#include "shell/CatHostingView.h"
#include "shell/NotchPanel.h"

#include <QPointer>

namespace HubShelf {

std::unique_ptr<ShelfStore> makeShelf(const HubServices& services)
{
    return std::make_unique<ShelfStore>(ShelfStore::Services{services.clock, services.scheduler, services.random,
                                                             services.workspace, services.pasteboard,
                                                             Defaults::standard(), ShelfWorker::installedProgram()});
}

void wireDrops(AppDelegate& hub)
{
    auto* hosting = qobject_cast<CatHostingView*>(hub.panel()->contentView());
    auto* tongue = hosting ? qobject_cast<NotchTongueView*>(hosting->rootView()) : nullptr;
    if (!tongue)
        return;
    tongue->onDrop = [shelf = QPointer<ShelfStore>(hub.shelf())](const QMimeData& drop) {
        return shelf && shelf->add(drop);
    };
}

} // namespace HubShelf
