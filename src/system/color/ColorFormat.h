#pragma once

#include "platform/core/NamedEnum.h"

// The text forms of a picked colour, in the order every menu lists them; the
// stored "color.format" is the case name.
NAMED_ENUM(ColorFormat, hex, rgb, hsl, swiftui)
