/*
 * Offers e-mail as a share service and carries it out by running xdg-email. servicesFor() offers
 * it only when there is a program, something to share and an application for mailto links.
 * perform() then turns the items into arguments, runs the program without blocking and reports the
 * outcome through a callback.
 */
#include "platform/linux/XdgEmailShare.h"

#include "platform/desktop/ApplicationIcon.h"
#include "platform/desktop/ApplicationRegistry.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// The desktop files link handlers under MIME type names, so the registry is asked for it like any
// other type.
const QString mailto = QStringLiteral("x-scheme-handler/mailto");

} // namespace

XdgEmailShare::XdgEmailShare(ApplicationRegistry& registry, QString program, QObject* parent)
    : QObject(parent)
    , registry_(registry)
    , program_(std::move(program))
{
}

QString XdgEmailShare::installedProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

QStringList XdgEmailShare::arguments(const ShareItems& items)
{
    // Every value goes as its own argument, after its option: nothing in a
    // text or a file name can become an option or a command.
    QStringList arguments{QStringLiteral("--utf8")};
    if (!items.texts.isEmpty())
        arguments << QStringLiteral("--body") << items.texts.join(QStringLiteral("\n\n"));
    for (const QUrl& file : items.files)
        if (file.isLocalFile())
            arguments << QStringLiteral("--attach") << file.toLocalFile();
    return arguments;
}

QList<ShareService> XdgEmailShare::servicesFor(const ShareItems& items)
{
    if (program_.isEmpty() || items.isEmpty())
        return {};
    const std::optional<DesktopApplication> mail = registry_.defaultFor(mailto);
    if (!mail)
        return {};
    return {ShareService{QStringLiteral("email"), mail->name, applicationIcon(*mail)}};
}

void XdgEmailShare::perform(const ShareService&, const ShareItems& items,
                            std::function<void(std::optional<QString> error)> done)
{
    // Owned by this object: destroying it during a run ends the process, and `done` is then not
    // called.
    auto* process = new QProcess(this);
    process->setProgram(program_);
    process->setArguments(arguments(items));
    process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    connect(process, &QProcess::finished, this, [process, done](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        // The exit code means something only after a normal exit, so a crash counts as a failure
        // whatever the code.
        if (status == QProcess::NormalExit && code == 0)
            done(std::nullopt);
        else
            done(QStringLiteral("xdg-email завершился с кодом %1").arg(code));
    });
    // A process that fails to start never emits finished. Other errors, such as a crash, are
    // followed by finished, so reporting them here would call `done` twice.
    connect(process, &QProcess::errorOccurred, this, [process, done](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        done(QStringLiteral("xdg-email не запустился"));
    });
    process->start();
}
