#pragma once

#include "cat/training/Training.h"
#include "platform/storage/Defaults.h"
#include "settings/coins/Coins.h"
#include "support/FakeInputIdle.h"
#include "support/FakeKeyCounter.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <QDateTime>
#include <QTimeZone>

// A coin ledger of its own defaults over a fake key counter, idle time and
// draws, in virtual time from a Monday noon in July (Moscow) unless told.
struct LedgerOnFakes {
    explicit LedgerOnFakes(QDateTime start = QDateTime(QDate(2026, 7, 6), QTime(12, 0),
                                                       QTimeZone("Europe/Moscow")))
        : time(std::move(start))
    {
    }

    VirtualTime time;
    Defaults defaults;
    ScriptedRandom random;
    FakeKeyCounter keys;
    FakeInputIdle idle{time};
    Training training{time, defaults};
    Coins coins{{time, time, random, defaults, training, keys, idle}};
};
