#include "shelf/store/ShelfThumbnails.h"

#include "platform/core/MainThread.h"
#include "shelf/store/ShelfWorker.h"

#include <memory>

ShelfThumbnails::ShelfThumbnails(ShelfWorker& worker, QObject* parent) : QObject(parent), worker_(worker) {}

void ShelfThumbnails::request(const QString& path, std::function<void(const QImage&)> done)
{
    queued_.append({path, std::move(done)});
    if (busy_)
        return;
    busy_ = true;
    MainThread::post(this, [this] { startNext(); });
}

void ShelfThumbnails::startNext()
{
    if (queued_.isEmpty()) {
        busy_ = false;
        return;
    }
    auto batchNow = std::make_shared<QList<Wanted>>(queued_.mid(0, batch));
    queued_.remove(0, batchNow->size());
    ShelfJob job;
    job.kind = ShelfJob::Kind::thumbnails;
    job.size = pixels;
    for (const Wanted& wanted : std::as_const(*batchNow))
        job.files.append(wanted.path);
    worker_.run(
        job,
        [batchNow](const ShelfJobEvent& event) {
            if (event.kind == ShelfJobEvent::Kind::picture && event.source >= 0 && event.source < batchNow->size()
                && !event.image.isNull())
                (*batchNow)[event.source].done(event.image);
        },
        [this](const ShelfWorker::End&) { startNext(); });
}
