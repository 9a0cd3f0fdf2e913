#pragma once

#include "shelf/protocol/ShelfJob.h"

class FaceDetector;
class JobReport;

// The worker program's one entry: runs the job of any kind and tells its
// events to `report`, ending with "done". Document photos find faces with
// `faces`, or with the Haar cascade when none is given.
namespace ShelfJobs {
void run(const ShelfJob& job, JobReport& report, FaceDetector* faces = nullptr);
}
