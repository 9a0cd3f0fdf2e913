/*
 * Walks the numeric folders of a /proc-like tree and compares the target of each descriptor link
 * with the wanted paths, byte for byte. anyHolds() picks the processes and holds() scans one of
 * them; both stop at the first match.
 */
#include "platform/linux/ProcessFiles.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

bool allDigits(const char* name)
{
    if (!*name)
        return false;
    for (; *name; ++name)
        if (*name < '0' || *name > '9')
            return false;
    return true;
}

// One process's open descriptors against the wanted targets.
bool holds(int procFd, const char* pid, const std::vector<std::string>& wanted)
{
    const std::string fdPath = std::string(pid) + "/fd";
    const int fdFolder = ::openat(procFd, fdPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder < 0)
        return false;
    // On success the stream owns fdFolder and closedir closes it; only a failure leaves it to be
    // closed by hand.
    DIR* descriptors = ::fdopendir(fdFolder);
    if (!descriptors) {
        ::close(fdFolder);
        return false;
    }
    bool found = false;
    char target[4096];
    while (!found) {
        const dirent* entry = ::readdir(descriptors);
        if (!entry)
            break;
        if (entry->d_name[0] == '.')
            continue;
        // readlinkat adds no terminator and cuts a long target without an error, so a result that
        // fills the buffer may be incomplete and is skipped.
        const ssize_t length = ::readlinkat(fdFolder, entry->d_name, target, sizeof target);
        if (length <= 0 || size_t(length) >= sizeof target)
            continue;
        // Linux gives the resolved absolute path, with " (deleted)" added once the file is
        // unlinked, so a path through a symlink does not match.
        for (const std::string& path : wanted)
            if (size_t(length) == path.size() && std::memcmp(target, path.data(), path.size()) == 0) {
                found = true;
                break;
            }
    }
    ::closedir(descriptors);
    return found;
}

} // namespace

bool ProcessFiles::anyHolds(const QString& procFolder, const QStringList& paths, qint64 except)
{
    if (paths.isEmpty())
        return false;
    std::vector<std::string> wanted;
    for (const QString& path : paths)
        wanted.push_back(QFile::encodeName(path).toStdString());
    const int procFd = ::open(QFile::encodeName(procFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0)
        return false;
    DIR* processes = ::fdopendir(procFd);
    if (!processes) {
        ::close(procFd);
        return false;
    }
    // Compared as text with the folder names; -1 leaves out no process, since allDigits() rejects
    // the minus sign.
    const std::string own = std::to_string(except);
    bool found = false;
    while (!found) {
        const dirent* entry = ::readdir(processes);
        if (!entry)
            break;
        if (allDigits(entry->d_name) && own != entry->d_name)
            found = holds(procFd, entry->d_name, wanted);
    }
    ::closedir(processes);
    return found;
}
