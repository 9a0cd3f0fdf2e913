// The notes store with 10,000 and with 100,000 notes (48 MB): what the main
// thread pays at the start (making the store; the file is read on the store's
// own thread, `wholeRead` is that whole read), for the list the notes page asks
// for on every redraw (all of them, and filtered by a search that finds some
// and one that finds none; the goal is 10 ms at most at 10,000), for a new
// note as the note key makes one, and for a save (`save` on the main thread,
// `saveWritten` until the file is on disk, `encodeAll` the first one's
// encoding).
//
// And the notes page over one long note: opening a note of 10,000 lines
// (400K characters, shown whole) until it is drawn, a keystroke in it, a
// keystroke in a note of 16M characters in one line (shown in part), a
// paste of 8M characters into a note of 8M, and Ctrl+Z of that paste with
// Ctrl+Shift+Z after it (the main thread's share: the part around the
// cursor shown, the note put together on the store's thread; goal: well
// under the 0.3 s the app logs as a stall).
//
// And files dropped onto a note: 1,000 and (Release only) 100,000.
//
// And a store holding a note of 60M characters (one drop makes it) beside a
// small one: a save after a small edit of the small note, and of the huge
// one, each until the file is on disk, and the quit after a keystroke in the
// huge one (`flush`, which the main thread waits for).

#include "RunBenchmarks.h"

#include "platform/time/VirtualTime.h"
#include "shell/DroppedData.h"
#include "shelf/panel/ShelfUI.h"
#include "support/FakeHotKeys.h"
#include "support/FakePasteboard.h"
#include "support/FakeWorkspace.h"
#include "tabs/notes/NotesFile.h"
#include "tabs/notes/NotesStore.h"
#include "tabs/notes/views/NoteEditor.h"
#include "tabs/notes/views/NoteEditorBox.h"
#include "tabs/notes/views/NotesTabView.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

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

// The whole list encoded afresh, as the first save after the start does it
// (later saves encode only the notes changed since).
void encodeAll(benchmark::State& state)
{
    const QList<CatNote> notes = notebook(int(state.range(0))).store().notes();
    for (auto _ : state)
        benchmark::DoNotOptimize(NotesFile::encode(notes).size());
}
BENCHMARK(encodeAll)->Apply(fileWork);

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

// The notes page over a store of one note, as the panel shows it.
class NotePage {
public:
    explicit NotePage(const QString& text)
        : store_(time_, time_, workspace_, folder_.filePath(QStringLiteral("notes.json")))
    {
        store_.settle();
        id_ = store_.create(text);
        other_ = store_.create(QStringLiteral("другая"));
        ui_.setNoteID(id_);
    }

    // The page made and drawn, the note open.
    std::unique_ptr<NotesTabView> open()
    {
        auto page = std::make_unique<NotesTabView>(store_, ui_,
                                                   NotesTabView::Services{time_, time_, hotKeys_, pasteboard_});
        page->resize(472, NotesTabView::pageHeight);
        benchmark::DoNotOptimize(page->grab());
        return page;
    }
    NotesStore& store() { return store_; }
    const QUuid& id() const { return id_; }

private:
    QTemporaryDir folder_;
    VirtualTime time_;
    FakeWorkspace workspace_;
    FakeHotKeys hotKeys_;
    FakePasteboard pasteboard_;
    ShelfUI ui_;
    NotesStore store_;
    QUuid id_;
    QUuid other_;
};

// The review's note: 10,000 lines of about 40 characters, tabs, quotes, a
// backslash and an emoji.
QString tenThousandLines()
{
    QString text;
    for (int i = 0; i < 10'000; ++i)
        text += QString::fromUtf8("\t«строка» %1 \"в кавычках\" \\ 😺 и ещё\n").arg(i);
    return text;
}

void openLongNote(benchmark::State& state)
{
    NotePage notes(tenThousandLines());
    for (auto _ : state) {
        std::unique_ptr<NotesTabView> page = notes.open();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["characters"] = double(notes.store().note(notes.id())->text.size());
}
BENCHMARK(openLongNote)->Unit(benchmark::kMillisecond);

void typeInLongNote(benchmark::State& state)
{
    NotePage notes(tenThousandLines());
    const std::unique_ptr<NotesTabView> page = notes.open();
    NoteEditor* editor = page->editorBox()->editor();
    for (auto _ : state)
        QTest::keyClick(editor, Qt::Key_A);
    notes.store().settle();
}
BENCHMARK(typeInLongNote)->Unit(benchmark::kMillisecond);

// Megabytes of words in one line.
QString hugeNote(qsizetype size)
{
    const QString words = QStringLiteral("кот мурлычет на полке ");
    return words.repeated(size / words.size() + 1);
}

// A huge note's size; the sanitized test build, which only checks that the
// program runs, takes a smaller one.
constexpr qsizetype huge(qsizetype size)
{
#ifdef NDEBUG
    return size;
#else
    return size / 16;
#endif
}

// A keystroke in a note of 16M characters shown in part: the store puts the
// note together on its thread; the main thread's share is measured.
void typeInHugeNote(benchmark::State& state)
{
    NotePage notes(hugeNote(huge(16 * 1024 * 1024)));
    const std::unique_ptr<NotesTabView> page = notes.open();
    NoteEditor* editor = page->editorBox()->editor();
    for (auto _ : state) {
        QTest::keyClick(editor, Qt::Key_A);
        state.PauseTiming();
        notes.store().settle();
        state.ResumeTiming();
    }
}
BENCHMARK(typeInHugeNote)->Unit(benchmark::kMillisecond);

void pasteIntoHugeNote(benchmark::State& state)
{
    const qsizetype size = state.range(0);
    const QString note = hugeNote(size);
    NotePage notes(note);
    const std::unique_ptr<NotesTabView> page = notes.open();
    NoteEditor* editor = page->editorBox()->editor();
    QGuiApplication::clipboard()->setText(QString(size, u'x'));
    for (auto _ : state) {
        editor->paste();
        state.PauseTiming();
        if (editor->notePosition(editor->textCursor().position()) != note.size() + size)
            state.SkipWithError("the cursor is not after the pasted text");
        notes.store().update(notes.id(), note);
        notes.store().settle();
        state.ResumeTiming();
    }
}
BENCHMARK(pasteIntoHugeNote)
    ->Arg(huge(8 * 1024 * 1024))
#ifndef NDEBUG
    ->Iterations(1)
#endif
    ->Unit(benchmark::kMillisecond);

// The paste above taken back and made again: each shows the part around
// the cursor and hands the note to the store.
void undoPasteInHugeNote(benchmark::State& state)
{
    const qsizetype size = state.range(0);
    const QString note = hugeNote(size);
    NotePage notes(note);
    const std::unique_ptr<NotesTabView> page = notes.open();
    NoteEditor* editor = page->editorBox()->editor();
    QGuiApplication::clipboard()->setText(QString(size, u'x'));
    editor->paste();
    notes.store().settle();
    for (auto _ : state) {
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        state.PauseTiming();
        if (editor->notePosition(editor->textCursor().position()) != note.size() + size)
            state.SkipWithError("the paste is not made again");
        notes.store().settle();
        state.ResumeTiming();
    }
}
BENCHMARK(undoPasteInHugeNote)
    ->Arg(huge(8 * 1024 * 1024))
#ifndef NDEBUG
    ->Iterations(1)
#endif
    ->Unit(benchmark::kMillisecond);

// Files dropped onto the open note from another program, as DropDelivery
// hands them over once read: the URI list as it came, taken as the files'
// paths. The main thread's share, from the drop to the note handed to the
// store (the shelf's drop of as many reads only the list's end).
void dropFilesOnNote(benchmark::State& state)
{
    const QString note = QStringLiteral("файлы:\n");
    NotePage notes(note);
    const std::unique_ptr<NotesTabView> page = notes.open();
    QWidget* target = page->editorBox()->editor()->viewport();
    Drops::Contents dropped;
    dropped.uriList.emplace();
    for (int i = 0; i < state.range(0); ++i)
        *dropped.uriList +=
            QUrl::fromLocalFile(QStringLiteral("/home/кот/Документы/отчёт за май %1.txt").arg(i)).toEncoded() +
            "\r\n";
    for (auto _ : state) {
        const DroppedData data(dropped, true);
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        state.PauseTiming();
        notes.store().settle();
        if (notes.store().note(notes.id())->text.count(u'\n') != state.range(0))
            state.SkipWithError("the files are not in the note");
        notes.store().update(notes.id(), note);
        notes.store().settle();
        state.ResumeTiming();
    }
}
BENCHMARK(dropFilesOnNote)
    ->ArgName("files")
    ->Arg(1'000)
#ifdef NDEBUG
    ->Arg(100'000)
#else
    ->Iterations(1)
#endif
    ->Unit(benchmark::kMillisecond);

// A store of two notes, one of them huge, that has saved both once.
class HugeNotebook {
public:
    HugeNotebook()
        : store_(time_, time_, workspace_, folder_.filePath(QStringLiteral("notes.json")))
    {
        store_.settle();
        huge_ = store_.create(hugeNote(huge(60'000'000)));
        small_ = store_.create(QStringLiteral("купить молоко"));
        store_.save();
        store_.settle();
    }
    NotesStore& store() { return store_; }
    // A key typed at the end of a note, while the clock is stopped (the
    // editor puts a huge note's text together on the store's thread).
    void type(benchmark::State& state, bool inHuge)
    {
        state.PauseTiming();
        const QUuid& id = inHuge ? huge_ : small_;
        store_.update(id, store_.note(id)->text + u'a');
        state.ResumeTiming();
    }

private:
    QTemporaryDir folder_;
    VirtualTime time_;
    FakeWorkspace workspace_;
    NotesStore store_;
    QUuid huge_;
    QUuid small_;
};

// A save until the file is on disk, after a key typed in the small note or
// in the huge one.
void saveBesideHugeNote(benchmark::State& state)
{
    HugeNotebook book;
    for (auto _ : state) {
        book.type(state, state.range(0) != 0);
        book.store().save();
        book.store().settle();
    }
}
BENCHMARK(saveBesideHugeNote)
    ->ArgName("inHuge")
    ->Arg(0)
    ->Arg(1)
#ifdef NDEBUG
    ->Iterations(5)
#else
    ->Iterations(1)
#endif
    ->Unit(benchmark::kMillisecond);

// The quit right after a key typed in the huge note: what the main thread waits for.
void quitAfterHugeNoteEdit(benchmark::State& state)
{
    HugeNotebook book;
    for (auto _ : state) {
        book.type(state, true);
        book.store().flush();
    }
}
BENCHMARK(quitAfterHugeNoteEdit)
#ifdef NDEBUG
    ->Iterations(5)
#else
    ->Iterations(1)
#endif
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
