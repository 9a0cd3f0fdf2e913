#pragma once

#include <QString>

// The keys that paste in a window, told by the program the window belongs
// to. Most programs paste with Ctrl+V. Terminals pass Ctrl+V on to what runs
// in them (xterm's line discipline reads it as "insert the next key
// literally"), so most of them paste with Ctrl+Shift+V, and the oldest (xterm
// and the rxvt family) have no key for the clipboard at all: Shift+Insert
// pastes their selection (PRIMARY).
enum class PasteKeys { controlV, controlShiftV, shiftInsert };

// The paste keys of a window of this WM_CLASS (its instance and its class,
// either matched, in any case).
PasteKeys pasteKeysFor(const QString& instance, const QString& windowClass);

// Whether those keys paste the selection rather than the clipboard.
inline bool pastesSelection(PasteKeys keys) { return keys == PasteKeys::shiftInsert; }
