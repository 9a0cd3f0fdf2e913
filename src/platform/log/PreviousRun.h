#pragma once

#include <QString>
#include <QStringList>

// What the log says at start about a previous run that did not end with a
// normal quit: it left its running marker behind.
namespace PreviousRun {

// The "start" lines about that run, nothing when it quit normally. The
// system's crash reports of this app ("Kestrova…") made since that run
// started are copied from `reportFolder` into `logFolder` on the way.
QStringList check(const QString& markerPath, const QString& reportFolder, const QString& logFolder);

} // namespace PreviousRun
