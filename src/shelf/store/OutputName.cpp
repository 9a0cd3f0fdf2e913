/*
 * Probes the disk for a free name and returns it; nothing is created, so the caller makes the file
 * itself.
 */
#include "shelf/store/OutputName.h"

#include <QFileInfo>

QString OutputName::firstFree(const QString& folder, const QString& stem, const QString& extension)
{
    const auto path = [&](const QString& name) { return folder + QLatin1Char('/') + name + QLatin1Char('.') + extension; };
    // exists() follows links, so a dangling one is seen only by isSymLink().
    const auto taken = [](const QString& p) {
        const QFileInfo info(p);
        return info.exists() || info.isSymLink();
    };
    QString candidate = path(stem);
    for (int counter = 2; taken(candidate); ++counter)
        candidate = path(stem + QLatin1Char(' ') + QString::number(counter));
    return candidate;
}
