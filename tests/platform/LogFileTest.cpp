/*
 * Runs a log file against a real temporary folder and compares the bytes it leaves on disk. Lines
 * go in through append and are written on the log's own queue, so a test calls flush or stop
 * before it reads them back. A fixed clock gives the lines a known prefix, which lets whole files
 * be compared exactly. Beside the log lies a marker that start writes and stop removes: one still
 * there at the next start tells of a run that did not quit, and sends that start looking for crash
 * reports. The process-wide debug log and the system name parser are checked too.
 */
#include "platform/log/LogFile.h"
#include "platform/log/DebugLog.h"
#include "platform/log/SystemInfo.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so a match with real
// bytes also proves that the file is there.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Plants what an earlier or a running copy would have left. The parent folder is made first,
// because the log under test has not started yet; content already there is replaced. A failed
// assertion leaves this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Gives each test an empty folder of its own. The log's subfolder is not made here, so start has
// to create it. A LogFile is a local of the test body and is gone before the folder and the
// capture are.
class LogFileTest : public ::testing::Test {
protected:
    // What the file writes themselves report (a marker that cannot be
    // written) goes here, not into a standard log started on the log's queue.
    LogCapture reports;
    QTemporaryDir dir;
    // The seven milliseconds must show as .007 in a line's prefix, while the header and the marker
    // carry the same moment in whole seconds.
    QDateTime fixedNow{QDate(2025, 3, 1), QTime(9, 15, 2, 7)};

    // A test that names no limit gets 1,000,000 bytes, so a few short lines cannot set off a
    // rotation by themselves.
    LogFile::Config config(std::uint64_t limit = 1'000'000) const
    {
        LogFile::Config c;
        c.folder = dir.filePath(QStringLiteral("logs"));
        c.version = QStringLiteral("1.4");
        c.build = QStringLiteral("27");
        c.system = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
        c.model = QStringLiteral("ThinkPad X1");
        // The odd 12345 bytes above 16 GiB must not show: the header is expected to say a plain 16
        // ГБ.
        c.memoryBytes = (16ull << 30) + 12345;
        // The time is copied into the lambda, so the config keeps no reference to the fixture.
        c.now = [t = fixedNow] { return t; };
        c.rotationLimit = limit;
        return c;
    }
    QString logPath() const { return dir.filePath(QStringLiteral("logs/kestrova.log")); }
    QString backupPath() const { return dir.filePath(QStringLiteral("logs/kestrova.1.log")); }
    QString markerPath() const { return dir.filePath(QStringLiteral("logs/.running")); }
};

TEST_F(LogFileTest, StartWritesTheHeaderAndTheRunningMarker)
{
    // With this mask a file created as 0666 would come out as 0644, readable by others, so the
    // 0600 expected below has to come from the log itself.
    const mode_t mask = ::umask(022);
    LogFile log(config());
    log.start();
    log.append(QStringLiteral("start"), QStringLiteral("привет 1"));
    log.flush();
    EXPECT_EQ(QString::fromUtf8(readFile(logPath())),
              QStringLiteral("09:15:02.007 [start] === Kestrova 1.4 (27), Debian GNU/Linux 12 (bookworm), "
                             "ThinkPad X1, 16 ГБ, 2025-03-01 09:15:02 ===\n"
                             "09:15:02.007 [start] привет 1\n"));
    // The marker holds the start time alone, with no line feed after it.
    EXPECT_EQ(readFile(markerPath()), QByteArray("2025-03-01 09:15:02"));
    EXPECT_FALSE(log.previousRunMarker().has_value());
    // It names meetings and what the cat said: its owner's alone, whatever the umask.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(logPath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ::umask(mask);
}

TEST_F(LogFileTest, UnknownVersionAndBuildShowAsQuestionMarks)
{
    // The question marks are put in by the test: what is pinned is that headerText passes them
    // through as they are, and that it can be asked without a start.
    LogFile::Config c = config();
    c.version = QStringLiteral("?");
    c.build = QStringLiteral("?");
    EXPECT_TRUE(LogFile(c).headerText().startsWith(QStringLiteral("=== Kestrova ? (?), ")));
}

TEST_F(LogFileTest, StopLogsExitFlushesAndRemovesTheMarker)
{
    // Start has to read this marker before it writes its own over it, or the earlier run's time
    // would be lost.
    writeFile(markerPath(), "2025-02-28 23:00:00");
    LogFile log(config());
    log.start();
    EXPECT_EQ(log.previousRunMarker(), QStringLiteral("2025-02-28 23:00:00"))
        << "a marker left behind means the last run did not quit";
    log.stop();
    // The text ends with a line feed, so the split leaves an empty last element and the last real
    // line is at size - 2. No flush comes before the read: stop has to write out what is queued.
    const QList<QByteArray> lines = readFile(logPath()).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2], QByteArray("09:15:02.007 [start] выход"));
    EXPECT_FALSE(QFile::exists(markerPath()));
}

TEST_F(LogFileTest, AGuestLogsBesideTheRunningCopyWithoutTouchingItsMarker)
{
    writeFile(logPath(), "running copy\n");
    writeFile(markerPath(), "2025-03-01 08:00:00");
    LogFile guest(config());
    // In this role start neither reads nor replaces the marker, and stop neither removes it nor
    // logs an exit. The guest's lines, header included, go after those of the running copy.
    guest.start(LogFile::Role::guest);
    guest.append(QStringLiteral("start"), QStringLiteral("уже запущен"));
    guest.stop();

    EXPECT_EQ(readFile(markerPath()), QByteArray("2025-03-01 08:00:00"))
        << "the running copy's marker must survive a guest's start and stop";
    EXPECT_FALSE(guest.previousRunMarker().has_value())
        << "the running copy's marker is not a trace of an unclean end";
    const QString text = QString::fromUtf8(readFile(logPath()));
    EXPECT_TRUE(text.startsWith(QStringLiteral("running copy\n09:15:02.007 [start] === Kestrova ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("[start] уже запущен\n")))
        << "a guest's stop writes no \"выход\"";
}

TEST_F(LogFileTest, AGuestNeverRotatesTheRunningCopysLog)
{
    // Past the limit at the guest's start, and crossed again by its lines.
    const QByteArray running(1'000'001, 'x');
    writeFile(logPath(), running);
    LogFile guest(config());
    // An ordinary start would move a log of 1,000,001 bytes to the backup at this point, since it
    // is one byte past the limit. The running copy still writes to that file, so a guest leaves it
    // under its name and appends.
    guest.start(LogFile::Role::guest);
    guest.append(QStringLiteral("start"), QStringLiteral("уже запущен"));
    guest.stop();

    EXPECT_FALSE(QFileInfo::exists(backupPath()));
    const QByteArray text = readFile(logPath());
    EXPECT_TRUE(text.startsWith(running));
    EXPECT_TRUE(text.endsWith("[start] уже запущен\n"));
}

TEST_F(LogFileTest, StartAppendsToAnExistingLog)
{
    writeFile(logPath(), "old line\n");
    LogFile log(config());
    log.start();
    log.flush();
    EXPECT_TRUE(readFile(logPath()).startsWith("old line\n09:15:02.007 [start] === Kestrova"));
}

TEST_F(LogFileTest, RotatesAtStartOnlyWhenPastTheLimit)
{
    // A second LogFile that is never started supplies the header. The same config and the same
    // fixed clock make its text equal to the one written below.
    const QByteArray header = "09:15:02.007 [start] " + LogFile(config()).headerText().toUtf8() + "\n";

    // Exactly at the limit: the log stays and gets the header, whose line
    // then crosses the limit and ends the backup.
    writeFile(logPath(), QByteArray(1'000'000, 'x'));
    {
        // 1,000,000 is not more than the limit, so start keeps the file. The header line then
        // takes it past the limit, and the rotation comes after that line, not before it.
        LogFile log(config());
        log.start();
        log.flush();
    }
    EXPECT_EQ(readFile(backupPath()), QByteArray(1'000'000, 'x') + header);
    // QFileInfo gives 0 both for an empty file and for a missing one, so this says only that
    // nothing was written after the rotation.
    EXPECT_EQ(QFileInfo(logPath()).size(), 0);

    // One byte over: the old log becomes the backup as it was, before any header.
    QDir(dir.filePath(QStringLiteral("logs"))).removeRecursively();
    writeFile(logPath(), QByteArray(1'000'001, 'x'));
    {
        // Here the check at start already finds the file too long. It is moved first, and the
        // header opens the new log instead of ending the backup.
        LogFile log(config());
        log.start();
        log.flush();
    }
    EXPECT_EQ(readFile(backupPath()), QByteArray(1'000'001, 'x'));
    EXPECT_EQ(readFile(logPath()), header);
}

TEST_F(LogFileTest, TheLineThatCrossesTheLimitEndsTheBackupAndTheNextStartsAFreshLog)
{
    // The header line takes 122 bytes (two Cyrillic letters count double), so it fits under 200
    // and the crossing is left to the lines appended below.
    LogFile log(config(200));
    log.start();
    log.flush();
    const qint64 headerSize = QFileInfo(logPath()).size();
    ASSERT_LT(headerSize, 200);
    // Lines of 21 + 30 bytes: "HH:mm:ss.SSS [t] " is 17 bytes, then 30 x and a line feed.
    const QString item(30, QLatin1Char('x'));
    int lines = 0;
    // Each line is 49 bytes with its one-digit number: 122 + 49 = 171 stays, 171 + 49 = 220
    // crosses, so the loop should end after two lines. The flush in each round makes the backup
    // visible to the check, and the bound of 100 ends the loop if no rotation comes.
    while (!QFile::exists(backupPath()) && lines < 100) {
        log.append(QStringLiteral("t"), item + QString::number(lines));
        log.flush();
        ++lines;
    }
    ASSERT_TRUE(QFile::exists(backupPath()));
    EXPECT_GT(QFileInfo(backupPath()).size(), 200);
    // The counter was raised after the append, so the line that crossed is lines - 1. It must be
    // whole and last in the backup, not cut or carried over.
    EXPECT_TRUE(
        readFile(backupPath()).endsWith((item + QString::number(lines - 1) + QLatin1Char('\n')).toUtf8()));
    EXPECT_EQ(QFileInfo(logPath()).size(), 0);

    log.append(QStringLiteral("t"), QStringLiteral("next"));
    log.flush();
    EXPECT_EQ(readFile(logPath()), QByteArray("09:15:02.007 [t] next\n")) << "no header after rotation";
}

TEST_F(LogFileTest, ASecondRotationReplacesTheBackup)
{
    LogFile log(config(100));
    log.start();
    for (int i = 0; i < 20; ++i)
        log.append(QStringLiteral("t"), QStringLiteral("line %1 ").arg(i) + QString(40, QLatin1Char('y')));
    log.flush();
    // QDir::Files without QDir::Hidden leaves out the .running marker, so the two logs are the
    // whole list. No kestrova.2.log may pile up beside them.
    const QStringList files = QDir(dir.filePath(QStringLiteral("logs"))).entryList(QDir::Files);
    EXPECT_EQ(files, (QStringList{QStringLiteral("kestrova.1.log"), QStringLiteral("kestrova.log")}));
    EXPECT_FALSE(readFile(backupPath()).contains("line 0 ")) << "the first backup has been replaced";
}

TEST_F(LogFileTest, LoggingRecoversWhenTheFolderBecomesUsable)
{
    // A plain file where the folder should be: nothing can be opened.
    writeFile(dir.filePath(QStringLiteral("logs")), "in the way");
    LogFile log(config());
    ::testing::internal::CaptureStderr();
    log.start();
    // Said from the log's queue, which opens the file ahead of every line.
    log.flush();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("kestrova: журнал не открыть (" + logPath().toStdString() + ": Not a directory)"),
              std::string::npos)
        << "said where a person starting it from a terminal sees it: " << said;
    log.append(QStringLiteral("t"), QStringLiteral("lost"));
    log.flush();
    // With no file open there is no descriptor to hand out, and -1 says so.
    EXPECT_EQ(log.crashFD(), -1);

    QFile::remove(dir.filePath(QStringLiteral("logs")));
    // No new start is needed: the next line tries the open again and makes the folder. The line
    // lost before is not kept for later, and neither is the header, so the recovered log holds
    // this line alone.
    log.append(QStringLiteral("t"), QStringLiteral("recovered"));
    log.flush();
    EXPECT_EQ(readFile(logPath()), QByteArray("09:15:02.007 [t] recovered\n"));
    EXPECT_GE(log.crashFD(), 0);
}

TEST_F(LogFileTest, AFifoUnderTheLogsNameIsNeverWrittenNorWaitedFor)
{
    QDir().mkpath(dir.filePath(QStringLiteral("logs")));
    const QByteArray fifo = QFile::encodeName(logPath());
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // First with a reader on the other end (an ordinary open goes through),
    // then without one (an ordinary open waits for one for ever).
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The non-blocking open for reading returns at once though nobody writes yet. From here a
    // plain open for writing would succeed, so the log has to look at the kind of file, not just
    // at whether the open worked.
    ASSERT_GE(reader, 0);
    for (const bool withReader : {true, false}) {
        SCOPED_TRACE(withReader ? "with a reader" : "without a reader");
        if (!withReader)
            ::close(reader);
        LogFile log(config());
        ::testing::internal::CaptureStderr();
        log.start();
        log.flush();
        const std::string said = ::testing::internal::GetCapturedStderr();
        log.append(QStringLiteral("t"), QStringLiteral("lost"));
        log.flush();
        EXPECT_NE(said.find(": не обычный файл)"), std::string::npos) << said;
        ASSERT_EQ(log.crashFD(), -1);
        if (withReader) {
            char byte = 0;
            // Zero means that no writer holds the FIFO and no byte is waiting. A written byte
            // would give 1, and a write end still held open would give -1.
            EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing came through the FIFO";
        }
        // Stop has to come back as well. In the second round the reader is closed, and a plain
        // open for writing inside it would hang the test.
        log.stop();
    }
}

TEST_F(LogFileTest, LinesFromOneThreadKeepTheirOrder)
{
    LogFile log(config());
    log.start();
    // All 500 lines are queued before the single flush, so the order rests on the queue and not on
    // waiting for each line.
    for (int i = 0; i < 500; ++i)
        log.append(QStringLiteral("t"), QString::number(i));
    log.flush();
    const QList<QByteArray> lines = readFile(logPath()).split('\n');
    ASSERT_EQ(lines.size(), 502); // header, 500 lines, and the empty rest after the last line feed
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(lines[i + 1], QByteArray("09:15:02.007 [t] ") + QByteArray::number(i));
}

TEST(DebugLogItems, EachItemByItsStandardDescription)
{
    LogCapture log;
    // Items are joined by single spaces, and a whole double keeps its decimal: 3.0 does not become
    // 3. The capture puts a bar between the tag and the text.
    DebugLog::write("tag", "текст", 42, -7LL, 0.35, 3.0, true, false, QStringLiteral("конец"));
    DebugLog::write("empty");
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("tag|текст 42 -7 0.35 3.0 true false конец"),
                                        QStringLiteral("empty|")}));
}

TEST(DebugLogItems, TimeTextsDoNotDependOnTheLocale)
{
    // One-digit parts and the 15 milliseconds show the zero padding: 9:5:7 and 15 must become
    // 09:05:07.015.
    const QDateTime t(QDate(2025, 3, 1), QTime(9, 5, 7, 15));
    EXPECT_EQ(DebugLog::clockText(t), QStringLiteral("09:05:07.015"));
    EXPECT_EQ(DebugLog::dayText(t), QStringLiteral("2025-03-01 09:05:07"));
}

TEST(SystemInfo, ReadsThePrettyNameOfOsRelease)
{
    // The value is taken from a full line among others and loses its double quotes. An unquoted
    // value is taken as it is, and a text without the key falls back to Linux.
    EXPECT_EQ(SystemInfo::systemNameFrom(QStringLiteral("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                                                        "(bookworm)\"\nID=debian\n")),
              QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(SystemInfo::systemNameFrom(QStringLiteral("PRETTY_NAME=Arch\n")), QStringLiteral("Arch"));
    EXPECT_EQ(SystemInfo::systemNameFrom(QStringLiteral("ID=x\n")), QStringLiteral("Linux"));
    // The key has to start the line, so OLD_PRETTY_NAME is passed over. Single quotes come off
    // too, and the carriage return must not end up in the name.
    EXPECT_EQ(
        SystemInfo::systemNameFrom(QStringLiteral("ID=x\r\nOLD_PRETTY_NAME=No\r\nPRETTY_NAME='Yes'\r\n")),
        QStringLiteral("Yes"));
}

} // namespace

namespace {

// No capture is set up here, so the write reaches the standard log. Nothing starts that log by
// hand: the first write has to do it, and the header must still come ahead of the line that caused
// it.
TEST(DebugLogStandard, AFirstWriteStartsTheLogWithItsHeaderFirst)
{
    DebugLog::write("probe", "первая строка");
    DebugLog::flush();
    const QList<QByteArray> lines =
        readFile(DebugLog::folder() + QStringLiteral("/kestrova.log")).split('\n');
    // The file may hold lines of earlier runs. Both searches keep the last match, so the newest
    // header is compared with the newest probe.
    int header = -1, probe = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains("[start] === Kestrova "))
            header = i;
        if (lines[i].endsWith("[probe] первая строка"))
            probe = i;
    }
    ASSERT_GE(probe, 0);
    // Needed beside the next check, which a header that was not found (-1) would pass.
    EXPECT_GE(header, 0);
    EXPECT_LT(header, probe);
    EXPECT_TRUE(QFile::exists(DebugLog::folder() + QStringLiteral("/.running")));
}

} // namespace

namespace {

// Adds a folder of crash reports to the log's fixture. At start a marker left behind makes the log
// look there: reports of this app made since the marked run began are copied beside the log and
// named in it, and without such a report a single line says that the run ended without quitting.
class PreviousRunTest : public LogFileTest {
protected:
    QString reportsPath(const QString& name = {}) const
    {
        return dir.filePath(QStringLiteral("reports/") + name);
    }
    LogFile::Config withReports() const
    {
        LogFile::Config c = config();
        c.crashReportFolder = reportsPath();
        return c;
    }
    // Plants a file of a chosen age. The time is set after the bytes are written, since writing
    // would move it to the present; the second open does not truncate, so the bytes stay.
    static void touch(const QString& path, const QByteArray& bytes, const QDateTime& modified)
    {
        writeFile(path, bytes);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // The lines under the start tag without the header, cut down to the text after the tag.
    QStringList startLines() const
    {
        QStringList lines;
        for (const QString& line : QString::fromUtf8(readFile(logPath())).split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("[start] ")) && !line.contains(QStringLiteral("=== Kestrova")))
                lines.append(line.section(QStringLiteral("[start] "), 1));
        return lines;
    }
};

TEST_F(PreviousRunTest, ARunThatQuitNormallyLeavesNothingToSay)
{
    // This report is fresh and bears the app's name, but there is no marker, so it must be neither
    // copied nor mentioned.
    touch(reportsPath(QStringLiteral("Kestrova-2025-03-01.ips")), "report", QDateTime::currentDateTime());
    LogFile log(withReports());
    log.start();
    log.flush();
    EXPECT_TRUE(startLines().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("logs/Kestrova-2025-03-01.ips"))));
}

TEST_F(PreviousRunTest, AForcedQuitWithoutACrashReportIsNamedRightAfterTheHeader)
{
    // The real clock is used here, not the fixed one, because reports are compared with the marker
    // by the files' modification times. The date written inside the marker is a different one and
    // must not decide.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-3600);
    touch(markerPath(), "2025-02-28 23:00:00", started);
    // Neither file may count: the first is one second older than the marker, the second is new
    // enough but bears another name.
    touch(reportsPath(QStringLiteral("Kestrova-old.ips")), "older than that run", started.addSecs(-1));
    touch(reportsPath(QStringLiteral("Other-2025.ips")), "another app", started.addSecs(60));
    LogFile log(withReports());
    log.start();
    log.flush();
    const QList<QByteArray> lines = readFile(logPath()).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("=== Kestrova"));
    EXPECT_EQ(QString::fromUtf8(lines[1]),
              QStringLiteral("09:15:02.007 [start] прошлый запуск закрылся без выхода (сбой, принудительное "
                             "завершение или выключение компа)"));
}

TEST_F(PreviousRunTest, TheAppsReportsMadeSinceThatRunStartedAreCopiedOverOlderCopies)
{
    const QDateTime started = QDateTime::currentDateTime().addSecs(-3600);
    touch(markerPath(), "2025-02-28 23:00:00", started);
    // Modified in the same second as the marker: the bound is inclusive, so this one counts, while
    // the one a second earlier does not.
    touch(reportsPath(QStringLiteral("Kestrova-a.ips")), "crash a", started);
    touch(reportsPath(QStringLiteral("Kestrova-b.ips")), "crash b", started.addSecs(600));
    touch(reportsPath(QStringLiteral("Kestrova-old.ips")), "older", started.addSecs(-1));
    // The name differs from the app's by the case of one letter, which is enough to leave it out.
    touch(reportsPath(QStringLiteral("kestrova-lower.ips")), "not ours", started.addSecs(60));
    touch(reportsPath(QStringLiteral("Other.ips")), "not ours", started.addSecs(60));
    writeFile(dir.filePath(QStringLiteral("logs/Kestrova-b.ips")), "stale copy");

    LogFile log(withReports());
    log.start();
    log.flush();
    EXPECT_EQ(startLines(), (QStringList{QStringLiteral("прошлый запуск упал, отчёт: Kestrova-a.ips"),
                                         QStringLiteral("прошлый запуск упал, отчёт: Kestrova-b.ips")}));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("logs/Kestrova-a.ips"))), QByteArray("crash a"));
    // The stale copy planted under this name has to give way to the report itself.
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("logs/Kestrova-b.ips"))), QByteArray("crash b"));
    for (const char* name : {"Kestrova-old.ips", "kestrova-lower.ips", "Other.ips"})
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("logs/") + QLatin1String(name)))) << name;
    EXPECT_NE(readFile(markerPath()), QByteArray("2025-02-28 23:00:00"))
        << "this run's marker replaces the old";
}

TEST_F(PreviousRunTest, AnythingButAFileUnderTheMarkerNameCountsAsNoMarker)
{
    // A FIFO would block an ordinary open until somebody writes into it.
    QDir().mkpath(dir.filePath(QStringLiteral("logs")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(markerPath()).constData(), 0600), 0);
    LogFile log(withReports());
    // Start must neither wait on the FIFO nor take it for a trace of an earlier run. It puts a
    // regular file in its place, so that the next start has a marker it can read.
    log.start();
    log.flush();
    EXPECT_EQ(log.previousRunMarker(), std::nullopt);
    EXPECT_TRUE(startLines().isEmpty());
    EXPECT_TRUE(QFileInfo(markerPath()).isFile()) << "this run's marker takes the name";
    EXPECT_EQ(readFile(markerPath()), QByteArray("2025-03-01 09:15:02"));
}

} // namespace
