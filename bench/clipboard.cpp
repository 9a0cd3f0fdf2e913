// The clipboard history's work (none at rest: it looks only when the
// clipboard says it changed): a 4K screenshot recorded, as a screenshot tool offers it
// (PNG) and as a program that offers only a picture that must be made into
// PNG (a bitmap), on the main thread and on the worker; the save that writes its PNG; a launch
// that loads three of them; the largest save of texts the text limit allows;
// and a launch over an older build's history holding 100 MB of text.

#include "RunBenchmarks.h"

#include "platform/desktop/PasteboardData.h"
#include "platform/storage/Defaults.h"
#include "platform/time/VirtualTime.h"
#include "support/FakePasteboard.h"
#include "tabs/clipboard/ClipboardHistory.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// A desktop-like 3840 × 2160 picture: flat areas, gradients and some text,
// which PNG compresses as it would a real screenshot.
const QImage& screenshot()
{
    static const QImage image = [] {
        QImage picture(3840, 2160, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 3840, 2160);
        sky.setColorAt(0, QColor(0x3b, 0x6e, 0xa8));
        sky.setColorAt(1, QColor(0xe0, 0x8a, 0x4c));
        painter.fillRect(picture.rect(), sky);
        for (int i = 0; i < 12; ++i) {
            const QRect window(200 + i * 280, 150 + i * 140, 1400, 900);
            painter.fillRect(window, QColor::fromHsv(i * 30, 40, 240));
            painter.fillRect(window.adjusted(0, 0, 0, -860), QColor(0x2a, 0x2a, 0x2e));
            for (int line = 0; line < 30; ++line)
                painter.drawText(window.adjusted(20, 60 + line * 26, -20, 0), Qt::AlignLeft | Qt::AlignTop,
                                 QStringLiteral("Строка %1 текста в окне %2 — the quick brown fox").arg(line).arg(i));
        }
        return picture;
    }();
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

const QByteArray& screenshotPng()
{
    static const QByteArray png = encoded(screenshot(), "PNG");
    return png;
}

const QByteArray& screenshotBmp()
{
    static const QByteArray bmp = encoded(screenshot(), "BMP");
    return bmp;
}

struct History {
    Defaults defaults;
    Defaults* previous = Defaults::setStandard(&defaults);
    VirtualTime time;
    FakePasteboard pasteboard;
    std::unique_ptr<ClipboardHistory> history;

    // `fresh`: over an empty folder; else over what an earlier history saved.
    explicit History(bool fresh = true)
    {
        if (fresh)
            QDir(ClipboardHistory::standardFolder()).removeRecursively();
        // Kept on disk, so every picture is written.
        defaults.set(QStringLiteral("setting.clipboardPersist"), true);
        history = std::make_unique<ClipboardHistory>(time, time, pasteboard);
        history->start();
    }
    ~History()
    {
        history.reset();
        Defaults::setStandard(previous);
    }

    void look() { time.advance(ClipboardHistory::lookDelay); }
    // Until the worker's answer is recorded.
    void awaitPicture()
    {
        while (history->copyUnderWay())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

// As a screenshot tool offers it, or as a program that offers only a
// picture that must be made into PNG (a bitmap).
QMimeData* screenshotData(bool asPng)
{
    auto* data = new QMimeData;
    data->setData(asPng ? QStringLiteral("image/png") : QStringLiteral("image/bmp"),
                  asPng ? screenshotPng() : screenshotBmp());
    return data;
}

// What the main thread does for one copy of a fresh screenshot: the look that
// reads it and hands it to the worker (the recording when the answer comes
// back only inserts the entry).
void recordScreenshot(benchmark::State& state, bool asPng)
{
    History h;
    for (auto _ : state) {
        h.history->clear();
        h.pasteboard.copyElsewhere(screenshotData(asPng));
        QElapsedTimer look;
        look.start();
        h.look();
        state.SetIterationTime(double(look.nsecsElapsed()) / 1e9);
        h.awaitPicture();
    }
}
void BM_RecordScreenshotPng(benchmark::State& state) { recordScreenshot(state, true); }
void BM_RecordScreenshotImage(benchmark::State& state) { recordScreenshot(state, false); }
// Only the look is timed, and it takes little: eight copies, each waiting for
// the worker's answer.
BENCHMARK(BM_RecordScreenshotPng)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK(BM_RecordScreenshotImage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// The worker's part: PNG bytes (encoded when the clipboard held no PNG) and the thumbnail.
void pictureWork(benchmark::State& state, bool asPng)
{
    const PasteboardData::Picture picture{asPng ? screenshotPng() : screenshotBmp(), {}};
    for (auto _ : state) {
        const std::optional<QByteArray> png = picture.png();
        benchmark::DoNotOptimize(ClipboardHistory::thumb(png.value()));
    }
}
void BM_PictureWorkPng(benchmark::State& state) { pictureWork(state, true); }
void BM_PictureWorkImage(benchmark::State& state) { pictureWork(state, false); }
BENCHMARK(BM_PictureWorkPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureWorkImage)->Unit(benchmark::kMillisecond);

// The save after a screenshot was recorded: history.json and the picture's PNG.
void BM_SaveScreenshot(benchmark::State& state)
{
    History h;
    for (auto _ : state) {
        state.PauseTiming();
        h.history->clear();
        h.history->saveNow();
        h.pasteboard.copyElsewhere(screenshotData(true));
        h.look();
        h.awaitPicture();
        state.ResumeTiming();
        h.history->saveNow();
    }
}
BENCHMARK(BM_SaveScreenshot)->Unit(benchmark::kMillisecond);

// What the main thread does at a launch with three screenshots kept:
// history.json and the PNGs read (their thumbnails come from the worker).
void BM_LoadThreeScreenshots(benchmark::State& state)
{
    {
        History h;
        for (int i = 0; i < 3; ++i) {
            QImage shot = screenshot();
            shot.setPixel(i, 0, 0xff0000);
            h.pasteboard.copyElsewhere(PasteboardData::png(encoded(shot, "PNG")));
            h.look();
            h.awaitPicture();
        }
        h.history->saveNow();
    }
    for (auto _ : state) {
        QElapsedTimer load;
        load.start();
        History h(false);
        state.SetIterationTime(double(load.nsecsElapsed()) / 1e9);
        // The thumbnails are the worker's: waited for untimed.
        while (std::any_of(h.history->entries().cbegin(), h.history->entries().cend(),
                           [](const ClipEntry& e) { return e.image() && e.image()->thumb.isNull(); }))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
BENCHMARK(BM_LoadThreeScreenshots)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// The largest save the text limit allows at the default limit of ten
// entries: ten texts of a mebibyte each, on the main thread.
void BM_SaveTenLongestTexts(benchmark::State& state)
{
    History h;
    for (int i = 0; i < 10; ++i) {
        h.pasteboard.copyElsewhere(
            PasteboardData::text(QString(ClipboardHistory::textLimit, QChar(u'a' + i))));
        h.look();
    }
    for (auto _ : state)
        h.history->saveNow();
}
BENCHMARK(BM_SaveTenLongestTexts)->Unit(benchmark::kMillisecond);

// A launch over the history an older build wrote after 100 MB were copied:
// read only as far as it is kept.
void BM_LoadAnOlderHugeHistory(benchmark::State& state)
{
    const QString folder = ClipboardHistory::standardFolder();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/history.json"));
    file.open(QIODevice::WriteOnly);
    file.write(R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","date":700000000,"pinned":true,"text":")");
    const QByteArray line(1024 * 1024, 'x');
    for (int i = 0; i < 100; ++i)
        file.write(line);
    file.write(R"("}])");
    file.close();
    for (auto _ : state) {
        QElapsedTimer load;
        load.start();
        History h(false);
        state.SetIterationTime(double(load.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(h.history->entries().size());
    }
}
BENCHMARK(BM_LoadAnOlderHugeHistory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir temporary;

    qputenv("XDG_DATA_HOME", temporary.path().toUtf8());
    return runBenchmarks<QApplication>(argc, argv);
}
