/*
 * Turns log items into text lines and hands them to the current sink. Unless setSink() has put
 * another in place, the first write creates and starts the standard log file. The sink pointer is
 * atomic, so threads can write while it is being replaced.
 */
#include "platform/log/DebugLog.h"

#include "platform/desktop/Workspace.h"
#include "platform/log/LogFile.h"

#include <QLocale>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

std::atomic<LogSink*> currentSink{nullptr};
std::once_flag standardOnce;
// The standard log lives until the process ends: crash handlers and late
// writers from other threads may still reach it while statics are destroyed.
LogFile* standardLog = nullptr;

LogFile& standardFile()
{
    std::call_once(standardOnce, [] { standardLog = new LogFile(LogFile::standardConfig()); });
    return *standardLog;
}

// After setSink(nullptr) the next write comes through start() and returns to the standard log.
LogSink& sink()
{
    if (LogSink* s = currentSink.load(std::memory_order_acquire))
        return *s;
    DebugLog::start();
    return *currentSink.load(std::memory_order_acquire);
}

} // namespace

QString DebugLog::describe(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Whole reals keep a decimal point, so 3.0 never reads as the whole number 3.
    bool plain = true;
    // 3.0 prints as "3" and becomes "3.0". "0.5", "1e+20", "inf" and "nan" hold other characters
    // and stay as they are.
    for (QChar c : text)
        plain = plain && (c.isDigit() || c == QLatin1Char('-'));
    if (plain)
        text += QStringLiteral(".0");
    return text;
}

QString DebugLog::describe(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

void DebugLog::writeItems(const QString& tag, const QStringList& items)
{
    sink().append(tag, items.join(QLatin1Char(' ')));
}

void DebugLog::warnItems(const QString& tag, const QStringList& items)
{
    const QString line = items.join(QLatin1Char(' '));
    std::fprintf(stderr, "kestrova: %s\n", line.toLocal8Bit().constData());
    sink().append(tag, line);
}

namespace {

void startStandard(LogFile::Role role)
{
    LogFile& file = standardFile();
    LogSink* expected = nullptr;
    // Takes the place only when it is empty, so a sink set earlier through setSink() keeps
    // receiving the lines.
    currentSink.compare_exchange_strong(expected, &file);
    file.start(role);
}

} // namespace

void DebugLog::start() { startStandard(LogFile::Role::owner); }

void DebugLog::startAsGuest() { startStandard(LogFile::Role::guest); }

void DebugLog::stop()
{
    // Does nothing while another sink is in place or before the standard log exists.
    if (currentSink.load() == standardLog && standardLog)
        standardLog->stop();
}

void DebugLog::flush()
{
    if (standardLog)
        standardLog->flush();
}

void DebugLog::reveal(Workspace& workspace, Workspace::Outcome outcome)
{
    LogFile& file = standardFile();
    // Lines are written on the log's own thread, so the file shown would otherwise lack the latest
    // ones.
    file.flush();
    workspace.revealFile(file.logPath(), std::move(outcome));
}

QString DebugLog::folder()
{
    return standardFile().folder();
}

LogSink* DebugLog::setSink(LogSink* sink)
{
    // The result is null when no sink was set yet. Ownership stays with the caller, so `sink` must
    // outlive its use here.
    return currentSink.exchange(sink);
}

QString DebugLog::clockText(const QDateTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString DebugLog::dayText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
