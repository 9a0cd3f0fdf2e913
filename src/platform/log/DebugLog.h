#pragma once

#include "platform/core/NamedEnum.h"
#include "platform/desktop/Workspace.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <concepts>
#include <type_traits>

class LogSink;

// The system's one diagnostic output: `DebugLog::write("tag", items...)`
// appends "HH:mm:ss.SSS [tag] items" to the log file on the log's own thread.
namespace DebugLog {

// Each item by its standard description: texts as they are, whole numbers in
// decimal, reals in their shortest form, Booleans as true/false, named
// enumerations by case name.
inline QString describe(const QString& text) { return text; }
inline QString describe(QStringView text) { return text.toString(); }
inline QString describe(const char* text) { return QString::fromUtf8(text); }
inline QString describe(const QByteArray& text) { return QString::fromUtf8(text); }
inline QString describe(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString describe(double value);
// A date in UTC with its offset: "2024-03-31 08:00:00 +0000".
QString describe(const QDateTime& time);
inline QString describe(float value) { return describe(double(value)); }
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
QString describe(T value)
{
    return QString::number(value);
}
template <NamedEnum E>
QString describe(E value)
{
    return rawValue(value);
}

void writeItems(const QString& tag, const QStringList& items);

template <class... Items>
void write(const QString& tag, const Items&... items)
{
    writeItems(tag, QStringList{describe(items)...});
}

void warnItems(const QString& tag, const QStringList& items);

// Writes the line to the log and to standard error, for what a person must
// learn even where the log cannot be written or is never read: the app runs
// on without its settings, or without a log.
template <class... Items>
void warn(const QString& tag, const Items&... items)
{
    warnItems(tag, QStringList{describe(items)...});
}

// Starts the standard log file (once); a first write starts it too.
void start();
// Starts it for a program that shares the app's log (the tab host): its
// lines join the log, the running copy's marker stays untouched.
void startAsGuest();
// Logs "выход", flushes and removes the running marker.
void stop();
// Waits until every line written so far is on disk.
void flush();
// Flushes the log and shows the current log file in the file manager;
// `outcome` as Workspace::revealFile's.
void reveal(Workspace& workspace, Workspace::Outcome outcome = {});
// The folder of the log files.
QString folder();

// Routes lines to `sink` from now on and returns the previous sink.
LogSink* setSink(LogSink* sink);

// Time texts of the lines and of the header.
QString clockText(const QDateTime& time); // "HH:mm:ss.SSS"
QString dayText(const QDateTime& time);   // "yyyy-MM-dd HH:mm:ss"

} // namespace DebugLog
