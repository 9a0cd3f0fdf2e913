// Five roles in test_clipboard.sh:
//
//   clipboard_probe offer TYPE VALUE [TYPE VALUE]...
//     copies VALUE in each TYPE (x-kde-passwordManagerHint with "secret"
//     beside a text is a password manager's copy) and keeps the clipboard
//     until another program takes it; prints "asked for the types" whenever
//     a program asks what it offers, and "asked for TYPE" whenever one reads
//     the content.
//
//   clipboard_probe paste INDEX
//     the shelf panel's pick: a text field (the window the user was typing
//     in) has the keyboard; the paster notes it; a second window (the panel)
//     takes the keyboard; the entry at INDEX of the stored clipboard history
//     is copied, the paster gives the keyboard back and types the paste. Prints "pasted: TEXT" with what the
//     field then holds, and exits 1 when it holds nothing within 10 s.
//
//   clipboard_probe paste-front INDEX
//     the same pick into the window in front as the probe starts (another
//     program's): prints "the paster saw the paste" once that window's
//     program asked for the copy, else "no paste seen".
//
//   clipboard_probe race TRIES OWNER_PROBE
//     the reader's types and text read of a plain copy whose owner hands the
//     clipboard to a password manager's copy (OWNER_PROBE handover), in turn
//     before its types reach the reader and after them, then the text asked
//     for; prints "types read: N, secrets read: N, plain texts: N, nothing: N"
//     and exits 1 when a secret was read.
//
//   clipboard_probe read SECONDS
//     the types and the text of what the clipboard holds, through a reader
//     whose transfers are given up after SECONDS; prints "text: TEXT" (its
//     first 40 characters) or "no text".

#include "platform/input/Paster.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/x11/X11ClipboardReader.h"
#include "platform/x11/X11Paster.h"
#include "tabs/clipboard/ClipboardHistory.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class OfferedData final : public QMimeData {
public:
    QStringList formats() const override
    {
        say(QStringLiteral("asked for the types"));
        return QMimeData::formats();
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType meta) const override
    {
        say(QStringLiteral("asked for ") + type);
        return QMimeData::retrieveData(type, meta);
    }
};

int offer(const QStringList& typesAndValues)
{
    auto* data = new OfferedData;
    for (qsizetype i = 0; i + 1 < typesAndValues.size(); i += 2)
        data->setData(typesAndValues[i], typesAndValues[i + 1].toUtf8());
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, [](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !QGuiApplication::clipboard()->ownsClipboard())
            QCoreApplication::quit();
    });
    say(QStringLiteral("copied"));
    return QApplication::exec();
}

// The answer a read gives, waited for on the main thread; nothing when none
// comes within 30 s.
template <class T>
std::optional<T> answerOf(const std::function<void(std::function<void(std::optional<T>)>)>& ask)
{
    std::optional<T> answer;
    QEventLoop wait;
    ask([&](std::optional<T> given) {
        answer = std::move(given);
        wait.quit();
    });
    QTimer::singleShot(30000, &wait, &QEventLoop::quit);
    wait.exec();
    return answer;
}

// Waits for the line `wanted` from `process`; false when it does not come within 10 s.
bool lineFrom(QProcess& process, const QByteArray& wanted)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        while (process.canReadLine())
            if (process.readLine().trimmed() == wanted)
                return true;
        process.waitForReadyRead(100);
    }
    return false;
}

int race(int tries, const QString& ownerProbe)
{
    X11ClipboardReader reader;
    QObject context;
    int offers = 0, secrets = 0, plains = 0, nothing = 0;
    std::vector<std::unique_ptr<QProcess>> owners;
    for (int i = 0; i < tries; ++i) {
        const bool before = i % 2 == 1;
        const QString plain = QStringLiteral("plain-%1").arg(i), secret = QStringLiteral("SECRET-%1").arg(i);
        auto& owner = *owners.emplace_back(std::make_unique<QProcess>());
        owner.start(ownerProbe, {QStringLiteral("handover"), plain, secret,
                                 before ? QStringLiteral("before") : QStringLiteral("after")});
        if (!lineFrom(owner, "owner")) {
            say(QStringLiteral("the owner probe never held the clipboard"));
            return 2;
        }
        const std::optional<Pasteboard::Offer> offered =
            answerOf<Pasteboard::Offer>([&](auto done) { reader.readTypes(&context, std::move(done)); });
        offers += offered ? 1 : 0;
        std::optional<Pasteboard::Text> text;
        // The text is asked for only once the password manager holds the clipboard.
        if (offered && lineFrom(owner, "handed over"))
            text = answerOf<Pasteboard::Text>(
                [&](auto done) { reader.readText(*offered, 1024, &context, std::move(done)); });
        if (text && text->text == secret)
            ++secrets;
        else if (text && text->text == plain)
            ++plains;
        else
            ++nothing;
    }
    for (const auto& owner : owners) {
        owner->kill();
        owner->waitForFinished();
    }
    say(QStringLiteral("types read: %1, secrets read: %2, plain texts: %3, nothing: %4")
            .arg(offers)
            .arg(secrets)
            .arg(plains)
            .arg(nothing));
    return secrets == 0 ? 0 : 1;
}

int read(double seconds)
{
    // Started here, on the main thread, as the app starts it: the reader
    // logs from its worker.
    DebugLog::start();
    X11ClipboardReader reader(std::int64_t(seconds * 1000));
    QObject context;
    const std::optional<Pasteboard::Offer> offered =
        answerOf<Pasteboard::Offer>([&](auto done) { reader.readTypes(&context, std::move(done)); });
    std::optional<Pasteboard::Text> text;
    if (offered)
        text = answerOf<Pasteboard::Text>(
            [&](auto done) { reader.readText(*offered, 1024 * 1024, &context, std::move(done)); });
    say(text ? QStringLiteral("text: ") + text->text.left(40) : QStringLiteral("no text"));
    DebugLog::stop();
    return 0;
}

// Polls `done` every tenth of a second until it holds or `seconds` pass.
bool waitFor(const std::function<bool()>& done, double seconds)
{
    for (int i = 0; i < int(seconds * 10) && !done(); ++i) {
        QEventLoop pause;
        QTimer::singleShot(100, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return done();
}

// Where the paste goes: a text field of the probe's own, or the window in
// front as the probe starts (another program's).
enum class Target { ownField, front };

int paste(int index, Target target)
{
    // The paster says in the log what it saw; stopped below, so it is on disk.
    if (target == Target::front)
        DebugLog::start();
    SystemClock clock;
    QtScheduler scheduler;
    QtPasteboard pasteboard;
    X11Paster paster(scheduler, pasteboard);
    ClipboardHistory history(clock, scheduler, pasteboard);
    history.start();
    const QList<ClipEntry> ordered = history.ordered();
    if (index < 0 || index >= ordered.size()) {
        say(QStringLiteral("no entry %1 of %2").arg(index).arg(ordered.size()));
        return 2;
    }
    say(paster.trusted() ? QStringLiteral("trusted") : QStringLiteral("not trusted"));

    QLineEdit field;
    if (target == Target::ownField) {
        field.setWindowTitle(QStringLiteral("clipboard probe: field"));
        field.setFixedWidth(360);
        field.show();
        field.activateWindow();
        if (!waitFor([&] { return field.hasFocus() && field.isActiveWindow(); }, 20)) {
            say(QStringLiteral("the field never had the keyboard"));
            return 1;
        }
    }
    paster.rememberTarget();

    QWidget panel;
    panel.setWindowTitle(QStringLiteral("clipboard probe: panel"));
    panel.resize(300, 120);
    panel.show();
    panel.activateWindow();
    if (!waitFor([&] { return panel.isActiveWindow(); }, 20)) {
        say(QStringLiteral("the panel never had the keyboard"));
        return 1;
    }
    say(QStringLiteral("panel has the keyboard"));

    // The panel stays open: the window gets the keyboard back only by the paster's asking.
    history.copy(ordered[index]);
    paster.restoreFocus();
    bool seen = false;
    paster.pasteSoon([&] { seen = true; });
    if (target == Target::front) {
        waitFor([&] { return seen; }, Paster::focusPatience + X11Paster::answerPatience + 2);
        say(seen ? QStringLiteral("the paster saw the paste") : QStringLiteral("no paste seen"));
        // The copy is the probe's: it stays a moment for the window to read it all.
        waitFor([] { return false; }, 1);
        DebugLog::stop();
        return 0;
    }
    const bool pasted = waitFor([&] { return !field.text().isEmpty(); }, 10);
    say(QStringLiteral("pasted: ") + field.text());
    if (seen)
        say(QStringLiteral("the paster says it typed"));
    return pasted ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    Defaults defaults;
    // As the app kept it: the stored history stays as it is.
    defaults.set(QStringLiteral("setting.clipboardPersist"), true);
    Defaults::setStandard(&defaults);
    const QStringList args = QApplication::arguments();
    int status = 2;
    if (args.size() >= 4 && args.size() % 2 == 0 && args[1] == QLatin1String("offer"))
        status = offer(args.mid(2));
    else if (args.size() == 3 && args[1] == QLatin1String("paste"))
        status = paste(args[2].toInt(), Target::ownField);
    else if (args.size() == 3 && args[1] == QLatin1String("paste-front"))
        status = paste(args[2].toInt(), Target::front);
    else if (args.size() == 4 && args[1] == QLatin1String("race"))
        status = race(args[2].toInt(), args[3]);
    else if (args.size() == 3 && args[1] == QLatin1String("read"))
        status = read(args[2].toDouble());
    else
        say(QStringLiteral(
            "usage: clipboard_probe offer TYPE VALUE... | paste INDEX | paste-front INDEX | race TRIES OWNER_PROBE | "
            "read SECONDS"));
    Defaults::setStandard(nullptr);
    return status;
}
