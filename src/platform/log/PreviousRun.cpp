#include "platform/log/PreviousRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

// An unreadable date counts as the distant past.
qint64 modifiedMs(const QFileInfo& info)
{
    const QDateTime time = info.lastModified();
    return time.isValid() ? time.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

} // namespace

QStringList PreviousRun::check(const QString& markerPath, const QString& reportFolder,
                               const QString& logFolder)
{
    const QFileInfo marker(markerPath);
    // Only a regular file is a marker: anything else under the name is not ours.
    if (!marker.isFile())
        return {};
    // The marker was written when that run started.
    const qint64 since = modifiedMs(marker);

    QFileInfoList reports;
    if (!reportFolder.isEmpty()) {
        const QDir folder(reportFolder);
        for (const QFileInfo& entry :
             folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (entry.fileName().startsWith(QLatin1String("Kestrova")) && modifiedMs(entry) >= since)
                reports.append(entry);
    }
    if (reports.isEmpty())
        return {QStringLiteral(
            "прошлый запуск закрылся без выхода (сбой, принудительное завершение или выключение компа)")};

    QStringList lines;
    for (const QFileInfo& report : reports) {
        const QString copy = logFolder + QLatin1Char('/') + report.fileName();
        QFile::remove(copy);
        QFile::copy(report.filePath(), copy);
        lines.append(QStringLiteral("прошлый запуск упал, отчёт: ") + report.fileName());
    }
    return lines;
}
