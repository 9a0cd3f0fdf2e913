#pragma once

#include "platform/core/NamedEnum.h"
#include "platform/input/Haptics.h"
#include "shell/WardrobeCases.h"

#include <QString>

#include <optional>

// How the cat's own choices are read from the user defaults. Nothing is
// cached: every read goes to the store, so a change counts from the next read.
namespace CatSettings {

// The behaviour switches, stored as Booleans under "setting." + case name.
NAMED_ENUM(Flag, walks, hops, hunt, hide, speech, haptics, caps, system, installers, away, shelfScreenshots, camera,
           swipe, grab, downloads, network, volume)

NAMED_ENUM(Pace, often, normal, rare)
NAMED_ENUM(Scarf, weather, always, never)
NAMED_ENUM(Cleanup, never, hour, day, week)
NAMED_ENUM(MusicSwipe, track, seek, off)

// The age a clean-up removes after; no value for `never`.
std::optional<double> cleanupAge(Cleanup cleanup);

QString key(Flag flag);
// A stored Boolean gives its value; anything else, absence included, is on.
bool on(Flag flag);
// The same rule for the switches of the "setting." family that features own.
bool switchOn(const QString& key);
// Plain Booleans: on only when a Boolean true is stored.
bool plainFlag(const QString& key);

// Performs the pattern only while the user keeps the haptics switch on.
void feel(Haptics& haptics, HapticPattern pattern);

CatSkin skin();
CatHat hat();
CatNeck neck();
CatBed bed();
Pace walkPace();
Pace huntPace();
Scarf scarf();

// The stored name, possibly empty.
QString catName();
// Stores the name without white space or line breaks at either end.
void setCatName(const QString& name);
// The name as the status item and the cat window show it: "Кот" when unset or empty.
QString shownName();

bool yarn();         // "setting.yarn"
bool onboarded();    // "onboarded"
bool debugNoNotch(); // "debugNoNotch"

// Switches of the wider "setting." family, on unless a Boolean false is stored.
bool tips();
bool heat();
bool music();
bool sounds();
bool gameSounds();
bool gameMusic();
bool voice();
bool clipboard();
// Plain Booleans of that family, off when absent.
bool prank();
MusicSwipe musicSwipe();  // track when absent or unrecognised

// The choices a store drops what it holds by. Each gives no value while its
// default only stands in for a choice the settings file could not tell
// (`Defaults::knows`): the store then keeps what it has.
std::optional<Cleanup> cleanup();      // the shelf's; day when absent or unrecognised
std::optional<bool> clipboardPersist(); // off when absent
std::optional<qint64> clipLimit();     // 10 when absent, else as stored, without bounds
std::optional<Cleanup> clipCleanup();  // hour when absent or unrecognised

} // namespace CatSettings
