#include "platform/storage/JsonSalvage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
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
        const QJsonObject object = JsonSalvage::parse(wrapped, &error).object();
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
        const QJsonArray alone = JsonSalvage::parse('[' + value + ']', &error).array();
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
        const QJsonArray name = JsonSalvage::parse('[' + region.left(at + 1) + ']', &error).array();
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

// Reads the object or array at a place of a damaged text as it was meant:
// bytes that are no UTF-8 inside a string become U+FFFD, and a quote inside a
// string that cannot end it there is kept as text. A quote ends a string only
// where what follows may follow one: a colon after a name; after a value, a
// closing bracket that ends its container where something may follow it, or
// a comma and then a name and its colon (in an object) or a value (in an
// array). So a note's `"text":"say "hi" now"` reads as its writer meant,
// while a lost closing quote makes the value run on and not read.
class Mender {
public:
    Mender(const QByteArray& text, qsizetype& budget)
        : text_(text)
        , budget_(budget)
    {
    }

    struct Mended {
        QByteArray json;
        qsizetype end = 0;
        bool changed = false; // a byte replaced or a quote taken as text
    };

    // The value at `from`, which opens with a bracket, as far as `bound`:
    // nothing when it does not end before.
    std::optional<Mended> read(qsizetype from, qsizetype bound)
    {
        Mended mended;
        QVarLengthArray<char, 16> open;
        bool expectName = false;
        for (qsizetype at = from; at < bound; ++at) {
            const char c = text_[at];
            if (c == '"') {
                const Role role = open.back() == '[' ? Role::arrayValue
                                  : expectName       ? Role::name
                                                     : Role::objectValue;
                const std::optional<qsizetype> end = string(at, bound, role, mended);
                if (!end)
                    break;
                at = *end - 1;
                expectName = false;
                continue;
            }
            mended.json += c;
            if (c == '{' || c == '[') {
                open.push_back(c);
                expectName = c == '{';
            } else if (c == '}' || c == ']') {
                if (open.isEmpty() || open.back() != (c == '}' ? '{' : '['))
                    break;
                open.pop_back();
                if (open.isEmpty()) {
                    budget_ -= at + 1 - from;
                    mended.end = at + 1;
                    return mended;
                }
                expectName = false;
            } else if (c == ',') {
                expectName = open.back() == '{';
            } else if (c == ':') {
                expectName = false;
            }
        }
        budget_ -= bound - from;
        return std::nullopt;
    }

private:
    enum class Role { name, objectValue, arrayValue };

    // Adds the string whose opening quote is at `quote`, mended, to
    // `mended`; gives where it ends.
    std::optional<qsizetype> string(qsizetype quote, qsizetype bound, Role role, Mended& mended) const
    {
        QByteArray body;
        for (qsizetype at = quote + 1; at < bound; ++at) {
            qsizetype run = at;
            while (run < bound && text_[run] != '"' && text_[run] != '\\')
                ++run;
            body.append(text_.constData() + at, run - at);
            at = run;
            if (at >= bound)
                break;
            if (text_[at] == '\\') {
                // The byte after a backslash goes with it, unless it starts a
                // character of several bytes: then the backslash is text.
                if (at + 1 >= bound)
                    break;
                if (static_cast<unsigned char>(text_[at + 1]) >= 0x80) {
                    body += "\\\\";
                    mended.changed = true;
                } else {
                    body += text_[at];
                    body += text_[++at];
                }
            } else if (ends(at, role)) {
                const QByteArray utf8 = QString::fromUtf8(body).toUtf8();
                mended.changed = mended.changed || utf8 != body;
                mended.json += '"' + utf8 + '"';
                return at + 1;
            } else {
                body += "\\\"";
                mended.changed = true;
            }
        }
        return std::nullopt;
    }

    bool ends(qsizetype quote, Role role) const
    {
        const qsizetype next = skip(quote + 1);
        if (next >= text_.size())
            return false;
        const char c = text_[next];
        switch (role) {
        case Role::name:
            return c == ':';
        case Role::objectValue:
            return c == '}' ? mayFollow(next) : c == ',' && nameAt(skip(next + 1));
        case Role::arrayValue:
            return c == ']' ? mayFollow(next) : c == ',' && valueAt(skip(next + 1));
        }
        return false;
    }

    // Whether what follows the closing bracket at `bracket` may follow a value.
    bool mayFollow(qsizetype bracket) const
    {
        const qsizetype after = skip(bracket + 1);
        return after >= text_.size() || text_[after] == ',' || text_[after] == ']' || text_[after] == '}';
    }

    // A name and its colon at `at`: a short string without escapes.
    bool nameAt(qsizetype at) const
    {
        if (at >= text_.size() || text_[at] != '"')
            return false;
        const qsizetype last = std::min(text_.size(), at + 256);
        for (qsizetype end = at + 1; end < last; ++end) {
            if (text_[end] == '\\')
                return false;
            if (text_[end] == '"') {
                const qsizetype colon = skip(end + 1);
                return colon < text_.size() && text_[colon] == ':';
            }
        }
        return false;
    }

    bool valueAt(qsizetype at) const
    {
        return at < text_.size() && std::strchr("\"{[-0123456789tfn", text_[at]) != nullptr &&
               text_[at] != '\0';
    }

    qsizetype skip(qsizetype at) const
    {
        while (at < text_.size() && isSpace(text_[at]))
            ++at;
        return at;
    }

    const QByteArray& text_;
    qsizetype& budget_;
};

// The elements of a damaged array, the same way: each that parses on its own
// is kept. Stray bytes where an element should begin are passed over to the
// object after them. An object or array that does not read is mended
// (`Mender`) as far as the next place an element may begin (an object after
// a comma, a bracket or a line start) that reads, so mending never runs into
// an element that reads as it stands; when it cannot be mended, reading
// starts again there.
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
            if (element(at, end)) {
                at = end;
                lastDamaged = false;
                continue;
            }
            if (budget_ < 0) {
                ++elements_.damaged;
                lastDamaged = true;
                break;
            }
            if (text_[at] != '{' && text_[at] != '[') {
                // Stray bytes: on to the object after them, if any. What
                // held a quote or a bracket may have held an element.
                const qsizetype object = text_.indexOf('{', at);
                const qsizetype to = object >= 0 && object < end ? object : std::max(end, at + 1);
                const QByteArrayView stray = QByteArrayView(text_).sliced(at, to - at);
                lastDamaged = stray.contains('"') || stray.contains('[');
                elements_.damaged += lastDamaged ? 1 : 0;
                at = to;
                continue;
            }
            lastDamaged = !mendOrResume(at, end);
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
        return take(wrapped, false);
    }

    bool take(const QByteArray& wrapped, bool mended)
    {
        QJsonParseError error{};
        const QJsonArray alone = JsonSalvage::parse(wrapped, &error).array();
        if (error.error != QJsonParseError::NoError || alone.size() != 1)
            return false;
        if (mended)
            elements_.mended.append(elements_.values.size());
        elements_.values.append(alone.first());
        return true;
    }

    // The object or array at `at` that does not read on its own: mended as
    // far as the next element that reads, or else left for it. Moves `at`
    // past what was read; false when the text from `at` gave nothing.
    bool mendOrResume(qsizetype& at, qsizetype end)
    {
        Mender mender(text_, budget_);
        for (qsizetype bound = nextStart(at); budget_ >= 0; bound = nextStart(bound)) {
            if (const std::optional<Mender::Mended> mended = mender.read(at, bound);
                mended && take('[' + mended->json + ']', mended->changed)) {
                at = mended->end;
                return true;
            }
            if (bound >= text_.size())
                break;
            const qsizetype boundEnd = valueEnd(text_, bound);
            budget_ -= boundEnd - bound;
            if (element(bound, boundEnd)) {
                ++elements_.damaged;
                at = boundEnd;
                return true;
            }
        }
        ++elements_.damaged;
        at = std::max(end, at + 1);
        return false;
    }

    // The next place after `from` where an element may begin: an object
    // after a comma, a bracket or a line start; the text's end when none.
    qsizetype nextStart(qsizetype from)
    {
        for (qsizetype at = from + 1; at < text_.size(); ++at) {
            const char c = text_[at];
            if (c != '\n' && c != ',' && c != '[')
                continue;
            const qsizetype start = skip(at + 1, false);
            if (start < text_.size() && text_[start] == '{') {
                budget_ -= start - from;
                return start;
            }
        }
        budget_ -= text_.size() - from;
        return text_.size();
    }

    const QByteArray& text_;
    qsizetype budget_;
    JsonSalvage::Elements elements_;
};

} // namespace

QJsonDocument JsonSalvage::parse(const QByteArray& json, QJsonParseError* error)
{
    // A backslash and the byte after it go together: a doubled backslash is one escape.
    for (qsizetype at = json.indexOf('\\'); at >= 0 && at + 1 < json.size(); at = json.indexOf('\\', at + 2)) {
        if (static_cast<unsigned char>(json[at + 1]) >= 0x80) {
            if (error)
                *error = {int(at), QJsonParseError::IllegalUTF8String};
            return {};
        }
    }
    return QJsonDocument::fromJson(json, error);
}

JsonSalvage::Salvaged JsonSalvage::objectMembers(const QByteArray& json)
{
    return Reader(json).read();
}

std::optional<JsonSalvage::Elements> JsonSalvage::arrayElements(const QByteArray& json)
{
    return ArrayReader(json).read();
}
