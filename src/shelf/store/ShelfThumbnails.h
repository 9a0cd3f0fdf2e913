#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>

// Pictures of what shelf files hold, made on worker threads so that putting
// a file on the shelf never waits for one.
class ShelfThumbnails : public QObject {
    Q_OBJECT
public:
    // 44 points at scale 2.
    static constexpr int pixels = 88;

    explicit ShelfThumbnails(QObject* parent = nullptr);
    // Waits for the pictures under way; their answers are dropped.
    ~ShelfThumbnails() override;

    // Makes the picture of the file at `path` off the main thread; `done`
    // runs on the main thread with it, and not at all when the file gives no
    // picture or this object is gone by then.
    void request(const QString& path, std::function<void(const QImage&)> done);

    // The picture itself, fitted into pixels × pixels: an image's own
    // content, a PDF's first page; null for anything else. Any thread.
    static QImage picture(const QString& path);

private:
    QThreadPool pool_;
};
