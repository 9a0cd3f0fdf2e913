#pragma once

class InstanceLock;

// One copy of Kestrova per user. The lock is taken before anything else
// logs, so a copy that finds another running writes its one line into the
// shared log as a guest: the running copy's marker and its record of the
// previous run stay as they are.
namespace SingleInstance {

// True when this copy may run and holds `lock` for its whole life.
bool claim(InstanceLock& lock);

} // namespace SingleInstance
