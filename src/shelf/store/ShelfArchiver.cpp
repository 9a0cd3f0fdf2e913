/*
 * Runs the zip program once for each file against one archive path, on a pool of its own. A run
 * queued by pack() picks the archive's name, adds the files in turn, removes the archive if one of
 * them failed, and posts the outcome to the main thread.
 */
#include "shelf/store/ShelfArchiver.h"

#include "platform/core/MainThread.h"
#include "shelf/protocol/OutputName.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString zipProgram = QStringLiteral("/usr/bin/zip");

// One file or folder into the archive, under its own name; "--" keeps a
// name that starts with a dash from being read as an option.
bool zipOne(const QString& archive, const QString& file)
{
    const QFileInfo info(file);
    QProcess zip;
    // Run from the parent folder and given the bare name, zip stores "/a/b/c.txt" as "c.txt",
    // without the folders above it.
    zip.setWorkingDirectory(info.absolutePath());
    zip.setStandardOutputFile(QProcess::nullDevice());
    zip.setStandardErrorFile(QProcess::nullDevice());
    // zip adds to an archive that already exists, so one call per file fills a single archive.
    zip.start(zipProgram, {QStringLiteral("-r"), QStringLiteral("-y"), QStringLiteral("-q"), archive,
                           QStringLiteral("-x"), QStringLiteral("*.DS_Store"), QStringLiteral("--"), info.fileName()});
    if (!zip.waitForStarted(-1))
        return false;
    zip.waitForFinished(-1);
    return zip.exitStatus() == QProcess::NormalExit && zip.exitCode() == 0;
}

} // namespace

ShelfArchiver::ShelfArchiver(QObject* parent) : QObject(parent)
{
    // With one thread a later run looks for its name after the earlier archive is written, and so
    // gets "base 2.zip".
    pool_.setMaxThreadCount(1);
}

ShelfArchiver::~ShelfArchiver()
{
    // Cleared first, or the wait would also run what is still queued.
    pool_.clear();
    pool_.waitForDone();
}

void ShelfArchiver::pack(const QStringList& files, const QString& folder, const QString& base,
                         std::function<void(const std::optional<QString>&)> done)
{
    pool_.start([this, files, folder, base, done = std::move(done)] {
        const QString archive = OutputName::firstFree(folder, base, QStringLiteral("zip"));
        bool made = true;
        // Every file is tried, even after one failed, as the archive would hold them.
        for (const QString& file : files)
            made = zipOne(archive, file) && made;
        if (!made)
            QFile::remove(archive);
        std::optional<QString> result = made ? std::optional(archive) : std::nullopt;
        MainThread::post(this, [done, result] { done(result); });
    });
}

QString ShelfArchiver::baseName(const QStringList& files)
{
    if (files.size() != 1)
        return QStringLiteral("Архив (%1)").arg(files.size());
    const QFileInfo info(files.first());
    // "photo.tar.gz" gives "photo.tar"; ".profile" gives an empty stem, so its full name is used.
    const QString stem = info.completeBaseName();
    return info.isDir() || stem.isEmpty() ? info.fileName() : stem;
}
