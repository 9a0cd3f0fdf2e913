#pragma once

#include "platform/files/FileEvents.h"

#include <QHash>
#include <QStringList>

// Watches kept in a table: the test says what happens to a watched path.
class FakeFileEvents final : public FileEvents {
public:
    Added add(const QString& path, unsigned changes) override
    {
        if (failing.contains(path))
            return {std::nullopt, failing.value(path)};
        if (!ids_.contains(path))
            ids_.insert(path, int(ids_.size()) + 1);
        changes_.insert(path, changes);
        return {ids_.value(path), {}};
    }
    void remove(int watch) override { changes_.remove(ids_.key(watch)); }

    // Paths that cannot be watched, with the reason.
    QHash<QString, QString> failing;

    bool watching(const QString& path) const { return changes_.contains(path); }
    QStringList watched() const { return changes_.keys(); }
    unsigned changesOf(const QString& path) const { return changes_.value(path); }

    // `name` inside the watched folder `path` (empty: the path itself) had
    // `change`, when the watch asked for it.
    void send(const QString& path, const QString& name, FileChange change, quint32 cookie = 0)
    {
        if (changes_.value(path) & unsigned(change))
            Q_EMIT happened({ids_.value(path), name, change, cookie});
    }
    void overflow() { Q_EMIT happened({-1, {}, FileChange::overflow, 0}); }

private:
    QHash<QString, int> ids_;
    QHash<QString, unsigned> changes_;
};
