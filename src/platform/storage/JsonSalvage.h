#pragma once

#include <QByteArray>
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

// What can still be read of a damaged JSON array (a stored list with bytes
// that are no UTF-8 in one entry, a lost quote, a cut-off end): each element
// that parses on its own, in file order. Nothing when the text is no array.
struct Elements {
    QList<QJsonValue> values;
    // Stretches of text that gave no element; a cut-off end counts as one.
    int damaged = 0;
};
std::optional<Elements> arrayElements(const QByteArray& json);

} // namespace JsonSalvage
