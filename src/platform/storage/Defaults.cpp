#include "platform/storage/Defaults.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/JsonDates.h"
#include "platform/storage/JsonFields.h"
#include "platform/storage/StoredFile.h"
#include "platform/time/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

// On disk every value is a one-member object naming its type, so a whole
// number, a real, a text and bytes stay apart: {"setting.hunt": {"bool": false}}.

namespace {

Defaults* installed = nullptr;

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
    if (chosen_.contains(key))
        return true;
    return !fellBack_ && !unread_.contains(key);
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
    chosen_.insert(key);
    values_.insert(key, std::move(value));
    scheduleSave();
    Q_EMIT changed(key);
}

void Defaults::remove(const QString& key)
{
    unread_.remove(key);
    chosen_.insert(key);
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
    // What this build could not read goes back as it came, for the build that wrote it.
    QJsonObject root = unread_;
    for (auto it = values_.cbegin(); it != values_.cend(); ++it)
        root.insert(it.key(), encode(*it));

    if (!saves_.note(AtomicFile::write(filePath_, QJsonDocument(root).toJson(QJsonDocument::Indented))))
        return false;
    dirty_ = false;
    return true;
}

void Defaults::load()
{
    const StoredFile::Contents stored = StoredFile::read(filePath_);
    switch (stored.state) {
    case StoredFile::Contents::State::missing:
        return; // a first start
    case StoredFile::Contents::State::unknown:
        // Saving could replace settings never read.
        keepsFile_ = true;
        fellBack_ = true;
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
    const QJsonDocument doc = QJsonDocument::fromJson(stored.bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        setAsideUnreadable(error.error != QJsonParseError::NoError ? error.errorString()
                                                                   : QStringLiteral("не объект"));
        return;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (auto v = decode(it.value()))
            values_.insert(it.key(), *v);
        else
            unread_.insert(it.key(), it.value());
    }
    if (!unread_.isEmpty())
        DebugLog::write(QStringLiteral("defaults"), QStringLiteral("непонятные значения оставлены в файле как есть:"),
                        unread_.keys().join(QStringLiteral(", ")));
}

void Defaults::setAsideUnreadable(const QString& why)
{
    const StoredFile::Aside aside = StoredFile::setAside(filePath_, *clock_);
    // What could not be moved away must not be saved over either.
    keepsFile_ = !aside.moved;
    fellBack_ = true;
    DebugLog::warn(QStringLiteral("defaults"), QStringLiteral("настройки не читаются:"), why,
                   aside.moved ? QStringLiteral("отложены в") : QStringLiteral("не отложить в"), aside.path,
                   QStringLiteral("— кот работает на стандартных"));
}
