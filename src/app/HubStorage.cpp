#include "app/HubStorage.h"

#include "app/HubCallback.h"
#include "expression/speech/BubbleStyle.h"
#include "expression/speech/Speech.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/store/ShelfStore.h"
#include "tabs/clipboard/ClipboardHistory.h"
#include "tabs/notes/NotesStore.h"
#include "tabs/timers/CatTimer.h"

#include <QSet>
#include <QStringList>

#include <memory>

namespace {

// While the shelf is open or the tongue tucked away the bubble waits this long and looks again.
constexpr double sayRetry = 2;
// Notices that come together (at the start, mostly) are said one after the other.
constexpr double sayNext = Speech::shownFor + Speech::fadeOut + 0.5;

struct Told {
    QSet<QString> said;
    QStringList waiting;
    bool saying = false;
};

void sayWaiting(AppDelegate& hub, const std::shared_ptr<Told>& told)
{
    if (told->waiting.isEmpty()) {
        told->saying = false;
        return;
    }
    told->saying = true;
    if (!hub.canSpeak()) {
        hub.after(sayRetry, [&hub, told] { sayWaiting(hub, told); });
        return;
    }
    hub.bubble(told->waiting.takeFirst(), BubbleStyle::think);
    hub.after(sayNext, [&hub, told] { sayWaiting(hub, told); });
}

} // namespace

void HubStorage::wireNotices(AppDelegate& hub)
{
    // However many stores tell the same (a full disk fails them all), the cat says it once.
    const auto told = std::make_shared<Told>();
    const auto tell =
        onHub<const StoreNotices::Notice&>(hub, [told](AppDelegate& h, const StoreNotices::Notice& n) {
            DebugLog::warn(QStringLiteral("storage"), n.detail);
            if (told->said.contains(n.said))
                return;
            told->said.insert(n.said);
            told->waiting.append(n.said);
            if (!told->saying)
                sayWaiting(h, told);
        });
    hub.notes().notices().tellTo(tell);
    hub.clipboard().notices().tellTo(tell);
    hub.timers().notices().tellTo(tell);
    Defaults::standard().notices().tellTo(tell);
    if (hub.shelf())
        hub.shelf()->store().notices().tellTo(tell);
}
