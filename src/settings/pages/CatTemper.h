#pragma once

#include "platform/core/NamedEnum.h"

#include <QString>

#include <optional>

class Defaults;

// The cat's temperament: a name for one combination of the seven behaviour
// settings, never stored. A preset writes all seven; the temperament shown is
// whichever preset the settings match exactly, so one setting changed
// elsewhere leaves none.
NAMED_ENUM(CatTemper, calm, normal, active)

namespace CatTempers {

// Writes the preset's settings one key at a time (`calm` leaves the hunt pace
// as it is), so observers see each write.
void apply(CatTemper temper, Defaults& defaults);
// The first preset the stored settings match, or none.
std::optional<CatTemper> current(const Defaults& defaults);

QString name(CatTemper temper);
QString description(CatTemper temper);
QString symbol(CatTemper temper);

} // namespace CatTempers
