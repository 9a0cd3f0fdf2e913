// One platformer frame through the raster: fills, sprite blits, a scrolling
// backdrop, the frame image, and its nearest-neighbour scaling to the screen.

#include "RunBenchmarks.h"

#include "games/pixel/Raster.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Times one game frame stage by stage: drawing into the raster, turning it into an image, scaling
// that to the screen, and all three in a row. The sprites are computed by formula, so the runs
// need no asset files and draw the same pixels. Each benchmark builds its raster and scene before
// the timed loop, so sprite making is not counted, and a frame must be drawn before its image is
// taken.
PixelSprite checkered(int w, int h)
{
    PixelSprite sprite(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y) % 3 != 0)
                sprite.set(x, y, Pixel::fromRgb(0x203040u + std::uint32_t(x * 7 + y)));
    return sprite;
}

// A wide strip of buildings with lit windows: long opaque runs, as backdrops have.
PixelSprite skyline()
{
    PixelSprite strip(600, 120);
    for (int x = 0, i = 0; x < 600; x += 40, ++i) {
        // Heights stay within 40 to 109, below the strip's 120 rows: building 1 gets 40 + 37 = 77,
        // so its roof is at row 43 and its windows start at row 49.
        const int height = 40 + (i * 37) % 70;
        strip.fill(x, 120 - height, 34, height, Pixel::fromRgb(0x182038));
        for (int wy = 120 - height + 6; wy < 114; wy += 10)
            strip.fill(x + 6, wy, 4, 4, (wy + i) % 3 == 0 ? Pixel::fromRgb(0xF0D070) : 0);
    }
    return strip;
}

struct Scene {
    PixelSprite tile = checkered(16, 16);
    PixelSprite hero = checkered(32, 32);
    PixelSprite skyline = ::skyline();
    // Built from the member above, so it must stay declared after it.
    PixelSpans skylineSpans = skyline.makeSpans();
    int step = 0;

    void draw(Raster& r)
    {
        ++step;
        r.rect(0, 0, Raster::w, Raster::h, Pixel::fromRgb(0x101828));
        r.blitWrap(skyline, skylineSpans, step);
        // At the largest shift, 15, the 26 columns still reach x = 26 * 16 - 15 = 401; the first
        // one then starts at -15, so clipping at the left edge is measured too.
        for (int col = 0; col < 26; ++col)
            for (int row = 11; row < 15; ++row)
                r.blit(tile, col * 16 - step % 16, row * 16);
        // Odd heroes pass true for the flag, and only the sixth passes a colour, so one frame
        // takes several blit variants.
        for (int i = 0; i < 12; ++i)
            r.blit(hero, 20 + i * 30, 140, i % 2 == 1,
                   i == 5 ? std::optional<PixelWord>(0xFFFFFFFFu) : std::nullopt);
        r.line(0, 0, 399, 239, Pixel::fromRgb(0xFFD040));
    }
};

void BM_DrawFrame(benchmark::State& state)
{
    Raster r;
    // Kept across iterations, so the step grows and each frame is drawn at a new scroll offset.
    Scene scene;
    for (auto _ : state) {
        scene.draw(r);
        benchmark::DoNotOptimize(r.buf.data());
    }
}
BENCHMARK(BM_DrawFrame);

void BM_FrameImage(benchmark::State& state)
{
    Raster r;
    Scene scene;
    scene.draw(r);
    for (auto _ : state)
        benchmark::DoNotOptimize(r.image());
}
BENCHMARK(BM_FrameImage);

// The pixel view's work: the frame stretched to 1600 × 960 without smoothing.
void BM_ScaleToScreen(benchmark::State& state)
{
    Raster r;
    Scene scene;
    scene.draw(r);
    const QImage frame = r.image();
    QImage screen(1600, 960, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&screen);
        painter.drawImage(QRectF(0, 0, 1600, 960), frame);
        // Painting is finished before the pixels are read, and within the timed part.
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_ScaleToScreen);

void BM_WholeFrame(benchmark::State& state)
{
    Raster r;
    Scene scene;
    QImage screen(1600, 960, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        scene.draw(r);
        const QImage frame = r.image();
        QPainter painter(&screen);
        painter.drawImage(QRectF(0, 0, 1600, 960), frame);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_WholeFrame);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
