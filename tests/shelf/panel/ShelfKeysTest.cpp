/*
 * Drives the shelf panel by keys and checks what becomes of its mode, its selection, the notes,
 * the clipboard list and the log. A test sets up the fakes, calls make() to build and start a
 * controller, opens the panel and sends keys. Global hot keys go through hotKeys.press(), keys
 * typed into a window through press(), whose result tells whether the key was used. The fixture's
 * hooks count or record what the controller asks for, so a test reads its results there and from
 * the controller's state. Delays pass when a test advances the virtual time.
 */
#include "ShelfPanelFixture.h"

#include "platform/input/KeyCodes.h"
#include "shelf/panel/QuickLookPanel.h"
#include "shelf/panel/ShelfView.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWindow>

namespace {

class ShelfKeysTest : public ShelfPanelTest {
protected:
    // A key pressed as the window with the keyboard receives it.
    bool press(int code, unsigned modifiers = NoModifier)
    {
        // The active window comes first, so a key follows the keyboard when another window, such
        // as the preview, has it. The panel stands in when no window is active.
        QWidget* target = QApplication::activeWindow();
        if (!target)
            target = &shelf->panel();
        const int qtKey = KeyCode::toQtKey(code).value_or(Qt::Key_unknown);
        Qt::KeyboardModifiers qtModifiers;
        if (modifiers & ShiftModifier)
            qtModifiers |= Qt::ShiftModifier;
        if (modifiers & ControlModifier)
            qtModifiers |= Qt::ControlModifier;
        if (modifiers & OptionModifier)
            qtModifiers |= Qt::AltModifier;
        QKeyEvent event(QEvent::KeyPress, qtKey, qtModifiers, QString());
        // The event goes to the native window, not to a widget, so Qt passes it on to the focused
        // widget as it does with a real key. The window must have been created by then, as
        // windowHandle() is null before. The event carries no text, so a letter the panel leaves
        // alone types nothing into the editor.
        QApplication::sendEvent(target->windowHandle(), &event);
        return event.isAccepted();
    }

    QPlainTextEdit* editor() const
    {
        return shelf->rootView().page() ? shelf->rootView().page()->findChild<QPlainTextEdit*>() : nullptr;
    }

    // The notes' hot key, then the editor takes the keyboard.
    void newNote(const QString& text)
    {
        // The panel must be closed when this is called: in typing mode the same key would close
        // it. Another window takes the keyboard first, so isKey() below shows that the hot key
        // brought it to the panel.
        inOtherWindow();
        hotKeys.press(KeyCode::grave, ControlModifier);
        settle();
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(shelf->panel().isKey());
        ASSERT_NE(editor(), nullptr);
        editor()->setFocus();
        settle();
        // The fixture's editor is not wired to the notes, so the text is set twice: in the map
        // that the noteText hook reads, and in the widget. The hot key has chosen a note by now,
        // so noteID() holds a value.
        notes[*shelf->ui().noteID()] = text;
        editor()->setPlainText(text);
    }

    QStringList texts() const
    {
        QStringList result;
        // An item without a text is listed by its name.
        for (const ShelfItem& item : shelf->store().items())
            result.append(item.text.value_or(item.name));
        return result;
    }
};

TEST_F(ShelfKeysTest, TheHotKeysAreTakenOrTheLogSaysWhy)
{
    // Set before make(), because the controller asks for its hot keys while it starts.
    hotKeys.taken.insert({KeyCode::grave, ControlModifier});
    make();
    EXPECT_TRUE(shelfLines().contains(QStringLiteral("⌃ё занято другим приложением")));
    EXPECT_FALSE(shelfLines().contains(QStringLiteral("⌃⌥V занято другим приложением")));
    EXPECT_TRUE(hotKeys.press(KeyCode::v, ControlModifier | OptionModifier));
    EXPECT_EQ(shelf->mode(), ShelfMode::picker);
    EXPECT_TRUE(hotKeys.press(KeyCode::v, ControlModifier | OptionModifier));
    EXPECT_EQ(shelf->mode(), ShelfMode::closed) << "the key again closes it";
    EXPECT_FALSE(hotKeys.press(KeyCode::c, ControlModifier | OptionModifier)) << "no picker, no key";

    // With a picker its key hands over to it with the panel still up: the
    // picker closes it once it can follow it off the screen.
    hotKeys.taken.clear();
    // hooks() leaves sampleColor unset, and the press above was refused. With the hook set, the
    // rebuilt controller takes the key. The mode is read inside the hook, since a check after the
    // press could not tell whether the panel was up at the handover.
    ShelfHooks withPicker = hooks();
    int sampled = 0;
    bool stillUp = false;
    withPicker.sampleColor = [this, &sampled, &stillUp] {
        ++sampled;
        stillUp = shelf->mode() == ShelfMode::hover;
    };
    make(std::move(withPicker));
    shelf->open(ShelfMode::hover);
    EXPECT_TRUE(hotKeys.press(KeyCode::c, ControlModifier | OptionModifier));
    EXPECT_EQ(sampled, 1);
    EXPECT_TRUE(stillUp);
}

TEST_F(ShelfKeysTest, TheNotesKeyOpensTypingAndClosesIt)
{
    make();
    EXPECT_TRUE(hotKeys.press(KeyCode::grave, ControlModifier));
    EXPECT_EQ(shelf->mode(), ShelfMode::typing);
    EXPECT_EQ(shelf->ui().tab(), ShelfPage::notes);
    EXPECT_TRUE(hotKeys.press(KeyCode::grave, ControlModifier));
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
    // The key is logged with the mode it found, before the opening it causes, so the order of
    // these two lines is checked too.
    EXPECT_EQ(shelfLines().mid(0, 2), (QStringList{QStringLiteral("⌃ё, mode closed"), QStringLiteral("open typing")}));
}

TEST_F(ShelfKeysTest, ReturnFinishesTheNoteOnlyAsAPlainKeyOutsideAPreEdit)
{
    make();
    newNote(QStringLiteral("купить корм"));
    struct Case {
        int code;
        unsigned modifiers;
        bool finishes;
    };
    // The finishing row stands last: the three before it meet an unfinished note, and the one
    // notesWritten at the end is its own.
    const Case cases[] = {
        {KeyCode::returnKey, ShiftModifier, false}, // a line break
        {KeyCode::returnKey, OptionModifier, false},
        {KeyCode::returnKey, ControlModifier, false},
        {KeyCode::returnKey, NoModifier, true},
    };
    for (const Case& c : cases) {
        // The cat's meow is the sign of a finished note. Counting before the press judges a row by
        // its own key.
        const int meows = int(catEvents.count(CatEventKind::meow));
        press(c.code, c.modifiers);
        EXPECT_EQ(catEvents.count(CatEventKind::meow) > meows, c.finishes) << c.modifiers;
    }
    EXPECT_EQ(notesWritten, 1);
}

TEST_F(ShelfKeysTest, ReturnBesideAnInputMethodsPreEditGoesToTheInputMethod)
{
    make();
    newNote(QStringLiteral("заметка"));
    // A pre-edit text with nothing committed leaves the composition open, so the next Return is
    // not the note's.
    QInputMethodEvent composing(QStringLiteral("ё"), {});
    QApplication::sendEvent(editor(), &composing);
    press(KeyCode::returnKey);
    EXPECT_EQ(notesWritten, 0);
    // A commit with an empty pre-edit ends the composition, which frees Enter for the note again.
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("ё"));
    QApplication::sendEvent(editor(), &committed);
    press(KeyCode::keypadEnter);
    EXPECT_EQ(notesWritten, 1) << "the keypad's Enter finishes too";
}

TEST_F(ShelfKeysTest, AFinishedNoteClosesThePanelUnlessThePointerIsOnIt)
{
    make();
    input.move(faraway);
    newNote(QStringLiteral("позвонить маме"));
    press(KeyCode::returnKey);
    EXPECT_EQ(catEvents.count(CatEventKind::meow), 1);
    EXPECT_EQ(notesWritten, 1);
    EXPECT_EQ(notesSaved, 1);
    // The two steps bracket the delay: still open 0.6 seconds after Return, closed by 0.7.
    time.advance(0.6);
    EXPECT_EQ(shelf->mode(), ShelfMode::typing);
    time.advance(0.1);
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);

    // The pointer over the panel: it stays, hovering, without the editor's keyboard.
    input.move(inside);
    newNote(QStringLiteral("ещё одна"));
    press(KeyCode::returnKey);
    time.advance(0.7);
    EXPECT_EQ(shelf->mode(), ShelfMode::hover);
    EXPECT_FALSE(editor()->hasFocus());

    // An empty note in typing mode closes at once.
    shelf->close();
    newNote(QStringLiteral("  \n "));
    press(KeyCode::returnKey);
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
    // The two notes with text were counted; the blank one adds nothing.
    EXPECT_EQ(notesWritten, 2);
}

TEST_F(ShelfKeysTest, ASecondReturnOnTheSameTextPaysNothingMore)
{
    make();
    input.move(inside);
    newNote(QStringLiteral("список"));
    press(KeyCode::returnKey);
    time.advance(0.7);
    ASSERT_EQ(shelf->mode(), ShelfMode::hover);
    // Leaving typing mode took the focus from the editor, so the test gives it back for the next
    // Return.
    editor()->setFocus();
    settle();
    press(KeyCode::returnKey);
    EXPECT_EQ(notesWritten, 1) << "the same text is rewarded once";
    EXPECT_EQ(catEvents.count(CatEventKind::meow), 2) << "the cat still answers";
    EXPECT_FALSE(editor()->hasFocus()) << "outside typing mode Return ends the editing";
    // Changing the map is enough: the text to compare comes through the noteText hook, not from
    // the editor widget.
    notes[*shelf->ui().noteID()] = QStringLiteral("список: молоко");
    editor()->setFocus();
    settle();
    press(KeyCode::returnKey);
    EXPECT_EQ(notesWritten, 2) << "a changed text is rewarded again";
}

TEST_F(ShelfKeysTest, TheClipboardPickerWalksRemovesAndPicks)
{
    make();
    clips = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    hotKeys.press(KeyCode::v, ControlModifier | OptionModifier);
    settle();
    ASSERT_TRUE(shelf->panel().isKey());
    EXPECT_EQ(shelf->ui().clipIndex(), 0);
    // Four steps from index 0 reach 4, the last of five; one more must not run past it.
    for (int i = 0; i < 4; ++i)
        press(KeyCode::rightArrow);
    EXPECT_EQ(shelf->ui().clipIndex(), 4);
    press(KeyCode::rightArrow);
    EXPECT_EQ(shelf->ui().clipIndex(), 4) << "the fifth is the last";
    // Removing index 4 leaves 0 to 3, so the index has to drop to 3 to stay within the list.
    press(KeyCode::deleteKey);
    EXPECT_EQ(clips.size(), 4);
    EXPECT_EQ(shelf->ui().clipIndex(), 3) << "the new fourth";
    press(KeyCode::leftArrow);
    EXPECT_EQ(shelf->ui().clipIndex(), 2);
    EXPECT_FALSE(press(KeyCode::digit3, ControlModifier)) << "Ctrl+3 is not the picker's";
    EXPECT_EQ(shelf->mode(), ShelfMode::picker);
    // Forgets what opening the picker asked of the paster, so the list below holds the pick's own
    // calls.
    paster.calls.clear();
    // Digit 3 stands for index 2. The list is now 1, 2, 3, 4, so the clip copied is "3".
    press(KeyCode::digit3);
    EXPECT_EQ(copiedClips, (QStringList{QStringLiteral("3")}));
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
    EXPECT_EQ(paster.calls, (QStringList{QStringLiteral("restore"), QStringLiteral("paste")}))
        << "the keyboard goes back, then the paste";
    EXPECT_TRUE(shelfLines().contains(QStringLiteral("буфер: вставлено")));
}

TEST_F(ShelfKeysTest, ThePickersEdgesDoNothing)
{
    make();
    paster.isTrusted = false;
    shelf->open(ShelfMode::picker);
    settle();
    // The picker was opened directly and not by its hot key, so the test gives the panel the
    // keyboard itself.
    shelf->panel().makeKey();
    settle();
    // The history is empty here. The fixture's copyClip and removeClip use the index on the list
    // unchecked, so the panel has to compare it with clipCount before it calls them.
    EXPECT_TRUE(press(KeyCode::leftArrow));
    EXPECT_EQ(shelf->ui().clipIndex(), 0);
    EXPECT_TRUE(press(KeyCode::deleteKey)) << "used, also with nothing to remove";
    EXPECT_TRUE(press(KeyCode::digit9));
    EXPECT_EQ(shelf->mode(), ShelfMode::picker) << "a number past the list does nothing";
    // Filled while the picker is open: the count is asked for again, so Return finds index 0
    // valid.
    clips = {QStringLiteral("only")};
    press(KeyCode::returnKey);
    EXPECT_EQ(copiedClips, (QStringList{QStringLiteral("only")}));
    EXPECT_FALSE(paster.calls.contains(QStringLiteral("paste"))) << "without the right to type, only copied";
}

TEST_F(ShelfKeysTest, ShelfKeysActOnTheSelectionOrTheCardUnderThePointer)
{
    make();
    for (const char* text : {"один", "два", "три"})
        shelf->store().addText(QString::fromUtf8(text));
    openKey(ShelfMode::sticky);
    // The newest item comes first: три, два, один. Index 1 is therefore "два", the one removed
    // below.
    const QList<ShelfItem> items = shelf->store().items();

    EXPECT_FALSE(press(KeyCode::deleteKey)) << "nothing selected or hovered";
    shelf->ui().setHovered(items.at(1).id);
    EXPECT_TRUE(press(KeyCode::deleteKey));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("три"), QStringLiteral("один")}));

    EXPECT_FALSE(press(KeyCode::a)) << "A alone";
    EXPECT_TRUE(press(KeyCode::a, ControlModifier));
    EXPECT_EQ(shelf->ui().selected().size(), 2);
    EXPECT_TRUE(press(KeyCode::c, ControlModifier));
    ASSERT_NE(pasteboard.contents(), nullptr);
    // The texts are joined in shelf order with an empty line between them.
    EXPECT_EQ(pasteboard.contents()->text(), QStringLiteral("три\n\nодин"));

    EXPECT_TRUE(press(KeyCode::escape));
    EXPECT_TRUE(shelf->ui().selected().isEmpty());
    EXPECT_EQ(shelf->mode(), ShelfMode::sticky) << "the first Escape clears the selection";
    press(KeyCode::escape);
    EXPECT_EQ(shelf->mode(), ShelfMode::closed) << "the second closes the panel";

    openKey(ShelfMode::sticky);
    press(KeyCode::a, ControlModifier);
    // Forward delete works like delete, and the removed ids must leave the selection as well.
    press(KeyCode::forwardDelete);
    EXPECT_TRUE(shelf->store().items().isEmpty());
    EXPECT_TRUE(shelf->ui().selected().isEmpty());
}

TEST_F(ShelfKeysTest, SpacePreviewsTheSelectedFilesAndSpaceAgainClosesThePreview)
{
    QTemporaryDir folder;
    for (const char* name : {"a.txt", "b.txt"}) {
        // The file closes at the end of each turn, so its bytes are on disk before the shelf is
        // given its path.
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("мяу");
    }
    make();
    shelf->store().addFile(QUrl::fromLocalFile(folder.filePath(QStringLiteral("a.txt"))));
    shelf->store().addFile(QUrl::fromLocalFile(folder.filePath(QStringLiteral("b.txt"))));
    shelf->store().addText(QStringLiteral("текст"));
    openKey(ShelfMode::hover);

    EXPECT_FALSE(press(KeyCode::space)) << "nothing selected or hovered";
    QSet<QUuid> all;
    for (const ShelfItem& item : shelf->store().items())
        all.insert(item.id);
    shelf->ui().setSelected(all);
    EXPECT_TRUE(press(KeyCode::space));
    QuickLookPanel& preview = shelf->panel().quickLook();
    EXPECT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.urls().size(), 2) << "the text has no file";
    EXPECT_TRUE(shelfLines().contains(QStringLiteral("быстрый просмотр 2")));
    // Lets the window system settle which window is active, as press() picks its target by that.
    settle();
    EXPECT_TRUE(press(KeyCode::space));
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(shelf->mode(), ShelfMode::hover);

    // Space on the notes page is the editor's.
    shelf->ui().setTab(ShelfPage::notes);
    EXPECT_FALSE(press(KeyCode::space));
}

TEST_F(ShelfKeysTest, DeleteOnTheComputerPageRemovesTheHoveredColourUnlessTyping)
{
    ShelfHooks withPicker = hooks();
    int hovered = 1;
    // Answers true once, while hovered is 1, then false. The panel passes the answer on as whether
    // the key was used.
    withPicker.removeHoveredColor = [&hovered] { return hovered-- > 0; };
    make(std::move(withPicker));
    shelf->ui().setTab(ShelfPage::mac);
    openKey(ShelfMode::sticky);
    EXPECT_TRUE(press(KeyCode::deleteKey));
    EXPECT_EQ(hovered, 0);
    EXPECT_FALSE(press(KeyCode::deleteKey)) << "no colour under the pointer";
}

} // namespace
