#include "app/HubStorage.h"

#include "app/HubCallback.h"
#include "expression/speech/BubbleStyle.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/store/ShelfStore.h"
#include "tabs/clipboard/ClipboardHistory.h"
#include "tabs/notes/NotesStore.h"

#include <memory>
#include <utility>

namespace {

// While the shelf is open or the tongue tucked away the bubble waits this long and looks again.
constexpr double sayRetry = 2;

void sayWhenAble(AppDelegate& hub, const QString& text)
{
    if (!hub.canSpeak()) {
        hub.after(sayRetry, [&hub, text] { sayWhenAble(hub, text); });
        return;
    }
    hub.bubble(text, BubbleStyle::think);
}

} // namespace

void HubStorage::wireFailedSaves(AppDelegate& hub)
{
    // However many stores fail together, the cat says it once.
    const auto told = std::make_shared<bool>(false);
    const auto tell = onHub<const QString&>(hub, [told](AppDelegate& h, const QString& text) {
        DebugLog::warn(QStringLiteral("storage"), text);
        if (std::exchange(*told, true))
            return;
        sayWhenAble(h, text);
    });
    hub.notes().failedSaves().onFirst = tell;
    hub.clipboard().failedSaves().onFirst = tell;
    Defaults::standard().failedSaves().onFirst = tell;
    if (hub.shelf())
        hub.shelf()->store().failedSaves().onFirst = tell;
}
