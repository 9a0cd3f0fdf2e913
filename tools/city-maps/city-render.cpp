// Plays a level (or the map hub) headless and writes what the player sees at
// the asked moments, so a person can look at the drawing:
//   city-render (--level N | --file F [--level N] | --hub) [--seed S] [--script keys.txt]
//               [--intro] [--screen WxH] --at t1,t2,… --out dir/
// The moments are seconds of ticks from the start (60 a second). Each frame
// is written at 3× with the overlay's texts over it, in the overlay's type
// and on its plates, as they lie over the frame on a screen of WxH points
// (1512x982 unless told; a 1280x800 laptop shows the frame at 2 points a
// pixel, where the texts take the most of it). The intro page is closed on
// the first tick unless --intro keeps it; the script and the chance are
// city-sim's, so a stored run (runs/NN.keys, whose first jump closes the
// page) replays as there when given with --intro.
#include "KeyScript.h"
#include "MapFile.h"
#include "SheetCats.h"
#include "SimRun.h"

#include "games/overlay/GameOverlayView.h"
#include "platformer/game/CityGame.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>
#include <cstdio>

namespace {

constexpr int scale = 3;
// The overlay's plate under a text.
const QColor plateColour = QColor::fromRgbF(0.04f, 0.03f, 0.08f, 0.72f);

// The frame at 3×, and each text where the overlay puts it.
QImage picture(const CityGame& game)
{
    QImage out = game.pixelFrame.scaled(CityGame::frameW * scale, CityGame::frameH * scale, Qt::IgnoreAspectRatio,
                                        Qt::FastTransformation);
    QPainter painter(&out);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The texts are laid out in the screen's points around the frame.
    const double k = scale / game.pxScale;
    painter.scale(k, k);
    painter.translate(-game.frame.topLeft());
    for (const GameText& t : game.texts) {
        if (t.parts.isEmpty())
            continue;
        if (t.plate) {
            const QRectF plate = GameOverlayView::textBounds(t);
            const double radius = std::min(0.6 * t.size, plate.height() / 2);
            painter.setPen(Qt::NoPen);
            painter.setBrush(plateColour);
            painter.setOpacity(GameLines::opacity(t.parts).value_or(1.0));
            painter.drawRoundedRect(plate, radius, radius);
            painter.setOpacity(1);
        }
        painter.setFont(GameOverlayView::textFont(t.size));
        painter.setPen(t.parts.first().second);
        painter.drawText(QRectF(t.center.x() - 1000, t.center.y() - 100, 2000, 200), Qt::AlignCenter,
                         t.parts.first().first);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    MapChoice choice;
    quint64 seed = 1;
    QString script, out;
    bool hub = false, keepIntro = false;
    QSizeF screen(1512, 982);
    std::vector<int> moments;
    for (int i = 0; i < args.size(); ++i) {
        const QString value = args.value(i + 1);
        if (args[i] == QLatin1String("--hub")) {
            hub = true;
        } else if (args[i] == QLatin1String("--intro")) {
            keepIntro = true;
        } else if (args[i] == QLatin1String("--level")) {
            choice.level = value.toInt(), ++i;
        } else if (args[i] == QLatin1String("--seed")) {
            seed = value.toULongLong(), ++i;
        } else if (args[i] == QLatin1String("--script")) {
            script = value, ++i;
        } else if (args[i] == QLatin1String("--screen")) {
            const QStringList wh = value.split(QLatin1Char('x'));
            screen = QSizeF(wh.value(0).toDouble(), wh.value(1).toDouble());
            ++i;
        } else if (args[i] == QLatin1String("--out")) {
            out = value, ++i;
        } else if (args[i] == QLatin1String("--at")) {
            for (const QString& t : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                moments.push_back(int(std::lround(t.toDouble() * 60)));
            ++i;
        } else if (args[i] == QLatin1String("--file")) {
            QString error;
            choice.file = MapFile::read(value, error);
            ++i;
            if (!choice.file) {
                std::fprintf(stderr, "city-render: %s\n", qPrintable(error));
                return 1;
            }
        }
    }
    std::optional<KeyScript> keys = KeyScript{};
    if (!script.isEmpty()) {
        QString error;
        keys = KeyScript::read(script, error);
        if (!keys) {
            std::fprintf(stderr, "city-render: %s\n", qPrintable(error));
            return 2;
        }
    }
    if (out.isEmpty() || moments.empty() || screen.width() < CityGame::frameW ||
        (!hub && (choice.level < 0 || choice.level >= CityLevels::count))) {
        std::fprintf(stderr, "usage: city-render (--level N | --file F [--level N] | --hub) [--seed S] "
                             "[--script keys.txt] [--intro] [--screen WxH] --at t1,t2,… --out dir/\n");
        return 2;
    }
    if (!hub && choice.sections().empty()) {
        std::fprintf(stderr, "city-render: level %d has no map yet\n", choice.level);
        return 1;
    }
    QDir().mkpath(out);

    // The hero is cut from the cat's own sheet, as in the app.
    SheetCats cats;
    // city-sim's runner, so a stored run plays here as it does there.
    if (hub) {
        choice.level = -1;
        choice.file.reset();
    }
    SimRun run(choice, seed, screen);
    CityGame& game = run.game;
    game.cats = &cats.cats;
    if (!keepIntro)
        game.introOn = false;

    // The script's runs, then nothing held, to the last moment asked, a
    // picture at each; a moment after the level's end shows its last screen.
    // The first picture that cannot be written stops the play.
    const int last = *std::max_element(moments.begin(), moments.end());
    int tick = 0;
    const auto frame = [&] {
        game.render();
        if (std::find(moments.begin(), moments.end(), tick) != moments.end()) {
            const QString name = QDir(out).filePath(
                QStringLiteral("%1-%2.png").arg(hub ? QStringLiteral("hub") : QStringLiteral("level%1").arg(game.level))
                    .arg(tick / 60.0, 0, 'f', 2));
            if (!picture(game).save(name)) {
                std::fprintf(stderr, "city-render: cannot write %s\n", qPrintable(name));
                return false;
            }
            std::printf("%s\n", qPrintable(name));
        }
        return true;
    };
    bool written = frame();
    if (written && tick < last)
        run.play(*keys, [&] {
            ++tick;
            written = frame();
            return written && tick < last;
        });
    while (written && tick < last) {
        run.tick({});
        ++tick;
        written = frame();
    }
    return written ? 0 : 1;
}
