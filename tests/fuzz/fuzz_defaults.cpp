// The defaults file as a user's disk may hold it: whatever loads must read
// through every typed reader, save, and read back the same.

#include "FuzzSupport.h"

#include "platform/storage/Defaults.h"
#include "platform/time/VirtualTime.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = FuzzSupport::scratchFile(FuzzSupport::bytesOf(data, size));
    const VirtualTime time;
    Defaults first(path, time);
    // Each value goes through all seven typed readers whatever its real type. The results are
    // dropped: what counts here is that a mismatched value does no harm.
    for (const QString& key : first.keys()) {
        (void)first.boolean(key);
        (void)first.integer(key);
        (void)first.real(key);
        (void)first.string(key);
        (void)first.stringList(key);
        (void)first.bytes(key);
        (void)first.date(key);
    }
    if (!QFile::exists(path))
        return 0; // set aside as unreadable: nothing to save over
    if (!first.save())
        FuzzSupport::broken("a file that was read cannot be saved");
    QFile saved(path);
    if (!saved.open(QIODevice::ReadOnly))
        FuzzSupport::broken("the saved file is gone");
    // Kept as bytes but compared further down as parsed JSON, so a different layout of the same
    // values would not count as a change.
    const QByteArray once = saved.readAll();
    saved.close();

    Defaults second(path, time);
    // The count catches a key that the second store alone has: the loop below walks the first
    // store's keys and would miss it.
    if (second.keys().size() != first.keys().size())
        FuzzSupport::broken("a saved value did not read back");
    for (const QString& key : first.keys())
        if (first.value(key) != second.value(key))
            FuzzSupport::broken("a value changed across a save");
    if (!second.save())
        FuzzSupport::broken("the saved file cannot be saved again");
    QFile again(path);
    if (!again.open(QIODevice::ReadOnly) || QJsonDocument::fromJson(again.readAll()) != QJsonDocument::fromJson(once))
        FuzzSupport::broken("a second save wrote something else");
    // Reached when the checks above have passed, as broken() does not return.
    QFile::remove(path);
    return 0;
}
