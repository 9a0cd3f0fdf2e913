// The bosses as the game draws them, so a person can look them over: one row
// per kind, one column per look (each of the four states, hit, facing left,
// a wreck one second after the defeat, and the third phase with the beam,
// the gold laser and half an ice coat), at 2× on the frame's own black.
//
//   platformer-boss-sheet --output <file.png>

#include "platformer/game/CityGame.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int scale = 2;
constexpr QRect crop(30, 0, 260, 170); // frame pixels around the boss
constexpr int labelHeight = 22;
constexpr int margin = 12;

struct Look {
    const char* name;
    void (*apply)(Boss&);
};

const Look looks[] = {
    {"состояние 0", [](Boss& b) { b.state = 0; }},
    {"состояние 1", [](Boss& b) { b.state = 1; }},
    {"состояние 2", [](Boss& b) { b.state = 2; }},
    {"состояние 3", [](Boss& b) { b.state = 3; }},
    {"удар", [](Boss& b) { b.flash = 0.2; }},
    {"влево", [](Boss& b) { b.dir = -1; }},
    {"обломки, 1 с", [](Boss& b) { b.dead = true, b.on = false, b.deathT = 1; }},
    {"фаза 3", [](Boss& b) {
         b.phase = 3, b.beamPhase = 2, b.laserT = 0.3, b.laserX = 150, b.gold = true, b.armor = 0.5;
     }},
};

QImage frameImage(CityGame& game, const Boss& boss)
{
    std::fill(game.raster.buf.begin(), game.raster.buf.end(), 0xFF000000u);
    game.drawBoss(boss);
    return game.raster.image().copy(crop).scaled(crop.width() * scale, crop.height() * scale,
                                                 Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--output"));
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: platformer-boss-sheet --output <file.png>\n");
        return 2;
    }
    const QString output = args[at + 1];
    const int cellW = crop.width() * scale, cellH = crop.height() * scale + labelHeight;
    const int columns = int(std::size(looks));
    QImage sheet(margin + columns * (cellW + margin), margin + 10 * (cellH + margin), QImage::Format_RGB32);
    sheet.fill(QColor(0x3a, 0x3f, 0x4b));
    QPainter painter(&sheet);
    painter.setPen(QColor(0xe8, 0xe8, 0xee));
    for (int kind = 0; kind <= 9; ++kind)
        for (int c = 0; c < columns; ++c) {
            CityGame game(0);
            game.time = 1.234;
            Boss boss;
            boss.kind = kind;
            boss.hp = boss.maxHP() - 3;
            boss.x = 150;
            boss.y = 70;
            boss.lowY = 110;
            boss.beamY = 100;
            boss.dir = 1;
            boss.on = true;
            const QString name = boss.name();
            looks[c].apply(boss);
            const int x = margin + c * (cellW + margin), y = margin + kind * (cellH + margin);
            painter.drawText(QRect(x, y, cellW, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("%1 · %2").arg(name, QString::fromUtf8(looks[c].name)));
            painter.drawImage(x, y + labelHeight, frameImage(game, boss));
        }
    painter.end();
    QDir().mkpath(QFileInfo(output).absolutePath());
    if (!sheet.save(output)) {
        std::fprintf(stderr, "platformer-boss-sheet: cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}
