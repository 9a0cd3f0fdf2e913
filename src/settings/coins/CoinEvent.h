#pragma once

#include "platform/core/NamedEnum.h"

// The user's doings the coin ledger counts: petting that made the cat purr, a
// note written, an item put on the shelf, the cat found in hide-and-seek, a
// mini-game played to its end.
NAMED_ENUM(CoinEvent, pet, note, shelf, found, game)
