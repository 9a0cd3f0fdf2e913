#include "platform/storage/JsonSalvage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the value that begins at `from` ends: the first comma or closing
// bracket outside strings and nested brackets.
qsizetype valueEnd(const QByteArray& text, qsizetype from)
{
    int depth = 0;
    bool inString = false;
    qsizetype at = from;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth-- == 0)
                break;
        } else if (c == ',' && depth == 0) {
            break;
        }
    }
    return std::min(at, text.size());
}

class Reader {
public:
    explicit Reader(const QByteArray& json)
        : text_(json)
        , size_(json.size())
        , budget_(16 * json.size() + 65536)
    {
    }

    JsonSalvage::Salvaged read()
    {
        qsizetype at = skipSpace(0);
        if (at < size_ && text_[at] == '{')
            ++at;
        bool closed = false;
        while (true) {
            while (at < size_ && (isSpace(text_[at]) || text_[at] == ','))
                ++at;
            if (at >= size_)
                break;
            if (text_[at] == '}' || text_[at] == ']') {
                closed = text_[at] == '}';
                ++at;
                continue;
            }
            closed = false;
            const qsizetype end = valueEnd(at);
            if (member(at, end, false)) {
                at = end;
                continue;
            }
            // A stray quote or bracket may have carried the member's end past
            // the members after it: reading starts again at the first of them.
            const std::optional<std::pair<qsizetype, qsizetype>> resumed = nextMember(at, end);
            if (budget_ < 0) {
                salvaged_.lost = true;
                break;
            }
            damaged(at, resumed ? resumed->first : end);
            at = resumed ? resumed->second : std::max(end, at + 1);
        }
        // A file cut short may have lost members after its end.
        salvaged_.lost = salvaged_.lost || !closed;
        return std::move(salvaged_);
    }

private:
    qsizetype skipSpace(qsizetype at) const
    {
        while (at < size_ && isSpace(text_[at]))
            ++at;
        return at;
    }

    bool spend(qsizetype bytes)
    {
        budget_ -= bytes;
        return budget_ >= 0;
    }

    qsizetype valueEnd(qsizetype from)
    {
        const qsizetype at = ::valueEnd(text_, from);
        spend(at - from);
        return at;
    }

    // Reads the member whose text runs from `from` to `end`; false when it
    // does not parse. A member found by looking again must hold an object, as
    // every stored value does: a type's own member inside a damaged value
    // does not count.
    bool member(qsizetype from, qsizetype end, bool resumed)
    {
        if (text_[from] != '"' || budget_ < 0)
            return false;
        const QByteArray wrapped = '{' + text_.mid(from, end - from) + '}';
        if (!spend(wrapped.size()))
            return false;
        QJsonParseError error{};
        const QJsonObject object = QJsonDocument::fromJson(wrapped, &error).object();
        if (error.error != QJsonParseError::NoError || object.size() != 1)
            return false;
        if (resumed && !object.begin().value().isObject())
            return false;
        salvaged_.members.append({object.begin().key(), object.begin().value()});
        return true;
    }

    // Where reading resumes in the damaged text from `from` to `end`: the
    // first place in it where a member reads, at the start of a line, after
    // a brace or a comma (a comma lost after a value leaves its brace), or
    // after stray bytes where a member should begin. That member is read;
    // gives its start and end.
    std::optional<std::pair<qsizetype, qsizetype>> nextMember(qsizetype from, qsizetype end)
    {
        for (qsizetype at = from; at < end && budget_ >= 0; ++at) {
            const char c = text_[at];
            qsizetype start = 0;
            if (at == from)
                start = strayEnd(from, end);
            else if (c == '\n' || c == '{' || c == '}' || c == ',')
                start = skipSpace(at + 1);
            else
                continue;
            // At `from` itself is the member that did not read.
            if (start == from || start >= end || text_[start] != '"')
                continue;
            if (const qsizetype memberEnd = valueEnd(start); member(start, memberEnd, true))
                return std::pair{start, memberEnd};
        }
        return std::nullopt;
    }

    // Past the stray bytes, if any, at `from` where a member should begin:
    // the first quote before `end`, else `end`.
    qsizetype strayEnd(qsizetype from, qsizetype end) const
    {
        while (from < end && text_[from] != '"')
            ++from;
        return from;
    }

    // The text from `from` to `to` did not read. When it begins with a name
    // (past stray bytes), the name is kept with its text, or with its value
    // when the value alone reads (the comma after it was lost); any other
    // member the text may hold is lost.
    void damaged(qsizetype from, qsizetype to)
    {
        from = strayEnd(from, to);
        const QByteArray region = text_.mid(from, to - from);
        const std::optional<std::pair<QString, qsizetype>> name = nameAt(region);
        if (!name) {
            salvaged_.lost = salvaged_.lost || region.contains('"');
            return;
        }
        QByteArray value = region.mid(name->second).trimmed();
        while (value.endsWith(','))
            value = value.chopped(1).trimmed();
        QJsonParseError error{};
        const QJsonArray alone = QJsonDocument::fromJson('[' + value + ']', &error).array();
        if (error.error == QJsonParseError::NoError && alone.size() == 1) {
            salvaged_.members.append({name->first, alone.first()});
            return;
        }
        salvaged_.damaged.append({name->first, QString::fromUtf8(value)});
        const qsizetype afterName = name->second;
        for (qsizetype at = region.indexOf('\n', afterName); at >= 0; at = region.indexOf('\n', at + 1)) {
            qsizetype start = at + 1;
            while (start < region.size() && isSpace(region[start]))
                ++start;
            if (start < region.size() && region[start] == '"') {
                salvaged_.lost = true;
                return;
            }
        }
    }

    // A member's name and colon at the start of `region`, and where the value begins.
    static std::optional<std::pair<QString, qsizetype>> nameAt(const QByteArray& region)
    {
        if (!region.startsWith('"'))
            return std::nullopt;
        qsizetype at = 1;
        while (at < region.size() && region[at] != '"' && region[at] != '\n')
            at += region[at] == '\\' ? 2 : 1;
        if (at >= region.size() || region[at] != '"')
            return std::nullopt;
        QJsonParseError error{};
        const QJsonArray name = QJsonDocument::fromJson('[' + region.left(at + 1) + ']', &error).array();
        if (error.error != QJsonParseError::NoError || name.size() != 1)
            return std::nullopt;
        ++at;
        while (at < region.size() && isSpace(region[at]))
            ++at;
        if (at >= region.size() || region[at] != ':')
            return std::nullopt;
        return std::pair{name.first().toString(), at + 1};
    }

    const QByteArray& text_;
    const qsizetype size_;
    // Looking again after damage could read the same text over and over: past
    // this many bytes what is left counts as lost.
    qsizetype budget_;
    JsonSalvage::Salvaged salvaged_;
};

// The elements of a damaged array, the same way: each that parses on its own
// is kept; after one that does not, reading starts again at the first
// object inside it that comes after a comma, a bracket or a line start.
class ArrayReader {
public:
    explicit ArrayReader(const QByteArray& json)
        : text_(json)
        , budget_(16 * json.size() + 65536)
    {
    }

    std::optional<JsonSalvage::Elements> read()
    {
        qsizetype at = skip(0, false);
        if (at >= text_.size() || text_[at] != '[')
            return std::nullopt;
        ++at;
        bool closed = false;
        bool lastDamaged = false;
        while (true) {
            at = skip(at, true);
            if (at >= text_.size())
                break;
            if (text_[at] == ']') {
                closed = true;
                break;
            }
            const qsizetype end = valueEnd(text_, at);
            budget_ -= end - at;
            lastDamaged = !element(at, end);
            if (!lastDamaged) {
                at = end;
                continue;
            }
            ++elements_.damaged;
            if (budget_ < 0)
                break;
            const std::optional<qsizetype> resumed = nextElement(at, end);
            lastDamaged = !resumed;
            at = resumed ? *resumed : std::max(end, at + 1);
        }
        // A text cut short may have lost elements after its end.
        if (!closed && !lastDamaged)
            ++elements_.damaged;
        return std::move(elements_);
    }

private:
    qsizetype skip(qsizetype at, bool commas) const
    {
        while (at < text_.size() && (isSpace(text_[at]) || (commas && text_[at] == ',')))
            ++at;
        return at;
    }

    bool element(qsizetype from, qsizetype end)
    {
        if (budget_ < 0)
            return false;
        const QByteArray wrapped = '[' + text_.mid(from, end - from) + ']';
        budget_ -= wrapped.size();
        QJsonParseError error{};
        const QJsonArray alone = QJsonDocument::fromJson(wrapped, &error).array();
        if (error.error != QJsonParseError::NoError || alone.size() != 1)
            return false;
        elements_.values.append(alone.first());
        return true;
    }

    // The first object in the damaged text from `from` to `end` that reads;
    // it is kept, and reading goes on after it.
    std::optional<qsizetype> nextElement(qsizetype from, qsizetype end)
    {
        for (qsizetype at = from + 1; at < end && budget_ >= 0; ++at) {
            const char c = text_[at];
            if (c != '\n' && c != ',' && c != '[')
                continue;
            const qsizetype start = skip(at + 1, false);
            if (start >= end || text_[start] != '{')
                continue;
            const qsizetype elementEnd = valueEnd(text_, start);
            budget_ -= elementEnd - start;
            if (element(start, elementEnd))
                return elementEnd;
        }
        return std::nullopt;
    }

    const QByteArray& text_;
    qsizetype budget_;
    JsonSalvage::Elements elements_;
};

} // namespace

JsonSalvage::Salvaged JsonSalvage::objectMembers(const QByteArray& json)
{
    return Reader(json).read();
}

std::optional<JsonSalvage::Elements> JsonSalvage::arrayElements(const QByteArray& json)
{
    return ArrayReader(json).read();
}
