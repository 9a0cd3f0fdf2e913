// kestrova-shelf-jobs: runs one job of the shelf's image and PDF work and
// tells what happens on standard output, one JSON line per event. The app
// starts it; shelf/protocol/ShelfJob.h describes the arguments and the lines.

#include "platform/log/DebugLog.h"
#include "platform/log/LogSink.h"
#include "shelf/jobs/JobReport.h"
#include "shelf/jobs/ShelfJobs.h"
#include "shelf/protocol/ShelfJob.h"

#include <QCoreApplication>

#include <cstdio>
#include <mutex>

namespace {

std::mutex outputLock;

void writeLine(const ShelfJobEvent& event)
{
    const QByteArray line = event.toLine();
    const std::lock_guard lock(outputLock);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

// The job's log lines go to the app, which writes them into its own log:
// this process never opens the log file.
class LineSink final : public LogSink {
public:
    void append(const QString& tag, const QString& items) override
    {
        ShelfJobEvent event = ShelfJobEvent::of(ShelfJobEvent::Kind::log);
        event.tag = tag;
        event.text = items;
        writeLine(event);
    }
};

} // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTROVA_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KESTROVA_ADDRESS_SANITIZER)
// In the sanitized test build: the HEVC encoder keeps a little memory for
// the life of the process, which is not this program's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Lives to the end of the process, past anything that may still log.
    DebugLog::setSink(new LineSink);
    const std::optional<ShelfJob> job = ShelfJob::fromArguments(app.arguments().mid(1));
    if (!job) {
        std::fputs("usage: kestrova-shelf-jobs KIND [OPTIONS] -- FILE...\n"
                   "(the app starts this program; see shelf/protocol/ShelfJob.h)\n",
                   stderr);
        return 2;
    }
    JobReport report(writeLine);
    ShelfJobs::run(*job, report);
    return 0;
}
