/*
 * Queues requests for pictures and hands them to the worker in batches, one run at a time. The
 * first request posts the start to the event loop, so others made meanwhile join its batch.
 * `busy_` then stays true while each run's end starts the next, until the queue is empty.
 */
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
    // The file the worker is on.
    auto at = std::make_shared<int>(-1);
    // If a batch of 50 stops on source 12, the 37 files from 13 on go to the front of the queue.
    // If it stops before any progress, none is asked again, so a worker that cannot start is not
    // retried forever.
    worker_.run(
        job,
        [batchNow, at](const ShelfJobEvent& event) {
            if (event.source < 0 || event.source >= batchNow->size())
                return;
            if (event.kind == ShelfJobEvent::Kind::progress)
                *at = event.source;
            else if (event.kind == ShelfJobEvent::Kind::picture && !event.image.isNull())
                (*batchNow)[event.source].done(event.image);
        },
        [this, batchNow, at](const ShelfWorker::End& end) {
            // The file it stopped on gets no picture; the ones after it are asked again.
            if (!end.finished && *at >= 0)
                queued_ = batchNow->mid(*at + 1) + queued_;
            startNext();
        },
        fileSeconds);
}
