#pragma once

#include "platform/core/NamedEnum.h"

#include <QString>

#include <span>

// The wardrobe shop's grids and what each offers, in display order.
NAMED_ENUM(ShopGrid, coats, costumes, hats, necks, beds)

struct ShopOffer {
    const char* raw;   // the case name of the wardrobe enum
    const char* title; // nullptr: the coat's own title
    int price;         // 0: free
};

namespace ShopCatalog {

std::span<const ShopOffer> offers(ShopGrid grid);
// The settings key a grid's choice is stored under ("setting.skin", …).
QString settingKey(ShopGrid grid);
// The item key the ledger keeps for a bought item ("skin.gray", …).
QString itemKey(ShopGrid grid, const QString& raw);

inline constexpr int yarnPrice = 60;

} // namespace ShopCatalog
