// The notes store with 10,000 and with 100,000 notes (48 MB): what the main
// thread pays at the start (making the store; the file is read on the store's
// own thread, `wholeRead` is that whole read), for the list the notes page asks
// for on every redraw (all of them, and filtered by a search that finds some
// and one that finds none; the goal is 10 ms at most at 10,000), for a new
// note as the note key makes one, and for a save (`save` on the main thread,
// `saveWritten` until the file is on disk).

#include "RunBenchmarks.h"

#include "platform/time/VirtualTime.h"
#include "support/FakeWorkspace.h"
#include "tabs/notes/NotesFile.h"
#include "tabs/notes/NotesStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

// The notebooks measured; the sanitized test build, which only checks that
// the program runs, makes the small one alone.
void sizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(10'000);
#ifdef NDEBUG
    bench->Arg(100'000);
#endif
    bench->Unit(benchmark::kMillisecond);
}

// A whole read or write takes a while: a few runs each, one in the test build.
void fileWork(benchmark::internal::Benchmark* bench)
{
    sizes(bench);
#ifdef NDEBUG
    bench->Iterations(5);
#else
    bench->Iterations(1);
#endif
}

// Plain Russian notes of 3 to 60 words, some over several lines; a tenth
// pinned, most coloured. The same notes every run.
class Notebook {
public:
    explicit Notebook(int count)
    {
        const QStringList words = QString::fromUtf8(
                                      "купить молоко хлеб позвонить маме завтра встреча в офисе идея для "
                                      "отпуска горы море книга прочитать фильм посмотреть список дел "
                                      "проект отчёт сдать до пятницы кот корм врач записаться ёлка")
                                      .split(u' ');
        std::uint32_t seed = 7;
        const auto next = [&seed](std::uint32_t below) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % below;
        };
        QList<CatNote> notes;
        QDateTime when = time_.now();
        for (int i = 0; i < count; ++i) {
            QString text;
            const std::uint32_t length = 3 + next(58);
            for (std::uint32_t w = 0; w < length; ++w) {
                if (w > 0)
                    text += next(12) == 0 ? u'\n' : u' ';
                text += words[qsizetype(next(std::uint32_t(words.size())))];
            }
            when = when.addSecs(next(600));
            notes.append({QUuid::createUuid(), text, qint64(next(9)) - 1, next(10) == 0, when, when, std::nullopt, {}});
        }
        QFile out(file());
        out.open(QIODevice::WriteOnly);
        out.write(NotesFile::encode(notes));
        out.close();
        store_ = reopen();
        store_->settle();
    }

    NotesStore& store() { return *store_; }
    QString file() const { return folder_.filePath(QStringLiteral("notes.json")); }
    // A store that reads the file, as the app at start.
    std::unique_ptr<NotesStore> reopen() { return std::make_unique<NotesStore>(time_, time_, workspace_, file()); }

private:
    QTemporaryDir folder_;
    VirtualTime time_;
    FakeWorkspace workspace_;
    std::unique_ptr<NotesStore> store_;
};

Notebook& notebook(int count)
{
    static std::map<int, std::unique_ptr<Notebook>> books;
    std::unique_ptr<Notebook>& book = books[count];
    if (!book)
        book = std::make_unique<Notebook>(count);
    return *book;
}

void list(benchmark::State& state, const char* query)
{
    NotesStore& store = notebook(int(state.range(0))).store();
    const QString wanted = QString::fromUtf8(query);
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<CatNote> shown = store.list(wanted);
        found = shown.size();
        benchmark::DoNotOptimize(shown.constData());
    }
    state.counters["found"] = double(found);
}
BENCHMARK_CAPTURE(list, all, "")->Apply(sizes);
BENCHMARK_CAPTURE(list, someMatch, "Ёлка\nкот")->Apply(sizes);
BENCHMARK_CAPTURE(list, noneMatch, "собака")->Apply(sizes);

// The note key's new note: a blank one is looked for, then one is made and
// the list asked for again; the panel drops it as it closes.
void newNote(benchmark::State& state)
{
    NotesStore& store = notebook(int(state.range(0))).store();
    for (auto _ : state) {
        const QUuid id = store.create(QString());
        benchmark::DoNotOptimize(store.list(QString()).constData());
        state.PauseTiming();
        store.remove(id);
        state.ResumeTiming();
    }
    store.settle();
}
BENCHMARK(newNote)->Apply(sizes);

void save(benchmark::State& state)
{
    Notebook& book = notebook(int(state.range(0)));
    for (auto _ : state) {
        book.store().save();
        state.PauseTiming();
        book.store().settle();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(QFileInfo(book.file()).size());
}
BENCHMARK(save)->Apply(fileWork);

void saveWritten(benchmark::State& state)
{
    Notebook& book = notebook(int(state.range(0)));
    for (auto _ : state) {
        book.store().save();
        book.store().settle();
    }
}
BENCHMARK(saveWritten)->Apply(fileWork);

// What the start waits for: the store made, its file still being read.
void start(benchmark::State& state)
{
    Notebook& book = notebook(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<NotesStore> store = book.reopen();
        state.PauseTiming();
        store->settle();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(start)->Apply(fileWork);

void wholeRead(benchmark::State& state)
{
    Notebook& book = notebook(int(state.range(0)));
    for (auto _ : state) {
        const std::unique_ptr<NotesStore> store = book.reopen();
        store->settle();
        benchmark::DoNotOptimize(store->notes().size());
    }
}
BENCHMARK(wholeRead)->Apply(fileWork);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
