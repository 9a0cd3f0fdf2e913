#pragma once

#include "platform/storage/StoreNotices.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class Clock;

// The user defaults: a typed key-value store kept as JSON. Types are kept, so
// a reader asking for a type that the key does not hold gets no value and
// falls back to the key's own default.
class Defaults : public QObject {
    Q_OBJECT
public:
    using Value = std::variant<bool, qint64, double, QString, QStringList, QByteArray, QDateTime>;

    // Values in memory only.
    Defaults();
    // A store saved to `filePath`. Of a damaged file every value that still
    // reads is kept, a copy of the file is set aside under a name stamped
    // with `clock`'s time, and what was read (with the damaged values' text)
    // replaces the file at once: the next start reads all of it again. When
    // which keys the file held cannot be told, the new file says so too, so
    // the keys it lacks stay unknown (`knows`) at every later start.
    Defaults(QString filePath, const Clock& clock);
    // Saves what has not been saved yet.
    ~Defaults() override;

    // The process's store: the one installed by start-up (or a test), else one
    // at $XDG_CONFIG_HOME/Kestrova/defaults.json made on first use.
    static Defaults& standard();
    // Installs `store` as the standard one and returns the one it replaces.
    static Defaults* setStandard(Defaults* store);
    static QString standardFilePath();

    std::optional<Value> value(const QString& key) const;
    // Whether what a reader gets for `key`, its default included, is the
    // user's choice. Not for a damaged value of the key, nor, after a file
    // so damaged that which keys it held cannot be told, for a key it did not
    // yield, until the key is set, or removed (at later starts a removed key
    // is unknown again): the default then only stands in, and nothing that
    // would destroy data may follow from it.
    bool knows(const QString& key) const;
    bool contains(const QString& key) const { return values_.contains(key); }
    QStringList keys() const { return values_.keys(); }

    std::optional<bool> boolean(const QString& key) const { return as<bool>(key); }
    std::optional<qint64> integer(const QString& key) const { return as<qint64>(key); }
    // Whole numbers read as reals too.
    std::optional<double> real(const QString& key) const;
    std::optional<QString> string(const QString& key) const { return as<QString>(key); }
    std::optional<QStringList> stringList(const QString& key) const { return as<QStringList>(key); }
    std::optional<QByteArray> bytes(const QString& key) const { return as<QByteArray>(key); }
    std::optional<QDateTime> date(const QString& key) const { return as<QDateTime>(key); }

    // Stores the value; `changed` follows at once when it differs from the old one.
    void set(const QString& key, Value value);
    void remove(const QString& key);

    // Writes the file now (atomically); false when it could not be written, or
    // when a file that could not be read stands in its place (it is never
    // saved over).
    bool save();
    QString filePath() const { return filePath_; }
    // A failed save is told here once; the values stay in memory and the next
    // change, or the store's end, tries again.
    StoreNotices& notices() { return notices_; }

Q_SIGNALS:
    // Delivered synchronously after each real change.
    void changed(const QString& key);

private:
    template <class T>
    std::optional<T> as(const QString& key) const
    {
        const auto it = values_.constFind(key);
        if (it == values_.cend())
            return std::nullopt;
        if (const T* v = std::get_if<T>(&*it))
            return *v;
        return std::nullopt;
    }
    void load();
    void readFile();
    // Takes one stored entry: a value, or kept unread.
    void take(const QString& key, const QJsonValue& stored);
    void salvage(const QByteArray& bytes, const QString& why, bool parsed);
    void setAsideUnreadable(const QString& why);
    // The file did not tell every key it held: marked so in the file itself.
    void markIncomplete();
    void scheduleSave();

    QString filePath_;
    const Clock* clock_ = nullptr; // with a file only
    QHash<QString, Value> values_;
    // Entries of the file this build cannot read (a newer build's type, a
    // damaged value's text): invisible to readers, written back unchanged
    // until the key is set or removed.
    QHash<QString, QJsonValue> unread_;
    // The file could not be read nor set aside: it is left as it is, unsaved over.
    bool keepsFile_ = false;
    // Since when which keys the file held cannot be told (at this start or an
    // earlier one, the file says): the others run on defaults that only stand in.
    std::optional<QDateTime> incompleteSince_;
    // While the file is incomplete, the keys whose value is the user's: read
    // from the file, or set or removed since.
    QSet<QString> known_;
    bool dirty_ = false;
    StoreNotices notices_;
    bool saveQueued_ = false;
};
