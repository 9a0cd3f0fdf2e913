/*
 * Supplies the about page with its credit lines, the library table and the path of the licence
 * notices. The table goes from the embedded resource through parse to Library records, which line
 * turns into text; parse touches no file, so it works on any string.
 */
#include "settings/about/Credits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr auto licenceName = "ThirdPartyLicenses.txt";

} // namespace

namespace Credits {

QStringList ownWork()
{
    return {
        QStringLiteral("Кот, драконы и гардероб нарисованы для Kestrova пиксель за пикселем"),
        QStringLiteral("Звуки и музыка сочинены для Kestrova"),
        QStringLiteral("Плеер в шторке — свой, понимает любой проигрыватель с MPRIS"),
    };
}

QList<Library> parse(const QString& table)
{
    QList<Library> libraries;
    for (const QString& raw : table.split(QLatin1Char('\n'))) {
        const QString text = raw.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        // Splits the untrimmed line, because trimming would eat a trailing tab: a name, a licence
        // and an empty last field make three fields and are kept with no packages, but would
        // shrink to two and be dropped.
        const QStringList fields = raw.split(QLatin1Char('\t'));
        if (fields.size() != 3 || fields[0].trimmed().isEmpty() || fields[1].trimmed().isEmpty())
            continue;
        Library library{fields[0].trimmed(), fields[1].trimmed(), {}};
        const QString packages = fields[2].trimmed();
        if (packages != QLatin1String("-"))
            library.packages = packages.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        libraries.append(library);
    }
    return libraries;
}

QList<Library> libraries()
{
    QFile file(QStringLiteral(":/credits/libraries.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(QString::fromUtf8(file.readAll()));
}

QString line(const Library& library) { return library.name + QStringLiteral(" — ") + library.licence; }

QString licenceFile(const QString& appFolder)
{
    const QDir folder(appFolder);
    // The copy beside the binary is tried first and wins if both exist. From /opt/app/bin the
    // second path cleans up to /opt/app/share/kestrova.
    for (const QString& path : {folder.filePath(QLatin1String(licenceName)),
                                folder.filePath(QStringLiteral("../share/kestrova/") + QLatin1String(licenceName))}) {
        const QFileInfo info(path);
        if (info.isFile())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return {};
}

} // namespace Credits
