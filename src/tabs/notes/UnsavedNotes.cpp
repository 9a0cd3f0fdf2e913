/*
 * Turns notes that could not be written, with their base and changed identifiers, into one JSON
 * object and back. Encoding places arrays that are already JSON text between keys written by hand,
 * without parsing them; decoding insists on all three arrays but forgives a single bad identifier.
 */
#include "tabs/notes/UnsavedNotes.h"

#include "platform/storage/JsonFields.h"
#include "tabs/notes/NotesFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QLatin1StringView notesKey("notes");
const QLatin1StringView baseKey("base");
const QLatin1StringView changedKey("changed");

} // namespace

QString UnsavedNotes::path(const QString& notesPath)
{
    return notesPath + QStringLiteral(".unsaved");
}

QByteArrayList UnsavedNotes::encode(const QByteArrayList& notes, const QByteArrayList& base,
                                    const QList<QUuid>& changed)
{
    QJsonArray ids;
    for (const QUuid& id : changed)
        ids.append(JsonFields::uuidText(id));
    // Three more places for the pieces added around the two arrays; the order matters, since
    // joined they form the object.
    QByteArrayList parts;
    parts.reserve(notes.size() + base.size() + 3);
    parts << QByteArray("{\"") + notesKey.data() + "\":";
    parts << notes;
    parts << QByteArray(",\"") + baseKey.data() + "\":";
    parts << base;
    parts << QByteArray(",\"") + changedKey.data() +
                 "\":" + QJsonDocument(ids).toJson(QJsonDocument::Compact) + '}';
    return parts;
}

std::optional<UnsavedNotes> UnsavedNotes::decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Empty when the top level is no object, so the array checks below refuse that too.
    const QJsonObject o = doc.object();
    if (error.error != QJsonParseError::NoError || !o.value(notesKey).isArray() ||
        !o.value(baseKey).isArray() || !o.value(changedKey).isArray())
        return std::nullopt;
    UnsavedNotes unsaved{NotesFile::decode(o.value(notesKey).toArray()).notes,
                         NotesFile::decode(o.value(baseKey).toArray()).notes,
                         {}};
    for (const QJsonValue& id : o.value(changedKey).toArray()) {
        // A value that is no string reads as empty text and, like a malformed one, gives a null
        // identifier, which is skipped.
        const QUuid uuid(id.toString());
        if (!uuid.isNull())
            unsaved.changed.append(uuid);
    }
    return unsaved;
}
