#include "shelf/protocol/OutputName.h"

#include "platform/core/Blanks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString candidate(const QString& folder, const QString& stem, const QString& extension, int counter)
{
    const QString name = counter < 2 ? stem : stem + QLatin1Char(' ') + QString::number(counter);
    return folder + QLatin1Char('/') + name + QLatin1Char('.') + extension;
}

bool taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString OutputName::firstFree(const QString& folder, const QString& stem, const QString& extension)
{
    int counter = 1;
    while (taken(candidate(folder, stem, extension, counter)))
        ++counter;
    return candidate(folder, stem, extension, counter);
}

QString OutputName::reserve(const QString& folder, const QString& stem, const QString& extension)
{
    QDir().mkpath(folder);
    // Another writer may take a free name between the look and the creation:
    // the exclusive creation then fails and the next name is tried.
    for (int counter = 1; counter < 100000; ++counter) {
        const QString path = candidate(folder, stem, extension, counter);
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
