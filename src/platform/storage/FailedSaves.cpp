/*
 * Turns a run of failed writes into one message, worded by the errno of its first failure.
 */
#include "platform/storage/FailedSaves.h"

#include <cerrno>

bool FailedSaves::note(const AtomicFile::Written& written)
{
    const bool first = !written && !failing_;
    // Set before the callback runs, so a save that fails inside it is not told again.
    failing_ = !written;
    if (first && onFirst)
        onFirst(text(written.error));
    return !failing_;
}

QString FailedSaves::text(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("не могу сохранить: диск заполнен");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("не могу сохранить: нет доступа к диску");
    default:
        return QStringLiteral("не могу сохранить на диск");
    }
}
