/*
 * Checks what the log holds after the process crashed, and that the crash still ends the process
 * with its own signal. EXPECT_EXIT runs runAndCrash in a child: it opens a log under dir, appends
 * lines, flushes them and then crashes on purpose. The parent checks the signal and afterwards
 * reads the file the child left, looking for the crash title and the backtrace lines below it. The
 * child must therefore write its log where the parent's logPath points.
 */
#include "platform/log/LogFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <stdexcept>
#include <thread>

#include <sys/resource.h>

namespace {

QString readLog(const QString& path)
{
    // A log that cannot be opened reads as empty, so a search for the title gives -1 and the test
    // fails.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Lines as backtrace_symbols_fd writes them: "module(function+offset)[address]".
int backtraceLines(const QString& text)
{
    static const QRegularExpression frame(QStringLiteral(R"(^\S.*\[0x[0-9a-f]+\]$)"),
                                          QRegularExpression::MultilineOption);
    return int(text.count(frame));
}

// A backtrace line naming a function of the test program, whose symbols
// only its file's symbol table holds (nothing is exported to the loader).
// The program's path before it may hold spaces (a clone in "My projects").
bool namesFunction(const QString& text, const char* function)
{
    // Matches any part of a mangled name, so the plain function name is enough, and a lambda
    // inside the function counts as well.
    const QRegularExpression named(
        QStringLiteral(R"(^.+\(\S*%1\S*\+0x[0-9a-f]+\)\[0x[0-9a-f]+\]$)").arg(QLatin1String(function)),
        QRegularExpression::MultilineOption);
    return named.match(text).hasMatch();
}

// The crash happens in a child process, which must die of the signal itself.
class CrashCaptureTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    LogFile::Config config(std::uint64_t limit = 1'000'000) const
    {
        LogFile::Config c;
        c.folder = dir.filePath(QStringLiteral("logs"));
        c.rotationLimit = limit;
        c.guardsProcess = true;
        return c;
    }
    QString logPath() const { return dir.filePath(QStringLiteral("logs/kestrova.log")); }

    static void runAndCrash(const LogFile::Config& config, const std::function<void()>& crash, int lines = 1)
    {
        // No core files from crashes made on purpose. The limit is set in the child and dies with
        // it.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // Never destroyed: the process dies with the log open, as the app does.
        auto* log = new LogFile(config);
        log->start();
        for (int i = 0; i < lines; ++i)
            log->append(QStringLiteral("test"), QStringLiteral("перед сбоем %1").arg(i));
        // The lines must be in the file before the crash, or the title could not be found behind
        // them.
        log->flush();
        crash();
    }
};

[[gnu::noinline]] void writeThroughABadPointer()
{
    // Read at run time, so the optimiser sees no out-of-bounds write to warn of.
    static volatile std::uintptr_t address = 16;
    volatile int* bad = reinterpret_cast<volatile int*>(address);
    *bad = 1;
}

[[gnu::noinline]] int recurseForever(int depth)
{
    // Every level takes at least these 512 bytes, so a stack of 8 MiB ends after at most 16384
    // calls. Being volatile, the array stays, and its use after the call keeps the recursion from
    // becoming a loop.
    volatile char frame[512];
    frame[depth % 512] = char(depth);
    if (depth < 0)
        return 0;
    return recurseForever(depth + 1) + frame[0];
}

[[gnu::noinline]] void throwUncaught()
{
    // A worker thread's exception has nobody to catch it.
    std::thread([] { throw std::runtime_error("нет такого кота"); }).join();
}

TEST_F(CrashCaptureTest, ASegmentationFaultLogsItsTitleAndABacktraceAndStillKills)
{
    EXPECT_EXIT(runAndCrash(config(), writeThroughABadPointer), ::testing::KilledBySignal(SIGSEGV), "");
    const QString text = readLog(logPath());
    const qsizetype before = text.indexOf(QStringLiteral("[test] перед сбоем 0\n"));
    const qsizetype title =
        text.indexOf(QStringLiteral("\n=== СБОЙ: SIGSEGV (обращение к чужой памяти) ===\n"));
    ASSERT_GE(before, 0) << text.toStdString();
    ASSERT_GT(title, before) << text.toStdString();
    EXPECT_GE(backtraceLines(text.mid(title)), 3) << text.toStdString();
    EXPECT_TRUE(namesFunction(text.mid(title), "writeThroughABadPointer")) << text.toStdString();
}

TEST_F(CrashCaptureTest, AStackOverflowIsLoggedToo)
{
    EXPECT_EXIT(runAndCrash(config(), [] { recurseForever(0); }), ::testing::KilledBySignal(SIGSEGV), "");
    const QString text = readLog(logPath());
    const qsizetype title =
        text.indexOf(QStringLiteral("\n=== СБОЙ: SIGSEGV (обращение к чужой памяти) ===\n"));
    ASSERT_GE(title, 0) << text.toStdString();
    EXPECT_GE(backtraceLines(text.mid(title)), 100) << "the deepest frames, as many as fit";
}

TEST_F(CrashCaptureTest, AnAbortLogsItsTitleAndABacktraceAndStillKills)
{
    EXPECT_EXIT(runAndCrash(config(), [] { std::abort(); }), ::testing::KilledBySignal(SIGABRT), "");
    const QString text = readLog(logPath());
    const qsizetype title = text.indexOf(QStringLiteral("\n=== СБОЙ: SIGABRT ===\n"));
    ASSERT_GE(title, 0) << text.toStdString();
    EXPECT_GE(backtraceLines(text.mid(title)), 3) << text.toStdString();
}

TEST_F(CrashCaptureTest, AnUncaughtExceptionNamesItsTypeAndReasonWithTheThrowingStack)
{
    // The last argument is matched against the child's standard error: the runtime's usual message
    // must still appear there beside the log's own title.
    EXPECT_EXIT(runAndCrash(config(), throwUncaught), ::testing::KilledBySignal(SIGABRT),
                "terminate called after throwing an instance of 'std::runtime_error'");
    const QString text = readLog(logPath());
    const qsizetype title =
        text.indexOf(QStringLiteral("\n=== СБОЙ: исключение std::runtime_error: нет такого кота ===\n"));
    const qsizetype abort = text.indexOf(QStringLiteral("\n=== СБОЙ: SIGABRT ===\n"));
    ASSERT_GE(title, 0) << text.toStdString();
    ASSERT_GT(abort, title) << "the runtime then aborts, which is logged too";
    // Cut off at the second title, so the frames of the SIGABRT section are not counted here.
    EXPECT_GE(backtraceLines(text.mid(title, abort - title)), 3) << text.toStdString();
    // throwUncaught itself waits in join on another thread. What the throwing stack shows is its
    // lambda, whose mangled name contains the name of the enclosing function.
    EXPECT_TRUE(namesFunction(text.mid(title, abort - title), "throwUncaught")) << text.toStdString();
}

TEST_F(CrashCaptureTest, CrashTextLandsInTheCurrentLogAfterARotation)
{
    // Twenty lines of at least 31 bytes each come to over 600, twice the limit, so the log has
    // rotated before the crash. The crash text must go to the new file, not to the one that was
    // open at the start.
    EXPECT_EXIT(runAndCrash(
                    config(300), [] { std::abort(); }, 20),
                ::testing::KilledBySignal(SIGABRT), "");
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("logs/kestrova.1.log"))));
    EXPECT_FALSE(
        readLog(dir.filePath(QStringLiteral("logs/kestrova.1.log"))).contains(QStringLiteral("СБОЙ")));
    EXPECT_TRUE(readLog(logPath()).contains(QStringLiteral("\n=== СБОЙ: SIGABRT ===\n")));
}

TEST_F(CrashCaptureTest, WithoutALogTheSignalStillKills)
{
    // A plain file where the folder should be: the log cannot be opened.
    QFile blocker(dir.filePath(QStringLiteral("logs")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Here the lines before the crash have nowhere to go either; the child must get through them
    // and die of SIGSEGV, not of a failure to log.
    EXPECT_EXIT(runAndCrash(config(), writeThroughABadPointer), ::testing::KilledBySignal(SIGSEGV), "");
}

} // namespace
