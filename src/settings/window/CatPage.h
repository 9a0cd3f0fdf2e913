#pragma once

#include "platform/core/NamedEnum.h"

#include <QColor>
#include <QString>

#include <optional>
#include <span>
#include <string_view>

// The cat window's pages, in sidebar order.
NAMED_ENUM(CatPage, home, tricks, wardrobe, games, coins, character, reactions, sound, notch, controls, permissions,
           guide, about)

// A page's sidebar icon: character rows ('.' empty, 'o' accent, anything
// else body), top first, and the accent colour of its 'o' cells.
struct PixelPicture {
    std::span<const std::string_view> rows;
    std::optional<QColor> accent;
};

namespace CatPages {

QString title(CatPage page);
// The sidebar section the page is listed under: "Кот", "Настройки" or "Справка".
QString section(CatPage page);
PixelPicture picture(CatPage page);

} // namespace CatPages
