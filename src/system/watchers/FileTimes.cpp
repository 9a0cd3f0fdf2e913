/*
 * Takes the later of the two times; where the file system records no birth time the last change
 * stands alone, and a missing path gives nothing.
 */
#include "system/watchers/FileTimes.h"

#include <QFileInfo>

std::optional<QDateTime> FileTimes::created(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    const QDateTime born = info.birthTime();
    const QDateTime changed = info.lastModified();
    if (!born.isValid() && !changed.isValid())
        return std::nullopt;
    if (!born.isValid())
        return changed;
    if (!changed.isValid())
        return born;
    return std::max(born, changed);
}
