#pragma once

#include "games/engine/GameInput.h"
#include "games/kinds/GameKind.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// Keys held tick by tick for one game, read from a file, so that a display
// test plays a level the same way on a fast machine and a busy one: while
// that game plays, each tick is 1/60 s of its time with the next line's keys,
// whatever the clock and the keyboard say. The file's first line names the
// game kind as the log does ("dragon2"); every further line is one tick, the
// codes of the keys held then (platform/input/KeyCodes) separated by spaces,
// an empty line for none. Once the lines are used up the keyboard and the
// clock take over again.
class KeyReplay {
public:
    static std::optional<KeyReplay> read(const QString& path);

    GameKind kind() const { return kind_; }
    int ticks() const { return int(ticks_.size()); }
    bool done() const { return at_ >= ticks_.size(); }
    // The next tick's input: the keys held, and as pressed those not held the tick before.
    GameInput next();

private:
    GameKind kind_ = GameKind::chase;
    std::vector<QSet<int>> ticks_;
    std::size_t at_ = 0;
};
