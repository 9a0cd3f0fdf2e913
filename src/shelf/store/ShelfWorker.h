#pragma once

#include "shelf/protocol/ShelfJob.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Scheduler;

// Runs shelf jobs in the worker program (ShelfJob.h), one process per job,
// started with its arguments and read back line by line on the main thread.
// A job that fails to start, exits badly, crashes or falls silent is a
// failed job, logged under "shelf"; the app goes on. Main thread only.
class ShelfWorker : public QObject {
    Q_OBJECT
public:
    // A job that tells nothing for this long is taken for hung and ended.
    static constexpr double stallSeconds = 120;

    struct End {
        // The job ran to its "done" line and exited cleanly.
        bool finished = false;
        // Why not, for the log.
        QString failure;
    };

    ShelfWorker(QString program, Scheduler& scheduler, QObject* parent = nullptr);
    // Ends the jobs under way without their `onEnd`; files they had only
    // reserved are removed.
    ~ShelfWorker() override;

    // `onEvent` runs for each event as it comes (the worker's log lines go
    // straight to the log instead), then `onEnd` once. Both run on the main
    // thread and never after this object is gone. The job is ended after
    // `stall` seconds without a word.
    void run(const ShelfJob& job, std::function<void(const ShelfJobEvent&)> onEvent,
             std::function<void(const End&)> onEnd, double stall = stallSeconds);
    // Jobs started and not ended.
    int running() const { return int(runs_.size()); }

    const QString& program() const { return program_; }
    // The program as installed beside the app (also the build tree's layout).
    static QString installedProgram();

private:
    struct Run;
    void readLines(Run& run);
    void finish(Run* run, End end);
    void armStall(Run& run);

    QString program_;
    Scheduler& scheduler_;
    std::vector<std::unique_ptr<Run>> runs_;
};
