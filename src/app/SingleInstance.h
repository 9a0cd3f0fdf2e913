#pragma once

class InstanceLock;

// One copy of Kestrova per session and per data folder. The locks are taken
// before anything else logs, so a copy that finds another running writes its
// one line into the shared log as a guest (and on standard error): the
// running copy's marker and its record of the previous run stay as they are.
namespace SingleInstance {

// True when this copy may run and holds both locks for its whole life:
// `session` (InstanceLock::standardPath) and `data` (InstanceLock::dataFolderPath).
bool claim(InstanceLock& session, InstanceLock& data);

} // namespace SingleInstance
