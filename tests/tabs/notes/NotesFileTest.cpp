#include "tabs/notes/NotesFile.h"

#include "platform/storage/JsonDates.h"
#include "platform/storage/JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The file as one compact document of Qt's writer: what every earlier build
// wrote, so what every one reads.
QByteArray wholeDocument(const QList<CatNote>& notes)
{
    QJsonArray array;
    for (const CatNote& note : notes) {
        QJsonObject o = note.unread;
        o.insert(QStringLiteral("id"), JsonFields::uuidText(note.id));
        o.insert(QStringLiteral("text"), note.text);
        o.insert(QStringLiteral("color"), note.color);
        o.insert(QStringLiteral("pinned"), note.pinned);
        o.insert(QStringLiteral("created"), JsonDates::toReferenceSeconds(note.created));
        o.insert(QStringLiteral("updated"), JsonDates::toReferenceSeconds(note.updated));
        if (note.appleID)
            o.insert(QStringLiteral("appleID"), *note.appleID);
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

CatNote note(const QString& text)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, QTimeZone::utc());
    return CatNote{QUuid::createUuid(), text, 2, false, when, when.addMSecs(1500), std::nullopt, {}};
}

QString units(std::initializer_list<char16_t> list)
{
    QString text;
    for (char16_t unit : list)
        text += QChar(unit);
    return text;
}

} // namespace

// Each note's text is put into JSON by hand, in one pass: the bytes are
// still those of Qt's writer, for every UTF-16 code unit (controls, quotes,
// surrogates in pairs and alone) and for keys of a newer build on either
// side of "text".
TEST(NotesFileTest, WritesTheBytesOfOneCompactDocument)
{
    QString every;
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit)
        every += QChar(char16_t(unit));
    CatNote withKeys = note(QStringLiteral("кот"));
    withKeys.unread = QJsonDocument::fromJson(R"({"a":1,"tex":true,"textual":"x\n","texts":[1,{"t":null}],"zz":-0.5})")
                          .object();
    withKeys.appleID = QStringLiteral("/home/кот/Кот/заметка.md");
    CatNote nothingAfter = note(QStringLiteral("кот"));
    nothingAfter.unread = QJsonDocument::fromJson(R"({"a":"\"q\""})").object();
    const struct {
        const char* what;
        QList<CatNote> notes;
    } cases[] = {
        {"no note", {}},
        {"an empty text", {note(QString())}},
        {"every code unit in turn", {note(every)}},
        {"every code unit backwards",
         {note([&] {
             QString back = every;
             std::reverse(back.begin(), back.end());
             return back;
         }())}},
        {"a pair, a pair reversed, a half at each end",
         {note(units({0xDC00, u'a', 0xD83D, 0xDE3A, 0xDE3A, 0xD83D, u'b', 0xD800}))}},
        {"escapes and what looks like them",
         {note(QString::fromUtf8("\"\\\b\f\n\r\t\x01\x1f\x7f \\u0041 / \u2028\u2029 \uFEFF\uFFFD\uFFFF 😺"))}},
        {"keys of a newer build", {withKeys, nothingAfter}},
        {"several notes", {note(QStringLiteral("один")), note(QStringLiteral("два")), note(QString())}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = NotesFile::encode(c.notes);
        EXPECT_EQ(bytes, wholeDocument(c.notes));
        EXPECT_EQ(NotesFile::decode(bytes)->notes, c.notes) << "reads back the same";
    }
}

// An encoder that keeps each note's bytes between lists gives what a fresh
// one gives after any change: of a text (to one as long, or back to an older
// one), a pin, a colour, an export, a key of a newer build, the order, a note
// gone, two notes with one identifier.
TEST(NotesFileTest, AnEncoderThatKeepsNotesWritesWhatAFreshOneWould)
{
    QList<CatNote> notes{note(QStringLiteral("первая")), note(QStringLiteral("вторая")), note(QStringLiteral("третья"))};
    const std::function<void(QList<CatNote>&)> steps[] = {
        [](QList<CatNote>&) {},
        [](QList<CatNote>& n) { n[1].text = QStringLiteral("вторая, правленая"); },
        [](QList<CatNote>& n) { n[1].text = QStringLiteral("вторая, поправлена"); },
        [](QList<CatNote>& n) { n[1].text = QStringLiteral("вторая"); },
        [](QList<CatNote>& n) { n[0].pinned = true; },
        [](QList<CatNote>& n) { n[0].color = 7; },
        [](QList<CatNote>& n) { n[2].appleID = QStringLiteral("/tmp/третья.md"); },
        [](QList<CatNote>& n) { n[2].unread.insert(QStringLiteral("folder"), QStringLiteral("Кот")); },
        [](QList<CatNote>& n) { n[0].updated = n[0].updated.addMSecs(1); },
        [](QList<CatNote>& n) { n[2].created = n[2].created.addMSecs(-1); },
        [](QList<CatNote>& n) { std::swap(n[0], n[2]); },
        [](QList<CatNote>& n) { n.removeAt(1); },
        [](QList<CatNote>& n) {
            CatNote twin = n[0];
            twin.text = QStringLiteral("двойник");
            n.append(twin);
        },
        [](QList<CatNote>& n) { n[0].text = QStringLiteral("снова"); },
        [](QList<CatNote>& n) { n.clear(); },
    };
    NotesFile::Encoder kept;
    int step = 0;
    for (const auto& change : steps) {
        SCOPED_TRACE(step++);
        change(notes);
        EXPECT_EQ(kept.encode(notes).join(), wholeDocument(notes));
    }
}
