// Holds the stored level maps to their figures:
//   city-maps --check [level]
// Prints a verdict per level with its share of columns that have ground off
// the floor line and its heights over its own floor (the highest footing,
// the share of columns with footing three cells up, the longest flat
// stretch, the upper route's prizes); unwritten maps are listed as missing.
// A walked level still being re-authored to the height bars is marked "to
// come". Exit status 1 when a written map fails, or a chapter has no upper
// route.
#include "platformer/maps/CityLevels.h"
#include "platformer/maps/MapChecker.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) != QLatin1String("--check")) {
        std::fprintf(stderr, "usage: city-maps --check [level]\n");
        return 2;
    }
    int from = 0;
    int to = CityLevels::count - 1;
    if (args.size() > 1) {
        bool ok = false;
        from = to = args[1].toInt(&ok);
        if (!ok || from < 0 || from >= CityLevels::count) {
            std::fprintf(stderr, "city-maps: no level %s (0 ... 27)\n", qPrintable(args[1]));
            return 2;
        }
    }
    int failed = 0;
    QStringList missing;
    std::vector<MapReport> reports;
    for (int level = from; level <= to; ++level) {
        const MapReport report = MapChecker::checkLevel(level);
        reports.push_back(report);
        const ColumnHeights& h = report.heights.highest;
        const QString name =
            QStringLiteral("%1 %2 %3 % (%4/%5)  top %6  >=%7 %8 %  flat %9%10")
                .arg(level, 2)
                .arg(CityLevels::namespaceName(level), -16)
                .arg(qRound(100 * report.share.fraction()), 3)
                .arg(report.share.raised, 3)
                .arg(report.share.cols)
                .arg(h.top(), 2)
                .arg(HeightBars::lifted)
                .arg(qRound(100.0 * h.columnsAtLeast(HeightBars::lifted) / std::max(report.share.cols, 1)), 2)
                .arg(h.longestBelow(HeightBars::raised).length, 3)
                .arg(report.heights.upperPrizes.empty()
                         ? QString()
                         : QStringLiteral("  upper route %1").arg(report.heights.upperPrizes.size()));
        if (report.missing) {
            missing << QString::number(level);
            std::printf("%s: missing\n", qPrintable(name));
        } else if (report.passed()) {
            std::printf("%s: ok\n", qPrintable(name));
        } else {
            ++failed;
            std::printf("%s: %lld fault(s)\n", qPrintable(name), qlonglong(report.faults.size()));
            for (const QString& fault : report.faults)
                std::printf("    %s\n", qPrintable(fault));
        }
    }
    if (from == 0 && to == CityLevels::count - 1) {
        for (const QString& fault : MapChecker::checkSecondWays(reports)) {
            ++failed;
            std::printf("%s\n", qPrintable(fault));
        }
    }
    std::printf("%d failed; missing: %s\n", failed,
                missing.isEmpty() ? "none" : qPrintable(missing.join(QStringLiteral(", "))));
    return failed > 0 ? 1 : 0;
}
