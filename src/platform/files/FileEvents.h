#pragma once

#include <QObject>
#include <QString>

#include <optional>

// What happened to a watched file or to an entry of a watched folder.
enum class FileChange : unsigned {
    created = 1u << 0,
    deleted = 1u << 1,
    movedFrom = 1u << 2, // renamed away; the movedTo with the same cookie says where to
    movedTo = 1u << 3,
    written = 1u << 4, // closed after writing
    opened = 1u << 5,
    closed = 1u << 6, // closed, written or not
    // Events were lost: whatever the watcher keeps must be read afresh.
    overflow = 1u << 7,
};

constexpr unsigned operator|(FileChange a, FileChange b) { return unsigned(a) | unsigned(b); }
constexpr unsigned operator|(unsigned a, FileChange b) { return a | unsigned(b); }

struct FileEvent {
    int watch = -1;     // the id `add` gave; -1 for an overflow, which concerns every watch
    QString name;       // the entry of a watched folder; empty for the watched path itself
    FileChange change = FileChange::created;
    quint32 cookie = 0; // pairs a movedFrom with its movedTo
};

// Files and folders watched for changes. Each owner keeps its own instance,
// so two owners watching the same folder never disturb each other's watch.
class FileEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    struct Added {
        std::optional<int> watch; // nothing when the path cannot be watched
        QString error;            // then the system's reason
    };

    // Watches `path` (a folder: its entries; a file: itself) for the FileChange
    // bits in `changes`. Watching a path again gives the same id, with the new
    // changes in place of the old.
    virtual Added add(const QString& path, unsigned changes) = 0;
    virtual void remove(int watch) = 0;

Q_SIGNALS:
    void happened(const FileEvent& event);
};
