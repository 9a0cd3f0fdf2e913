#pragma once

#include "platform/core/NamedEnum.h"

#include <QString>

// The tricks the cat learns, in the order every menu lists them.
NAMED_ENUM(Trick, sit, lie, paw, beg, jump, chaseTail, playDead, bow, dig)

// The trick's Russian name.
QString title(Trick trick);
// The training level from which the cat performs it.
int unlockLevel(Trick trick);
