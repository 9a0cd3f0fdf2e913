#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// What can still be read of a damaged JSON object of members (a settings file
// after a stray byte, a lost or an extra comma, a cut-off end): each member
// whose text parses on its own is kept, in file order. Where one does not,
// reading starts again at the next place a member may begin. Takes time in
// proportion to the text, whatever the damage.
namespace JsonSalvage {

// Qt's own reader, but for one leniency: Qt takes a backslash before a byte
// that is no ASCII as an escape of that byte read as Latin-1, so a stray 0xFF
// after a backslash read as «ÿ» and passed for sound text. Such a text is
// refused (IllegalUTF8String at the backslash), and the salvage below mends
// it as any byte that is no UTF-8: U+FFFD.
QJsonDocument parse(const QByteArray& json, QJsonParseError* error);

struct Member {
    QString name;
    QJsonValue value;
};

struct Damaged {
    QString name;
    QString text; // the value as it stands in the file
};

struct Salvaged {
    QList<Member> members;
    // Members whose name could be read but not their value.
    QList<Damaged> damaged;
    // Some text that may have held members gave no name (a cut-off end, a
    // mangled name): which members it held cannot be told.
    bool lost = false;
};

Salvaged objectMembers(const QByteArray& json);

// What can still be read of a damaged JSON array of objects (a stored list
// with stray bytes between its entries, a lost comma, bytes that are no UTF-8
// or a stray quote in one entry, a cut-off end): each element that parses on
// its own, and each object that parses once mended, in file order. Mending
// replaces bytes that are no UTF-8 inside a string with U+FFFD and keeps a
// quote inside a string as text where what follows shows the string goes on.
// Nothing when the text is no array.
struct Elements {
    QList<QJsonValue> values;
    // Which of `values` read only once mended: their strings may differ from
    // what was meant.
    QList<qsizetype> mended;
    // Stretches of text that gave no element; a cut-off end counts as one.
    int damaged = 0;
};
std::optional<Elements> arrayElements(const QByteArray& json);

} // namespace JsonSalvage
