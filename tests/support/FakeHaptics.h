#pragma once

#include "platform/input/Haptics.h"

#include <QList>

// Keeps every tactile tick asked for, in order.
class FakeHaptics final : public Haptics {
public:
    void perform(HapticPattern pattern) override { performed.append(pattern); }

    QList<HapticPattern> performed;
};
