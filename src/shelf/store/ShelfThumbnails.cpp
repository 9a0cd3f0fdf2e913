#include "shelf/store/ShelfThumbnails.h"

#include "platform/core/MainThread.h"
#include "shelf/store/FilePicture.h"

ShelfThumbnails::ShelfThumbnails(QObject* parent) : QObject(parent)
{
    pool_.setMaxThreadCount(2);
}

ShelfThumbnails::~ShelfThumbnails()
{
    pool_.clear();
    pool_.waitForDone();
}

void ShelfThumbnails::request(const QString& path, std::function<void(const QImage&)> done)
{
    pool_.start([this, path, done = std::move(done)] {
        const QImage image = picture(path);
        if (image.isNull())
            return;
        // The object outlives every job (its destructor waits for them), and
        // an answer still queued when it goes is dropped with it.
        MainThread::post(this, [done, image] { done(image); });
    });
}

QImage ShelfThumbnails::picture(const QString& path)
{
    return FilePicture::of(path, pixels);
}
