// The cost of the cat's frames: a coat's sheet is made once when the coat is
// first drawn (colour swaps, costume, the rows made in code), a frame once per
// coat, hat and cell, and every later frame is one hash look-up.
//
// Uses the application's sheets; where they are missing, a synthetic sheet of
// the same size in the sheet colours.

#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/CoatPalette.h"

#include <QColor>

#include <benchmark/benchmark.h>

namespace {

// Every cell holds a cat-sized block: outline around coat fur with shade,
// light and belly stripes, so the swap and the painters find work in each.
QImage syntheticSheet(int width, int rows)
{
    const int cell = width / 8;
    QImage sheet(width, rows * cell, QImage::Format_RGBA8888);
    sheet.fill(Qt::transparent);
    for (int top = 0; top < sheet.height(); top += cell) {
        for (int left = 0; left < width; left += cell) {
            for (int y = cell / 3; y < cell; ++y) {
                for (int x = cell / 5; x < cell * 4 / 5; ++x) {
                    const bool edge =
                        y == cell / 3 || y == cell - 1 || x == cell / 5 || x == cell * 4 / 5 - 1;
                    const std::uint32_t colors[] = {SheetColor::coat, SheetColor::shade, SheetColor::light,
                                                    SheetColor::belly};
                    sheet.setPixelColor(left + x, top + y,
                                        QColor::fromRgb(edge ? SheetColor::outline : colors[(y / 3) % 4]));
                }
            }
        }
    }
    return sheet;
}

QImage sheetImage(const QString& name)
{
    QImage bundled = CatSpriteSheet::bundleImage(name);
    if (!bundled.isNull())
        return bundled;
    static const QImage cat = syntheticSheet(256, 51);
    static const QImage dragon = syntheticSheet(512, 51);
    return name == QLatin1String("cat-quorvane") ? cat : dragon;
}

std::unique_ptr<CatSpriteSheet> loadSheet()
{
    return CatSpriteSheet::load(sheetImage);
}

// Making one coat's whole sheet, as when it is first drawn.
void coatSheet(benchmark::State& state)
{
    const auto skin = static_cast<CatSkin>(state.range(0));
    state.SetLabel(std::string(caseName(skin)));
    const auto sheet = loadSheet();
    for (auto _ : state) {
        sheet->trim(CatSkin::ginger, CatHat::none);
        benchmark::DoNotOptimize(sheet->image({0, 0}, skin, CatHat::none));
    }
}
BENCHMARK(coatSheet)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

// Loading the cat sheet and making every coat's sheet.
void everyCoatSheet(benchmark::State& state)
{
    for (auto _ : state) {
        const auto sheet = loadSheet();
        for (CatSkin skin : allCases<CatSkin>())
            benchmark::DoNotOptimize(sheet->image({0, 0}, skin, CatHat::none));
    }
}
BENCHMARK(everyCoatSheet)->Unit(benchmark::kMillisecond);

// A frame not made before: a crop and the hat's erase, over every cell and hat
// in turn.
void coldFrame(benchmark::State& state)
{
    const auto sheet = loadSheet();
    int next = 0;
    constexpr int cells = 57 * 8;
    for (auto _ : state) {
        if (next == cells * int(caseCount<CatHat>())) {
            state.PauseTiming();
            sheet->trim(CatSkin::gray, CatHat::none);
            next = 0;
            state.ResumeTiming();
        }
        const SpriteFrame frame{next % cells / 8, next % 8};
        const auto hat = static_cast<CatHat>(next / cells);
        ++next;
        benchmark::DoNotOptimize(sheet->image(frame, CatSkin::ginger, hat));
    }
}
BENCHMARK(coldFrame);

// A frame already made: what every tick of the cat on screen costs.
void warmFrame(benchmark::State& state)
{
    const auto sheet = loadSheet();
    sheet->image({26, 2}, CatSkin::hero, CatHat::crown);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet->image({26, 2}, CatSkin::hero, CatHat::crown));
}
BENCHMARK(warmFrame);

} // namespace

BENCHMARK_MAIN();
