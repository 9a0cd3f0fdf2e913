/*
 * Takes the log's sink for its own lifetime and puts the displaced one back, so nested captures
 * must end in reverse order; one mutex guards the lines between logging and reading threads.
 */
#include "support/LogCapture.h"

#include "platform/log/DebugLog.h"

LogCapture::LogCapture() : previous_(DebugLog::setSink(this)) {}

LogCapture::~LogCapture() { DebugLog::setSink(previous_); }

void LogCapture::append(const QString& tag, const QString& items)
{
    std::lock_guard lock(mutex_);
    lines_.append(tag + QLatin1Char('|') + items);
}

QStringList LogCapture::lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

QStringList LogCapture::lines(const QString& tag) const
{
    std::lock_guard lock(mutex_);
    QStringList result;
    // With the bar in the prefix, "net" does not match "network|up".
    const QString prefix = tag + QLatin1Char('|');
    for (const QString& line : lines_)
        if (line.startsWith(prefix))
            result.append(line.mid(prefix.size()));
    return result;
}

void LogCapture::clear()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
}
