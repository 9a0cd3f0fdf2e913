// A stand-in owner of a hot key for the display test: registers Control+Option+V
// through the platform's X11 hot keys and reports on standard output what
// happens to it. After its third release it gives the key back.

#include "platform/input/KeyCodes.h"
#include "platform/linux/QuitOnSignal.h"
#include "platform/x11/X11HotKeys.h"

#include <QGuiApplication>

#include <cstdio>
#include <optional>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QuitOnSignal::install();

    X11HotKeys keys;
    int releases = 0;
    std::optional<HotKey> key;
    key = keys.add(
        KeyCode::v, ControlModifier | OptionModifier,
        [&] {
            say(QStringLiteral("press %1 %2")
                    .arg(key->id())
                    .arg(keys.character(KeyCode::grave).value_or(QStringLiteral("-"))));
        },
        [&] {
            say(QStringLiteral("release %1").arg(key->id()));
            if (++releases == 3) {
                key->unregister();
                say(QStringLiteral("unregistered"));
            }
        });
    if (!key) {
        say(QStringLiteral("refused"));
        return 3;
    }
    say(QStringLiteral("registered %1").arg(key->id()));
    return app.exec();
}
