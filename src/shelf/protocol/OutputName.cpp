#include "shelf/protocol/OutputName.h"

#include "platform/core/Blanks.h"
#include "platform/core/Graphemes.h"
#include "platform/storage/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// As much of `stem` as takes at most `room` bytes in a file name (UTF-8),
// cut where a character ends; where even the first character is longer (a
// letter under hundreds of marks), where a code point ends.
QString fitted(const QString& stem, qsizetype room)
{
    qsizetype at = 0;
    for (qsizetype bytes = 0; at < stem.size();) {
        const char16_t unit = stem[at].unicode();
        const bool pair = QChar::isHighSurrogate(unit) && at + 1 < stem.size() && stem[at + 1].isLowSurrogate();
        const int width = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + width > room)
            break;
        bytes += width;
        at += pair ? 2 : 1;
    }
    if (at == stem.size())
        return stem;
    const qsizetype edge = Graphemes::cutAt(stem, at);
    return stem.left(edge > 0 ? edge : at);
}

// A long stem is cut so that the whole name, its number and extension kept,
// can be written there: a name of a hundred and more Cyrillic letters would
// otherwise make no file at all.
QString candidate(const QString& folder, const QString& stem, const QString& extension, int counter, qsizetype limit)
{
    QString tail = QLatin1Char('.') + extension;
    if (counter >= 2)
        tail.prepend(QLatin1Char(' ') + QString::number(counter));
    return folder + QLatin1Char('/') + fitted(stem, limit - QFile::encodeName(tail).size()) + tail;
}

bool taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString OutputName::firstFree(const QString& folder, const QString& stem, const QString& extension)
{
    const qsizetype limit = AtomicFile::longestName(folder);
    int counter = 1;
    while (taken(candidate(folder, stem, extension, counter, limit)))
        ++counter;
    return candidate(folder, stem, extension, counter, limit);
}

QString OutputName::reserve(const QString& folder, const QString& stem, const QString& extension)
{
    QDir().mkpath(folder);
    const qsizetype limit = AtomicFile::longestName(folder);
    // Another writer may take a free name between the look and the creation:
    // the exclusive creation then fails and the next name is tried.
    for (int counter = 1; counter < 100000; ++counter) {
        const QString path = candidate(folder, stem, extension, counter, limit);
        if (taken(path))
            continue;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!taken(path))
            return {};
    }
    return {};
}

QString OutputName::fromTyped(QString name, const QString& fallback)
{
    for (const QChar c : QStringLiteral("/:\\?*\"<>|\n\r"))
        name.replace(c, QLatin1Char(' '));
    // Leading dots go, with the blanks among them.
    const auto dotOrBlank = [](QChar c) { return c == QLatin1Char('.') || Blanks::isBlank(c); };
    qsizetype cut = 0;
    for (qsizetype i = 0; i < name.size() && dotOrBlank(name.at(i)); ++i)
        if (name.at(i) == QLatin1Char('.'))
            cut = i + 1;
    name.remove(0, cut);
    return Blanks::trimmed(name).isEmpty() ? fallback : name;
}
