#include "platform/storage/Defaults.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/JsonDates.h"
#include "platform/storage/JsonFields.h"
#include "platform/storage/JsonSalvage.h"
#include "platform/storage/StoredFile.h"
#include "platform/time/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>

// On disk every value is a one-member object naming its type, so a whole
// number, a real, a text and bytes stay apart: {"setting.hunt": {"bool": false}}.

namespace {

Defaults* installed = nullptr;

// Held by a file rebuilt from a damaged one that did not tell every key it
// held, with when that was: its other keys are not known at later starts
// either. Kept apart from the values: no reader sees it.
const QString incompleteKey = QStringLiteral("defaults.incompleteSince");

QJsonObject encode(const Defaults::Value& value)
{
    return std::visit(
        [](const auto& v) -> QJsonObject {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return {{QStringLiteral("bool"), v}};
            else if constexpr (std::is_same_v<T, qint64>)
                return {{QStringLiteral("int"), v}};
            else if constexpr (std::is_same_v<T, double>)
                return {{QStringLiteral("double"), v}};
            else if constexpr (std::is_same_v<T, QString>)
                return {{QStringLiteral("string"), v}};
            else if constexpr (std::is_same_v<T, QStringList>)
                return {{QStringLiteral("strings"), QJsonArray::fromStringList(v)}};
            else if constexpr (std::is_same_v<T, QByteArray>)
                return {{QStringLiteral("bytes"), QString::fromLatin1(v.toBase64())}};
            else
                return {{QStringLiteral("date"), JsonDates::toReferenceSeconds(v)}};
        },
        value);
}

std::optional<Defaults::Value> decode(const QJsonValue& json)
{
    const QJsonObject o = json.toObject();
    if (o.size() != 1)
        return std::nullopt;
    const QString type = o.begin().key();
    const QJsonValue v = o.begin().value();
    if (type == QLatin1String("bool") && v.isBool())
        return v.toBool();
    if (type == QLatin1String("int"))
        return JsonFields::integer(v); // 2.5 or 1e30 is no integer: unreadable, not 0
    if (type == QLatin1String("double") && v.isDouble())
        return v.toDouble();
    if (type == QLatin1String("string") && v.isString())
        return v.toString();
    if (type == QLatin1String("strings") && v.isArray()) {
        QStringList list;
        for (const QJsonValue& item : v.toArray()) {
            if (!item.isString())
                return std::nullopt;
            list.append(item.toString());
        }
        return list;
    }
    if (type == QLatin1String("bytes") && v.isString()) {
        auto result = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!result)
            return std::nullopt;
        return *result;
    }
    if (type == QLatin1String("date"))
        return JsonFields::date(v);
    return std::nullopt;
}

} // namespace

Defaults::Defaults() = default;

Defaults::Defaults(QString filePath, const Clock& clock) : filePath_(std::move(filePath)), clock_(&clock)
{
    load();
}

Defaults::~Defaults()
{
    if (dirty_)
        save();
    if (installed == this)
        installed = nullptr;
}

Defaults& Defaults::standard()
{
    if (!installed) {
        static std::unique_ptr<Defaults> fallback;
        static const SystemClock clock;
        fallback = std::make_unique<Defaults>(standardFilePath(), clock);
        installed = fallback.get();
    }
    return *installed;
}

Defaults* Defaults::setStandard(Defaults* store)
{
    Defaults* previous = installed;
    installed = store;
    return previous;
}

QString Defaults::standardFilePath()
{
    return AppPaths::configFolder() + QStringLiteral("/defaults.json");
}

std::optional<Defaults::Value> Defaults::value(const QString& key) const
{
    const auto it = values_.constFind(key);
    if (it == values_.cend())
        return std::nullopt;
    return *it;
}

bool Defaults::knows(const QString& key) const
{
    return !unread_.contains(key) && (!incompleteSince_ || known_.contains(key));
}

std::optional<double> Defaults::real(const QString& key) const
{
    if (auto d = as<double>(key))
        return d;
    if (auto i = as<qint64>(key))
        return double(*i);
    return std::nullopt;
}

void Defaults::set(const QString& key, Value value)
{
    auto it = values_.find(key);
    if (it != values_.end() && *it == value)
        return;
    unread_.remove(key);
    known_.insert(key);
    values_.insert(key, std::move(value));
    scheduleSave();
    Q_EMIT changed(key);
}

void Defaults::remove(const QString& key)
{
    unread_.remove(key);
    known_.insert(key);
    if (values_.remove(key) == 0)
        return;
    scheduleSave();
    Q_EMIT changed(key);
}

void Defaults::scheduleSave()
{
    if (filePath_.isEmpty())
        return;
    dirty_ = true;
    if (saveQueued_)
        return;
    // Changes made in one turn of the event loop are written together.
    saveQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            saveQueued_ = false;
            if (dirty_)
                save();
        },
        Qt::QueuedConnection);
}

bool Defaults::save()
{
    if (filePath_.isEmpty())
        return true;
    if (keepsFile_)
        return false;
    // Inserted in key order, each entry goes to the end of the object: in
    // any other order every insert moves the entries after it, and a file of
    // many keys took minutes.
    QStringList keys = values_.keys();
    // What this build could not read goes back as it came, for the build that wrote it.
    keys.append(unread_.keys());
    std::sort(keys.begin(), keys.end());
    QJsonObject root;
    for (const QString& key : std::as_const(keys)) {
        const auto value = values_.constFind(key);
        root.insert(key, value != values_.cend() ? QJsonValue(encode(*value)) : unread_.value(key));
    }
    if (incompleteSince_)
        root.insert(incompleteKey, encode(*incompleteSince_));
    if (!notices_.noteSave(AtomicFile::write(filePath_, QJsonDocument(root).toJson(QJsonDocument::Indented))))
        return false;
    dirty_ = false;
    return true;
}

void Defaults::load()
{
    readFile();
    // Of a file that did not tell every key, now or at an earlier start, only
    // the keys it yielded are known.
    if (incompleteSince_)
        known_ = QSet<QString>(values_.keyBegin(), values_.keyEnd());
}

void Defaults::readFile()
{
    const StoredFile::Contents stored = StoredFile::read(filePath_);
    switch (stored.state) {
    case StoredFile::Contents::State::missing:
        return; // a first start
    case StoredFile::Contents::State::unknown:
        // Saving could replace settings never read.
        keepsFile_ = true;
        markIncomplete();
        DebugLog::warn(QStringLiteral("defaults"), QStringLiteral("настройки не прочитать:"), filePath_, stored.why,
                       QStringLiteral("— кот работает на стандартных и ничего не сохраняет"));
        return;
    case StoredFile::Contents::State::unreadable:
        setAsideUnreadable(stored.why);
        return;
    case StoredFile::Contents::State::read:
        break;
    }
    QJsonParseError error{};
    const QJsonDocument doc = JsonSalvage::parse(stored.bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        const bool parsed = error.error == QJsonParseError::NoError;
        salvage(stored.bytes, parsed ? QStringLiteral("не объект") : error.errorString(), parsed);
        return;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.constBegin(); it != root.constEnd(); ++it)
        take(it.key(), it.value());
    if (!unread_.isEmpty()) {
        QStringList keys = unread_.keys();
        keys.sort();
        DebugLog::write(QStringLiteral("defaults"),
                        QStringLiteral("непонятные значения оставлены в файле как есть:"),
                        keys.join(QStringLiteral(", ")));
    }
}

void Defaults::take(const QString& key, const QJsonValue& stored)
{
    if (key == incompleteKey) {
        // Whatever its value: the mark alone tells.
        const std::optional<Value> since = decode(stored);
        incompleteSince_ = since && std::holds_alternative<QDateTime>(*since) ? std::get<QDateTime>(*since)
                                                                               : clock_->now();
        return;
    }
    if (auto v = decode(stored)) {
        unread_.remove(key);
        values_.insert(key, *v);
    } else {
        values_.remove(key);
        unread_.insert(key, stored);
    }
}

void Defaults::salvage(const QByteArray& bytes, const QString& why, bool parsed)
{
    // A JSON text that is no object holds no settings to tell apart.
    JsonSalvage::Salvaged salvaged;
    if (parsed)
        salvaged.lost = true;
    else
        salvaged = JsonSalvage::objectMembers(bytes);
    // A damaged value is kept as its text: unreadable at this start and the
    // next ones, so its default never passes for the user's choice.
    for (const JsonSalvage::Damaged& d : std::as_const(salvaged.damaged))
        take(d.name, QJsonValue(d.text));
    for (const JsonSalvage::Member& m : std::as_const(salvaged.members))
        take(m.name, m.value);
    if (salvaged.lost)
        markIncomplete();

    const StoredFile::Aside aside =
        StoredFile::keepCopy(filePath_, bytes, *clock_, QStringLiteral("defaults"),
                             QStringLiteral("настройки не читаются: ") + why);
    // Without a copy the damaged file is the only one: it is not saved over.
    keepsFile_ = !aside.moved;
    if (aside.moved && (salvaged.lost || !salvaged.damaged.isEmpty()))
        notices_.tell(
            QStringLiteral("настройки повреждены — прочитал, что смог"),
            QStringLiteral("настройки повреждены: что смог, прочитал, остальное стандартное — копия в ") +
                aside.path);
    // What was read takes the damaged file's place now: a later start reads
    // it all again, not a file of defaults written at the first change.
    if (aside.moved)
        save();
}

void Defaults::setAsideUnreadable(const QString& why)
{
    const StoredFile::Aside aside = StoredFile::setAside(filePath_, *clock_);
    // What could not be moved away must not be saved over either.
    keepsFile_ = !aside.moved;
    markIncomplete();
    DebugLog::warn(QStringLiteral("defaults"), QStringLiteral("настройки не читаются:"), why,
                   aside.moved ? QStringLiteral("отложены в") : QStringLiteral("не отложить в"), aside.path,
                   QStringLiteral("— кот работает на стандартных"));
    // A later start finds the mark, not a file that looks like a first start's.
    if (aside.moved)
        save();
}

void Defaults::markIncomplete()
{
    // The first damage's time stays.
    if (!incompleteSince_)
        incompleteSince_ = clock_->now();
}
