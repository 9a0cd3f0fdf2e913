/*
 * Gathers what the log header and web requests say about the build and the machine, from
 * compile-time macros, small system files and sysconf. The functions keep no state, so they can be
 * called in any order. A value that cannot be read becomes a fallback ("?", "Linux" or 0), never
 * an error.
 */
#include "platform/log/SystemInfo.h"

#include <QFile>

#include <algorithm>

#include <unistd.h>

namespace {
QString readFirstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}
} // namespace

QString SystemInfo::version()
{
#ifdef KESTROVA_VERSION
    return QStringLiteral(KESTROVA_VERSION);
#else
    return QStringLiteral("?");
#endif
}

QString SystemInfo::build()
{
#ifdef KESTROVA_BUILD
    return QStringLiteral(KESTROVA_BUILD);
#else
    return QStringLiteral("?");
#endif
}

QString SystemInfo::userAgent()
{
    const QString page = QStringLiteral(KESTROVA_HOMEPAGE);
    const QString name = QStringLiteral("Kestrova ") + version();
    return page.isEmpty() ? name : name + QStringLiteral(" (") + page + QLatin1Char(')');
}

QString SystemInfo::systemNameFrom(const QString& osReleaseText)
{
    static constexpr QStringView key = u"PRETTY_NAME=";
    const QStringList lines = osReleaseText.split(QLatin1Char('\n'));
    const auto line =
        std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(key); });
    if (line == lines.end())
        return QStringLiteral("Linux");
    QString value = line->mid(key.size()).trimmed();
    // The length check keeps a lone quote mark from counting as its own pair; 'Debian' in matching
    // quotes becomes Debian, while unequal ends stay as they are.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.isEmpty() ? QStringLiteral("Linux") : value;
}

QString SystemInfo::systemName()
{
    // The first file that opens decides, even when it holds no PRETTY_NAME.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            return systemNameFrom(QString::fromUtf8(file.readAll()));
    }
    return QStringLiteral("Linux");
}

QString SystemInfo::machineModel()
{
    const QString name = readFirstLine(QStringLiteral("/sys/class/dmi/id/product_name"));
    return name.isEmpty() ? QStringLiteral("?") : name;
}

std::uint64_t SystemInfo::physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widened before multiplying: with a 32-bit long, 1048576 pages of 4096 bytes would overflow.
    return std::uint64_t(pages) * std::uint64_t(pageSize);
}
