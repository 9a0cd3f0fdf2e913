#include "platform/linux/InotifyFileEvents.h"

#include <QFile>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

struct Bit {
    FileChange change;
    std::uint32_t mask;
};
// One inotify event may carry several bits (a close after writing is both).
constexpr Bit bits[] = {
    {FileChange::created, IN_CREATE},     {FileChange::deleted, IN_DELETE},
    {FileChange::movedFrom, IN_MOVED_FROM}, {FileChange::movedTo, IN_MOVED_TO},
    {FileChange::written, IN_CLOSE_WRITE}, {FileChange::opened, IN_OPEN},
    {FileChange::closed, IN_CLOSE},
};

std::uint32_t maskOf(unsigned changes)
{
    std::uint32_t mask = 0;
    for (const Bit& bit : bits)
        if (changes & unsigned(bit.change))
            mask |= bit.mask;
    return mask;
}

} // namespace

InotifyFileEvents::InotifyFileEvents(QObject* parent) : FileEvents(parent)
{
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        openError_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InotifyFileEvents::readEvents);
}

InotifyFileEvents::~InotifyFileEvents()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileEvents::Added InotifyFileEvents::add(const QString& path, unsigned changes)
{
    if (fd_ < 0)
        return {std::nullopt, openError_};
    const int watch = ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), maskOf(changes));
    if (watch < 0)
        return {std::nullopt, QString::fromLocal8Bit(std::strerror(errno))};
    asked_.insert(watch, changes);
    return {watch, {}};
}

void InotifyFileEvents::remove(int watch)
{
    if (fd_ >= 0 && asked_.remove(watch))
        ::inotify_rm_watch(fd_, watch);
}

void InotifyFileEvents::readEvents()
{
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length <= 0)
            return;
        for (ssize_t offset = 0; offset < length;) {
            inotify_event raw;
            std::memcpy(&raw, buffer + offset, sizeof raw);
            const char* nameBytes = buffer + offset + sizeof raw;
            offset += ssize_t(sizeof raw + raw.len);
            if (raw.mask & IN_Q_OVERFLOW) {
                Q_EMIT happened({-1, {}, FileChange::overflow, 0});
                continue;
            }
            // The path went away (or was removed): the kernel dropped the watch.
            if (raw.mask & IN_IGNORED) {
                asked_.remove(raw.wd);
                continue;
            }
            // The name is padded with NULs to the record's length.
            const QString name = raw.len ? QFile::decodeName(QByteArray(nameBytes, int(::strnlen(nameBytes, raw.len))))
                                         : QString();
            const unsigned asked = asked_.value(raw.wd);
            for (const Bit& bit : bits)
                if ((raw.mask & bit.mask) && (asked & unsigned(bit.change)))
                    Q_EMIT happened({raw.wd, name, bit.change, raw.cookie});
        }
    }
}
