/*
 * Sets up the level map, works out which of a chapter's seven positions are open and turns key
 * presses into a chapter, a selection or a level to start. The chapter is kept in the stored
 * defaults, while locks are worked out from the stats records on each call. Both setup and a
 * chapter change end in pickMapSel, because the old selection may be locked in the new chapter. A
 * chosen level is only left in switchTo.
 */
#include "platformer/game/CityGame.h"

#include "games/kinds/GameStats.h"
#include "platform/storage/Defaults.h"
#include "platformer/art/LevelArtCalls.h"
#include "platformer/game/CityChapters.h"
#include "platformer/game/CityKeys.h"

#include <algorithm>

namespace {
const QString chapterKey = QStringLiteral("city.mapChapter");
} // namespace

void CityGame::setupMap()
{
    introOn = false;
    BackdropArt art = LevelArtCalls::makeBackdrop(LevelArtCalls::backdrop(LevelArtCalls::hub));
    sky = std::move(art.sky);
    far = std::move(art.far);
    near = std::move(art.near);
    farSpans = far.makeSpans();
    nearSpans = near.makeSpans();
    setupViewport();
    // A missing value gives chapter 0, and the clamp comes before the cast so that a stored number
    // of any size lands in 0 to 3.
    mapCh = int(std::clamp<qint64>(Defaults::standard().integer(chapterKey).value_or(0), 0, 3));
    pickMapSel();
}

bool CityGame::mapUnlocked(int position) const
{
    if (position > 6 || position < 0)
        return false;
    if (position == 0)
        return true;
    return stats && stats->record(CityChapters::kind(mapCh, position - 1)) > 0;
}

// Prefers the first open position without a record; when the open ones all have records, the last
// of them is taken.
void CityGame::pickMapSel()
{
    int highest = 0;
    for (int p = 0; p <= 6; ++p) {
        if (!mapUnlocked(p))
            continue;
        if (!stats || stats->record(CityChapters::kind(mapCh, p)) <= 0) {
            mapSel = p;
            return;
        }
        highest = p;
    }
    mapSel = highest;
}

void CityGame::updateMap(const GameInput& input, double dt)
{
    mapT += dt;
    using CityKeys::any;
    // Down and up change the chapter; down wins.
    const bool down = any(input.pressed, CityKeys::down);
    if (down || any(input.pressed, CityKeys::up)) {
        const int step = down ? 1 : -1;
        // Adding 4 keeps the remainder from going negative: up from chapter 0 gives (-1 + 4) % 4 =
        // 3.
        mapCh = ((mapCh + step) % 4 + 4) % 4;
        Defaults::standard().set(chapterKey, qint64(mapCh));
        heroSprites.clear();
        pickMapSel();
        cue(GameSound::point);
    }
    const auto moveSelection = [this](int from, int to, int direction) {
        for (int p = from; p != to + direction; p += direction) {
            if (mapUnlocked(p)) {
                mapSel = p;
                cue(GameSound::point);
                return;
            }
        }
    };
    if (any(input.pressed, CityKeys::left) && mapSel > 0)
        moveSelection(mapSel - 1, 0, -1);
    if (any(input.pressed, CityKeys::right) && mapSel < 6)
        moveSelection(mapSel + 1, 6, 1);
    if (any(input.pressed, CityKeys::enter) && mapUnlocked(mapSel))
        switchTo = CityChapters::kind(mapCh, mapSel);
}
