#include "NotesFixture.h"

#include "platform/input/KeyCodes.h"
#include "shelf/panel/ShelfUI.h"
#include "shell/DropDelivery.h"
#include "shell/FieldPaste.h"
#include "shell/FieldTip.h"
#include "shell/PlainButton.h"
#include "support/FakeDrops.h"
#include "support/FakeHotKeys.h"
#include "support/FakePasteboard.h"
#include "support/TextProbe.h"
#include "tabs/notes/NoteText.h"
#include "tabs/notes/NotesFile.h"
#include "tabs/notes/views/EmptyNotePane.h"
#include "tabs/notes/views/NoteBar.h"
#include "tabs/notes/views/NoteColorDot.h"
#include "tabs/notes/views/NoteEditor.h"
#include "tabs/notes/views/NoteEditorBox.h"
#include "tabs/notes/views/NoteListView.h"
#include "tabs/notes/views/NoteSearchBox.h"
#include "tabs/notes/views/NotesHeader.h"
#include "tabs/notes/views/NotesTabView.h"
#include "tabs/timers/CatTimer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QThreadPool>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <string_view>

// The page as the panel makes it: over the store, the panel's shared state
// and a keyboard whose note key types "ё" unless a test says otherwise.
class NotesTabViewTest : public NotesFixture {
protected:
    ShelfUI ui;
    FakeHotKeys hotKeys;
    FakePasteboard pasteboard;
    std::unique_ptr<NotesTabView> page;

    // Makes the page and shows it, as the panel does when the page is chosen.
    NotesTabView& open()
    {
        page = std::make_unique<NotesTabView>(*store, ui, NotesTabView::Services{time, time, hotKeys, pasteboard});
        page->resize(472, NotesTabView::pageHeight);
        page->show();
        return *page;
    }

    void copy(const QString& text)
    {
        auto* data = new QMimeData;
        data->setText(text);
        pasteboard.setContents(data);
    }

    // Another program's drag of a text carried over the editor and dropped
    // at `at`, as Qt hands it over; whether `drops` took it.
    bool dropOnEditor(FakeDrops& drops, QPoint at) const
    {
        FakeDrops::DragData dragged({QStringLiteral("text/plain")});
        QWidget* target = editor()->viewport();
        QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        const bool taken = drops.drop();
        QDragLeaveEvent left;
        QApplication::sendEvent(target, &left);
        return taken;
    }

    QList<QUuid> shown() const { return ids(page->list()->notes()); }
    // The note's text once the store has taken every edit in: an edit of a
    // note shown in part is put together on the store's thread.
    QString stored(const QUuid& id) const
    {
        settle();
        return store->note(id)->text;
    }
    QPlainTextEdit* editor() const { return page->editorBox()->editor(); }

    // The page in the panel's colour, as a person sees it.
    QImage render() const
    {
        QImage image(page->size(), QImage::Format_RGB32);
        image.fill(QColor(0x1C, 0x1C, 0x1E));
        page->render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }
    // Kept for a look: build/…/tests/notes-renders/<name>.png
    static void keep(const QImage& image, const QString& name)
    {
        QDir().mkpath(QStringLiteral("notes-renders"));
        image.save(QStringLiteral("notes-renders/") + name + QStringLiteral(".png"));
    }
    // What the note bar's parts write; each text is to lie inside the room
    // its part gives it, none cut at an edge.
    QString barWritten() const
    {
        QString written;
        for (QWidget* part : page->bar()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            for (const DrawnText& text : drawnTexts(*part)) {
                written += text.text;
                EXPECT_TRUE(text.ink.isEmpty() || text.room.adjusted(-0.5, -0.5, 0.5, 0.5).contains(text.ink))
                    << qPrintable(text.text) << " drawn from " << text.ink.left();
            }
        return written;
    }
    // How many pixels of `area` differ from the panel's colour.
    static int inked(const QImage& image, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixel(x, y) != qRgb(0x1C, 0x1C, 0x1E);
        return count;
    }
};

TEST_F(NotesTabViewTest, ComingIntoViewOpensTheFirstNoteOfTheWholeListWhenNoneIsOpen)
{
    const QUuid older = store->create(str("старая"));
    time.advance(1);
    const QUuid newer = store->create(str("новая"));
    ui.setNoteID(QUuid::createUuid()); // gone meanwhile
    open();
    EXPECT_EQ(ui.noteID(), newer);
    EXPECT_TRUE(page->showsNote());
    EXPECT_EQ(editor()->toPlainText(), str("новая"));

    // An open note stays open.
    page.reset();
    ui.setNoteID(older);
    open();
    EXPECT_EQ(ui.noteID(), older);
}

// The page shown before the store has read its file (the note key pressed
// just after a start) opens the first note as soon as the notes are read.
TEST_F(NotesTabViewTest, APageShownWhileTheNotesAreReadOpensTheFirstOnceTheyAre)
{
    const QUuid first = store->create(str("из файла"));
    store.reset();
    store = std::make_unique<NotesStore>(time, time, workspace);
    open();
    EXPECT_FALSE(ui.noteID());
    store->settle();
    EXPECT_EQ(ui.noteID(), first);
    EXPECT_EQ(editor()->toPlainText(), str("из файла"));
}

TEST_F(NotesTabViewTest, DeletingTheOpenNoteOpensTheOneThatMovesIntoItsPlace)
{
    QList<QUuid> cats;
    for (int i = 0; i < 4; ++i) {
        cats.prepend(store->create(str("кот %1").arg(i)));
        store->create(str("пёс %1").arg(i));
        time.advance(1);
    }
    open();
    page->setSearch(str("кот"));
    ASSERT_EQ(shown(), cats);

    // From the middle: the next row moves up and opens.
    ui.setNoteID(cats[1]);
    page->remove(cats[1]);
    EXPECT_EQ(ui.noteID(), cats[2]);
    EXPECT_EQ(shown(), (QList<QUuid>{cats[0], cats[2], cats[3]}));
    // The last row: the new last row opens.
    ui.setNoteID(cats[3]);
    page->remove(cats[3]);
    EXPECT_EQ(ui.noteID(), cats[2]);
    // Another note than the open one: the open note stays.
    page->remove(cats[0]);
    EXPECT_EQ(ui.noteID(), cats[2]);
    // An open note the filter hides: the first row of the filtered list opens.
    const QUuid dog = store->list(str("пёс")).front().id;
    ui.setNoteID(dog);
    page->remove(dog);
    EXPECT_EQ(ui.noteID(), cats[2]);
}

TEST_F(NotesTabViewTest, DeletingTheOnlyNoteLeavesNoneOpenAndShowsTheEmptyState)
{
    const QUuid only = store->create(str("одна"));
    open();
    ASSERT_EQ(ui.noteID(), only);
    page->bar()->deleteButton()->click();
    EXPECT_FALSE(ui.noteID());
    EXPECT_FALSE(page->showsNote());
    EXPECT_EQ(page->list()->emptyText(), str("Пока пусто"));
    page->setSearch(str("  "));
    EXPECT_EQ(page->list()->emptyText(), str("Не нашлось")) << "a search of spaces is a search";
}

TEST_F(NotesTabViewTest, TheNewNoteButtonReusesTheBlankNoteFocusesTheEditorAndClearsTheSearch)
{
    store->create(str("кот"));
    open();
    QApplication::setActiveWindow(page.get());
    page->setSearch(str("пёс"));
    page->newNoteButton()->click();
    const std::optional<QUuid> first = ui.noteID();
    EXPECT_EQ(page->search(), QString());
    EXPECT_EQ(ui.focusTick(), 1);
    EXPECT_EQ(page->focusWidget(), editor());
    editor()->clearFocus();
    page->newNoteButton()->click();
    EXPECT_EQ(ui.noteID(), first) << "the same blank note";
    EXPECT_EQ(ui.focusTick(), 2);
    EXPECT_EQ(page->focusWidget(), editor());
    EXPECT_EQ(store->notes().size(), 2);
}

TEST_F(NotesTabViewTest, TypingUpdatesTheNoteAndTheCounterAndTheNoteMovesUp)
{
    const QUuid first = store->create(str("первая"));
    time.advance(60);
    const QUuid second = store->create(str("вторая"));
    ui.setNoteID(first);
    open();
    EXPECT_EQ(shown(), (QList<QUuid>{second, first}));
    time.advance(60);
    editor()->moveCursor(QTextCursor::End);
    editor()->insertPlainText(str(" и\u00A0ещё"));
    EXPECT_EQ(store->note(first)->text, str("первая и\u00A0ещё")) << "no-break spaces are kept";
    EXPECT_EQ(store->note(first)->updated, time.now());
    EXPECT_EQ(shown(), (QList<QUuid>{first, second}));
    EXPECT_EQ(page->bar()->shownText(), str("12 симв. · 3 сл."));
    EXPECT_TRUE(store->savePending());

    // Shift+Return and Return both end a line with a line feed.
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ShiftModifier);
    editor()->insertPlainText(str("ж"));
    QTest::keyClick(editor(), Qt::Key_Return);
    editor()->insertPlainText(str("з"));
    EXPECT_EQ(store->note(first)->text, str("первая и\u00A0ещё\nж\nз"));

    // A change from elsewhere leaves the editor's text and cursor alone.
    store->togglePin(second);
    EXPECT_EQ(editor()->textCursor().position(), editor()->toPlainText().size());
}

// notes.json changed by another program while a note is being typed: the
// typing goes on where it was, nothing of it lost in the editor or the
// store; their new note and their edit of another note come in, and their
// edit of the note being typed stays as a note beside it, and is said.
TEST_F(NotesTabViewTest, AChangeFromOutsideWhileANoteIsTypedLosesNoKeystroke)
{
    const QUuid typed = store->create(str("список"));
    const QUuid other = store->create(str("другая"));
    store->save();
    const QList<CatNote> saved = NotesFile::decode(fileBytes())->notes;
    ui.setNoteID(typed);
    open();
    QStringList told;
    store->notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });
    editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor(), "pokupok");

    QList<CatNote> theirs = saved;
    theirs[0].text = str("список дел");
    theirs[1].text = str("другая, правленая там");
    theirs.append(CatNote{QUuid::createUuid(), str("оттуда"), -1, false, time.now(), time.now(), {}, {}});
    replaceFromOutside(NotesFile::encode(theirs));
    time.advance(NotesStore::lookDelay / 2);
    QTest::keyClicks(editor(), " i");
    time.advance(NotesStore::lookDelay / 2);
    settle();
    QTest::keyClicks(editor(), " del");

    EXPECT_EQ(editor()->toPlainText(), str("списокpokupok i del"));
    EXPECT_EQ(store->note(typed)->text, str("списокpokupok i del"));
    EXPECT_EQ(store->note(other)->text, str("другая, правленая там"));
    EXPECT_EQ(shown().size(), 4);
    EXPECT_TRUE(std::any_of(store->notes().cbegin(), store->notes().cend(),
                            [](const CatNote& n) { return n.text == str("список дел"); }));
    EXPECT_EQ(told, QStringList{str("заметку правили и здесь, и в другой программе — оставил оба варианта")});
    time.advance(NotesStore::saveDelay);
    EXPECT_EQ(NotesFile::decode(fileBytes())->notes, store->notes());
    EXPECT_TRUE(setAside().isEmpty());
}

// A note far longer than the editor holds (a pasted book in one line, or
// megabytes of one word, whose layout took minutes): the editor shows a part
// of it, at its end where it opens, and says which; typing there keeps the
// rest, the counter counts the whole note, and a paste too long for the
// editor goes into the note, the cursor after it, where what is typed next
// lands (it landed 32K characters inside the pasted text).
TEST_F(NotesTabViewTest, AHugeNoteShowsAPartAndEditingKeepsTheRest)
{
    // A million characters: a counter too long for the bar at its size.
    QString whole;
    for (int i = 0; whole.size() < 1'000'000; ++i)
        whole += str("котмурмяу%1 ").arg(i);
    const QUuid id = store->create(whole);
    open();
    ASSERT_EQ(ui.noteID(), id);
    const NoteEditor* cut = page->editorBox()->editor();
    const QLabel* line = page->editorBox()->partLine();
    QString shown = editor()->toPlainText();
    EXPECT_LE(shown.size(), NoteEditor::hold.lineUnits);
    EXPECT_GT(shown.size(), NoteEditor::hold.lineUnits - 16) << "all but the word the limit falls in";
    EXPECT_TRUE(whole.endsWith(shown)) << "a note opens at its end";
    EXPECT_EQ(cut->notePosition(editor()->textCursor().position()), whole.size());
    EXPECT_TRUE(line->isVisibleTo(page.get()));
    EXPECT_EQ(line->text(), str("часть заметки, 96–100 % · листай за край"));

    QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier);
    shown = editor()->toPlainText();
    EXPECT_TRUE(whole.startsWith(shown));
    EXPECT_EQ(line->text(), str("часть заметки, 0–4 % · листай за край"));
    editor()->insertPlainText(str("Важно: "));
    EXPECT_EQ(cut->note(), str("Важно: ") + whole) << "the rest is kept behind the part";
    EXPECT_EQ(stored(id), str("Важно: ") + whole);
    const QString counted = NoteBar::counter(NoteText::counts(str("Важно: ") + whole));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->bar()->shownText() == counted; }, 30000))
        << qPrintable(page->bar()->shownText());
    // A counter this long is written smaller, whole, beside the dots and the buttons.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QString written = barWritten();
    EXPECT_TRUE(written.contains(counted)) << qPrintable(written);

    // A paste that would take the editor past its hold goes into the note;
    // the editor shows the part that ends with the pasted text, the cursor
    // after it, and what is typed next follows it.
    const QString pasted = QString(NoteEditor::hold.lineUnits, u'ж');
    QTextCursor cursor = editor()->textCursor();
    cursor.setPosition(7);
    editor()->setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(pasted);
    editor()->paste();
    EXPECT_EQ(cut->note(), str("Важно: ") + pasted + whole);
    EXPECT_LE(editor()->toPlainText().size(), NoteEditor::hold.lineUnits);
    EXPECT_EQ(cut->notePosition(editor()->textCursor().position()), 7 + pasted.size());
    EXPECT_TRUE(editor()->toPlainText().left(editor()->textCursor().position()).endsWith(str("жжжж")));
    QTest::keyClicks(editor(), "X");
    EXPECT_EQ(stored(id), str("Важно: ") + pasted + str("X") + whole);
    const QString recounted = NoteBar::counter(NoteText::counts(str("Важно: ") + pasted + str("X") + whole));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->bar()->shownText() == recounted; }, 30000))
        << qPrintable(page->bar()->shownText());

    // A note of ordinary length shows whole, without the line.
    const QUuid shortNote = store->create(str("коротко"));
    ui.setNoteID(shortNote);
    EXPECT_EQ(editor()->toPlainText(), str("коротко"));
    EXPECT_FALSE(line->isVisibleTo(page.get()));
    // Left while its rest is still being counted, the huge note's count does
    // not land in the counter of the note opened next.
    ui.setNoteID(id);
    ui.setNoteID(shortNote);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(page->bar()->shownText(), str("7 симв. · 1 сл."));
}

// Typing in a note shown in part goes to the store put together on its
// thread, one edit at a time. Another note opened and this one again before
// that is done: every key typed is there, in the editor and in the store.
TEST_F(NotesTabViewTest, LeavingAHugeNoteWhileItsEditIsPutTogetherLosesNoKeystroke)
{
    QString huge;
    for (int i = 0; huge.size() < 3 * NoteEditor::hold.lineUnits; ++i)
        huge += str("кот%1 ").arg(i);
    const QUuid big = store->create(huge);
    const QUuid other = store->create(str("коротко"));
    ui.setNoteID(big);
    open();
    ASSERT_TRUE(page->editorBox()->editor()->showsPart());
    QTest::keyClicks(editor(), "AB");
    ui.setNoteID(other);
    ui.setNoteID(big);
    EXPECT_TRUE(editor()->toPlainText().endsWith(str("AB")));
    QTest::keyClicks(editor(), "C");
    EXPECT_EQ(stored(big), huge + str("ABC"));
    EXPECT_EQ(stored(other), str("коротко"));
}

// A paste and a drop into the open note whose program is slow to answer,
// and another note opened from the list before it does: the text lands in
// neither note, and a tip says why; what was typed after Ctrl+V went into
// the first note as the row was clicked.
TEST_F(NotesTabViewTest, ASlowPasteOrDropLandsInNoOtherNote)
{
    const QUuid a = store->create(str("заметка А"));
    time.advance(1);
    const QUuid b = store->create(str("заметка Б"));
    open();
    ASSERT_EQ(ui.noteID(), b);
    FieldPaste pasting(pasteboard, time);
    FakeDrops drops;
    DropDelivery delivery(drops, time);
    NoteListView* list = page->list();
    const auto clickRow = [&](const QUuid& id) {
        const QList<CatNote> rows = list->notes();
        for (int row = 0; row < rows.size(); ++row)
            if (rows[row].id == id)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
        ASSERT_EQ(ui.noteID(), id);
    };

    auto* copied = new QMimeData;
    copied->setText(str(" мяу"));
    pasteboard.copyElsewhere(copied);
    pasteboard.holdTexts = true;
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(editor(), "!");
    clickRow(a);
    pasteboard.answerTexts();
    pasteboard.holdTexts = false;
    EXPECT_EQ(editor()->toPlainText(), str("заметка А"));
    EXPECT_EQ(stored(a), str("заметка А"));
    EXPECT_EQ(stored(b), str("заметка Б!"));
    EXPECT_EQ(pasting.lastSaid(), page->editorBox()->editor()->anotherTextLine());

    ASSERT_TRUE(dropOnEditor(drops, QPoint(10, 10)));
    clickRow(b);
    Drops::Contents contents;
    contents.text = Pasteboard::Text{str(" гав")};
    drops.answer(contents);
    EXPECT_EQ(stored(a), str("заметка А"));
    EXPECT_EQ(stored(b), str("заметка Б!"));
    ASSERT_EQ(drops.finished.size(), 1);
    EXPECT_EQ(drops.finished.front().second, Qt::IgnoreAction);
    EXPECT_EQ(delivery.lastSaid(), page->editorBox()->editor()->anotherTextLine());
}

// A paste or a drop slow to come into the open note, and the note removed
// meanwhile. By another program (their copy without the note, which they
// gave and nothing here changed since): an edit beats a delete made without
// it, so what was sent, and the keys typed during the wait, land in the note brought
// back as a new one, which opens and says so, and the drop's program hears
// it was taken. Deleted here: nothing lands, the tip says so, and the drop's
// program hears it was not taken (a move keeps its original).
TEST_F(NotesTabViewTest, WhatIsOnItsWayToANoteRemovedMeanwhileLandsInANoteOrIsRefused)
{
    const struct {
        const char* what;
        bool drop;
        bool elsewhere;
    } cases[] = {
        {"a paste, the note removed by another program", false, true},
        {"a drop, the note removed by another program", true, true},
        {"a paste, the note deleted here", false, false},
        {"a drop, the note deleted here", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page.reset();
        for (const CatNote& note : store->notes())
            store->remove(note.id);
        QUuid id;
        if (c.elsewhere) {
            // Their note, taken in unchanged here: a copy of theirs that
            // then lacks it removes it.
            const CatNote theirs{QUuid::createUuid(), str("заметка"), -1, false, time.now(), time.now(), {}, {}};
            replaceFromOutside(NotesFile::encode({theirs}));
            time.advance(NotesStore::lookDelay);
            settle();
            id = theirs.id;
        } else {
            id = store->create(str("заметка"));
            store->save();
            settle();
        }
        ui.setNoteID(id);
        open();
        FieldPaste pasting(pasteboard, time);
        FakeDrops drops;
        DropDelivery delivery(drops, time);
        editor()->moveCursor(QTextCursor::End);
        if (c.drop) {
            ASSERT_TRUE(dropOnEditor(drops, QPoint(200, 10)));
        } else {
            auto* copied = new QMimeData;
            copied->setText(str(" мяу"));
            pasteboard.copyElsewhere(copied);
            pasteboard.holdTexts = true;
            QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
            QTest::keyClicks(editor(), "!");
        }

        if (c.elsewhere) {
            replaceFromOutside(NotesFile::encode({}));
            time.advance(NotesStore::lookDelay);
            settle();
        } else {
            page->remove(id);
        }
        ASSERT_TRUE(store->notes().isEmpty()) << "the note stayed: nothing to try";
        EXPECT_FALSE(page->showsNote());

        if (c.drop) {
            Drops::Contents contents;
            contents.text = Pasteboard::Text{str(" мяу")};
            drops.answer(contents);
            ASSERT_EQ(drops.finished.size(), 1);
            EXPECT_EQ(drops.finished.front().second, c.elsewhere ? Qt::CopyAction : Qt::IgnoreAction)
                << "what the drop's program hears";
        } else {
            pasteboard.answerTexts();
            pasteboard.holdTexts = false;
        }
        const QString said = c.drop ? delivery.lastSaid() : pasting.lastSaid();
        if (!c.elsewhere) {
            EXPECT_TRUE(store->notes().isEmpty());
            EXPECT_EQ(said, str("Не вставлено: заметка удалена"));
            const QList<FieldTip*> tips = page->findChildren<FieldTip*>();
            EXPECT_TRUE(std::any_of(tips.cbegin(), tips.cend(),
                                    [&](const FieldTip* tip) { return tip->isVisible() && tip->text() == said; }))
                << "said beside the empty side, as the refusals are";
            continue;
        }
        const QString landed = c.drop ? str("заметка мяу") : str("заметка мяу!");
        ASSERT_EQ(store->notes().size(), 1) << "what was sent to the note is in none";
        const QUuid back = store->notes().front().id;
        EXPECT_EQ(stored(back), landed);
        EXPECT_FALSE(said.startsWith(str("Не вставлено"))) << qPrintable(said);
        EXPECT_EQ(ui.noteID(), back);
        EXPECT_TRUE(page->showsNote());
        EXPECT_EQ(editor()->toPlainText(), landed);
        EXPECT_EQ(page->status(), NotesTabView::keptAsNewLine());
        // It is the note now: typing and its undo go on in it.
        QTest::keyClicks(editor(), "?");
        EXPECT_EQ(stored(back), landed + u'?');
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(stored(back), str("заметка мяу"));
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(stored(back), str("заметка"));
        time.advance(NotesStore::saveDelay);
        EXPECT_EQ(NotesFile::decode(fileBytes())->notes, store->notes());
    }
}

// Keys typed while a paste is waited for go into the note they were typed
// for, also when another note opens without a click (the note key pressed
// twice: the panel closes, then opens on a new note), and so do pastes
// pressed among them; what is typed after goes into the new note at once.
// The paste, come late, goes into neither, and says so.
TEST_F(NotesTabViewTest, KeysHeldForAPasteGoIntoTheirNoteWhenTheNoteKeyOpensAnother)
{
    const QUuid a = store->create(str("заметка А"));
    open();
    ASSERT_EQ(ui.noteID(), a);
    FieldPaste pasting(pasteboard, time);
    editor()->moveCursor(QTextCursor::End);
    auto* copied = new QMimeData;
    copied->setText(str(" мяу"));
    pasteboard.copyElsewhere(copied);
    pasteboard.holdTexts = true;
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(editor(), "KEYS");
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(editor(), "MORE");

    // What the note key does: a blank note, opened.
    ui.setNoteID(store->create(QString()));
    const QUuid fresh = *ui.noteID();
    ASSERT_NE(fresh, a);
    EXPECT_EQ(stored(a), str("заметка АKEYSMORE"));
    QTest::keyClicks(editor(), "new");
    EXPECT_EQ(stored(fresh), str("new"));

    pasteboard.answerTexts();
    pasteboard.holdTexts = false;
    EXPECT_EQ(stored(a), str("заметка АKEYSMORE"));
    EXPECT_EQ(stored(fresh), str("new"));
    EXPECT_EQ(pasting.lastSaid(), page->editorBox()->editor()->anotherTextLine());
}

// Notes of every shape, as the editor holds them. One that can be laid out
// at once (ten thousand short lines of tabs, quotes, backslashes and emoji:
// the review's 400K characters, once cut at line 800) is shown and edited
// whole; one that cannot (a line longer than a line may be, more lines than
// the editor takes) shows a part and says so. Every part of either stays
// reachable: Ctrl+End and typing lands at the note's true end, Ctrl+Home and
// typing at its start; Down at the part's last line and the wheel at its top
// move the part on through the whole note, no stretch skipped.
TEST_F(NotesTabViewTest, ANoteIsShownWholeWhenItCanAndEveryPartStaysReachable)
{
    const auto lines = [](int count, const char* line) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += str(line).arg(i);
        return text;
    };
    const QString everyday = lines(10'000, "\t«строка номер» %1 — \"в кавычках\" \\ и 😺 в конце\n");
    ASSERT_GT(everyday.size(), 400'000);
    const QString longLine = lines(10'000, "слово%1 ");
    const struct {
        const char* what;
        QString text;
        bool whole;
    } cases[] = {
        {"ten thousand short lines", everyday, true},
        {"one line longer than a line may be", longLine, false},
        {"a long line among short ones",
         lines(200, "строка %1\n") + longLine + str("\n") + lines(200, "строка %1\n"), false},
        {"more lines than the editor takes", lines(int(NoteEditor::hold.lines) + 300, "%1\n"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store.reset();
        FreshNotesFolders::wipe();
        restart();
        const QUuid id = store->create(c.text);
        open();
        const NoteEditor* cut = page->editorBox()->editor();
        const QLabel* line = page->editorBox()->partLine();
        EXPECT_EQ(editor()->toPlainText() == c.text, c.whole);
        EXPECT_EQ(line->isVisibleTo(page.get()), !c.whole);
        EXPECT_EQ(line->text().startsWith(str("часть заметки, ")), !c.whole);

        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(cut->notePosition(editor()->textCursor().position()), c.text.size());
        QTest::keyClicks(editor(), "!?");
        EXPECT_EQ(stored(id), c.text + str("!?")) << "typed at the true end";
        QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(editor(), "¡");
        const QString edited = str("¡") + c.text + str("!?");
        ASSERT_EQ(stored(id), edited) << "typed at the true start";
        if (c.whole)
            continue;

        // Down at the last line moves the part on from there, through to the end.
        qsizetype reached = cut->head().size() + editor()->toPlainText().size();
        for (int step = 0; !cut->rest().isEmpty(); ++step) {
            ASSERT_LT(step, 20);
            editor()->moveCursor(QTextCursor::End);
            QTest::keyClick(editor(), Qt::Key_Down);
            EXPECT_LE(cut->head().size(), reached) << "no stretch skipped";
            EXPECT_GT(cut->head().size() + editor()->toPlainText().size(), reached) << "on";
            reached = cut->head().size() + editor()->toPlainText().size();
        }
        EXPECT_EQ(reached, edited.size());
        // The wheel at the top moves it back, through to the start.
        qsizetype back = cut->head().size();
        for (int step = 0; !cut->head().isEmpty(); ++step) {
            ASSERT_LT(step, 20);
            editor()->verticalScrollBar()->setValue(0);
            QWheelEvent wheel(QPointF(20, 20), editor()->viewport()->mapToGlobal(QPointF(20, 20)), {},
                              {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(editor()->viewport(), &wheel);
            EXPECT_GE(cut->head().size() + editor()->toPlainText().size(), back) << "no stretch skipped";
            EXPECT_LT(cut->head().size(), back) << "back";
            back = cut->head().size();
        }
        EXPECT_EQ(stored(id), edited) << "moving the part is no edit";
    }
}

// A note shown in part, here its start. A selection of all the editor shows
// stands for the whole note, however it was made, and the line under the
// editor says so: typing, deleting, cutting or pasting over it replaces the
// whole note, rest and all, and the undo brings the whole note back, its
// redo the edit, however long the paste. A copy of it carries the whole note. An edit of less keeps
// the rest, which begins at a word's end, so nothing typed is glued into a
// word of it.
TEST_F(NotesTabViewTest, WhatIsDoneToAllOfACutNoteIsDoneToTheWholeNote)
{
    QString whole;
    for (int i = 0; whole.size() < 3 * NoteEditor::hold.lineUnits; ++i)
        whole += str("Кот %1 сидит на полке. ").arg(i);
    const QUuid id = store->create(whole);
    open();
    QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier);
    NoteEditor* cut = page->editorBox()->editor();
    const QString shown = editor()->toPlainText();
    ASSERT_LT(shown.size(), whole.size());
    ASSERT_TRUE(whole.startsWith(shown));
    EXPECT_EQ(whole.at(shown.size()), u' ') << "the start ends with a whole word";
    const QLabel* line = page->editorBox()->partLine();
    const QString startText = str("часть заметки, 0–34 % · листай за край");
    const QString allText = str("выделена вся заметка — вместе с остальным");
    QClipboard* clipboard = QGuiApplication::clipboard();

    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [&, key, modifiers] { QTest::keyClick(editor(), key, modifiers); };
    };
    const auto fromMenu = [&] {
        const std::unique_ptr<QMenu> menu(editor()->createStandardContextMenu());
        QAction* all = menu->findChild<QAction*>(QStringLiteral("select-all"));
        ASSERT_TRUE(all);
        all->trigger();
    };
    const auto fromStart = [&] {
        editor()->moveCursor(QTextCursor::Start);
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    };
    const auto fromEnd = [&] {
        editor()->moveCursor(QTextCursor::End);
        QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    };
    const auto paste = [&](const QString& text) {
        return [&, text] {
            clipboard->setText(text);
            editor()->paste();
        };
    };
    const QString longPaste = QString(NoteEditor::hold.lineUnits + 1, u'ж');
    const struct {
        const char* what;
        std::function<void()> select;
        std::function<void()> edit;
        QString after;
    } cases[] = {
        {"Ctrl+A, typing", press(Qt::Key_A, Qt::ControlModifier), [&] { QTest::keyClicks(editor(), "Q"); },
         str("Q")},
        {"the menu's select all, Backspace", fromMenu, press(Qt::Key_Backspace), QString()},
        {"Ctrl+Shift+End from the start, Delete", fromStart, press(Qt::Key_Delete), QString()},
        {"Ctrl+Shift+Home from the end, cutting", fromEnd, press(Qt::Key_X, Qt::ControlModifier), QString()},
        {"Ctrl+A, pasting", press(Qt::Key_A, Qt::ControlModifier), paste(str("мяу")), str("мяу")},
        {"Ctrl+A, Shift+Return", press(Qt::Key_A, Qt::ControlModifier),
         press(Qt::Key_Return, Qt::ShiftModifier), str("\n")},
        {"Ctrl+A, a paste too long for the editor", press(Qt::Key_A, Qt::ControlModifier), paste(longPaste),
         longPaste},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store->update(id, whole);
        clipboard->clear();
        c.select();
        EXPECT_TRUE(cut->selectsAll());
        EXPECT_TRUE(line->isVisibleTo(page.get()));
        EXPECT_EQ(line->text(), allText);
        c.edit();
        EXPECT_EQ(stored(id), c.after) << "the rest went too";
        EXPECT_FALSE(store->note(id)->title().contains(str("полке"))) << "no title glued to the rest";
        EXPECT_EQ(line->isVisibleTo(page.get()), c.after.size() > NoteEditor::hold.lineUnits);
        if (std::string_view(c.what).find("cutting") != std::string_view::npos) {
            EXPECT_EQ(clipboard->text(), whole) << "what was cut is the whole note";
        }
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(stored(id), whole) << "the undo brings the rest back";
        EXPECT_TRUE(line->isVisibleTo(page.get()));
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(stored(id), c.after) << "and its redo takes it again";
    }

    // A copy of all is the whole note; of less, what is selected.
    store->update(id, whole);
    QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    keep(render(), QStringLiteral("cut-note-all-selected"));
    QTest::keyClick(editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), whole);
    EXPECT_EQ(stored(id), whole);
    QTextCursor most = editor()->textCursor();
    most.setPosition(1);
    most.setPosition(int(shown.size()), QTextCursor::KeepAnchor);
    editor()->setTextCursor(most);
    EXPECT_FALSE(cut->selectsAll());
    EXPECT_EQ(line->text(), startText);
    QTest::keyClick(editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), shown.mid(1));

    // Typed over all but the first letter: the rest stays, after a whole word.
    QTest::keyClicks(editor(), "Q");
    const QString rest = whole.mid(shown.size());
    EXPECT_EQ(stored(id), str("КQ") + rest);
    EXPECT_TRUE(store->note(id)->title().startsWith(str("КQ ") + rest.mid(1, 20)));
    EXPECT_TRUE(line->isVisibleTo(page.get()));
    keep(render(), QStringLiteral("cut-note-edited-at-the-cut"));
}

TEST_F(NotesTabViewTest, TheBarRingsTheNotesColourAndOnlyAnOfferedOne)
{
    const QUuid id = store->create(str("кот"));
    open();
    const auto ringed = [&] {
        QList<qint64> result;
        for (const NoteColorDot* dot : page->bar()->dots())
            if (dot->ringed())
                result << dot->index();
        return result;
    };
    EXPECT_EQ(ringed(), QList<qint64>{-1});
    page->bar()->dots()[3]->onPick(3);
    EXPECT_EQ(store->note(id)->color, 3);
    EXPECT_EQ(ringed(), QList<qint64>{3});
    QColor tint = CatTimer::color(3);
    tint.setAlphaF(0.12f);
    EXPECT_EQ(page->editorBox()->ground(), tint);
    // Colours from a hand-edited file: drawn as their palette entry, or none.
    for (const qint64 color : {2, 5, 13}) {
        store->setColor(id, color);
        EXPECT_TRUE(ringed().isEmpty()) << color;
        tint = CatTimer::color(color & 7);
        tint.setAlphaF(0.12f);
        EXPECT_EQ(page->editorBox()->ground(), tint) << color;
    }
    store->setColor(id, -3);
    EXPECT_TRUE(ringed().isEmpty());
    EXPECT_EQ(page->editorBox()->ground(), QColor::fromRgbF(1, 1, 1, 0.08f));
}

TEST_F(NotesTabViewTest, FromClipboardKeepsTheTextAsCopiedOrSaysThereIsNone)
{
    open();
    page->fromClipboard();
    EXPECT_EQ(page->status(), str("в буфере нет текста")) << "an empty clipboard";
    copy(str(" \n\t"));
    page->bar()->clipboardButton()->click();
    EXPECT_TRUE(store->notes().isEmpty());
    EXPECT_EQ(page->status(), str("в буфере нет текста"));

    store->create(str("другая"));
    page->setSearch(str("другая"));
    copy(str("  вставка с пробелами  "));
    page->fromClipboard();
    const std::optional<CatNote> made = store->note(ui.noteID());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->text, str("  вставка с пробелами  "));
    EXPECT_EQ(page->search(), QString());
    EXPECT_EQ(page->status(), str("из буфера"));
    EXPECT_EQ(page->bar()->shownText(), str("из буфера"));
    EXPECT_EQ(ui.focusTick(), 0) << "the editor is not focused";
    time.advance(1.99);
    EXPECT_EQ(page->status(), str("из буфера"));
    time.advance(0.01);
    EXPECT_FALSE(page->status());
    EXPECT_EQ(page->bar()->shownText(), NoteBar::counter(NoteText::counts(made->text)));
}

TEST_F(NotesTabViewTest, FromClipboardWaitsForAnotherProgramsCopyAndMakesOneNote)
{
    open();
    // Qt's own clipboard holds another text: only the pasteboard is read.
    QGuiApplication::clipboard()->setText(str("ЧУЖОЕ"));
    const auto copied = [](const QString& text) {
        auto* data = new QMimeData;
        data->setText(text);
        return data;
    };
    pasteboard.holdTexts = true;
    pasteboard.copyElsewhere(copied(str("из другой программы")));
    page->bar()->clipboardButton()->click();
    page->bar()->clipboardButton()->click();
    EXPECT_EQ(pasteboard.pastes, 1) << "a click while the copy is read reads again";
    EXPECT_FALSE(page->status()) << "said before it took a moment";
    time.advance(0.3);
    EXPECT_EQ(page->status(), str("читаю буфер…"));
    EXPECT_TRUE(store->notes().isEmpty());
    pasteboard.answerTexts();
    ASSERT_EQ(store->notes().size(), 1);
    EXPECT_EQ(store->notes().front().text, str("из другой программы"));
    EXPECT_EQ(page->status(), str("из буфера"));
    pasteboard.holdTexts = false;

    // An owner that never answers is given up and said; a picture alone is no text.
    pasteboard.copySilently(copied(str("тишина")));
    page->fromClipboard();
    page->fromClipboard();
    EXPECT_EQ(pasteboard.unanswered, 1);
    pasteboard.timeOut();
    EXPECT_EQ(page->status(), str("буфер не ответил"));
    auto* picture = new QMimeData;
    picture->setImageData(QImage(2, 2, QImage::Format_RGB32));
    pasteboard.copyElsewhere(picture);
    page->fromClipboard();
    EXPECT_EQ(page->status(), str("в буфере нет текста"));
    EXPECT_EQ(store->notes().size(), 1);
}

TEST_F(NotesTabViewTest, ANewerStatusOutlivesTheTimerOfTheOneItReplaced)
{
    const QUuid id = store->create(str("Покупки"));
    open();
    page->flash(str("из буфера"), 2);
    time.advance(1);
    page->flash(str("отправляю…"), 30);
    time.advance(1.5);
    EXPECT_EQ(page->status(), str("отправляю…"));
    time.advance(28.49);
    EXPECT_EQ(page->status(), str("отправляю…"));
    time.advance(0.01);
    EXPECT_FALSE(page->status());

    // An export says it is under way, then how it went.
    page->sendApple(id);
    EXPECT_EQ(page->status(), str("отправляю…"));
    time.runDue();
    EXPECT_EQ(page->status(), str("сохранено в «Кот» ✓"));
    EXPECT_EQ(workspace.opened.size(), 1);
    time.advance(2);
    EXPECT_FALSE(page->status());
}

TEST_F(NotesTabViewTest, ABlankNoteIsNotSentAndNothingClaimsItIs)
{
    const QUuid id = store->create(str("  \n"));
    open();
    EXPECT_FALSE(page->bar()->exportButton()->isEnabled());
    page->sendApple(id);
    time.advance(1);
    EXPECT_FALSE(page->status());
    EXPECT_TRUE(workspace.opened.isEmpty());
}

TEST_F(NotesTabViewTest, TheExportButtonTurnsIntoUpdateOnceTheNoteHasAFile)
{
    const QUuid id = store->create(str("Покупки"));
    open();
    PlainButton* button = page->bar()->exportButton();
    EXPECT_EQ(button->symbol(), str("square.and.arrow.up"));
    EXPECT_EQ(button->toolTip(), str("Сохранить в папку «Кот» (Markdown)"));
    button->click();
    time.runDue();
    EXPECT_TRUE(store->note(id)->appleID);
    EXPECT_EQ(button->symbol(), str("arrow.triangle.2.circlepath"));
    EXPECT_EQ(button->toolTip(), str("Обновить файл в папке «Кот»"));
    EXPECT_EQ(page->bar()->pinButton()->toolTip(), str("Закрепить сверху"));
    page->bar()->pinButton()->click();
    EXPECT_EQ(page->bar()->pinButton()->symbol(), str("pin.fill"));
    EXPECT_EQ(page->bar()->pinButton()->toolTip(), str("Открепить"));
}

TEST_F(NotesTabViewTest, TheNoteKeyReadsAsTheLayoutTypesItOrAsЁ)
{
    open();
    EXPECT_EQ(page->newNoteButton()->toolTip(), str("Новая заметка (Ctrl+ё)"));
    EXPECT_EQ(page->emptyPane()->newNoteButton()->text(), str("Новая заметка  Ctrl+ё"));
    hotKeys.characters[KeyCode::grave] = QStringLiteral("`");
    open();
    EXPECT_EQ(page->newNoteButton()->toolTip(), str("Новая заметка (Ctrl+`)"));
    EXPECT_EQ(page->emptyPane()->newNoteButton()->text(), str("Новая заметка  Ctrl+`"));
}

TEST_F(NotesTabViewTest, ARowOpensItsNoteCarriesItsTextAndOffersItsActions)
{
    const QUuid a = store->create(str("первая\nвся"));
    time.advance(1);
    const QUuid b = store->create(str("вторая"));
    open();
    QStringList shelved;
    NoteListView* list = page->list();
    list->onOpen(a);
    EXPECT_EQ(ui.noteID(), a);
    EXPECT_EQ(list->rowAt(list->rowRect(1).center()), 1);
    EXPECT_EQ(list->rowAt(list->rowRect(1).bottomLeft() + QPoint(0, 2)), -1) << "the gap belongs to no row";

    std::unique_ptr<QMimeData> data(list->dragData(1));
    EXPECT_EQ(data->text(), str("первая\nвся"));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/plain")));

    const auto titles = [](QMenu* menu) {
        QStringList result;
        for (const QAction* action : menu->actions())
            result << (action->isSeparator() ? QStringLiteral("—") : action->text());
        return result;
    };
    QMenu* menu = list->menuFor(0);
    EXPECT_EQ(titles(menu), (QStringList{str("Закрепить"), str("На полку"), str("Скопировать"), str("—"), str("Удалить")}));
    EXPECT_FALSE(menu->actions()[1]->isEnabled()) << "no shelf yet";
    menu->actions()[2]->trigger();
    ASSERT_TRUE(pasteboard.contents());
    EXPECT_EQ(pasteboard.contents()->text(), str("вторая"));
    menu->actions()[0]->trigger();
    EXPECT_TRUE(store->note(b)->pinned);
    EXPECT_EQ(titles(list->menuFor(0)).front(), str("Открепить"));

    page->setAddToShelf([&](const QString& text) { shelved << text; });
    menu = list->menuFor(1);
    EXPECT_TRUE(menu->actions()[1]->isEnabled());
    menu->actions()[1]->trigger();
    EXPECT_EQ(shelved, QStringList{str("первая\nвся")});
    // Deleting another note from its menu keeps the open one.
    list->menuFor(0)->actions()[4]->trigger();
    EXPECT_FALSE(store->note(b));
    EXPECT_EQ(ui.noteID(), a);
}

TEST_F(NotesTabViewTest, TheNoteRemovedBehindThePageLeavesTheEditorSideEmpty)
{
    const QUuid blank = store->create(QString());
    open();
    ASSERT_EQ(ui.noteID(), blank);
    store->dropEmpty(); // as the panel does when it closes
    EXPECT_FALSE(page->showsNote());
    editor()->setPlainText(str("в пустоту"));
    EXPECT_TRUE(store->notes().isEmpty()) << "nothing is written for a note that is gone";
}

TEST_F(NotesTabViewTest, RendersTheEmptyPageTheListAndANoResultSearch)
{
    open();
    const QImage empty = render();
    keep(empty, QStringLiteral("empty"));
    const QRect listArea(0, 30, NotesTabView::listWidth, NotesTabView::pageHeight - 30);
    const QRect editorSide(NotesTabView::listWidth + 10, 0, 472 - NotesTabView::listWidth - 10, NotesTabView::pageHeight);
    EXPECT_GT(inked(empty, listArea), 50) << "\"Пока пусто\"";
    EXPECT_GT(inked(empty, editorSide), 300) << "the dashed frame, the words and the button";

    const QUuid pinned = store->create(str("Закреплённая"));
    store->togglePin(pinned);
    store->setColor(pinned, 1);
    time.advance(60);
    const QUuid coloured = store->create(str("Цветная\nзаметка"));
    store->setColor(coloured, 4);
    time.advance(60);
    const QUuid plain = store->create(str("Простая"));
    ui.setNoteID(coloured);
    const QImage full = render();
    keep(full, QStringLiteral("list"));
    ASSERT_EQ(shown(), (QList<QUuid>{pinned, plain, coloured}));
    // Each row's colour bar in its palette colour, white 15 % for none.
    const auto barColour = [&](int row) {
        const QRect rect = page->list()->rowRect(row);
        const QPoint inList = page->list()->viewport()->mapTo(page.get(), QPoint(6, rect.center().y()));
        return QColor(full.pixel(inList));
    };
    EXPECT_EQ(barColour(0), CatTimer::color(1));
    EXPECT_EQ(barColour(2), CatTimer::color(4));
    EXPECT_NE(barColour(1), CatTimer::color(4));
    // The open row is lit.
    const auto rowGround = [&](int row) {
        const QRect rect = page->list()->rowRect(row);
        return QColor(full.pixel(page->list()->viewport()->mapTo(page.get(), QPoint(rect.right() - 20, rect.top() + 3))));
    };
    EXPECT_GT(rowGround(2).lightness(), rowGround(1).lightness());

    page->setSearch(str("собака"));
    const QImage none = render();
    keep(none, QStringLiteral("no-result"));
    EXPECT_EQ(page->list()->emptyText(), str("Не нашлось"));
    EXPECT_GT(inked(none, listArea), 50);
}

TEST_F(NotesFixture, TheHeaderCountsTheNotesAndHidesWithNone)
{
    const std::unique_ptr<QWidget> count(NotesHeader::count(*store));
    const auto text = [&count] { return static_cast<QLabel*>(count.get())->text(); };
    EXPECT_TRUE(count->isHidden());
    const QUuid first = store->create(QStringLiteral("молоко"));
    store->create(QStringLiteral("хлеб"));
    EXPECT_FALSE(count->isHidden());
    EXPECT_EQ(text(), "2");
    store->remove(first);
    EXPECT_EQ(text(), "1");
}

// The counter is written whole beside the dots and the buttons whatever its
// length, after the dots shown while a huge note's rest is counted: one a
// little too long for the room («1048576 симв. · 1 сл.», a note of one long
// word) was scaled by a size no narrower and lost its first digit.
TEST_F(NotesTabViewTest, ACounterOfAnyLengthIsWrittenWhole)
{
    store->create(str("кот"));
    open();
    const NoteText::Counts counts[] = {{1, 1},         {99'999, 1},     {1'048'576, 1},
                                       {2'000'000, 1}, {10'485'768, 1}, {6'723'000, 1'200'000}};
    for (const NoteText::Counts& count : counts) {
        const QString counter = NoteBar::counter(count);
        SCOPED_TRACE(qPrintable(counter));
        page->bar()->setCounts(std::nullopt);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        page->bar()->setCounts(count);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString written = barWritten();
        EXPECT_TRUE(written.contains(counter)) << qPrintable(written);
    }
}
