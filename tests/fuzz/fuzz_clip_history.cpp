// The stored clipboard history: history.json is read (an unreadable one set
// aside with its pictures), what loads is saved and loads back the same, and
// the parsed rows survive a save.

#include "FuzzSupport.h"

#include "platform/desktop/Pasteboard.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/Defaults.h"
#include "platform/time/VirtualTime.h"
#include "tabs/clipboard/ClipboardHistory.h"

#include <QDir>
#include <QFile>
#include <QMimeData>

namespace {

// Nothing is ever copied while the target runs.
class SilentPasteboard final : public Pasteboard {
public:
    const QMimeData* contents() const override { return nullptr; }
    void setContents(QMimeData* data) override { delete data; }
    qint64 changeCount() const override { return 0; }
};

QList<ClipEntry> loaded(const QString& folder)
{
    VirtualTime time;
    SilentPasteboard pasteboard;
    ClipboardHistory history(time, time, pasteboard, folder);
    history.start();
    history.saveNow();
    return history.entries();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = FuzzSupport::bytesOf(data, size);
    if (const auto rows = ClipboardHistory::Stored::parse(bytes)) {
        const auto again = ClipboardHistory::Stored::parse(ClipboardHistory::Stored::encode(*rows));
        if (!again || *again != *rows)
            FuzzSupport::broken("the stored rows changed across a save");
    }

    Defaults defaults;
    Defaults* previous = Defaults::setStandard(&defaults);
    // Everything kept, and nothing aged out, so a second load sees all the first one saved.
    defaults.set(QStringLiteral("setting.clipboardPersist"), true);
    defaults.set(QStringLiteral("setting.clipCleanup"), QStringLiteral("never"));
    defaults.set(QStringLiteral("setting.clipLimit"), qint64(1000000));
    const QString root = AppPaths::dataFolder();
    QDir(root).removeRecursively();
    const QString folder = root + QStringLiteral("/ClipHistory");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/history.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        FuzzSupport::broken("history.json cannot be written");
    file.close();

    const QList<ClipEntry> first = loaded(folder);
    if (loaded(folder) != first)
        FuzzSupport::broken("the history changed across a save");
    Defaults::setStandard(previous);
    return 0;
}
