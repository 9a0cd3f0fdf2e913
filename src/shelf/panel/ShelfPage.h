#pragma once

#include "platform/core/NamedEnum.h"

#include <QList>
#include <QString>

class HotKeys;

// The pages of the shelf panel, in tab order. Each page but the shelf can be
// hidden from the tab bar: a Boolean false under "tab." + raw value hides
// it; a missing key, or a value of another type, shows it.
NAMED_ENUM(ShelfPage, shelf, notes, calendar, clipboard, timer, mac)

// The tab's help text and the label of the page's switch in the settings.
QString title(ShelfPage page);
// The symbol of the tab (a name of the app's icon set).
QString icon(ShelfPage page);
// The one-line summary under the page's switch in the settings.
QString about(ShelfPage page, HotKeys& keys);

// "Ctrl+" and what the notes hot key types in the current layout ("ё" when
// the layout says nothing).
QString noteKeyName(HotKeys& keys);

namespace ShelfPages {

QString visibilityKey(ShelfPage page);
// The shelf page always; another page unless its key holds false.
bool isVisible(ShelfPage page);
// Stores the choice, also for the shelf page, whose key `isVisible` ignores.
void setVisible(ShelfPage page, bool on);
// The visible pages in tab order, read afresh.
QList<ShelfPage> visible();
// Every page but the shelf: the ones the settings offer to hide.
QList<ShelfPage> optional();

} // namespace ShelfPages
