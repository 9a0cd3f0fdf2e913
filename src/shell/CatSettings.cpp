/*
 * Turns what the user defaults hold into typed choices, putting a default where the stored value
 * is absent or unusable. Named choices go through `choice`, Booleans through `switchOn` or
 * `plainFlag`, which differ only in what a missing value means. Settings that decide what a store
 * deletes also pass through `known`, so that a default made up for an unreadable setting never
 * reaches the caller as if the user had picked it.
 */
#include "shell/CatSettings.h"

#include "platform/storage/Defaults.h"

namespace {

Defaults& store() { return Defaults::standard(); }

template <NamedEnum E>
E choice(const QString& key, E fallback)
{
    // Two fallbacks in a row: a missing string becomes an empty one, and a string that names no
    // case of E gives `fallback`.
    return fromRawValue<E>(store().string(key).value_or(QString())).value_or(fallback);
}

// The value, unless the default only stands in for a choice that could not be read.
template <class T>
std::optional<T> known(const QString& key, T value)
{
    // The value was worked out before this test, so a default for a key that is merely absent
    // still passes; only one the store cannot vouch for is dropped.
    return store().knows(key) ? std::optional<T>(std::move(value)) : std::nullopt;
}

} // namespace

namespace CatSettings {

std::optional<double> cleanupAge(Cleanup cleanup)
{
    switch (cleanup) {
    case Cleanup::never: return std::nullopt;
    case Cleanup::hour: return 3600.0;
    case Cleanup::day: return 86400.0;
    case Cleanup::week: return 604800.0;
    }
    // Reached only by a value outside the enum, which then sets no age, like `never`.
    return std::nullopt;
}

QString key(Flag flag) { return QStringLiteral("setting.") + rawValue(flag); }

bool on(Flag flag) { return switchOn(key(flag)); }

// A stored false is the only thing that gives false here; `plainFlag` is the mirror image, where
// only a stored true gives true.
bool switchOn(const QString& key) { return store().boolean(key).value_or(true); }

bool plainFlag(const QString& key) { return store().boolean(key).value_or(false); }

void feel(Haptics& haptics, HapticPattern pattern)
{
    if (on(Flag::haptics))
        haptics.perform(pattern);
}

CatSkin skin() { return choice(QStringLiteral("setting.skin"), CatSkin::ginger); }
CatHat hat() { return choice(QStringLiteral("setting.hat"), CatHat::none); }
CatNeck neck() { return choice(QStringLiteral("setting.neck"), CatNeck::none); }
CatBed bed() { return choice(QStringLiteral("setting.bed"), CatBed::none); }

Pace walkPace() { return choice(QStringLiteral("setting.walkPace"), Pace::normal); }
Pace huntPace() { return choice(QStringLiteral("setting.huntPace"), Pace::normal); }
std::optional<Cleanup> cleanup()
{
    // The same key must go to both calls, or the check would vouch for another setting than the
    // one read.
    const QString key = QStringLiteral("setting.cleanup");
    return known(key, choice(key, Cleanup::day));
}

Scarf scarf()
{
    // A recognised scarf name wins over the older switch: with "always" stored, a stored false
    // under "setting.weather" is not even read.
    if (auto named = fromRawValue<Scarf>(store().string(QStringLiteral("setting.scarf")).value_or(QString())))
        return *named;
    // The older weather switch: only a stored false turns the scarf off.
    return store().boolean(QStringLiteral("setting.weather")) == false ? Scarf::never : Scarf::weather;
}

QString catName() { return store().string(QStringLiteral("setting.catName")).value_or(QString()); }

// A name of nothing but spaces is stored as empty, so `shownName` falls back for it too.
void setCatName(const QString& name) { store().set(QStringLiteral("setting.catName"), name.trimmed()); }

QString shownName()
{
    const QString name = catName();
    return name.isEmpty() ? QStringLiteral("Кот") : name;
}

bool yarn() { return plainFlag(QStringLiteral("setting.yarn")); }
bool onboarded() { return plainFlag(QStringLiteral("onboarded")); }
bool debugNoNotch() { return plainFlag(QStringLiteral("debugNoNotch")); }

bool tips() { return switchOn(QStringLiteral("setting.tips")); }
bool heat() { return switchOn(QStringLiteral("setting.heat")); }
bool music() { return switchOn(QStringLiteral("setting.music")); }
bool sounds() { return switchOn(QStringLiteral("setting.sounds")); }
bool gameSounds() { return switchOn(QStringLiteral("setting.gameSounds")); }
bool gameMusic() { return switchOn(QStringLiteral("setting.gameMusic")); }
bool voice() { return switchOn(QStringLiteral("setting.voice")); }
bool clipboard() { return switchOn(QStringLiteral("setting.clipboard")); }
bool prank() { return plainFlag(QStringLiteral("setting.prank")); }
std::optional<bool> clipboardPersist()
{
    const QString key = QStringLiteral("setting.clipboardPersist");
    return known(key, plainFlag(key));
}

// Taken as stored: cut to an int, a limit of 2^32 would read as 0 and drop
// every unpinned entry.
std::optional<qint64> clipLimit()
{
    // Zero and negative numbers come through as they are, so the caller has to cope with them.
    const QString key = QStringLiteral("setting.clipLimit");
    return known(key, store().integer(key).value_or(10));
}

std::optional<Cleanup> clipCleanup()
{
    const QString key = QStringLiteral("setting.clipCleanup");
    return known(key, choice(key, Cleanup::hour));
}

MusicSwipe musicSwipe() { return choice(QStringLiteral("setting.musicSwipe"), MusicSwipe::track); }

} // namespace CatSettings
