// Draws a composed level map as coloured cells with its objects marked, and
// the checker's verdicts under it:
//   city-map --level N --out map.png
//   city-map --file F [--level N] --out map.png   (N gives the figures, default 0)
//   city-map --sheet --out sheet.png              (all 28 stored maps, one under another)
#include "MapFile.h"

#include "platformer/maps/CityLevelData.h"
#include "platformer/maps/MapChecker.h"
#include "platformer/maps/MapLegend.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {
constexpr int cellPx = 8;

// The code is the index into the list, so the colours must stay in the order of the tile codes.
// Codes 0 to 12 have one; anything higher shows as magenta and stands out.
QColor tileColour(std::uint8_t code)
{
    static const QColor colours[] = {
        QColor(0x1C, 0x20, 0x30), QColor(0x8A, 0x5A, 0x3C), QColor(0x6A, 0x6E, 0x80),
        QColor(0xC8, 0xA0, 0x50), QColor(0x50, 0x50, 0x58), QColor(0x40, 0x90, 0x60),
        QColor(0x90, 0x40, 0x60), QColor(0x5A, 0x44, 0x30), QColor(0xA8, 0xD8, 0xF8),
        QColor(0x78, 0xA8, 0xD0), QColor(0x40, 0x40, 0x48), QColor(0xD0, 0xF0, 0xFF),
        QColor(0x60, 0x90, 0xE0),
    };
    return code < std::size(colours) ? colours[code] : Qt::magenta;
}

// Roles without a case of their own share the purple at the end.
QColor markColour(MapLegend::Role role)
{
    using MapLegend::Role;
    switch (role) {
    case Role::spawn:
        return Qt::green;
    case Role::exit:
        return Qt::white;
    case Role::trap:
    case Role::boss:
        return Qt::red;
    case Role::fish:
    case Role::iceFish:
        return QColor(0x5A, 0xB4, 0xF0);
    case Role::kitten:
        return QColor(0xF8, 0x9C, 0xC8);
    case Role::checkpoint:
        return Qt::yellow;
    case Role::enemy:
        return QColor(0xF8, 0x60, 0x30);
    case Role::platform:
        return QColor(0xE0, 0xC0, 0x80);
    default:
        return QColor(0xC0, 0x80, 0xF0);
    }
}

// Needs a level that has figures and a choice with at least one section, as both are used without
// a test here; main() and drawSheet() see to that first.
QImage drawLevel(const MapChoice& choice)
{
    const QStringList rows = CityLevelData::rows(choice.sections());
    const QStringList faults = MapChecker::check(*MapFiguresTable::of(choice.level), choice.sections());
    const int cols = int(rows.front().size());
    const int lineHeight = 14;
    const int textLines = 1 + int(faults.size());
    // At least 480 wide to leave room for the text: 40 columns would take only 320. Two faults
    // make three text lines, so the height is 120 + 8 + 42 = 170.
    QImage image(std::max(cols * cellPx, 480), 15 * cellPx + 8 + textLines * lineHeight,
                 QImage::Format_RGB32);
    image.fill(QColor(0x10, 0x10, 0x18));
    QPainter painter(&image);
    for (int r = 0; r < 15; ++r) {
        for (int c = 0; c < cols; ++c) {
            // A character the legend does not know gives no entry and is painted as code 0.
            const auto* entry = MapLegend::find(rows[r][c].toLatin1());
            const QRect cell(c * cellPx, r * cellPx, cellPx, cellPx);
            painter.fillRect(cell, tileColour(entry ? entry->tile : 0));
            // An entry with an empty tile gets a mark of 4 by 4 pixels in the middle of its cell,
            // so the background still shows around it.
            if (entry && entry->tile == MapLegend::Tile::empty)
                painter.fillRect(cell.adjusted(2, 2, -2, -2), markColour(entry->role));
        }
    }
    // A short line under every tenth column, 80 pixels apart, helps to count columns; it fits in
    // the 8 pixels kept free above the text.
    for (int c = 0; c < cols; c += 10)
        painter.fillRect(c * cellPx, 15 * cellPx, 1, 4, Qt::gray);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(faults.isEmpty() ? Qt::green : Qt::red);
    // This is the baseline of the first text line: 120 + 8 + 14 - 3 = 139, three pixels above the
    // line's lower edge.
    int y = 15 * cellPx + 8 + lineHeight - 3;
    // A map read from a file gets no name, because its level number only picks the figures it is
    // held to.
    const QString name =
        choice.file ? QString() : QStringLiteral(" (%1)").arg(CityLevels::namespaceName(choice.level));
    painter.drawText(
        4, y,
        faults.isEmpty()
            ? QStringLiteral("level %1%2: meets its figures").arg(choice.level).arg(name)
            : QStringLiteral("level %1%2: %3 fault(s)").arg(choice.level).arg(name).arg(faults.size()));
    // y moves down before each fault is drawn, which leaves the verdict's line alone and uses up
    // exactly the lines counted into the height.
    for (const QString& fault : faults)
        painter.drawText(12, y += lineHeight, fault);
    painter.end();
    return image;
}

// Works in two passes, since the sheet's size is known only once every level is drawn: the first
// draws them and adds up the sizes, the second pastes them in level order. Levels without a map
// are left out.
QImage drawSheet()
{
    std::vector<QImage> levels;
    int w = 0;
    int h = 0;
    for (int level = 0; level < CityLevels::count; ++level) {
        MapChoice choice;
        choice.level = level;
        if (choice.sections().empty())
            continue;
        levels.push_back(drawLevel(choice));
        w = std::max(w, levels.back().width());
        h += levels.back().height() + cellPx;
    }
    // The lower bound of 1 keeps this a real image even when no level has a map.
    QImage sheet(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    int y = 0;
    for (const QImage& level : levels) {
        painter.drawImage(0, y, level);
        y += level.height() + cellPx;
    }
    return sheet;
}
} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the application object is built, which picks its platform then;
    // offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    MapChoice choice;
    QString out;
    bool sheet = false;
    for (int i = 0; i < args.size(); ++i) {
        // Past the last argument this is an empty string, so a closing --out without a path ends
        // in the usage text.
        const QString value = args.value(i + 1);
        if (args[i] == QLatin1String("--sheet")) {
            sheet = true;
        } else if (args[i] == QLatin1String("--level")) {
            choice.level = value.toInt(), ++i;
        } else if (args[i] == QLatin1String("--file")) {
            QString error;
            choice.file = MapFile::read(value, error);
            ++i;
            if (!choice.file) {
                std::fprintf(stderr, "city-map: %s\n", qPrintable(error));
                return 1;
            }
        } else if (args[i] == QLatin1String("--out")) {
            out = value, ++i;
        }
    }
    // The range test also guards the lookup of the level's figures in drawLevel().
    if (out.isEmpty() || choice.level < 0 || choice.level >= CityLevels::count) {
        std::fprintf(stderr, "usage: city-map (--level N | --file F [--level N] | --sheet) --out map.png\n");
        return 2;
    }
    // Only a single map must exist; the sheet skips the ones that do not.
    if (!sheet && choice.sections().empty()) {
        std::fprintf(stderr, "city-map: level %d has no map yet\n", choice.level);
        return 1;
    }
    const QImage image = sheet ? drawSheet() : drawLevel(choice);
    // The image format follows from the ending of the file name.
    if (!image.save(out)) {
        std::fprintf(stderr, "city-map: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
