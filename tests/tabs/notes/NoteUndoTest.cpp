// The note editor's undo, which is the note's: a paste of any size into a
// note of any size, over a selection of all of it or none, is taken back by
// Ctrl+Z and made again by Ctrl+Shift+Z; what was typed stays undoable when
// the window over a huge note moves; typing is taken back as it was typed.
// And what the history keeps is bounded, never at the cost of its last step.

#include "shell/FieldPaste.h"
#include "support/FakePasteboard.h"
#include "support/VirtualTime.h"
#include "tabs/notes/NoteHistory.h"
#include "tabs/notes/views/NoteEditor.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString str(const char* text)
{
    return QString::fromUtf8(text);
}

// `count` short lines.
QString lines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += str("строка %1 о коте\n").arg(i);
    return text;
}

// One line of words, at least `size` characters long.
QString words(qsizetype size)
{
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += str("мур%1 ").arg(i);
    return text;
}

QMimeData* textData(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

void undo(NoteEditor& editor)
{
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
}

void redo(NoteEditor& editor)
{
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

// An editor shown with the focus, as the notes page holds it.
struct ShownEditor {
    NoteEditor editor;

    explicit ShownEditor(const QString& note, qsizetype at)
    {
        editor.resize(320, 160);
        editor.show();
        editor.setFocus();
        editor.load(note, at);
    }
};

} // namespace

TEST(NoteUndo, EveryPasteIsTakenBackAndMadeAgainWhateverTheSizes)
{
    const struct {
        const char* what;
        QString text;
        bool whole; // shown whole in the editor
    } notes[] = {
        {"a short note", str("кот на полке\nмяу"), true},
        {"two thousand lines", lines(2'000), true},
        {"a line longer than a line may be", words(3 * NoteEditor::hold.lineUnits), false},
        {"more lines than the editor takes", lines(int(NoteEditor::hold.lines) + 300), false},
    };
    const struct {
        const char* what;
        QString text;
    } pastes[] = {
        {"a word", str("мурр")},
        {"lines", lines(40)},
        {"a line too long for the editor", QString(NoteEditor::hold.lineUnits + 1, u'ж')},
    };
    VirtualTime time;
    FakePasteboard pasteboard;
    FieldPaste pasting(pasteboard, time);
    for (const auto& note : notes)
        for (const auto& paste : pastes)
            for (const bool all : {false, true}) {
                SCOPED_TRACE(std::string(note.what) + ", " + paste.what +
                             (all ? ", over all" : ", at the end"));
                // A note opens at its end.
                ShownEditor shown(note.text, note.text.size());
                NoteEditor& editor = shown.editor;
                ASSERT_EQ(editor.showsPart(), !note.whole);
                if (all)
                    QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
                pasteboard.copyElsewhere(textData(paste.text));
                QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
                const QString pasted = all ? paste.text : note.text + paste.text;
                ASSERT_EQ(editor.note(), pasted);

                undo(editor);
                EXPECT_EQ(editor.note(), note.text) << "the note as it was";
                EXPECT_EQ(editor.showsPart(), !note.whole);
                redo(editor);
                EXPECT_EQ(editor.note(), pasted) << "the paste again";
                EXPECT_EQ(editor.notePosition(editor.textCursor().position()), pasted.size())
                    << "the cursor after it";
                undo(editor);
                EXPECT_EQ(editor.note(), note.text);
                undo(editor);
                EXPECT_EQ(editor.note(), note.text) << "nothing before the paste to take back";
            }
}

// The review's steps: a note of many lines shown in part, typed at its end,
// the window moved to its start and back; every step typed is still taken
// back, and made again, wherever the window stands.
TEST(NoteUndo, WhatWasTypedIsTakenBackAfterTheWindowMoved)
{
    const QString note = lines(int(NoteEditor::hold.lines) + 300);
    ShownEditor shown(note, note.size());
    NoteEditor& editor = shown.editor;
    ASSERT_TRUE(editor.showsPart());
    QTest::keyClicks(&editor, " X1");
    QTest::keyClick(&editor, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_TRUE(editor.rest().size() > 0) << "the window moved to the start";
    QTest::keyClicks(&editor, "A");
    EXPECT_EQ(editor.note(), str("A") + note + str(" X1"));
    // Down at the last line moves the window on.
    editor.moveCursor(QTextCursor::End);
    const qsizetype before = editor.head().size();
    QTest::keyClick(&editor, Qt::Key_Down);
    ASSERT_GT(editor.head().size(), before) << "the window moved on";

    undo(editor);
    EXPECT_EQ(editor.note(), note + str(" X1"));
    undo(editor);
    EXPECT_EQ(editor.note(), note) << "what was typed before the moves is taken back, in one step";
    EXPECT_EQ(editor.notePosition(editor.textCursor().position()), note.size()) << "where it was typed";
    redo(editor);
    redo(editor);
    EXPECT_EQ(editor.note(), str("A") + note + str(" X1"));
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    undo(editor);
    undo(editor);
    EXPECT_EQ(editor.note(), note);

    // Another note begins a history of its own.
    editor.load(str("другая"), 0);
    undo(editor);
    EXPECT_EQ(editor.note(), str("другая"));
}

TEST(NoteUndo, TypingIsTakenBackAsItWasTyped)
{
    ShownEditor shown(str("Cat"), 3);
    NoteEditor& editor = shown.editor;
    const auto type = [&](const char* text) { QTest::keyClicks(&editor, str(text)); };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&editor, key, modifiers);
    };

    // Words and the typos rubbed out among them: one step.
    type(" sits on tje");
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    type("he shelf");
    EXPECT_EQ(editor.note(), str("Cat sits on the shelf"));
    // A line break ends the step it ends.
    press(Qt::Key_Return, Qt::ShiftModifier);
    type("and naps");
    EXPECT_EQ(editor.note(), str("Cat sits on the shelf\nand naps"));
    undo(editor);
    EXPECT_EQ(editor.note(), str("Cat sits on the shelf\n"));
    undo(editor);
    EXPECT_EQ(editor.note(), str("Cat"));

    // Backspace and Delete run on in a step of their own, and what is typed
    // where they ended with them: a word put in another's place.
    redo(editor);
    redo(editor);
    editor.moveCursor(QTextCursor::End);
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Backspace);
    editor.moveCursor(QTextCursor::Start);
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Delete);
    type("Dog ");
    EXPECT_EQ(editor.note(), str("Dog sits on the shelf\nand "));
    undo(editor);
    EXPECT_EQ(editor.note(), str("Cat sits on the shelf\nand "));
    undo(editor);
    EXPECT_EQ(editor.note(), str("Cat sits on the shelf\nand naps"));

    // Typed over a selection: the selection comes back with it.
    press(Qt::Key_A, Qt::ControlModifier);
    type("Meow");
    EXPECT_EQ(editor.note(), str("Meow"));
    undo(editor);
    EXPECT_EQ(editor.note(), str("Cat sits on the shelf\nand naps"));

    // A cut is a step of its own, and the field menu's undo and redo are the note's.
    editor.moveCursor(QTextCursor::End);
    editor.moveCursor(QTextCursor::StartOfWord, QTextCursor::KeepAnchor);
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(editor.note(), str("Cat sits on the shelf\nand "));
    VirtualTime time;
    FakePasteboard pasteboard;
    FieldPaste pasting(pasteboard, time);
    const auto menuItem = [&](const char* title) {
        QMenu* menu = pasting.showMenu(&editor, editor.mapToGlobal(QPoint(5, 5)));
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().section(u'\t', 0, 0) == str(title))
                chosen = action;
        const bool enabled = chosen && chosen->isEnabled();
        if (enabled)
            chosen->trigger();
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return enabled;
    };
    EXPECT_TRUE(menuItem("Отменить"));
    EXPECT_EQ(editor.note(), str("Cat sits on the shelf\nand naps"));
    EXPECT_TRUE(menuItem("Повторить"));
    EXPECT_EQ(editor.note(), str("Cat sits on the shelf\nand "));
    EXPECT_FALSE(menuItem("Повторить")) << "nothing more to make again";
}

// The note changed by another program while open (a sync tool's copy): the
// user's own steps that lie clear of their change stay undoable, moved with
// it, and their words stay; the first step their change touches goes, with
// every step before it. A cursor after their change stays by its text.
TEST(NoteUndo, TheUsersStepsOutliveAChangeFromOutsideThatLeavesThemBe)
{
    const struct {
        const char* what;
        const char* theirs;
        const char* undoneOnce;
        const char* undoneTwice;
        const char* typedAfter; // "!" typed just after their change
    } cases[] = {
        {"their words after the last step", "начало\nfirst\nsecond, их", "начало\nfirst\n, их", "начало\n, их",
         "начало\nfirst\nsecond!, их"},
        {"their words before every step", "их: начало\nfirst\nsecond", "их: начало\nfirst\n", "их: начало\n",
         "их: начало\nfirst\nsecond!"},
        {"their change of what was there before", "Начало\nfirst\nsecond", "Начало\nfirst\n", "Начало\n",
         "Начало\nfirst\nsecond!"},
        {"their change inside the first step", "начало\nFIRST\nsecond", "начало\nFIRST\n", "начало\nFIRST\n",
         "начало\nFIRST\nsecond!"},
        {"their change inside the last step", "начало\nfirst\nseCond", "начало\nfirst\nseCond",
         "начало\nfirst\nseCond", "начало\nfirst\nseCond!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool thenType : {false, true}) {
            ShownEditor shown(str("начало\n"), 7);
            NoteEditor& editor = shown.editor;
            QTest::keyClicks(&editor, "first");
            QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
            QTest::keyClicks(&editor, "second");
            ASSERT_EQ(editor.note(), str("начало\nfirst\nsecond"));

            editor.reload(str(c.theirs), editor.notePosition(editor.textCursor().position()));
            EXPECT_EQ(editor.note(), str(c.theirs));
            if (thenType) {
                QTest::keyClicks(&editor, "!");
                EXPECT_EQ(editor.note(), str(c.typedAfter));
                continue;
            }
            undo(editor);
            EXPECT_EQ(editor.note(), str(c.undoneOnce));
            undo(editor);
            EXPECT_EQ(editor.note(), str(c.undoneTwice));
            redo(editor);
            redo(editor);
            EXPECT_EQ(editor.note(), str(c.theirs)) << "made again as it was";
        }
    }

    // A note shown in part: their words at its start, the user's at its end.
    const QString note = lines(int(NoteEditor::hold.lines) + 300);
    ShownEditor shown(note, note.size());
    NoteEditor& editor = shown.editor;
    QTest::keyClicks(&editor, "meow");
    ASSERT_TRUE(editor.showsPart());
    editor.reload(str("их\n") + note + str("meow"), editor.notePosition(editor.textCursor().position()));
    undo(editor);
    EXPECT_EQ(editor.note(), str("их\n") + note);
}

// A paste of megabytes is one step, its text kept in spans shared with the
// paste; past what the history keeps the oldest steps go, the last never.
TEST(NoteUndo, TheHistoryIsBoundedAndKeepsItsLastStepWhateverItHolds)
{
    NoteHistory history;
    const QString quarter(NoteHistory::keptUnits / 4, u'ж');
    for (int i = 0; i < 10; ++i)
        history.record({0, NoteSpans(), NoteSpans(quarter)}, false);
    EXPECT_LE(history.units(), NoteHistory::keptUnits);
    EXPECT_EQ(history.steps(), 4);

    // One step past the whole bound: it alone is kept, and taken back whole.
    NoteSpans huge;
    for (int i = 0; i < 5; ++i)
        huge.append(quarter);
    history.record({7, NoteSpans(str("кот")), huge}, false);
    ASSERT_EQ(history.steps(), 1);
    ASSERT_TRUE(history.canUndo());
    const NoteHistory::Edit back = history.undo();
    EXPECT_EQ(back.at, 7);
    EXPECT_EQ(back.removed.size(), huge.size());
    EXPECT_EQ(back.inserted.joined(), str("кот"));
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(history.canRedo());

    // A new edit ends what could be made again; the steps are bounded too.
    for (int i = 0; i < 2 * NoteHistory::keptSteps; ++i)
        history.record({i, NoteSpans(), NoteSpans(str("x"))}, false);
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.steps(), NoteHistory::keptSteps);
    EXPECT_EQ(history.units(), NoteHistory::keptSteps);
}
