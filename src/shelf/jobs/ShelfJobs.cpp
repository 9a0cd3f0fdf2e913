/*
 * Runs one job by handing it to the handler for its kind, then sends the closing event. A face
 * detector is made ready before the dispatch when document photos need one and the caller gave
 * none. The handlers tell their results through the same report.
 */
#include "shelf/jobs/ShelfJobs.h"

#include "platform/log/DebugLog.h"
#include "shelf/jobs/CutOut.h"
#include "shelf/jobs/DocPhotos.h"
#include "shelf/jobs/HaarFaceDetector.h"
#include "shelf/jobs/ImageJobs.h"
#include "shelf/jobs/JobReport.h"
#include "shelf/jobs/PdfJobs.h"
#include "shelf/jobs/Thumbnails.h"

#include <memory>

void ShelfJobs::run(const ShelfJob& job, JobReport& report, FaceDetector* faces)
{
    // Only document photos read the cascade: it takes a while to load.
    std::unique_ptr<HaarFaceDetector> haar;
    if (job.kind == ShelfJob::Kind::docphoto && !faces) {
        haar = std::make_unique<HaarFaceDetector>();
        // A cascade that did not load is only logged; the job goes on with the unloaded detector.
        if (!haar->isLoaded())
            DebugLog::write("shelf", "нет каскада лиц:", HaarFaceDetector::standardCascade());
        // The owner is declared outside this block, so the detector is still alive when the switch
        // dereferences the pointer.
        faces = haar.get();
    }
    switch (job.kind) {
    case ShelfJob::Kind::thumbnails: Thumbnails::run(job, report); break;
    case ShelfJob::Kind::convert: ImageJobs::convert(job, report); break;
    case ShelfJob::Kind::compress: ImageJobs::compress(job, report); break;
    case ShelfJob::Kind::cutout: CutOut::run(job, report); break;
    case ShelfJob::Kind::docphoto: DocPhotos::run(job, report, *faces); break;
    case ShelfJob::Kind::makepdf: PdfJobs::make(job, report); break;
    case ShelfJob::Kind::pages: PdfJobs::pages(job, report); break;
    case ShelfJob::Kind::buildpdf: PdfJobs::build(job, report); break;
    case ShelfJob::Kind::look: PdfJobs::look(job, report); break;
    }
    report.send(ShelfJobEvent::of(ShelfJobEvent::Kind::done));
}
