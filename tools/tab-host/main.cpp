// Shows one page of the shelf panel, or one of its menus, in a window of its
// own over the real models (the app's clock, scheduler and settings store),
// so a page can be looked at and tested before the panel hosts it.
//
//   tab-host --list                 the pages it knows
//   tab-host PAGE                   the page in a window
//   tab-host PAGE --shot FILE.png   the page drawn into a picture, then quit
//
// Its settings live in tab-host.json beside the app's own, so it never writes
// over a running app's store; its log lines join the app's log.

#include "HostWindow.h"
#include "HostedPages.h"

#include "platform/core/Random.h"
#include "platform/linux/LinuxHaptics.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "shell/FieldPaste.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMenu>

#include <cstdio>

namespace {

int listPages()
{
    for (const HostedPage& page : hostedPages())
        std::printf("%-12s %s\n", qPrintable(page.name), qPrintable(page.about));
    return 0;
}

// Lets the page settle (layouts, first paints) and writes what shows.
int shoot(HostWindow& window, const QString& file)
{
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();
    QWidget* shown = window.menu() ? static_cast<QWidget*>(window.menu()) : &window;
    if (!shown->grab().save(file)) {
        std::fprintf(stderr, "tab-host: cannot write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("list"), QStringLiteral("Lists the pages.")});
    parser.addOption({QStringLiteral("shot"), QStringLiteral("Draws the page into <file> and quits."),
                      QStringLiteral("file")});
    parser.addPositionalArgument(QStringLiteral("page"), QStringLiteral("The page to show."));
    // Read before the application starts, so the list needs no display.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "tab-host: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("list")))
        return listPages();
    const QStringList names = parser.positionalArguments();
    const HostedPage* page = names.size() == 1 ? hostedPage(names.front()) : nullptr;
    if (!page) {
        std::fprintf(stderr, "tab-host: name one page of: tab-host --list\n");
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    SystemClock clock;
    Defaults defaults(AppPaths::configFolder() + QStringLiteral("/tab-host.json"), clock);
    Defaults::setStandard(&defaults);
    DebugLog::startAsGuest();

    QtScheduler scheduler;
    SeededRandom random;
    LinuxHaptics haptics;
    // The page's fields paste as the app's do.
    QtPasteboard pasteboard;
    FieldPaste fieldPaste(pasteboard, scheduler);
    HostServices services{clock, scheduler, random, defaults, haptics};
    int status = 0;
    {
        HostWindow window(page->name, page->size, page->inWindow);
        window.setPage(page->make(services, &window));
        status = parser.isSet(QStringLiteral("shot")) ? shoot(window, parser.value(QStringLiteral("shot")))
                                                      : (window.show(), QApplication::exec());
    }
    Defaults::setStandard(nullptr);
    return status;
}
