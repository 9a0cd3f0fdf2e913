/*
 * Picks flame colours by coat; unmatched coats get the struct's default member values.
 */
#include "expression/effects/FireColors.h"

FireColors FireColors::of(CatSkin skin)
{
    switch (skin) {
    case CatSkin::dragonAzure:
        return {0xF0FAFF, 0x98DCFF, 0x4890F0, 0x2850B8};
    case CatSkin::dragonEmerald:
        return {0xF0FFD0, 0xB8F060, 0x58C838, 0x207E30};
    default:
        return {};
    }
}
