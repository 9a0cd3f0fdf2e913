#include "tabs/notes/NotesFile.h"

#include "platform/storage/JsonDates.h"
#include "platform/storage/JsonFields.h"
#include "platform/storage/JsonSalvage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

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

char hexDigit(unsigned value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

// The letter of a character's short escape; 0 for one that has none.
char escapeLetter(char c)
{
    switch (c) {
    case '"':
    case '\\':
        return c;
    case '\b':
        return 'b';
    case '\f':
        return 'f';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    case '\t':
        return 't';
    default:
        return 0;
    }
}

// `text` as a JSON string after `out`, byte for byte as Qt's writer makes
// it: \" \\ \b \f \n \r \t, \u00xx for the other controls, \uxxxx for
// half a surrogate pair, everything else UTF-8.
void appendString(QByteArray& out, QStringView text)
{
    // Three bytes a unit at most but for escapes: room is made as they come.
    qsizetype at = out.size();
    out.resize(at + text.size() * 3 + 2);
    char* cursor = out.data() + at;
    const char* end = out.data() + out.size();
    const auto room = [&](qsizetype bytes) {
        if (end - cursor >= bytes)
            return;
        at = cursor - out.data();
        out.resize(out.size() + std::max<qsizetype>(bytes, out.size() / 4));
        cursor = out.data() + at;
        end = out.data() + out.size();
    };
    const auto escape = [&](char16_t unit) {
        room(6);
        *cursor++ = '\\';
        *cursor++ = 'u';
        for (int shift = 12; shift >= 0; shift -= 4)
            *cursor++ = hexDigit((unit >> shift) & 0xF);
    };
    *cursor++ = '"';
    const char16_t* from = text.utf16();
    const char16_t* const last = from + text.size();
    while (from != last) {
        const char16_t unit = *from++;
        room(6);
        if (unit < 0x80) {
            const char plain = char(unit);
            if (unit >= 0x20 && plain != '"' && plain != '\\') {
                *cursor++ = plain;
                continue;
            }
            const char letter = escapeLetter(plain);
            if (letter == 0) {
                escape(unit);
                continue;
            }
            *cursor++ = '\\';
            *cursor++ = letter;
        } else if (unit < 0x800) {
            *cursor++ = char(0xC0 | (unit >> 6));
            *cursor++ = char(0x80 | (unit & 0x3F));
        } else if (!QChar::isSurrogate(unit)) {
            *cursor++ = char(0xE0 | (unit >> 12));
            *cursor++ = char(0x80 | ((unit >> 6) & 0x3F));
            *cursor++ = char(0x80 | (unit & 0x3F));
        } else if (QChar::isHighSurrogate(unit) && from != last && QChar::isLowSurrogate(*from)) {
            const char32_t code = QChar::surrogateToUcs4(unit, *from++);
            *cursor++ = char(0xF0 | (code >> 18));
            *cursor++ = char(0x80 | ((code >> 12) & 0x3F));
            *cursor++ = char(0x80 | ((code >> 6) & 0x3F));
            *cursor++ = char(0x80 | (code & 0x3F));
        } else {
            escape(unit);
        }
    }
    room(1);
    *cursor++ = '"';
    out.resize(cursor - out.data());
}

// The members of an object in Qt's compact form, without its braces.
QByteArray members(const QJsonObject& object)
{
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return bytes.mid(1, bytes.size() - 2);
}

QByteArray encodeNote(const CatNote& note)
{
    QJsonObject o = note.unread;
    o.insert(idKey, JsonFields::uuidText(note.id));
    o.insert(colorKey, note.color);
    o.insert(pinnedKey, note.pinned);
    o.insert(createdKey, JsonDates::toReferenceSeconds(note.created));
    o.insert(updatedKey, JsonDates::toReferenceSeconds(note.updated));
    if (note.appleID)
        o.insert(exportKey, *note.appleID);
    // The text, written by hand where its key sorts among the others: through
    // a QJsonValue a text of megabytes was copied and gone over several times.
    o.insert(textKey, QJsonValue());
    QJsonObject before;
    QJsonObject after;
    bool past = false;
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        if (it.key() == textKey)
            past = true;
        else
            (past ? after : before).insert(it.key(), it.value());
    }
    QByteArray bytes = '{' + members(before);
    if (!before.isEmpty())
        bytes += ',';
    bytes += '"';
    bytes += textKey.data();
    bytes += "\":";
    appendString(bytes, note.text);
    if (!after.isEmpty())
        bytes += ',' + members(after);
    bytes += '}';
    return bytes;
}

// Whether a note kept from the last list is this one: a text shared with it
// is not compared again.
bool sameNote(const CatNote& kept, const CatNote& note)
{
    const bool sameText = (kept.text.constData() == note.text.constData() && kept.text.size() == note.text.size()) ||
                          kept.text == note.text;
    return sameText && kept.id == note.id && kept.color == note.color && kept.pinned == note.pinned &&
           kept.created == note.created && kept.updated == note.updated && kept.appleID == note.appleID &&
           kept.unread == note.unread;
}

} // namespace

QByteArray NotesFile::encode(const QList<CatNote>& notes)
{
    return Encoder().encode(notes).join();
}

QByteArrayList NotesFile::Encoder::encode(const QList<CatNote>& notes)
{
    static const QByteArray open("["), comma(","), close("]");
    QHash<QUuid, Kept> kept;
    kept.reserve(notes.size());
    QByteArrayList parts;
    parts.reserve(2 * notes.size() + 1);
    parts.append(open);
    for (const CatNote& note : notes) {
        const auto before = kept_.constFind(note.id);
        QByteArray bytes = before != kept_.cend() && sameNote(before->note, note) ? before->bytes : encodeNote(note);
        if (parts.size() > 1)
            parts.append(comma);
        parts.append(bytes);
        // Notes gone from the list leave the store's memory with this.
        kept.insert(note.id, Kept{note, std::move(bytes)});
    }
    parts.append(close);
    kept_ = std::move(kept);
    return parts;
}

namespace {

// A note under an identifier an earlier one had gets one made from it and
// from how many came before under it: the same at every read, so a file
// read again (or written back by a build that keeps both) means the same notes.
void renameRepeats(QList<CatNote>& notes)
{
    QHash<QUuid, int> seen;
    seen.reserve(notes.size());
    for (CatNote& note : notes) {
        int& count = seen[note.id];
        if (count++ == 0)
            continue;
        QUuid own = note.id;
        for (int n = count; seen.contains(own); ++n)
            own = QUuid::createUuidV5(note.id, QString::number(n));
        seen.insert(own, 1);
        note.id = own;
    }
}

} // namespace

NotesFile::Decoded NotesFile::decode(const QJsonArray& array)
{
    Decoded decoded;
    decoded.notes.reserve(array.size());
    for (const QJsonValue& value : array) {
        if (std::optional<CatNote> note = decodeNote(value))
            decoded.notes.append(std::move(*note));
        else
            ++decoded.skipped;
    }
    renameRepeats(decoded.notes);
    return decoded;
}

std::optional<NotesFile::Decoded> NotesFile::decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = JsonSalvage::parse(bytes, &error);
    if (error.error == QJsonParseError::NoError) {
        if (!doc.isArray())
            return std::nullopt;
        return decode(doc.array());
    }
    // Damage in one note (bytes that are no UTF-8, a stray quote) or between
    // two hides no other: the notes are read one by one.
    const std::optional<JsonSalvage::Elements> salvaged = JsonSalvage::arrayElements(bytes);
    if (!salvaged)
        return std::nullopt;
    Decoded decoded;
    decoded.damaged = true;
    decoded.skipped = salvaged->damaged;
    auto mended = salvaged->mended.cbegin();
    for (qsizetype i = 0; i < salvaged->values.size(); ++i) {
        const bool wasMended = mended != salvaged->mended.cend() && *mended == i;
        mended += wasMended ? 1 : 0;
        if (std::optional<CatNote> note = decodeNote(salvaged->values[i])) {
            decoded.notes.append(std::move(*note));
            decoded.mended += wasMended ? 1 : 0;
        } else {
            ++decoded.skipped;
        }
    }
    renameRepeats(decoded.notes);
    return decoded;
}

bool NotesFile::cutShort(const QByteArray& bytes)
{
    const QByteArray text = bytes.trimmed();
    if (text.isEmpty())
        return true;
    QJsonParseError error{};
    JsonSalvage::parse(text, &error);
    // A cut inside a word of JSON ("tru", "nul") is met at its start.
    constexpr qsizetype longestWord = 5;
    return error.error != QJsonParseError::NoError && error.error != QJsonParseError::GarbageAtEnd &&
           error.offset >= text.size() - longestWord;
}
