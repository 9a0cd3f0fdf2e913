// Opens the real game panel with a small stand-in game, so a display test can
// look at the panel, its countdown and its keys before any real game exists.
// Usage: game_panel_probe [kind]   (fish when not given)

#include "expression/sound/GameAudio.h"
#include "games/engine/GameBase.h"
#include "games/engine/GameController.h"
#include "games/kinds/GameStats.h"
#include "platform/audio/QtAudioOutput.h"
#include "platform/core/Random.h"
#include "platform/linux/LinuxHaptics.h"
#include "platform/linux/QtScreens.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QApplication>
#include <QTimer>

#include <cmath>

namespace {

// Game time at a quarter of real time, so the 2.4 s countdown stays on the
// screen long enough to be photographed on a busy machine.
class SlowClock final : public Clock {
public:
    double uptime() const override { return real_.uptime() / 4; }
    QDateTime now() const override { return real_.now(); }
    QTimeZone timeZone() const override { return real_.timeZone(); }

private:
    SystemClock real_;
};

// A field with a ball bouncing in it and a line of text over it.
class ProbeGame : public GameBase {
public:
    void setup() override { area_ = field(680, 240); }
    void update(double dt, const GameInput& input) override
    {
        t_ += dt;
        score += input.clicks + int(input.chars.size());
    }
    void render() override
    {
        clear();
        boxes.push_back({area_, QColor(40, 44, 70), 18, QColor(120, 130, 200)});
        const double x = area_.left() + 40 + (area_.width() - 80) * (0.5 + 0.5 * std::sin(t_ * 2));
        dots.push_back({QPointF(x, area_.center().y()), 14, QColor(236, 90, 130)});
        texts.emplace_back(QStringLiteral("проба"), QPointF(area_.center().x(), area_.top() - 24), 22);
    }

private:
    QRectF area_;
    double t_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QApplication::setQuitOnLastWindowClosed(false);

    Defaults store(Defaults::standardFilePath());
    Defaults::setStandard(&store);
    DebugLog::start();

    SlowClock clock;
    QtScheduler scheduler;
    SeededRandom random;
    GameStats stats(store);
    QtScreens screens;
    QtAudioOutput output;
    GameAudio audio(output, scheduler);
    LinuxHaptics haptics;
    GameController games(clock, scheduler, random, screens, stats, audio, haptics);
    games.makeGame = [](GameKind) { return std::make_unique<ProbeGame>(); };
    games.onEnd = [] { QTimer::singleShot(200, qApp, &QCoreApplication::quit); };

    const auto kind =
        fromRawValue<GameKind>(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("fish"));
    if (!kind)
        return 2;
    QTimer::singleShot(0, &app, [&] { games.play(*kind); });
    const int status = app.exec();
    DebugLog::stop();
    Defaults::setStandard(nullptr);
    return status;
}
