#include "app/SingleInstance.h"

#include "app/MenuIcon.h"
#include "platform/storage/InstanceLock.h"

#include <QApplication>
#include <QMessageBox>

#include <cstring>

namespace {

// A lock this copy runs without, for the log.
QString without(const InstanceLock& lock)
{
    return QStringLiteral("не удалось взять блокировку %1 — кот запускается без неё")
        .arg(lock.path().isEmpty() ? QStringLiteral("(нет своей закрытой папки для неё)") : lock.path());
}

// What keeps the data folder's lock from being taken, and what the user can do about it.
QString inTheWay(const InstanceLock& lock)
{
    using Problem = InstanceLock::Problem;
    const QString path = lock.path();
    switch (lock.problem()) {
    case Problem::folder:
        return QStringLiteral("на месте файла блокировки %1 папка — удалите её и запустите кота снова")
            .arg(path);
    case Problem::link:
        return QStringLiteral("на месте файла блокировки %1 ссылка — удалите её и запустите кота снова")
            .arg(path);
    case Problem::foreign:
        return QStringLiteral(
                   "файл блокировки %1 принадлежит другому пользователю — удалите его и запустите кота снова")
            .arg(path);
    case Problem::none:
    case Problem::failure:
        break;
    }
    return QStringLiteral("файл блокировки %1 не заблокировать (%2)")
        .arg(path, QString::fromLocal8Bit(std::strerror(lock.error())));
}

SingleInstance::Verdict refused(const QString& why, bool shown, int status = 0)
{
    SingleInstance::Verdict verdict;
    verdict.refusal = why;
    verdict.shown = shown;
    verdict.status = status;
    return verdict;
}

QtMessageHandler forwarded = nullptr;

// Qt's word that it has no runtime folder (a shell without XDG_RUNTIME_DIR)
// would be a second line from a copy that says one; Qt makes do without it.
void withoutRuntimeWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        forwarded(type, context, message);
}

} // namespace

SingleInstance::Verdict SingleInstance::claim(InstanceLock& session, InstanceLock& data)
{
    using Result = InstanceLock::Result;
    Verdict verdict;
    const Result inSession = session.tryLock();
    if (inSession == Result::heldByAnother)
        return refused(QStringLiteral("кот уже запущен — вторая копия закрывается"), false);
    // Its data lock keeps the copy of this session from running twice over the same files.
    if (inSession != Result::acquired)
        verdict.without.append(without(session));
    // A copy of another session (a runtime folder of its own) over the same files.
    switch (data.tryLock()) {
    case Result::acquired:
        break;
    case Result::heldByAnother:
        return refused(
            QStringLiteral("кот уже запущен с той же папкой данных (%1) — вторая копия закрывается")
                .arg(data.path().section(QLatin1Char('/'), 0, -2)),
            true);
    case Result::unusable:
        return refused(QStringLiteral("кот не запускается, чтобы две копии не писали в одни файлы: ") +
                           inTheWay(data),
                       true, 1);
    case Result::unavailable:
        // A folder that takes no file: nothing can be saved over there either.
        verdict.without.append(without(data));
        break;
    }
    return verdict;
}

void SingleInstance::showRefusal(const QString& refusal, int& argc, char* argv[])
{
    forwarded = qInstallMessageHandler(withoutRuntimeWarning);
    QApplication app(argc, argv);
    QApplication::setWindowIcon(MenuIcon::head());
    // A sentence of its own, where standard error had it after "kestrova: ".
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kestrova"),
                    refusal.left(1).toUpper() + refusal.mid(1));
    box.addButton(QStringLiteral("Понятно"), QMessageBox::AcceptRole);
    // Over whatever was in front when it came: nothing else tells the user why no cat came.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}
