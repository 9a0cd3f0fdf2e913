// The shelf's work on the main thread: reading and writing a full shelf of 50
// entries (every change writes the whole file), and one that holds a text of
// 10 MB, checking the files of 50 entries, which runs at every opening of
// the shelf panel, and a drop of thousands of files.

#include "RunBenchmarks.h"

#include "platform/core/Random.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/Defaults.h"
#include "platform/storage/FileBookmark.h"
#include "platform/time/VirtualTime.h"
#include "shelf/store/ShelfFile.h"
#include "shelf/store/ShelfStore.h"
#include "shell/DroppedData.h"
#include "support/FakePasteboard.h"
#include "support/FakeWorkspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir* home = nullptr;

struct Shelf {
    VirtualTime time;
    SeededRandom random{1};
    FakeWorkspace workspace;
    FakePasteboard pasteboard;
    QString folder;
    std::unique_ptr<ShelfStore> store;

    // 50 files in a folder that holds `others` more, on a fresh shelf, the
    // first `pinned` of them pinned.
    explicit Shelf(int others = 0, int pinned = 0)
    {
        QDir(AppPaths::dataFolder()).removeRecursively();
        folder = home->path() + QStringLiteral("/files");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (int i = 0; i < others; ++i)
            touch(QStringLiteral("other %1.txt").arg(i));
        // Written as a shelf of earlier runs would have left it.
        QList<ShelfItem> items;
        for (int i = 0; i < ShelfStore::limit; ++i) {
            ShelfItem item = ShelfItem::made(ShelfItem::Kind::file, time.now());
            item.path = touch(QStringLiteral("file %1.txt").arg(i));
            item.name = QFileInfo(*item.path).fileName();
            item.bookmark = FileBookmark::make(*item.path);
            if (i < pinned)
                item.pinned = true;
            items.append(item);
        }
        ShelfFile::save(items);
        store = std::make_unique<ShelfStore>(ShelfStore::Services{
            time, time, random, workspace, pasteboard, Defaults::standard(), ShelfWorker::installedProgram()});
    }

    QString touch(const QString& name) const
    {
        QFile f(folder + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
        return f.fileName();
    }
};

// The argument: the length of a text on one line put on the shelf too, as
// a drop of one stores it (49 files then); every change writes it again,
// every start reads it.
void loadFifty(benchmark::State& state)
{
    Shelf shelf;
    if (state.range(0) > 0)
        shelf.store->addText(QString(state.range(0), QLatin1Char('a')));
    for (auto _ : state)
        benchmark::DoNotOptimize(ShelfFile::load(shelf.time));
}
BENCHMARK(loadFifty)->Arg(0)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

void saveFifty(benchmark::State& state)
{
    Shelf shelf;
    if (state.range(0) > 0)
        shelf.store->addText(QString(state.range(0), QLatin1Char('a')));
    for (auto _ : state)
        ShelfFile::save(shelf.store->items());
}
BENCHMARK(saveFifty)->Arg(0)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

// Every file where it was left.
void refreshFifty(benchmark::State& state)
{
    Shelf shelf;
    for (auto _ : state)
        shelf.store->refresh();
}
BENCHMARK(refreshFifty)->Unit(benchmark::kMicrosecond);

// Every file deleted from a folder of 1,000: each one is looked for among its
// folder's files before it counts as missing.
void refreshFiftyMissing(benchmark::State& state)
{
    Shelf shelf(1000);
    for (int i = 0; i < ShelfStore::limit; ++i)
        QFile::remove(shelf.folder + QStringLiteral("/file %1.txt").arg(i));
    for (auto _ : state)
        shelf.store->refresh();
    if (shelf.store->missing().size() != ShelfStore::limit)
        state.SkipWithError("the files should be missing");
}
BENCHMARK(refreshFiftyMissing)->Unit(benchmark::kMicrosecond);

// The arguments: how many files a drop brings (a folder's worth selected in a
// file manager), onto a full shelf with how many of its entries pinned, from
// the drop's list as it arrives to its last fifty put on and one save. It
// took 133 s for 10,000 when each file was put on, saved and given a
// picture in turn. With an entry pinned every line is parsed, as one may
// name it.
void dropFiles(benchmark::State& state)
{
    Shelf shelf(0, int(state.range(1)));
    Drops::Contents dropped;
    dropped.uriList.emplace();
    for (int i = 0; i < state.range(0); ++i) {
        const QString path = shelf.folder + QStringLiteral("/dropped %1.txt").arg(i);
        *dropped.uriList += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    }
    for (auto _ : state)
        shelf.store->add(DroppedData(dropped));
}
// The sanitized test build, which only checks that the program runs, drops
// the smaller list once.
void dropSizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"files", "pinned"});
    for (const int pinned : {0, 5}) {
        bench->Args({10'000, pinned});
#ifdef NDEBUG
        bench->Args({100'000, pinned});
#endif
    }
#ifndef NDEBUG
    bench->Iterations(1);
#endif
    bench->Unit(benchmark::kMillisecond);
}
BENCHMARK(dropFiles)->Apply(dropSizes);

} // namespace

int main(int argc, char** argv)
{
    // Never the user's own shelf.
    QTemporaryDir dir;
    home = &dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")));
    return runBenchmarks<QApplication>(argc, argv);
}
