// Hosts the cat on its tongue in the notch panel with speech, its sounds, the
// shelf store and the prankster, on the real X11 pointer, so test_pranks.sh
// can see pranks played on the desktop without waiting 10 to 20 minutes for
// each: a command moves the prankster's clock on to the next due moment, and
// the prankster is asked every quarter second besides its own 20 s tick.
// Reads commands on its standard input, one a line:
//   card TEXT  puts a text card on the shelf
//   due        moves the prankster's clock 1200 s on: a prank is due at once
//   buttons    prints the shown offer's buttons, "button <x> <y> <width> <height>"
//              a line in X pixels of the root, then "end"
//   shelf      prints the shelf's texts, "card <text>" a line, then "end"

#include "ProbeCommands.h"
#include "TongueCat.h"
#include "app/HubPranks.h"
#include "cat/cursor/CursorTracker.h"
#include "expression/pranks/Prankster.h"
#include "expression/sound/SoundPlayer.h"
#include "expression/speech/Speech.h"
#include "expression/speech/SpeechBubbleView.h"
#include "expression/speech/SpeechUI.h"
#include "platform/core/Random.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/PulseAudioOutput.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/QtScreens.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/x11/X11InputIdle.h"
#include "platform/x11/X11InputMonitor.h"
#include "shelf/store/ShelfStore.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

// The system's clock, `ahead` seconds on in uptime.
class AheadClock final : public Clock {
public:
    double uptime() const override { return system.uptime() + ahead; }
    QDateTime now() const override { return system.now(); }
    QTimeZone timeZone() const override { return system.timeZone(); }

    SystemClock system;
    double ahead = 0;
};

void printButtons(Speech& speech)
{
    if (speech.panel().isVisible()) {
        const QRectF panel = QtScreens::desktopSpace().toQt(speech.panel().frame());
        const SpeechBubbleView::Layout layout = SpeechBubbleView::layOut(speech.ui(), panel.size());
        for (const QRectF& button : layout.buttons) {
            const QRect at = button.translated(panel.topLeft()).toRect();
            std::printf("button %d %d %d %d\n", at.x(), at.y(), at.width(), at.height());
        }
    }
    std::printf("end\n");
    std::fflush(stdout);
}

void printShelf(const ShelfStore& shelf)
{
    for (const ShelfItem& item : shelf.items())
        std::printf("card %s\n", item.text.value_or(item.name).toUtf8().constData());
    std::printf("end\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QApplication::setQuitOnLastWindowClosed(false);

    SystemClock clock;
    Defaults store(Defaults::standardFilePath(), clock);
    Defaults::setStandard(&store);
    DebugLog::start();

    AheadClock prankClock;
    QtScheduler scheduler;
    SeededRandom random;
    QtScreens screens;
    X11InputMonitor input;
    X11InputIdle idle;
    PulseAudioOutput audio;
    LinuxWorkspace workspace(clock);
    QtPasteboard pasteboard;

    const std::optional<ScreenInfo> home = NotchGeometry::homeScreen(screens);
    if (!home)
        return 2;
    TongueCat cat(*home, clock, scheduler, random);

    SoundPlayer sounds(audio, scheduler, clock, random);
    Speech speech(cat.brain, &cat.panel, {clock, scheduler, random, screens, idle});
    ShelfStore shelf({clock, scheduler, random, workspace, pasteboard, Defaults::standard(), QString()});
    Prankster prankster(cat.brain, &cat.panel, speech, {prankClock, scheduler, random, input, sounds});
    HubPranks::wireShelf(prankster, &shelf);
    CursorTracker tracker(cat.brain, &cat.panel, input, clock, scheduler);
    tracker.onMove = [&](Point point) {
        speech.cursorMoved();
        prankster.cursorMoved(point);
    };
    tracker.start();
    speech.start();
    prankster.start();
    QTimer often;
    QObject::connect(&often, &QTimer::timeout, &prankster, &Prankster::tick);
    often.start(250);

    const ProbeCommands commands([&](const QString& line) {
        if (line.startsWith(QLatin1String("card ")))
            shelf.addText(line.mid(5));
        else if (line == QLatin1String("due"))
            prankClock.ahead += 1200;
        else if (line == QLatin1String("buttons"))
            printButtons(speech);
        else if (line == QLatin1String("shelf"))
            printShelf(shelf);
    });
    DebugLog::write("prank", "проба готова");

    const int status = app.exec();
    DebugLog::stop();
    Defaults::setStandard(nullptr);
    return status;
}
