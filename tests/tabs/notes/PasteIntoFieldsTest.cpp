// Every kind of text field the app shows, the note editor among them, pasted
// into every way a person pastes, through FieldPaste over a clipboard of the
// test's own: Qt's clipboard holds another text all along, which no field
// may ever show.

#include "shell/FieldPaste.h"
#include "shell/FieldTip.h"
#include "support/FakePasteboard.h"
#include "support/VirtualTime.h"
#include "tabs/notes/views/NoteEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

QString str(const char* text)
{
    return QString::fromUtf8(text);
}

enum class Kind { line, plain, rich, spin, combo, note };
enum class Way { ctrlV, shiftInsert, middleClick, menu };
enum class Copied { nothing, silent, picture, text, textLater, textAfterFieldGone };

// One field as the test drives it: where keys go, where the mouse clicks,
// the field FieldPaste pastes into, and its text.
struct Field {
    std::unique_ptr<QWidget> widget;
    QWidget* keys = nullptr;
    QWidget* mouse = nullptr;
    QWidget* field = nullptr;

    QString text() const;
};

QString textOf(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return plain->toPlainText();
    return static_cast<const QTextEdit*>(field)->toPlainText();
}

QString Field::text() const
{
    return textOf(field);
}

Field make(Kind kind)
{
    Field made;
    switch (kind) {
    case Kind::line:
        made.widget = std::make_unique<QLineEdit>();
        made.keys = made.mouse = made.field = made.widget.get();
        break;
    case Kind::plain:
    case Kind::note:
    case Kind::rich: {
        made.widget = kind == Kind::rich    ? std::unique_ptr<QWidget>(std::make_unique<QTextEdit>())
                      : kind == Kind::note ? std::unique_ptr<QWidget>(std::make_unique<NoteEditor>())
                                           : std::unique_ptr<QWidget>(std::make_unique<QPlainTextEdit>());
        made.keys = made.field = made.widget.get();
        auto* area = static_cast<QAbstractScrollArea*>(made.widget.get());
        made.mouse = area->viewport();
        break;
    }
    case Kind::spin: {
        auto spin = std::make_unique<QSpinBox>();
        spin->setRange(0, 1000000);
        made.field = made.mouse = spin->findChild<QLineEdit*>();
        made.keys = spin.get();
        made.widget = std::move(spin);
        break;
    }
    case Kind::combo: {
        auto combo = std::make_unique<QComboBox>();
        combo->setEditable(true);
        made.field = made.mouse = combo->lineEdit();
        made.keys = combo.get();
        made.widget = std::move(combo);
        break;
    }
    }
    made.widget->resize(240, 120);
    made.widget->show();
    made.field->setFocus();
    return made;
}

// The context menu FieldPaste showed for `field`, at most one.
QMenu* menuOf(QWidget* field)
{
    const QList<QMenu*> menus = field->findChildren<QMenu*>();
    return menus.size() == 1 ? menus.front() : nullptr;
}

QAction* item(QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text().section(u'\t', 0, 0) == title)
            return action;
    return nullptr;
}

void closeMenus(QWidget* field)
{
    for (QMenu* menu : field->findChildren<QMenu*>())
        menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Pastes the way `way` does.
void paste(const Field& field, Way way)
{
    switch (way) {
    case Way::ctrlV:
        QTest::keyClick(field.keys, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::shiftInsert:
        QTest::keyClick(field.keys, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Way::middleClick:
        // Past the end of the text: the selection goes in after what was typed.
        QTest::mouseClick(field.mouse, Qt::MiddleButton, {},
                          QPoint(field.mouse->width() - 4, field.mouse->height() - 4));
        break;
    case Way::menu: {
        const QPoint at(10, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, field.mouse->mapToGlobal(at));
        QApplication::sendEvent(field.mouse, &event);
        QMenu* menu = menuOf(field.field);
        ASSERT_TRUE(menu) << "no menu of the field's own";
        QAction* pasteItem = item(*menu, str("Вставить"));
        ASSERT_TRUE(pasteItem);
        pasteItem->trigger();
        closeMenus(field.field);
        break;
    }
    }
}

class PasteIntoFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What Qt's fields would paste on their own: never seen.
        QGuiApplication::clipboard()->setText(str("ЧУЖОЕ"));
    }

    FakePasteboard pasteboard;
    VirtualTime time;
    // Made afresh for a case that looks at what it said.
    std::optional<FieldPaste> pasting{std::in_place, pasteboard, time};
    FieldPaste& fieldPaste() { return *pasting; }
};

// The tip showing in `window`, if any.
FieldTip* shownTip(const QWidget& window)
{
    for (FieldTip* tip : window.findChildren<FieldTip*>())
        if (tip->isVisible())
            return tip;
    return nullptr;
}

QMimeData* textData(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

QMimeData* pictureData()
{
    auto* data = new QMimeData;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    data->setImageData(picture);
    return data;
}

} // namespace

TEST_F(PasteIntoFieldsTest, EveryFieldKeepsWhatWasTypedAndTakesATextOnlyWhenItComes)
{
    const struct {
        Kind kind;
        const char* name;
        QString typed;
        QString copied;
        QString pasted; // what was typed, then the copy as the field takes it
    } kinds[] = {
        {Kind::line, "line edit", str("ab"), str("мяу\nкот"), str("abмяу кот")},
        {Kind::plain, "plain text edit", str("ab"), str("мяу\nкот"), str("abмяу\nкот")},
        {Kind::rich, "text edit", str("ab"), str("мяу\nкот"), str("abмяу\nкот")},
        {Kind::note, "note editor", str("ab"), str("мяу\nкот"), str("abмяу\nкот")},
        {Kind::spin, "spin box", str("12"), str("34"), str("1234")},
        {Kind::combo, "editable combo box", str("ab"), str("мяу\r\nкот"), str("abмяу кот")},
    };
    const struct {
        Way way;
        const char* name;
    } ways[] = {{Way::ctrlV, "Ctrl+V"},
                {Way::shiftInsert, "Shift+Insert"},
                {Way::middleClick, "a middle click"},
                {Way::menu, "the menu's Вставить"}};
    const struct {
        Copied copied;
        const char* name;
    } copies[] = {{Copied::nothing, "no owner"},
                  {Copied::silent, "a silent owner"},
                  {Copied::picture, "a picture only"},
                  {Copied::text, "a text"},
                  {Copied::textLater, "a text answered later"},
                  {Copied::textAfterFieldGone, "a text answered after the field went"}};
    for (const auto& kind : kinds)
        for (const auto& way : ways)
            for (const auto& copy : copies) {
                SCOPED_TRACE(std::string(kind.name) + ", " + way.name + ", " + copy.name);
                // Each case on a clipboard (and a selection) of its own making.
                switch (copy.copied) {
                case Copied::nothing:
                    pasteboard.copyElsewhere(nullptr);
                    pasteboard.select(nullptr);
                    break;
                case Copied::silent:
                    pasteboard.copySilently(textData(kind.copied));
                    pasteboard.selectSilently(textData(kind.copied));
                    break;
                case Copied::picture:
                    pasteboard.copyElsewhere(pictureData());
                    pasteboard.select(pictureData());
                    break;
                default:
                    pasteboard.copyElsewhere(textData(kind.copied));
                    pasteboard.select(textData(kind.copied));
                    break;
                }
                pasteboard.holdTexts = copy.copied == Copied::textLater || copy.copied == Copied::textAfterFieldGone;
                Field field = make(kind.kind);
                pasting.emplace(pasteboard, time);
                const QString& typed = kind.typed;
                if (kind.kind == Kind::spin)
                    static_cast<QLineEdit*>(field.field)->selectAll();
                QTest::keyClicks(field.field, typed);
                ASSERT_EQ(field.text(), typed);
                const int pastesBefore = pasteboard.pastes;

                paste(field, way.way);
                EXPECT_EQ(pasteboard.pastes, pastesBefore + 1) << "one read a paste";
                if (copy.copied == Copied::textAfterFieldGone) {
                    field.widget.reset();
                    pasteboard.answerTexts();
                    pasteboard.holdTexts = false;
                    continue;
                }
                if (copy.copied == Copied::textLater) {
                    EXPECT_EQ(field.text(), typed) << "the text went in before it came";
                    pasteboard.answerTexts();
                    pasteboard.holdTexts = false;
                }
                if (copy.copied == Copied::silent) {
                    EXPECT_EQ(field.text(), typed);
                    EXPECT_EQ(fieldPaste().lastSaid(), QString()) << "said before the owner took a moment";
                    time.advance(FieldPaste::waitingDelay);
                    EXPECT_EQ(fieldPaste().lastSaid(), FieldPaste::waitingLine());
                    EXPECT_TRUE(shownTip(*field.widget)) << "the wait is not said";
                    pasteboard.timeOut();
                }
                const bool pasted = copy.copied == Copied::text || copy.copied == Copied::textLater;
                EXPECT_EQ(field.text(), pasted ? kind.pasted : typed);
                EXPECT_FALSE(field.text().contains(str("ЧУЖОЕ")));
                if (!pasted)
                    EXPECT_EQ(fieldPaste().lastSaid(), copy.copied == Copied::silent ? FieldPaste::unansweredLine()
                                                                                   : FieldPaste::nothingLine());
                else if (kind.kind != Kind::spin) {
                    // One undo step takes the paste back, and only it.
                    QTest::keyClick(field.keys, Qt::Key_Z, Qt::ControlModifier);
                    EXPECT_EQ(field.text(), typed) << "undone";
                }
            }
}

TEST_F(PasteIntoFieldsTest, TheMenuIsTheFieldsOwnAndAsksTheClipboardNothing)
{
    pasteboard.copySilently(textData(str("мяу")));
    for (const Kind kind : {Kind::line, Kind::note}) {
        Field field = make(kind);
        QTest::keyClicks(field.field, str("cat"));
        const int reads = pasteboard.reads;
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, field.mouse->mapToGlobal(at));
        QApplication::sendEvent(field.mouse, &event);
        QMenu* menu = menuOf(field.field);
        ASSERT_TRUE(menu);
        QStringList titles;
        for (QAction* action : menu->actions())
            titles.append(action->isSeparator() ? QStringLiteral("-") : action->text().section(u'\t', 0, 0));
        EXPECT_EQ(titles, QStringList({str("Отменить"), str("Повторить"), "-", str("Вырезать"), str("Копировать"),
                                       str("Вставить"), str("Удалить"), "-", str("Выделить всё")}));
        EXPECT_TRUE(item(*menu, str("Отменить"))->isEnabled());
        EXPECT_FALSE(item(*menu, str("Повторить"))->isEnabled());
        EXPECT_FALSE(item(*menu, str("Копировать"))->isEnabled()) << "nothing selected";
        EXPECT_TRUE(item(*menu, str("Вставить"))->isEnabled());
        EXPECT_EQ(pasteboard.reads, reads);
        EXPECT_EQ(pasteboard.pastes, 0);
        // Its items act on the field.
        item(*menu, str("Выделить всё"))->trigger();
        closeMenus(field.field);
        QApplication::sendEvent(field.mouse, &event);
        menu = menuOf(field.field);
        ASSERT_TRUE(menu);
        item(*menu, str("Удалить"))->trigger();
        closeMenus(field.field);
        EXPECT_EQ(field.text(), QString());
    }
}

TEST_F(PasteIntoFieldsTest, ATextTheFieldCannotTakeWholeIsSaid)
{
    // A line edit of five characters takes the start; a spin box no letters.
    pasteboard.copyElsewhere(textData(str("мяу кот")));
    Field line = make(Kind::line);
    static_cast<QLineEdit*>(line.field)->setMaxLength(5);
    QTest::keyClicks(line.field, str("ab"));
    paste(line, Way::ctrlV);
    EXPECT_EQ(line.text(), str("abмяу"));
    EXPECT_EQ(fieldPaste().lastSaid(), FieldPaste::cutLine());

    Field spin = make(Kind::spin);
    static_cast<QLineEdit*>(spin.field)->selectAll();
    QTest::keyClicks(spin.field, str("7"));
    paste(spin, Way::ctrlV);
    EXPECT_EQ(spin.text(), str("7"));
    EXPECT_EQ(fieldPaste().lastSaid(), FieldPaste::refusedLine());

    // A read-only field is left to Qt: nothing is read for it.
    Field shown = make(Kind::plain);
    static_cast<QPlainTextEdit*>(shown.field)->setReadOnly(true);
    const int pastes = pasteboard.pastes;
    QTest::keyClick(shown.keys, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasteboard.pastes, pastes);
    EXPECT_EQ(shown.text(), QString());
}

TEST_F(PasteIntoFieldsTest, TheNoteEditorTakesAPasteItsOwnWay)
{
    // Too long for the editor's window: into the note, the window that ends
    // with it shown, the cursor after it.
    Field field = make(Kind::note);
    auto* editor = static_cast<NoteEditor*>(field.field);
    int replaced = 0;
    QObject::connect(editor, &NoteEditor::replaced, [&] { ++replaced; });
    QTest::keyClicks(editor, str("cat"));
    const QString longText(NoteEditor::hold.lineUnits, u'ж');
    pasteboard.copyElsewhere(textData(longText));
    paste(field, Way::ctrlV);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(editor->note(), str("cat") + longText);
    EXPECT_TRUE(editor->showsPart());
    EXPECT_EQ(editor->notePosition(editor->textCursor().position()), 3 + longText.size());
    QTest::keyClicks(editor, str("!"));
    EXPECT_EQ(editor->note(), str("cat") + longText + str("!"));

    // Data of no type at all (a clipboard whose owner is gone, as Qt hands
    // it) in Qt's own paste and drop: nothing goes in, nothing breaks.
    const QString before = editor->note();
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    editor->paste();
    EXPECT_EQ(editor->note(), before);
    const QMimeData none;
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &none, Qt::LeftButton, {});
    QApplication::sendEvent(editor->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(PasteIntoFieldsTest, APasteBringsWhatWasCopiedWhenAskedOrNothing)
{
    // An owner that never answers, then another program's copy while the
    // paste waits: the later copy is not the paste's.
    pasteboard.copySilently(textData(str("тишина")));
    Field field = make(Kind::line);
    QTest::keyClicks(field.field, str("ab"));
    paste(field, Way::ctrlV);
    time.advance(FieldPaste::waitingDelay);
    EXPECT_EQ(fieldPaste().lastSaid(), FieldPaste::waitingLine());
    pasteboard.copyElsewhere(textData(str("LATER COPY")));
    EXPECT_EQ(field.text(), str("ab"));
    EXPECT_EQ(fieldPaste().lastSaid(), FieldPaste::unansweredLine());
    // A paste asked now brings it.
    paste(field, Way::ctrlV);
    EXPECT_EQ(field.text(), str("abLATER COPY"));

}

TEST_F(PasteIntoFieldsTest, AnOwnerGivenUpOnIsAskedAgainByTheNextPaste)
{
    // An owner busy past the reader's time (a large copy on a loaded
    // machine), then answering at once; the clipboard never changes hands.
    pasteboard.copySilently(textData(str("большая копия")));
    Field field = make(Kind::note);
    QTest::keyClicks(field.field, str("ab"));
    const int unanswered = pasteboard.unanswered;
    // Pressed again while it is waited for: held, and answered with it.
    paste(field, Way::ctrlV);
    paste(field, Way::ctrlV);
    paste(field, Way::shiftInsert);
    pasteboard.timeOut();
    EXPECT_EQ(fieldPaste().lastSaid(), FieldPaste::unansweredLine());
    EXPECT_EQ(pasteboard.unanswered, unanswered + 1) << "the pastes pressed during the wait asked again";
    EXPECT_EQ(field.text(), str("ab"));

    // The next paste asks it again: the wait is said, not the failure at once.
    paste(field, Way::ctrlV);
    EXPECT_EQ(pasteboard.unanswered, unanswered + 2) << "not asked again";
    time.advance(FieldPaste::waitingDelay);
    EXPECT_EQ(fieldPaste().lastSaid(), FieldPaste::waitingLine());
    pasteboard.timeOut();
    EXPECT_EQ(fieldPaste().lastSaid(), FieldPaste::unansweredLine());

    // Answering now, the same copy is pasted.
    pasteboard.wake();
    paste(field, Way::ctrlV);
    EXPECT_EQ(field.text(), str("abбольшая копия"));
}

TEST_F(PasteIntoFieldsTest, AOneLineFieldDropsTheLineBreaksThatEndTheText)
{
    const struct {
        const char* copied;
        const char* name; // what a cat's name field holds then
    } cases[] = {
        {"Мурзик\n", "Мурзик"},
        {"Мурзик\r\n", "Мурзик"},
        {"green\ttea\n", "green\ttea"},
        {"Мурзик\n\r\n\n", "Мурзик"},
        {"Мур\nзик\n", "Мур зик"},
        {"Мур\r\nзик\u2029", "Мур зик"},
        {" Мурзик \n", " Мурзик "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copied);
        pasteboard.copyElsewhere(textData(str(c.copied)));
        Field line = make(Kind::line);
        paste(line, Way::ctrlV);
        EXPECT_EQ(line.text(), str(c.name));
    }

    // A time the field would refuse with its line break.
    pasteboard.copyElsewhere(textData(str("12:30\n")));
    QTimeEdit at;
    at.setDisplayFormat(QStringLiteral("HH:mm"));
    at.setTime(QTime(16, 0));
    at.show();
    auto* atLine = at.findChild<QLineEdit*>();
    ASSERT_TRUE(atLine);
    atLine->setFocus();
    atLine->selectAll();
    QTest::keyClick(&at, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(at.time(), QTime(12, 30));

    // Nothing but line breaks is nothing to paste; a field of lines keeps them.
    pasteboard.copyElsewhere(textData(str("\r\n\n")));
    Field line = make(Kind::line);
    QTest::keyClicks(line.field, str("ab"));
    paste(line, Way::ctrlV);
    EXPECT_EQ(line.text(), str("ab"));
    EXPECT_EQ(fieldPaste().lastSaid(), FieldPaste::nothingLine());
    pasteboard.copyElsewhere(textData(str("Мурзик\n")));
    Field note = make(Kind::note);
    paste(note, Way::ctrlV);
    EXPECT_EQ(note.text(), str("Мурзик\n"));
}

TEST_F(PasteIntoFieldsTest, TheTipStandsByTheCaretAndGoesAtTheFirstClickOrKey)
{
    // A field with another under it, as a form has them. It takes fewer
    // characters than Qt's 32 767, and as many pixels past its end.
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* field = new QLineEdit;
    auto* next = new QLineEdit;
    field->setMaxLength(2000);
    column->addWidget(field);
    column->addWidget(next);
    form.move(40, 40);

    const struct {
        int width;
        qsizetype copied; // characters
    } cases[] = {{90, 2000}, {90, 2001}, {90, 10000}, {400, 2001}, {400, 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " px, " + std::to_string(c.copied) + " characters");
        form.resize(c.width, 80);
        form.show();
        field->clear();
        field->setFocus();
        pasteboard.copyElsewhere(textData(QString(c.copied, u'ж')));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text().size(), 2000);
        const bool cut = c.copied > 2000;
        EXPECT_EQ(fieldPaste().lastSaid(), cut ? FieldPaste::cutLine() : QString());
        const FieldTip* tip = shownTip(form);
        ASSERT_EQ(bool(tip), cut);
        if (!cut)
            continue;
        // Under the field, from where its caret shows: not at the screen's edge.
        const QRect shown(field->mapToGlobal(QPoint(0, 0)), field->size());
        EXPECT_GE(tip->x(), shown.left());
        EXPECT_LE(tip->x(), shown.right());
        EXPECT_GE(tip->y(), shown.bottom());
        EXPECT_LE(tip->y(), shown.bottom() + 8);
        // Its time.
        time.advance(FieldTips::seconds - 0.1);
        EXPECT_TRUE(shownTip(form));
        time.advance(0.1);
        EXPECT_FALSE(shownTip(form));
    }

    // A click on the field under it goes to that field, and the tip goes;
    // so does it at a key.
    const auto cutPaste = [&] {
        field->clear();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        return shownTip(form) != nullptr;
    };
    ASSERT_TRUE(cutPaste());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_FALSE(shownTip(form));
    EXPECT_EQ(form.focusWidget(), next);
    QTest::keyClicks(next, QStringLiteral("link"));
    EXPECT_EQ(next->text(), QStringLiteral("link"));
    ASSERT_TRUE(cutPaste());
    QTest::keyClick(field, Qt::Key_End);
    EXPECT_FALSE(shownTip(form));
}

// Ctrl+V from a program slow to answer, and typing at once: what is typed
// follows the text in every field, and a tip that it is waited for stays
// while the keys wait with it.
TEST_F(PasteIntoFieldsTest, WhatIsTypedWhileTheTextIsWaitedForFollowsIt)
{
    const struct {
        Kind kind;
        const char* name;
        QString typed;
        QString copied;
        QString after; // typed once the paste was asked
        QString pasted;
    } kinds[] = {
        {Kind::line, "line edit", str("ab"), str("мяу"), str("cd"), str("abмяуcd")},
        {Kind::plain, "plain text edit", str("ab"), str("мяу\nкот"), str("cd"), str("abмяу\nкотcd")},
        {Kind::rich, "text edit", str("ab"), str("мяу"), str("cd"), str("abмяуcd")},
        {Kind::note, "note editor", str("[before]"), str("[BEGIN … END]"), str("t1]"),
         str("[before][BEGIN … END]t1]")},
        {Kind::spin, "spin box", str("12"), str("34"), str("56"), str("123456")},
        {Kind::combo, "editable combo box", str("ab"), str("мяу"), str("cd"), str("abмяуcd")},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        pasteboard.copyElsewhere(textData(kind.copied));
        pasteboard.holdTexts = true;
        Field field = make(kind.kind);
        pasting.emplace(pasteboard, time);
        if (kind.kind == Kind::spin)
            static_cast<QLineEdit*>(field.field)->selectAll();
        QTest::keyClicks(field.keys, kind.typed);
        paste(field, Way::ctrlV);
        time.advance(FieldPaste::waitingDelay);
        QTest::keyClicks(field.keys, kind.after);
        EXPECT_EQ(field.text(), kind.typed) << "typed before the text came";
        EXPECT_TRUE(shownTip(*field.widget)) << "the keys waiting took the tip away";
        pasteboard.holdTexts = false;
        pasteboard.answerTexts();
        EXPECT_EQ(field.text(), kind.pasted);
        EXPECT_FALSE(shownTip(*field.widget));
    }

    // Ctrl+V again while the first is waited for: the second follows the
    // first, and what was typed between them lies between them.
    pasteboard.copyElsewhere(textData(str("мяу")));
    pasteboard.holdTexts = true;
    Field note = make(Kind::note);
    paste(note, Way::ctrlV);
    QTest::keyClicks(note.keys, str("+"));
    paste(note, Way::ctrlV);
    paste(note, Way::menu);
    QTest::keyClicks(note.keys, str("!"));
    pasteboard.holdTexts = false;
    pasteboard.answerTexts();
    EXPECT_EQ(note.text(), str("мяу+мяумяу!"));
}

// A window that closes on an Escape nothing took, as the shelf panel does.
class ClosingOnEscape : public QWidget {
public:
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
        else
            QWidget::keyPressEvent(event);
    }
};

// Escape gives a paste waited for up, and is taken by that: the panel the
// note is in stays open, and what is typed next goes into the note. A click
// ends the wait's hold on the keys: either way what was typed goes in at
// once, where it was typed.
TEST_F(PasteIntoFieldsTest, EscapeGivesAPasteUpAndAClickLetsTheKeysIn)
{
    pasteboard.copyElsewhere(textData(str("мяу")));
    pasteboard.holdTexts = true;
    ClosingOnEscape panel;
    auto* note = new NoteEditor(&panel);
    (new QVBoxLayout(&panel))->addWidget(note);
    panel.show();
    note->setFocus();
    QTest::keyClicks(note, str("ab"));
    QTest::keyClick(note, Qt::Key_V, Qt::ControlModifier);
    time.advance(FieldPaste::waitingDelay);
    QTest::keyClicks(note, str("cd"));
    QTest::keyClick(note, Qt::Key_Escape);
    EXPECT_EQ(note->toPlainText(), str("abcd"));
    EXPECT_FALSE(shownTip(panel));
    EXPECT_EQ(panel.escapes, 0) << "the Escape that gave the wait up closed the panel too";
    pasteboard.answerTexts();
    EXPECT_EQ(note->toPlainText(), str("abcd")) << "a paste given up never lands";
    QTest::keyClicks(note, str("e"));
    EXPECT_EQ(note->toPlainText(), str("abcde")) << "the keys no longer wait";
    QTest::keyClick(note, Qt::Key_Escape);
    EXPECT_EQ(panel.escapes, 1) << "with nothing waited for, Escape is the panel's";

    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* line = new QLineEdit;
    auto* next = new QLineEdit;
    column->addWidget(line);
    column->addWidget(next);
    form.show();
    line->setFocus();
    QTest::keyClicks(line, str("ab"));
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(line, str("cd"));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(line->text(), str("abcd"));
    QTest::keyClicks(next, str("link"));
    EXPECT_EQ(next->text(), str("link")) << "keys for another field never wait";
    pasteboard.answerTexts();
    EXPECT_EQ(line->text(), str("abcdмяу")) << "the text at the field's cursor when it came";
    pasteboard.holdTexts = false;
}

// The note editor holds one note after another. A paste asked in one note
// and answered once another is open goes into neither, and says so; the
// note it was aimed at, changed elsewhere meanwhile, still takes it.
TEST_F(PasteIntoFieldsTest, APasteAimedAtOneNoteGoesIntoNoOther)
{
    Field field = make(Kind::note);
    auto* editor = static_cast<NoteEditor*>(field.field);
    editor->load(str("заметка Б"), 9);
    // The note as it stood when the editor took another.
    QString left;
    QObject::connect(editor, &QPlainTextEdit::textChanged, [&] {
        if (!editor->loading())
            left = editor->note();
    });
    pasteboard.copyElsewhere(textData(str(" мяу")));
    pasteboard.holdTexts = true;
    paste(field, Way::ctrlV);
    QTest::keyClicks(field.keys, str("!"));
    editor->load(str("заметка А"), 9);
    EXPECT_EQ(left, str("заметка Б!")) << "the keys typed for it went in before it was left";
    QTest::keyClicks(field.keys, str("?"));
    EXPECT_EQ(editor->note(), str("заметка А?")) << "typed into the note now open, at once";
    pasteboard.answerTexts();
    EXPECT_EQ(editor->note(), str("заметка А?"));
    EXPECT_EQ(fieldPaste().lastSaid(), editor->anotherTextLine());
    EXPECT_TRUE(shownTip(*field.widget));

    paste(field, Way::ctrlV);
    editor->reload(str("заметка А2"), 10);
    pasteboard.answerTexts();
    EXPECT_EQ(editor->note(), str("заметка А2 мяу"));
    pasteboard.holdTexts = false;
}

// A paste that fails once its panel closed says so in the log, and shows
// no tip pointing at nothing.
TEST_F(PasteIntoFieldsTest, NoTipShowsForAFieldNoLongerShown)
{
    pasteboard.copySilently(textData(str("тишина")));
    Field field = make(Kind::note);
    paste(field, Way::ctrlV);
    time.advance(FieldPaste::waitingDelay);
    ASSERT_TRUE(shownTip(*field.widget));
    field.widget->hide();
    EXPECT_FALSE(shownTip(*field.widget));
    pasteboard.timeOut();
    EXPECT_EQ(fieldPaste().lastSaid(), FieldPaste::unansweredLine());
    EXPECT_FALSE(shownTip(*field.widget));
}
