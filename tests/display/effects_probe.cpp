// The desktop effects of the cat's tricks over a plain window, for
// test_desktop_effects.sh and test_without_compositor.sh. As in the app, the
// effects follow the desktop's compositor and, without one, their windows
// take the shape of what they draw. The window (the desktop's blue, all but the
// screen's bottom row) prints every click it gets with the effect whose panel
// lay over that point at the time; lines on stdin fire the effects, in Qt's
// screen coordinates (y down):
//   web X Y right|left     paw X Y right|left     clear
//   fire X1 Y1 X2 Y2       firework X1 Y1 X2 Y2
// The fire and the firework are fired again as each ends, until the next
// line, so they can be photographed and clicked at on a busy machine.

#include "ProbeCommands.h"
#include "cat/brain/CatBrain.h"
#include "expression/effects/CornerWeb.h"
#include "expression/effects/FireBreath.h"
#include "expression/effects/FireColors.h"
#include "expression/effects/Fireworks.h"
#include "expression/effects/PawSignal.h"
#include "platform/linux/QtScreens.h"
#include "platform/x11/X11Compositor.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "shell/NotchPanel.h"
#include "shell/WindowOutlines.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cstdio>
#include <functional>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Names the effect panel that covers a point, so the test knows a click went
// through it rather than beside it.
using Covering = std::function<QString(Point)>;

class Desk final : public QWidget {
public:
    explicit Desk(Covering covering) : covering_(std::move(covering))
    {
        setWindowFlag(Qt::FramelessWindowHint);
        // A point short of the screen's height: openbox takes a frameless
        // window the size of the screen for a full-screen one, and stacks it
        // over the overlays while it has the focus.
        setGeometry(QGuiApplication::primaryScreen()->geometry().adjusted(0, 0, 0, -1));
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0x3b, 0x6e, 0xa8)); }
    void showEvent(QShowEvent*) override { say(QStringLiteral("ready")); }
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPointF at = e->globalPosition();
        say(QStringLiteral("click %1 %2 under %3")
                .arg(at.x())
                .arg(at.y())
                .arg(covering_(QtScreens::desktopSpace().fromQt(at))));
    }

private:
    Covering covering_;
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    SystemClock clock;
    QtScheduler scheduler;
    QtScreens screens;
    X11Compositor compositor;
    const WindowOutlines outlines(compositor);
    CornerWeb web(scheduler, clock, compositor);
    PawSignal paw(scheduler, clock, compositor);
    FireBreath fire(scheduler);
    Fireworks fireworks(scheduler);
    fireworks.onBurst = [] { say(QStringLiteral("burst")); };

    const auto covering = [&](Point p) {
        const std::pair<const char*, NotchPanel*> panels[] = {
            {"web", &web.panel()}, {"thread", &web.shotPanel()}, {"paw", &paw.panel()},
            {"fire", &fire.panel()}, {"firework", &fireworks.panel()}};
        for (const auto& [name, panel] : panels) {
            if (panel->isVisible() && panel->frame().contains(p))
                return QString::fromLatin1(name);
        }
        return QStringLiteral("nothing");
    };
    Desk desk(covering);
    desk.show();

    const auto model = [](double x, double y) { return QtScreens::desktopSpace().fromQt(QPointF(x, y)); };
    TimerHandle again;
    const auto run = [&](const QString& line) {
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto n = [&](int i) { return i < w.size() ? w[i].toDouble() : 0.0; };
        const Rect visible = screens.screens().first().visibleFrame;
        again.cancel();
        if (w.value(0) == QLatin1String("web")) {
            web.shoot(model(n(1), n(2)), w.value(3) == QLatin1String("right"), visible);
        } else if (w.value(0) == QLatin1String("paw")) {
            paw.show(model(n(1), n(2)), w.value(3) == QLatin1String("right"), visible);
        } else if (w.value(0) == QLatin1String("clear")) {
            web.clear();
            paw.clear();
        } else if (w.value(0) == QLatin1String("fire")) {
            const auto breathe = [&, from = model(n(1), n(2)), to = model(n(3), n(4))] {
                if (!fire.panel().isVisible())
                    fire.breathe(from, to, FireColors::of(CatSkin::dragonRuby), {});
            };
            breathe();
            again = scheduler.every(0.1, breathe);
        } else if (w.value(0) == QLatin1String("firework")) {
            const auto launch = [&, from = model(n(1), n(2)), to = model(n(3), n(4))] {
                if (!fireworks.panel().isVisible())
                    fireworks.launch(from, to);
            };
            launch();
            again = scheduler.every(0.1, launch);
        } else {
            say(QStringLiteral("unknown: ") + line);
            return;
        }
        say(QStringLiteral("done: ") + line);
    };
    const ProbeCommands commands(run);
    return app.exec();
}
