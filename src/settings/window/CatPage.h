#pragma once

#include "platform/core/NamedEnum.h"

// The cat window's pages, in the order of its sidebar.
NAMED_ENUM(CatPage, home, tricks, wardrobe, games, coins, character, reactions, sound, notch, controls, permissions,
           guide, about)
