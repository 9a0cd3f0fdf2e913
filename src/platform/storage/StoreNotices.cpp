#include "platform/storage/StoreNotices.h"

#include <cerrno>
#include <utility>

bool StoreNotices::noteSave(const AtomicFile::Written& written)
{
    const bool first = !written && !failing_;
    failing_ = !written;
    if (first)
        tell(saveText(written.error));
    return !failing_;
}

void StoreNotices::tell(const QString& text)
{
    if (teller_)
        teller_(text);
    else
        waiting_.append(text);
}

void StoreNotices::tellTo(std::function<void(const QString& text)> teller)
{
    teller_ = std::move(teller);
    if (!teller_)
        return;
    for (const QString& text : std::exchange(waiting_, {}))
        teller_(text);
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
