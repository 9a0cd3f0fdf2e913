#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

// One plain-text note. A value: copies are independent.
struct CatNote {
    QUuid id;
    QString text; // lines end with a line feed
    // An index into the timers' eight-colour palette; -1 is no colour. Kept as
    // stored: a value no colour dot offers is drawn as its palette entry.
    qint64 color = -1;
    bool pinned = false;
    QDateTime created;
    QDateTime updated; // the last change of the text
    // Where the note was last exported: the Markdown file's path. The stored
    // key keeps its old name, "appleID".
    std::optional<QString> appleID;
    // The stored note's members this build does not know (a newer build's),
    // written back as they came.
    QJsonObject unread;

    // The first line that is not empty, as it stands; "Новая заметка" when
    // there is none or it holds only spaces.
    QString title() const;
    // The title's start, at most `longest` UTF-16 units cut between
    // characters: all a view that shortens the title needs of a huge one.
    QString titleStart(qsizetype longest) const;

    friend bool operator==(const CatNote&, const CatNote&) = default;
};
