#pragma once

#include "platform/storage/Defaults.h"

// A fresh, empty in-memory store (or one read from a file) installed as the
// standard defaults for the life of a test; the previous store comes back
// afterwards.
class ScopedDefaults {
public:
    ScopedDefaults() : previous_(Defaults::setStandard(&store_)) {}
    // The store of `file` instead, as a launch reads it.
    ScopedDefaults(const QString& file, const Clock& clock)
        : store_(file, clock), previous_(Defaults::setStandard(&store_))
    {
    }
    ~ScopedDefaults() { Defaults::setStandard(previous_); }
    ScopedDefaults(const ScopedDefaults&) = delete;
    ScopedDefaults& operator=(const ScopedDefaults&) = delete;

    Defaults& store() { return store_; }
    Defaults* operator->() { return &store_; }

private:
    Defaults store_;
    Defaults* previous_;
};
