// Reads a settings file the way a strict reader would, for test_kill_saves.sh:
// the file must parse, its untouched entry must be whole, and the timer state
// must hold timers t<k> … t<count-1> in order for some k (a state a save wrote,
// never a mix of two). Prints k.
// Usage: stored_state_probe DEFAULTS_FILE COUNT EXPECTED_KEPT_ENTRY_FILE

#include "tabs/timers/CatTimer.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

int broken(const char* why)
{
    std::printf("broken: %s\n", why);
    return 1;
}

QByteArray contents(const char* path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4)
        return broken("usage: stored_state_probe DEFAULTS_FILE COUNT EXPECTED_KEPT_ENTRY_FILE");
    QCoreApplication app(argc, argv);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(contents(argv[1]), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return broken("the settings file does not parse");
    const QJsonObject root = document.object();
    const QJsonValue kept = QJsonDocument::fromJson(contents(argv[3])).object().value(QStringLiteral("kept"));
    if (root.value(QStringLiteral("kept")) != kept)
        return broken("the entry no save touches is not whole");
    const QByteArray state = QByteArray::fromBase64(
        root.value(QStringLiteral("timer.state")).toObject().value(QStringLiteral("bytes")).toString().toLatin1());
    const std::optional<CatTimer::SavedRead> saved = CatTimer::readSaved(state);
    if (!saved || saved->skipped > 0)
        return broken("the timer state does not parse");
    const int count = QByteArray(argv[2]).toInt();
    const int first = count - int(saved->saved.timers.size());
    for (int i = 0; i < saved->saved.timers.size(); ++i)
        if (saved->saved.timers[i].name != QStringLiteral("t%1").arg(first + i))
            return broken("the timers are not the tail of the list");
    std::printf("%d\n", first);
    return 0;
}
