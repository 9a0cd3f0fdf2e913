#include "tabs/notes/NotesFile.h"

#include "platform/storage/JsonDates.h"
#include "platform/storage/JsonFields.h"
#include "platform/storage/JsonSalvage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>


namespace {

const QLatin1StringView idKey("id");
const QLatin1StringView textKey("text");
const QLatin1StringView colorKey("color");
const QLatin1StringView pinnedKey("pinned");
const QLatin1StringView createdKey("created");
const QLatin1StringView updatedKey("updated");
const QLatin1StringView exportKey("appleID");

std::optional<CatNote> decodeNote(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const std::optional<QUuid> id = JsonFields::uuid(o, idKey);
    const std::optional<QString> text = JsonFields::text(o, textKey);
    const std::optional<qint64> color = JsonFields::integer(o, colorKey);
    const QJsonValue pinned = o.value(pinnedKey);
    const std::optional<QDateTime> created = JsonFields::date(o.value(createdKey));
    const std::optional<QDateTime> updated = JsonFields::date(o.value(updatedKey));
    const QJsonValue exported = o.value(exportKey);
    if (!id || !text || !color || !pinned.isBool() || !created || !updated)
        return std::nullopt;
    if (!exported.isUndefined() && !exported.isNull() && !exported.isString())
        return std::nullopt;
    CatNote note{*id, *text, *color, pinned.toBool(), *created, *updated, std::nullopt, o};
    if (exported.isString())
        note.appleID = exported.toString();
    for (QLatin1StringView known : {idKey, textKey, colorKey, pinnedKey, createdKey, updatedKey, exportKey})
        note.unread.remove(known);
    return note;
}

} // namespace

QByteArray NotesFile::encode(const QList<CatNote>& notes)
{
    QJsonArray array;
    for (const CatNote& note : notes) {
        QJsonObject o = note.unread;
        o.insert(idKey, JsonFields::uuidText(note.id));
        o.insert(textKey, note.text);
        o.insert(colorKey, note.color);
        o.insert(pinnedKey, note.pinned);
        o.insert(createdKey, JsonDates::toReferenceSeconds(note.created));
        o.insert(updatedKey, JsonDates::toReferenceSeconds(note.updated));
        if (note.appleID)
            o.insert(exportKey, *note.appleID);
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<NotesFile::Decoded> NotesFile::decode(const QByteArray& bytes)
{
    Decoded decoded;
    const auto take = [&decoded](const QJsonValue& value, bool mended) {
        if (std::optional<CatNote> note = decodeNote(value)) {
            decoded.notes.append(std::move(*note));
            decoded.mended += mended ? 1 : 0;
        } else {
            ++decoded.skipped;
        }
    };
    QJsonParseError error{};
    const QJsonDocument doc = JsonSalvage::parse(bytes, &error);
    if (error.error == QJsonParseError::NoError) {
        if (!doc.isArray())
            return std::nullopt;
        const QJsonArray array = doc.array();
        decoded.notes.reserve(array.size());
        for (const QJsonValue& value : array)
            take(value, false);
        return decoded;
    }
    // Damage in one note (bytes that are no UTF-8, a stray quote) or between
    // two hides no other: the notes are read one by one.
    const std::optional<JsonSalvage::Elements> salvaged = JsonSalvage::arrayElements(bytes);
    if (!salvaged)
        return std::nullopt;
    decoded.damaged = true;
    decoded.skipped = salvaged->damaged;
    auto mended = salvaged->mended.cbegin();
    for (qsizetype i = 0; i < salvaged->values.size(); ++i) {
        const bool wasMended = mended != salvaged->mended.cend() && *mended == i;
        mended += wasMended ? 1 : 0;
        take(salvaged->values[i], wasMended);
    }
    return decoded;
}
