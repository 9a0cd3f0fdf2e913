#pragma once

#include "platform/core/NamedEnum.h"

#include <QString>
#include <QStringList>

// The tricks the cat learns, in the order every menu lists them.
NAMED_ENUM(Trick, sit, lie, paw, beg, jump, chaseTail, playDead, bow, dig)

// The trick's Russian name.
QString title(Trick trick);
// The name of the menu symbol that stands for it.
QString symbol(Trick trick);
// The training level from which the cat performs it.
int unlockLevel(Trick trick);
// What a voice command says to ask for it: whole words or their beginnings.
QStringList words(Trick trick);
