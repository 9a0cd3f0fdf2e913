/*
 * Shared groundwork for the fuzz targets. start() builds the Qt application, points the home and
 * XDG folders into a temporary directory and silences the log; it must run before scratchFile(),
 * which writes each input into that directory. broken() reports a failed check and ends the
 * process.
 */
#include "FuzzSupport.h"

#include "platform/log/DebugLog.h"
#include "platform/log/LogSink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

class DroppedLines final : public LogSink {
public:
    void append(const QString&, const QString&) override {}
};

QTemporaryDir* home = nullptr;

} // namespace

void FuzzSupport::start()
{
    static int argc = 1;
    static char name[] = "kestrova-fuzz";
    // QCoreApplication keeps referring to argc and argv, so they are static like the application
    // itself.
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    home = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/kestrova-fuzz-XXXXXX"));
    const QByteArray root = QFile::encodeName(home->path());
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_STATE_HOME", root + "/state");
    // The log is handed a pointer, so the sink must outlive this call.
    static DroppedLines dropped;
    DebugLog::setSink(&dropped);
}

QString FuzzSupport::scratchFile(const QByteArray& bytes)
{
    // What the last input left: a set-aside copy, a half-written file.
    QDir folder(home->path());
    for (const QString& name : folder.entryList({QStringLiteral("scratch*")}, QDir::AllEntries | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(name));
    // The path is the same each time, so a call replaces the previous input.
    const QString path = home->filePath(QStringLiteral("scratch"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        broken("the scratch file cannot be written");
    return path;
}

QByteArray FuzzSupport::bytesOf(const std::uint8_t* data, std::size_t size)
{
    // Copies the bytes, so the result does not depend on the caller's buffer.
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void FuzzSupport::broken(const char* what)
{
    // On stdout: scripts/fuzz.sh closes the target's stderr (the loaders' own warnings).
    std::printf("fuzz check failed: %s\n", what);
    // abort() need not flush stdio, so the message could be lost without this.
    std::fflush(stdout);
    std::abort();
}
