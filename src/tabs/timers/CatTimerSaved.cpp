// "timer.state": the engine's lists as compact JSON.

#include "tabs/timers/CatTimer.h"

#include "platform/storage/JsonSalvage.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <array>

namespace {

constexpr QLatin1StringView timersKey("timers");
constexpr QLatin1StringView favoritesKey("favorites");
constexpr QLatin1StringView recentKey("recent");

template <class Record>
QJsonArray toArray(const QList<Record>& records)
{
    QJsonArray array;
    for (const Record& r : records)
        array.append(r.toJson());
    return array;
}

// A list's entries as they stand in the text: all of them when the text is
// whole, what reads of a damaged list otherwise. Nothing when the text holds
// no such list.
struct Entries {
    QList<QJsonValue> values;
    int damaged = 0;
};

class StoredLists {
public:
    explicit StoredLists(const QByteArray& json)
    {
        QJsonParseError error{};
        const QJsonDocument document = JsonSalvage::parse(json, &error);
        if (error.error == QJsonParseError::NoError) {
            if (!document.isObject())
                return;
            const QJsonObject top = document.object();
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (top.contains(keys[i]))
                    lists_[i] = whole(top.value(keys[i]));
            return;
        }
        // One bad number (1e999, NaN) makes the text no JSON: each list, and
        // each entry of a damaged list, is read on its own.
        const JsonSalvage::Salvaged salvaged = JsonSalvage::objectMembers(json);
        for (const JsonSalvage::Member& m : salvaged.members)
            if (const int i = indexOf(m.name); i >= 0)
                lists_[i] = whole(m.value);
        for (const JsonSalvage::Damaged& d : salvaged.damaged) {
            const int i = indexOf(d.name);
            if (i < 0)
                continue;
            const std::optional<JsonSalvage::Elements> elements = JsonSalvage::arrayElements(d.text.toUtf8());
            lists_[i] = elements ? Entries{elements->values, elements->damaged} : Entries{{}, 1};
        }
    }

    bool any() const
    {
        return std::any_of(lists_.begin(), lists_.end(), [](const auto& list) { return list.has_value(); });
    }

    // The records of one list that read; what does not is counted in `skipped`.
    template <class Record>
    QList<Record> records(QLatin1StringView key, int& skipped) const
    {
        const std::optional<Entries>& list = lists_[std::size_t(indexOf(QString(key)))];
        // A missing list may have been a renamed or damaged one: counted, so its text is kept.
        if (!list) {
            ++skipped;
            return {};
        }
        skipped += list->damaged;
        QList<Record> read;
        for (const QJsonValue& item : list->values) {
            std::optional<Record> record = item.isObject() ? Record::fromJson(item.toObject()) : std::nullopt;
            if (record)
                read.append(*std::move(record));
            else
                ++skipped;
        }
        return read;
    }

private:
    static constexpr std::array<QLatin1StringView, 3> keys{timersKey, favoritesKey, recentKey};

    static int indexOf(QStringView name)
    {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (name == keys[i])
                return int(i);
        return -1;
    }

    static Entries whole(const QJsonValue& value)
    {
        if (!value.isArray())
            return {{}, 1};
        const QJsonArray array = value.toArray();
        return {QList<QJsonValue>(array.begin(), array.end()), 0};
    }

    std::array<std::optional<Entries>, 3> lists_;
};

} // namespace

QByteArray CatTimer::Saved::toJson() const
{
    const QJsonObject top{
        {timersKey, toArray(timers)},
        {favoritesKey, toArray(favorites)},
        {recentKey, toArray(recent)},
    };
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

std::optional<CatTimer::SavedRead> CatTimer::readSaved(const QByteArray& json)
{
    const StoredLists lists(json);
    if (!lists.any())
        return std::nullopt;
    SavedRead read;
    read.saved.timers = lists.records<RunningTimer>(timersKey, read.skipped);
    read.saved.favorites = lists.records<TimerPreset>(favoritesKey, read.skipped);
    read.saved.recent = lists.records<TimerPreset>(recentKey, read.skipped);
    return read;
}
