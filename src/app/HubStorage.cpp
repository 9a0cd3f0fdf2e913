/*
 * Gives the stores one shared callback that logs each notice and has the cat say each different
 * text once; the shelf's store joins only if the hub already holds a shelf.
 */
#include "app/HubStorage.h"

#include "app/HubCallback.h"
#include "expression/speech/BubbleStyle.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/store/ShelfStore.h"
#include "tabs/clipboard/ClipboardHistory.h"
#include "tabs/notes/NotesStore.h"
#include "tabs/timers/CatTimer.h"

#include <QSet>

#include <memory>

void HubStorage::wireNotices(AppDelegate& hub)
{
    // However many stores tell the same (a full disk fails them all), the cat says it once.
    const auto told = std::make_shared<QSet<QString>>();
    // The stores' copies of this closure share one set through the shared pointer. It is keyed by
    // `said`, not `detail`: two stores failing with the same words give two warnings but one
    // bubble.
    const auto tell =
        onHub<const StoreNotices::Notice&>(hub, [told](AppDelegate& h, const StoreNotices::Notice& n) {
            DebugLog::warn(QStringLiteral("storage"), n.detail);
            if (told->contains(n.said))
                return;
            told->insert(n.said);
            h.tell(n.said, BubbleStyle::think);
        });
    hub.notes().notices().tellTo(tell);
    hub.clipboard().notices().tellTo(tell);
    hub.timers().notices().tellTo(tell);
    Defaults::standard().notices().tellTo(tell);
    if (hub.shelf())
        hub.shelf()->store().notices().tellTo(tell);
}
