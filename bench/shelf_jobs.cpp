// The shelf's image jobs as the worker program runs them: a 12-megapixel
// photo shrunk to 1920 pixels, and compressed to 300 КБ.

#include "shelf/jobs/ImageCodec.h"
#include "shelf/jobs/ImageJobs.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir* folder = nullptr;

// A 4000 × 3000 photo with detail everywhere (smooth colour and fine grain),
// so neither JPEG nor the quality search has an easy time.
const QString& photo()
{
    static const QString path = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        quint32 seed = 1;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int grain = int(seed >> 27) - 16;
                line[x] = qRgb(std::clamp(x * 255 / 4000 + grain, 0, 255), std::clamp(y * 255 / 3000 + grain, 0, 255),
                               std::clamp(128 + grain * 2, 0, 255));
            }
        }
        const QString file = folder->path() + QStringLiteral("/photo.jpg");
        image.save(file, "jpeg", 92);
        return file;
    }();
    return path;
}

void shrinkTo1920(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage shrunk = ImageCodec::loadFitted(photo(), 1920);
        benchmark::DoNotOptimize(ImageCodec::encode(shrunk, ImageFormat::jpeg));
    }
}
BENCHMARK(shrinkTo1920)->Unit(benchmark::kMillisecond);

void compressTo300KB(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage upright = ImageCodec::loadOriented(photo());
        const auto data = ImageJobs::fitted(upright, 300 * 1024);
        if (!data)
            state.SkipWithError("no fit");
        state.counters["bytes"] = data ? double(data->size()) : 0;
    }
}
BENCHMARK(compressTo300KB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    photo(); // made before the timing starts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
