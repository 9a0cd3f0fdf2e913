// The notes store with 10,000 notes: the list the notes page asks for on
// every redraw (all of them, and filtered by a search that finds some and one
// that finds none; the goal is 10 ms at most), one save of the whole file
// and reading it back, as at start.

#include "platform/time/VirtualTime.h"
#include "support/FakeWorkspace.h"
#include "tabs/notes/NotesFile.h"
#include "tabs/notes/NotesStore.h"

#include <QFile>
#include <QFileInfo>

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int noteCount = 10'000;

// Plain Russian notes of 3 to 60 words, some over several lines; a tenth
// pinned, most coloured. The same notes every run.
class Notebook {
public:
    Notebook()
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
        for (int i = 0; i < noteCount; ++i) {
            QString text;
            const std::uint32_t length = 3 + next(58);
            for (std::uint32_t w = 0; w < length; ++w) {
                if (w > 0)
                    text += next(12) == 0 ? u'\n' : u' ';
                text += words[qsizetype(next(std::uint32_t(words.size())))];
            }
            when = when.addSecs(next(600));
            notes.append({QUuid::createUuid(), text, qint64(next(9)) - 1, next(10) == 0, when, when, std::nullopt});
        }
        QFile out(file());
        out.open(QIODevice::WriteOnly);
        out.write(NotesFile::encode(notes));
        out.close();
        store_ = reopen();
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

Notebook& notebook()
{
    static Notebook book;
    return book;
}

void list(benchmark::State& state, const char* query)
{
    NotesStore& store = notebook().store();
    const QString wanted = QString::fromUtf8(query);
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<CatNote> shown = store.list(wanted);
        found = shown.size();
        benchmark::DoNotOptimize(shown.constData());
    }
    state.counters["found"] = double(found);
}
BENCHMARK_CAPTURE(list, all, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(list, someMatch, "Ёлка\nкот")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(list, noneMatch, "собака")->Unit(benchmark::kMillisecond);

void save(benchmark::State& state)
{
    NotesStore& store = notebook().store();
    for (auto _ : state)
        store.save();
    state.counters["bytes"] = double(QFileInfo(notebook().file()).size());
}
BENCHMARK(save)->Unit(benchmark::kMillisecond);

void load(benchmark::State& state)
{
    notebook();
    for (auto _ : state) {
        const std::unique_ptr<NotesStore> store = notebook().reopen();
        benchmark::DoNotOptimize(store->notes().size());
    }
}
BENCHMARK(load)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
