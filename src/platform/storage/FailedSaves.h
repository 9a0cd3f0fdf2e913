#pragma once

#include "platform/storage/AtomicFile.h"

#include <QString>

#include <functional>

// A store's saves as a person must learn of them: the first one that fails
// (and the first again after one that worked) is told through `onFirst`, so
// a note typed on a full disk does not look saved. While its saves fail a
// store keeps its data in memory and tries again at its next change and at
// quit (`failing`).
class FailedSaves {
public:
    // Notes how a save went and gives back whether it was written.
    bool note(const AtomicFile::Written& written);
    bool failing() const { return failing_; }

    // What a person is told of a save that failed with `error`.
    static QString text(int error);

    // With `text(error)`.
    std::function<void(const QString& text)> onFirst;

private:
    bool failing_ = false;
};
