#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class ShelfWorker;

// Pictures of what shelf files hold, made by the worker program so that no
// decoder of pictures or PDFs runs in the app and putting a file on the
// shelf never waits for one. The requests of one turn of the event loop go
// to the worker together, one batch at a time.
class ShelfThumbnails : public QObject {
    Q_OBJECT
public:
    // 44 points at scale 2.
    static constexpr int pixels = 88;
    // At most this many files per worker run.
    static constexpr int batch = 50;
    // The worker tells each file as it starts it: a file it is silent on
    // this long (a decoder caught in a loop) is given up, as is one it
    // crashes on, and the batch goes on with the files after it. (What the
    // worker reads for a thumbnail is bounded too: `Thumbnails::readBudget`.)
    static constexpr double fileSeconds = 30;

    explicit ShelfThumbnails(ShelfWorker& worker, QObject* parent = nullptr);

    // `done` runs on the main thread with the picture of the file at `path`
    // (an image's own content, a PDF's first page, fitted into pixels ×
    // pixels), and not at all when the file gives no picture or this object
    // is gone by then.
    void request(const QString& path, std::function<void(const QImage&)> done);

private:
    struct Wanted {
        QString path;
        std::function<void(const QImage&)> done;
    };
    void startNext();

    ShelfWorker& worker_;
    QList<Wanted> queued_;
    // A batch is with the worker, or about to go on the next turn.
    bool busy_ = false;
};
