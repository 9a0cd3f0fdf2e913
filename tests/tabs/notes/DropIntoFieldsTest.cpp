// Another program's drag carried over the text fields (a line edit, the note
// editor: the app's only text edit) and dropped there, through DropDelivery over
// drops of the test's own: the drag's data is asked for nothing while it is
// over a field, and what was dropped goes in only once its program answers,
// or a tooltip says why nothing did. A field takes a drop as it takes a
// paste: as much of it, files as their paths, and into the note it was
// aimed at only.

#include "shell/DropDelivery.h"
#include "shell/FieldPaste.h"
#include "shell/FieldTip.h"
#include "support/FakeDrops.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"
#include "tabs/notes/views/NoteEditor.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

QString str(const char* text)
{
    return QString::fromUtf8(text);
}

enum class Kind { line, note };

// A field shown with "было" in it, and where Qt hands it a drag.
struct Field {
    std::unique_ptr<QWidget> widget;
    QWidget* target = nullptr;

    QString text() const
    {
        if (const auto* line = qobject_cast<const QLineEdit*>(widget.get()))
            return line->text();
        return static_cast<const QPlainTextEdit*>(widget.get())->toPlainText();
    }
};

Field make(Kind kind)
{
    Field made;
    if (kind == Kind::line) {
        auto line = std::make_unique<QLineEdit>(str("было"));
        made.target = line.get();
        made.widget = std::move(line);
    } else {
        auto edit = std::make_unique<NoteEditor>();
        edit->setPlainText(str("было"));
        made.target = edit->viewport();
        made.widget = std::move(edit);
    }
    made.widget->resize(240, 120);
    made.widget->show();
    return made;
}

// Qt's part of another program's drag: it comes over the field and moves
// there; whether the field took it.
bool carryOver(QWidget* target, QMimeData& data)
{
    const QPoint at(200, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    return enter.isAccepted() && move.isAccepted();
}

// The line a tip beside the field shows; none without one.
QString tipOf(const Field& field)
{
    for (const FieldTip* tip : field.widget->window()->findChildren<FieldTip*>())
        if (tip->isVisible())
            return tip->text();
    return {};
}

// Qt hears the drag left: what X11Drops has it hear of a drop it takes.
void leave(QWidget* target)
{
    QDragLeaveEvent left;
    QApplication::sendEvent(target, &left);
}

TEST(DropIntoFields, WhatIsDroppedGoesInOnceItsProgramAnswersAndTheProgramHearsHowItEnded)
{
    const QStringList fileAndPath{QStringLiteral("text/uri-list"), QStringLiteral("text/plain")};
    const QStringList text{QStringLiteral("text/plain")};
    Drops::Contents answered;
    answered.text = Pasteboard::Text{str(" кот")};
    Drops::Contents file;
    file.uriList = QByteArray("file:///tmp/%D0%BA%D0%BE%D1%82.txt\r\n");
    file.text = Pasteboard::Text{str(" /tmp/кот.txt")};
    Drops::Contents addressOnly;
    addressOnly.uriList =
        QByteArray("file:///tmp/%D0%BE%D1%82%D1%87%D1%91%D1%82%20%D0%B7%D0%B0%20%D0%BC%D0%B0%D0%B9.txt\r\n");
    Drops::Contents cut;
    cut.text = Pasteboard::Text{str(" кот"), true};
    Drops::Contents silent;
    silent.unanswered = true;
    Drops::Contents trickled;
    trickled.unanswered = true;
    trickled.slow = true;
    struct Case {
        const char* what;
        Kind kind;
        QStringList types;
        Drops::Contents contents;
        QString text;
        Qt::DropAction ended;
        QString said;
    };
    const Case cases[]{
        {"a text into a line edit", Kind::line, text, answered, str("было кот"), Qt::CopyAction, {}},
        {"a text into a note", Kind::note, text, answered, str("было кот"), Qt::CopyAction, {}},
        {"a file into a note: its path", Kind::note, fileAndPath, file, str("было /tmp/кот.txt"),
         Qt::CopyAction, {}},
        {"a file from a program that gives its address alone: its path too", Kind::note,
         {QStringLiteral("text/uri-list")}, addressOnly, str("было/tmp/отчёт за май.txt"), Qt::CopyAction, {}},
        {"a text longer than a paste may be: its start, said", Kind::note, text, cut, str("было кот"),
         Qt::CopyAction, FieldPaste::cutLine()},
        {"the same into a line edit", Kind::line, text, cut, str("было кот"), Qt::CopyAction,
         FieldPaste::cutLine()},
        {"a program that does not answer", Kind::note, text, silent, str("было"), Qt::IgnoreAction,
         DropDelivery::unansweredLine()},
        {"a program that sends too slowly", Kind::note, text, trickled, str("было"), Qt::IgnoreAction,
         DropDelivery::slowLine()},
        {"a program gone before it answered", Kind::line, fileAndPath, {}, str("было"), Qt::IgnoreAction,
         DropDelivery::notGivenLine()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        VirtualTime time;
        FakeDrops drops;
        DropDelivery delivery(drops, time);
        const Field field = make(c.kind);
        FakeDrops::DragData data(c.types);

        ASSERT_TRUE(carryOver(field.target, data)) << "a field takes a drag of a text by its types";
        ASSERT_TRUE(drops.drop());
        leave(field.target);
        EXPECT_EQ(drops.asked, QList<QStringList>{c.types});
        EXPECT_EQ(drops.limits, QList<qsizetype>{FieldPaste::limitOf(field.widget.get())}) << "as a paste reads";
        EXPECT_EQ(field.text(), str("было")) << "nothing goes in before the program answers";
        EXPECT_TRUE(drops.finished.isEmpty()) << "nor does the program hear the end";

        drops.answer(c.contents);
        EXPECT_EQ(field.text(), c.text);
        ASSERT_EQ(drops.finished.size(), 1);
        EXPECT_EQ(drops.finished.front().second, c.ended);
        EXPECT_EQ(delivery.lastSaid(), c.said);
        EXPECT_EQ(log.contains(QStringLiteral("drop"), c.said), !c.said.isEmpty());
        EXPECT_EQ(tipOf(field), c.said) << "said beside the field, as a paste says it";
        time.advance(FieldTips::seconds);
        EXPECT_EQ(tipOf(field), QString());
        EXPECT_EQ(data.reads, 0) << "Qt's data of the drag is never read: its program may not answer";
    }
}

// A program slow to hand its drop over: after the beat a paste waits before
// it says so, a tip beside where it was dropped says the drop is coming, and
// stays until the drop lands or fails; a drop at hand shows none.
TEST(DropIntoFields, ADropSlowToComeIsSaidToBeComingUntilItEnds)
{
    Drops::Contents landed;
    landed.text = Pasteboard::Text{str(" кот")};
    Drops::Contents trickled;
    trickled.unanswered = true;
    trickled.slow = true;
    Drops::Contents silent;
    silent.unanswered = true;
    struct Case {
        const char* what;
        double answeredAfter;
        Drops::Contents contents;
        QString text;
        QString said;
    };
    const Case cases[]{
        {"at hand", FieldPaste::waitingDelay / 2, landed, str("было кот"), {}},
        {"slow, and it lands", 3, landed, str("было кот"), {}},
        {"its program sends it too slowly", 20, trickled, str("было"), DropDelivery::slowLine()},
        {"its program stops answering", 5, silent, str("было"), DropDelivery::unansweredLine()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        VirtualTime time;
        FakeDrops drops;
        DropDelivery delivery(drops, time);
        const Field field = make(Kind::line);
        FakeDrops::DragData data({QStringLiteral("text/plain")});
        ASSERT_TRUE(carryOver(field.target, data));
        ASSERT_TRUE(drops.drop());
        leave(field.target);

        const bool slow = c.answeredAfter > FieldPaste::waitingDelay;
        time.advance(std::min(c.answeredAfter, FieldPaste::waitingDelay * 0.9));
        EXPECT_EQ(tipOf(field), QString()) << "not before the beat";
        time.advance(c.answeredAfter - std::min(c.answeredAfter, FieldPaste::waitingDelay * 0.9));
        EXPECT_EQ(tipOf(field), slow ? DropDelivery::waitingLine() : QString())
            << "said beside the field, and kept while the drop is read";

        drops.answer(c.contents);
        EXPECT_EQ(field.text(), c.text);
        EXPECT_EQ(tipOf(field), c.said) << "the wait ends with the drop";
        time.advance(FieldTips::seconds + FieldPaste::waitingDelay);
        EXPECT_EQ(tipOf(field), QString());
        EXPECT_EQ(log.contains(QStringLiteral("drop"), DropDelivery::waitingLine()), slow);
    }
}

TEST(DropIntoFields, ADropThatNoFieldTookOrWhoseFieldWentIsNeverDelivered)
{
    VirtualTime time;
    FakeDrops drops;
    DropDelivery delivery(drops, time);

    // Files alone over a line edit: refused, so the drop is Qt's to refuse.
    Field field = make(Kind::line);
    FakeDrops::DragData files({QStringLiteral("text/uri-list")});
    EXPECT_FALSE(carryOver(field.target, files));
    EXPECT_FALSE(drops.drop());
    EXPECT_TRUE(drops.asked.isEmpty());

    // Taken, and the field closed while the program was asked.
    FakeDrops::DragData text({QStringLiteral("text/plain")});
    ASSERT_TRUE(carryOver(field.target, text));
    ASSERT_TRUE(drops.drop());
    leave(field.target);
    field.widget.reset();
    Drops::Contents contents;
    contents.text = Pasteboard::Text{str("поздно")};
    drops.answer(contents);
    ASSERT_EQ(drops.finished.size(), 1);
    EXPECT_EQ(drops.finished.front().second, Qt::IgnoreAction);
    EXPECT_EQ(delivery.lastSaid(), QString());
}

// The note editor holds one note after another: a drop aimed at one, its
// data in once another is open, goes into neither and says so; the note it
// was aimed at, changed elsewhere meanwhile, still takes it.
TEST(DropIntoFields, ADropAimedAtOneNoteGoesIntoNoOther)
{
    VirtualTime time;
    FakeDrops drops;
    DropDelivery delivery(drops, time);
    const Field field = make(Kind::note);
    auto* editor = static_cast<NoteEditor*>(field.widget.get());
    editor->load(str("заметка Б"), 9);
    FakeDrops::DragData data({QStringLiteral("text/plain")});
    Drops::Contents contents;
    contents.text = Pasteboard::Text{str(" мяу")};

    ASSERT_TRUE(carryOver(field.target, data));
    ASSERT_TRUE(drops.drop());
    leave(field.target);
    editor->load(str("заметка А"), 9);
    drops.answer(contents);
    EXPECT_EQ(editor->note(), str("заметка А"));
    ASSERT_EQ(drops.finished.size(), 1);
    EXPECT_EQ(drops.finished.back().second, Qt::IgnoreAction);
    EXPECT_EQ(tipOf(field), editor->anotherTextLine());

    ASSERT_TRUE(carryOver(field.target, data));
    ASSERT_TRUE(drops.drop());
    leave(field.target);
    editor->reload(str("заметка А2"), 0);
    drops.answer(contents);
    EXPECT_EQ(editor->note(), str("заметка А2 мяу"));
    ASSERT_EQ(drops.finished.size(), 2);
    EXPECT_EQ(drops.finished.back().second, Qt::CopyAction);
}

// The note editor judges a drag by its types alone, at its entering and at
// every move: Qt's own asks for the text, and another program's drag waited
// 5 s there for a program that does not answer.
TEST(DropIntoFields, ADragOverANoteAsksNothingOfItsProgram)
{
    const Field note = make(Kind::note);
    FakeDrops::DragData text({QStringLiteral("text/plain")});
    EXPECT_TRUE(carryOver(note.target, text));
    for (int i = 0; i < 3; ++i) {
        QDragMoveEvent move(QPoint(20 + i, 10), Qt::CopyAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(note.target, &move);
        EXPECT_TRUE(move.isAccepted());
    }
    leave(note.target);
    EXPECT_EQ(text.reads, 0);

    FakeDrops::DragData picture({QStringLiteral("image/png")});
    EXPECT_FALSE(carryOver(note.target, picture)) << "a note takes texts only";
}

} // namespace
