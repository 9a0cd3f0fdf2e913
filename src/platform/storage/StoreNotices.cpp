/*
 * Turns failed saves and other messages into notices, handed to the teller or queued until one is
 * set; a run of failures is told once.
 */
#include "platform/storage/StoreNotices.h"

#include <cerrno>
#include <utility>

bool StoreNotices::noteSave(const AtomicFile::Written& written)
{
    // Taken before failing_ changes: fail, fail, success, fail tells at the first and last.
    const bool first = !written && !failing_;
    failing_ = !written;
    if (first)
        tell(saveText(written.error));
    return !failing_;
}

void StoreNotices::tell(const QString& said, const QString& detail)
{
    const Notice notice{said, detail.isEmpty() ? said : detail};
    if (teller_)
        teller_(notice);
    else
        waiting_.append(notice);
}

void StoreNotices::tellTo(Teller teller)
{
    teller_ = std::move(teller);
    if (!teller_)
        return;
    // Empties the queue before the calls, so a later teller gets no repeats.
    for (const Notice& notice : std::exchange(waiting_, {}))
        teller_(notice);
}

QString StoreNotices::saveText(int error)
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
