// Plays a level headless from a key script with a fixed seed and prints
// what happened:
//   city-sim (--level N | --file F [--level N]) --seed S --script keys.txt [--trace]
// The script is run-length coded, one line per run: a tick count and the keys
// held ("60 right", "12 right+jump", "30 -"); '#' starts a comment. A key
// counts as pressed on the first tick it is held. Events (landings, deaths,
// pick-ups, checkpoints, the finish) are always printed; --trace adds the
// hero's state every tick.
#include "MapFile.h"

#include "platform/core/Random.h"
#include "platform/input/KeyCodes.h"
#include "platformer/game/CityGame.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>

#include <cstdio>

namespace {
struct Run {
    int ticks = 0;
    QSet<int> held;
};

std::optional<std::vector<Run>> readScript(const QString& path)
{
    static const QHash<QString, int> keys{
        {QStringLiteral("left"), KeyCode::leftArrow}, {QStringLiteral("right"), KeyCode::rightArrow},
        {QStringLiteral("down"), KeyCode::downArrow}, {QStringLiteral("up"), KeyCode::upArrow},
        {QStringLiteral("jump"), KeyCode::space},     {QStringLiteral("action"), KeyCode::x}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::vector<Run> runs;
    int lineNumber = 0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        ++lineNumber;
        const QString line = QString::fromUtf8(raw).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        Run run;
        bool ok = false;
        run.ticks = parts[0].toInt(&ok);
        if (!ok || run.ticks < 0) {
            std::fprintf(stderr, "city-sim: %s:%d: a tick count first\n", qPrintable(path), lineNumber);
            return std::nullopt;
        }
        for (const QString& name : parts.value(1).split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
            if (name == QLatin1String("-"))
                continue;
            if (!keys.contains(name)) {
                std::fprintf(stderr, "city-sim: %s:%d: no key \"%s\"\n", qPrintable(path), lineNumber,
                             qPrintable(name));
                return std::nullopt;
            }
            run.held.insert(keys.value(name));
        }
        runs.push_back(run);
    }
    return runs;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    MapChoice choice;
    quint64 seed = 1;
    QString script;
    bool trace = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString value = args.value(i + 1);
        if (args[i] == QLatin1String("--trace")) {
            trace = true;
        } else if (args[i] == QLatin1String("--level")) {
            choice.level = value.toInt(), ++i;
        } else if (args[i] == QLatin1String("--seed")) {
            seed = value.toULongLong(), ++i;
        } else if (args[i] == QLatin1String("--script")) {
            script = value, ++i;
        } else if (args[i] == QLatin1String("--file")) {
            QString error;
            choice.file = MapFile::read(value, error);
            ++i;
            if (!choice.file) {
                std::fprintf(stderr, "city-sim: %s\n", qPrintable(error));
                return 1;
            }
        }
    }
    const auto runs = script.isEmpty() ? std::nullopt : readScript(script);
    if (!runs || choice.level < 0 || choice.level >= CityLevels::count) {
        std::fprintf(stderr, "usage: city-sim (--level N | --file F [--level N]) --seed S --script keys.txt [--trace]\n");
        return 2;
    }
    if (choice.sections().empty()) {
        std::fprintf(stderr, "city-sim: level %d has no map yet\n", choice.level);
        return 1;
    }

    SeededRandom random(seed);
    CityGame game(choice.level, choice.sections());
    game.random = &random;
    game.screen = QSizeF(1512, 982);
    game.notch = QRectF(656, 0, 200, 32);
    int tick = 0;
    game.onEvent = [&tick](const QString& event) { std::printf("%6d  %s\n", tick, qPrintable(event)); };
    game.setup();
    QSet<int> before;
    for (const Run& run : *runs) {
        for (int i = 0; i < run.ticks && !game.over; ++i) {
            ++tick;
            GameInput input;
            input.held = run.held;
            input.pressed = run.held - before;
            before = run.held;
            game.update(1.0 / 60, input);
            if (trace) {
                const Hero& h = game.hero;
                std::printf("%6d  x=%.2f y=%.2f vx=%.1f vy=%.1f%s%s%s cam=%.1f\n", tick, h.x, h.y, h.vx, h.vy,
                            h.onGround ? " ground" : "", h.dead > 0 ? " dead" : "",
                            game.introOn ? " intro" : game.outroOn ? " outro" : "", game.cam);
            }
        }
    }
    std::printf("after %d ticks: %s; fish %d of %d, kittens %d, deaths %d, score %d\n", tick,
                game.over ? "finished" : "still playing", game.fishGot, game.totalFish, game.kittensGot, game.deaths,
                game.score);
    for (const QString& line : game.summary)
        std::printf("  %s\n", qPrintable(line));
    return 0;
}
