#pragma once

#include <QString>

// HOME and the XDG folders of a test or benchmark program pointed into
// `root`, a fresh temporary folder (its runtime folder made private), so
// nothing the program runs reads or writes the user's own files: settings,
// stores, the log and its running marker.
namespace PrivateHome {
void pointInto(const QString& root);
} // namespace PrivateHome
