#pragma once

#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <optional>

// Packs files into zip archives with the zip program, off the main thread
// and one archive at a time: each run picks its name when it starts, so two
// runs never write the same archive.
class ShelfArchiver : public QObject {
    Q_OBJECT
public:
    explicit ShelfArchiver(QObject* parent = nullptr);
    // Lets the run under way finish; runs not started yet are dropped.
    ~ShelfArchiver() override;

    // Packs `files` (absolute paths; folders with their contents, links as
    // links) into the first free "<base>.zip" of `folder`. `done` runs on the
    // main thread with the archive's path, or with nothing when a zip run
    // failed, which leaves no partial archive behind.
    void pack(const QStringList& files, const QString& folder, const QString& base,
              std::function<void(const std::optional<QString>&)> done);

    // The name an archive of these files takes: one file's name without its
    // extension (a folder keeps its name), else "Архив (N)".
    static QString baseName(const QStringList& files);

private:
    QThreadPool pool_;
};
