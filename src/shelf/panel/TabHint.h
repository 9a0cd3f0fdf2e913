#pragma once

#include "shelf/panel/ShelfPage.h"

#include <QString>

#include <optional>

class HotKeys;

// The one-time tip of each page: handed out once per user, ever. The user
// defaults hold true under "hint." + the page's raw value once it was.
namespace TabHint {

QString key(ShelfPage page);
// The page's tip; the notes' names the notes hot key as the layout types it.
QString text(ShelfPage page, HotKeys& keys);
// The tip to show now: the page's text the first time, nothing ever after.
std::optional<QString> take(ShelfPage page, HotKeys& keys);

} // namespace TabHint
