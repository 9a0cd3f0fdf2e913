/*
 * Compares the processes that hold the display awake with the one in front. Both are asked anew on
 * each call; last_ is the only state kept, and it decides whether to log, never the verdict.
 */
#include "platform/power/QuietWatch.h"

#include "platform/desktop/RunningApplications.h"
#include "platform/log/DebugLog.h"
#include "platform/power/PowerAssertions.h"

#include <QCoreApplication>
#include <QStringList>

bool QuietWatch::videoPlaying()
{
    const auto assertions = assertions_.byProcess();
    // A failed query leaves last_ as it was and logs nothing.
    if (!assertions)
        return false;

    // This process's own assertions never make the cat quiet.
    const qint64 self = QCoreApplication::applicationPid();
    QList<qint64> holders;
    for (const PowerAssertions::Assertion& a : *assertions)
        if (a.keepsDisplayAwake && a.pid != self && !holders.contains(a.pid))
            holders.append(a.pid);

    const std::optional<qint64> front = applications_.frontmostProcess();
    const bool result = front && holders.contains(*front);

    QStringList names;
    for (qint64 pid : holders) {
        const QString name = applications_.name(pid);
        names.append(name.isEmpty() ? QStringLiteral("pid %1").arg(pid) : name);
    }
    // Sorted for the key only, so the same holders listed in another order don't log again. The
    // key is never empty, so the first successful query logs even with no holders.
    QStringList sorted = names;
    sorted.sort();
    const QString key = (result ? QStringLiteral("1") : QStringLiteral("0")) + sorted.join(QLatin1Char(','));
    if (key == last_)
        return result;
    last_ = key;
    DebugLog::write("quiet",
                    result ? QStringLiteral("видео на переднем плане — кот не высовывается")
                           : QStringLiteral("видео нет"),
                    QStringLiteral("экран держат: ") +
                        (names.isEmpty() ? QStringLiteral("никто") : names.join(QStringLiteral(", "))));
    return result;
}
