#pragma once

#include "platform/core/NamedEnum.h"

#include <QString>

// The daily quests' kinds, stored by case name in "coins.quests". The typing
// kinds keep their old names while their goals are 1000 and 2000 key presses.
NAMED_ENUM(QuestKind, pet3, note, shelf2, type2000, breakTime, type6000, hide, play)

// One of today's three quests.
struct Quest {
    using Kind = QuestKind;

    Kind kind = Kind::pet3;
    // 0 at the start of the day, never above the goal.
    int progress = 0;
    // The goal was reached and the reward paid.
    bool done = false;

    int goal() const { return goal(kind); }
    int reward() const { return reward(kind); }

    static int goal(Kind kind);
    static int reward(Kind kind);
    // The task line; the note quest names its hot key as "Ctrl+" and `noteKey`.
    static QString title(Kind kind, const QString& noteKey);

    friend bool operator==(const Quest&, const Quest&) = default;
};
