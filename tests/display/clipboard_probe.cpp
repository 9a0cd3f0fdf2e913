// Two roles in test_clipboard.sh:
//
//   clipboard_probe secret TEXT
//     copies TEXT as a password manager does (with its hint that the text is
//     a secret) and keeps the clipboard until another program takes it;
//     prints "asked for the types" whenever a program asks what it offers,
//     and "asked for TYPE" whenever one reads the content.
//
//   clipboard_probe paste INDEX
//     the shelf panel's pick: a text field (the window the user was typing
//     in) has the keyboard; the paster notes it; a second window (the panel)
//     takes the keyboard; the entry at INDEX of the stored clipboard history
//     is copied, the paster gives the keyboard back and types the paste. Prints "pasted: TEXT" with what the field then holds, and exits
//     1 when it holds nothing within 10 s.

#include "platform/input/Paster.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/x11/X11Paster.h"
#include "tabs/clipboard/ClipboardHistory.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class SecretData final : public QMimeData {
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

int copySecret(const QString& text)
{
    auto* data = new SecretData;
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, [](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !QGuiApplication::clipboard()->ownsClipboard())
            QCoreApplication::quit();
    });
    say(QStringLiteral("copied"));
    return QApplication::exec();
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

int paste(int index)
{
    SystemClock clock;
    QtScheduler scheduler;
    QtPasteboard pasteboard;
    X11Paster paster(scheduler);
    ClipboardHistory history(clock, scheduler, pasteboard);
    history.start();
    const QList<ClipEntry> ordered = history.ordered();
    if (index < 0 || index >= ordered.size()) {
        say(QStringLiteral("no entry %1 of %2").arg(index).arg(ordered.size()));
        return 2;
    }
    say(paster.trusted() ? QStringLiteral("trusted") : QStringLiteral("not trusted"));

    QLineEdit field;
    field.setWindowTitle(QStringLiteral("clipboard probe: field"));
    field.setFixedWidth(360);
    field.show();
    field.activateWindow();
    if (!waitFor([&] { return field.hasFocus() && field.isActiveWindow(); }, 20)) {
        say(QStringLiteral("the field never had the keyboard"));
        return 1;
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

    // The panel stays open: the field gets the keyboard back only by the paster's asking.
    history.copy(ordered[index]);
    paster.restoreFocus();
    bool typed = false;
    paster.pasteSoon([&] { typed = true; });
    const bool pasted = waitFor([&] { return !field.text().isEmpty(); }, 10);
    say(QStringLiteral("pasted: ") + field.text());
    if (typed)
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
    if (args.size() == 3 && args[1] == QLatin1String("secret"))
        status = copySecret(args[2]);
    else if (args.size() == 3 && args[1] == QLatin1String("paste"))
        status = paste(args[2].toInt());
    else
        say(QStringLiteral("usage: clipboard_probe secret TEXT | paste INDEX"));
    Defaults::setStandard(nullptr);
    return status;
}
