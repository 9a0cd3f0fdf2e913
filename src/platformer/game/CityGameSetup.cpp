/*
 * Builds a level's live state from its rows of characters: the tile grid, hazards, enemies, boss,
 * painted art, viewport, camera and opening hints. setup() runs the steps in an order they depend
 * on, since readMap() fills the spawn point and the lists that setupHints() reads. Within
 * readMap() one pass over the cells places things, and after it the drops to the floor are
 * measured and the tiles painted, as both need the whole grid. hintHas() then turns the resulting
 * state into bits, which CityHints matches against its table. A negative level takes the map's own
 * setup instead.
 */
#include "platformer/game/CityGame.h"

#include "platformer/art/CityArt.h"
#include "platformer/art/LevelArtCalls.h"
#include "platformer/game/CitySteps.h"
#include "platformer/maps/CityLevelData.h"
#include "platformer/maps/CityLevels.h"
#include "platformer/maps/MapGates.h"
#include "platformer/maps/MapLegend.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
using MapLegend::Role;

// 16 × the first row from `from` down whose cell in the column is solid;
// 16 × the row count when none is.
double floorBelow(const CityGame& game, int col, int from)
{
    // The column is checked as well as solidTile(), so a column off the map finds no floor and
    // gets the map's bottom, whatever solidTile() says out there.
    for (int r = std::max(from, 0); r < game.rowsN; ++r)
        if (game.solidTile(col, r) && col >= 0 && col < game.colsN)
            return 16.0 * r;
    return 16.0 * game.rowsN;
}
} // namespace

// readMap() appends to its lists without clearing them, so they have to be empty when this runs;
// entries left over would shift the phases counted from list sizes.
void CityGame::setup()
{
    lives.reset();
    backdrop = 0.9;
    if (level < 0) {
        setupMap();
        return;
    }
    if (isWitchLevel()) {
        // The list counts the witch's levels from 0 at level 7, so level 10 is looked up as 3.
        flying = std::ranges::find(witchFlightLevels, level - 7) != witchFlightLevels.end();
        dark = level == 10;
    } else {
        flying = false;
        dark = level == 17;
    }
    if (dark)
        nightOrig.assign(std::size_t(frameW) * frameH, 0);
    readMap();
    setupViewport();
    placeHero();
    cam = targetCam();
    setupHints();
}

void CityGame::readMap()
{
    const QStringList rows = CityLevelData::rows(mapOverride_ ? *mapOverride_ : CityLevels::sections(level));
    if (level == 3 || level == 4 || level == 16 || level == 17)
        waterY = 208;
    rowsN = int(rows.size());
    // The first row sets the width for all: a longer row is cut at colsN, and a shorter one leaves
    // its missing cells 0.
    colsN = rows.isEmpty() ? 0 : int(rows.front().size());
    tiles.assign(std::size_t(colsN) * std::size_t(rowsN), 0);

    // Where the rail being read began, while one is open. Two plain values:
    // GCC's optimiser takes an optional here for one read uninitialised.
    double railX = 0;
    bool railOpen = false;
    std::vector<int> pressCols;
    std::vector<std::pair<int, int>> pumpkins;
    for (int r = 0; r < rowsN; ++r) {
        const QString& row = rows[r];
        for (int c = 0; c < colsN && c < row.size(); ++c) {
            const char ch = row[c].toLatin1();
            const MapLegend::Entry* entry = MapLegend::find(ch);
            if (!entry)
                continue;
            const double x = 16.0 * c;
            const double y = 16.0 * r;
            // Written for every character the legend knows, whatever its role, so a cell can hold
            // an object and a tile at once; hintHas() later tells stoves from chimneys by this
            // code.
            tiles[std::size_t(r) * std::size_t(colsN) + std::size_t(c)] = entry->tile;
            switch (entry->role) {
            case Role::terrain:
                break;
            case Role::chimney:
                // The draft reaches 112 pixels, seven cells, above its source but no higher than
                // 8: from row 10 (y 160) that gives 48, while row 5 (y 80) would give -32 and gets
                // 8.
                drafts.push_back({x - 4, std::max(y - 112, 8.0), y, true});
                break;
            case Role::stove:
                drafts.push_back({x - 4, std::max(y - 112, 8.0), y, false});
                break;
            case Role::grate:
                if (!grateX)
                    grateX = x;
                break;
            case Role::iceFish:
            case Role::fish:
                fish.push_back({x + 8, y + 8, false});
                break;
            case Role::spawn:
                spawn = {x + 8, y + 16};
                break;
            case Role::exit:
                exitDoor = {x, y - 12, 16, 28};
                break;
            case Role::trap:
                trap = {x, y - 16, 32, 32};
                break;
            case Role::checkpoint:
                checkpoints.push_back({x + 8, y + 16, false});
                break;
            case Role::kitten:
                kittens.push_back({x, y, false, 0, isDragonLevel()});
                break;
            case Role::anchor:
                anchors.push_back({x + 8, y + 8});
                break;
            case Role::cucumber:
                cucumbers.push_back({x + 5, y + 6, 6, 10});
                break;
            case Role::lantern:
                lanterns.push_back({x + 8, y + 16});
                break;
            case Role::firefly:
                fireflies.push_back({x + 8, y + 8, 0});
                break;
            case Role::saw:
                saws.push_back({x + 8, y + 8});
                break;
            case Role::pendulum:
                pendulums.push_back({x + 8, y + 8, c * 0.9});
                break;
            case Role::searchlight: {
                const double phase = double(lights.size()) * 1.7;
                lights.push_back({x + 8, y + 8, phase, std::sin(phase) * 0.75});
                break;
            }
            case Role::strike:
                strikes.push_back({x + 8, double(strikes.size()) * 0.7 + 2.6, 0});
                break;
            case Role::jet:
                jets.push_back({x, y + 16, (c % 3) * 0.6 + 1.8, 0});
                break;
            case Role::nozzle:
                nozzles.push_back({x + 8, y, 0, (c % 4) * 0.6 + 1, 0});
                break;
            case Role::brazier:
                braziers.push_back({x, y + 16, 0, false});
                break;
            case Role::press:
                pressCols.push_back(c);
                break;
            case Role::verticalLaser:
                lasers.push_back({x + 8, x + 8, y, y, true, double(lasers.size()) * 0.9});
                break;
            case Role::horizontalLaser:
                // Joining relies on cells being read left to right: '-' in columns 5 to 7 starts
                // as 80 to 96, then moves its end to 112 and 128. A gap or another row starts a
                // new beam, with its own phase.
                if (!lasers.empty() && !lasers.back().vertical && lasers.back().y0 == y + 8 && lasers.back().x1 == x)
                    lasers.back().x1 = x + 16; // a run of '-' is one beam
                else
                    lasers.push_back({x, x + 16, y + 8, y + 8, false, double(lasers.size()) * 0.9});
                break;
            case Role::railStart:
                railX = x;
                railOpen = true;
                break;
            case Role::railEnd:
                if (railOpen) {
                    trains.push_back({y - 18, railX, x + 16, 4, 0, 0});
                    railOpen = false;
                }
                break;
            case Role::platform:
                if (ch == 'O') {
                    for (const double phase : {0.0, std::numbers::pi})
                        plats.push_back({Plat::Kind::orbit, x, y, 32, x + 8, y + 8, phase, 0, false, 0, 0});
                } else if (const auto* p = MapLegend::platform(ch)) {
                    plats.push_back({p->kind, x, y + p->dy, p->w, x, y + p->dy, p->phase + x * p->phasePerX, 0,
                                     false, 0, 0});
                }
                break;
            case Role::enemy:
                if (const auto* e = MapLegend::enemy(ch)) {
                    Enemy made;
                    made.kind = e->kind;
                    made.x = made.baseX = x + e->dx;
                    made.y = made.baseY = y + e->dy;
                    made.w = e->w;
                    made.h = e->h;
                    made.vx = e->vx;
                    made.hp = e->hp;
                    made.cd = (c % 3) * e->cdStep + e->cdBase;
                    made.phase = c * e->phasePerCol;
                    enemies.push_back(made);
                }
                break;
            case Role::boss:
                if (const auto* b = MapLegend::boss(ch)) {
                    Boss made;
                    made.kind = b->kind;
                    made.x = made.startX = x + b->dx;
                    made.y = b->fixedY ? *b->fixedY : y + b->dy;
                    made.minX = x + b->minDx;
                    made.maxX = x + b->maxDx;
                    made.hp = b->hp;
                    made.shot = b->shot;
                    made.baseY = b->fixedY ? *b->fixedY : b->baseFromCell ? y : 0;
                    boss = made;
                }
                break;
            case Role::pumpkin:
                pumpkins.emplace_back(c, r);
                break;
            }
        }
    }

    // Floors are measured after the pass because the rows below a cell were still unread when it
    // was met. A nozzle in row 2 has top 32 and searches from row 3; with a solid cell in row 9
    // its bottom is 144.
    for (Nozzle& nozzle : nozzles)
        nozzle.bottom = floorBelow(*this, int(nozzle.x) / 16, int(nozzle.top) / 16 + 1);
    for (Laser& laser : lasers)
        if (laser.vertical)
            laser.y1 = floorBelow(*this, int(laser.x0) / 16, int(laser.y0) / 16 + 1);
    // The search starts at row 3 whatever row the press was marked in. That row begins at 48,
    // which is also the value for a map too short to have it.
    for (const int c : pressCols)
        presses.push_back({16.0 * c, rowsN < 4 ? 48.0 : floorBelow(*this, c, 3), (c % 4) * 0.5 + 1, 0, 32});
    if (boss && boss->kind == 2) {
        // Where the doctor's minions, laser foot and rocks meet the floor: 44
        // above it, with no floor 44 above the map's bottom.
        boss->lowY = rowsN < 4 ? 4 : floorBelow(*this, int((boss->x + 32) / 16), 3) - 44;
        boss->gold = isDragonLevel();
    }
    enemyStart = enemies;
    // A trap is worth five fish more, so 12 on the map make 17 with one. Width 0 means the level
    // has no trap, which then counts as broken from the start.
    totalFish = int(fish.size()) + (trap.w > 0 ? 5 : 0);
    trapBroken = trap.w <= 0;

    const LevelTileSet& set = LevelArtCalls::tileSet(level);
    tileSprites = LevelArtCalls::makeTiles(set);
    setupLevelArt(pumpkins);
    if (isDragonLevel()) {
        iceHeat.assign(tiles.size(), 0);
        setupGates();
    }
    BackdropArt art = LevelArtCalls::makeBackdrop(LevelArtCalls::backdrop(level));
    const LevelBackdrop& calls = LevelArtCalls::backdrop(level);
    sky = std::move(art.sky);
    flashSky = std::move(art.flashSky);
    far = std::move(art.far);
    near = std::move(art.near);
    farK = calls.farK;
    nearK = calls.nearK;
    farSpans = far.makeSpans();
    nearSpans = near.makeSpans();
}

// Chooses an image for each cell, then paints the whole level into one sprite. Pumpkins go on
// after the tiles and so lie over them, and the spans come last because they are made from the
// finished picture.
void CityGame::setupLevelArt(const std::vector<std::pair<int, int>>& pumpkins)
{
    tileArt.assign(tiles.size(), -1);
    for (int r = 0; r < rowsN; ++r) {
        for (int c = 0; c < colsN; ++c) {
            const std::uint8_t code = tile(c, r);
            // The top cell of a vertical run gets the even image and those under it the odd one:
            // ground in rows 10 to 12 becomes 0, 1, 1. A cell in row 0 counts as a top.
            const bool sameAbove = r > 0 && tile(c, r - 1) == code;
            std::int8_t image = -1;
            if (code == MapLegend::Tile::ground)
                image = sameAbove ? 1 : 0;
            else if (code == MapLegend::Tile::block)
                image = sameAbove ? 3 : 2;
            else if (code >= MapLegend::Tile::bridge && code <= MapLegend::Tile::gate)
                image = std::int8_t(code + 1);
            tileArt[std::size_t(r) * std::size_t(colsN) + std::size_t(c)] = image;
        }
    }
    levelArt = PixelSprite(colsN * 16, rowsN * 16);
    for (std::size_t i = 0; i < tileArt.size(); ++i)
        if (tileArt[i] >= 0 && std::size_t(tileArt[i]) < tileSprites.size())
            paintArt(tileSprites[std::size_t(tileArt[i])], int(i % std::size_t(colsN)) * 16,
                  int(i / std::size_t(colsN)) * 16);
    for (std::size_t n = 0; n < pumpkins.size(); ++n) {
        const PixelSprite& sprite = n % 2 == 0 ? CityArt::pumpkin() : CityArt::pumpkinPlain();
        const auto [c, r] = pumpkins[n];
        paintArt(sprite, 16 * c + (16 - sprite.w) / 2, 16 * r + 16 - sprite.h);
    }
    levelSpans = levelArt.makeSpans();
}

void CityGame::setupGates()
{
    // Puts the braziers left to right before the gates are built from them; the stable sort keeps
    // those in one column top to bottom, as the map was read.
    std::ranges::stable_sort(braziers, {}, &Brazier::x);
    gates = MapGates::build(tiles, colsN, rowsN, braziers);
}

void CityGame::setupViewport()
{
    const double w = screen.width();
    const double h = screen.height();
    const double n = notch.bottom();
    const double avail = h - (n + 38 + 44);
    // The scale is a whole number, so each frame pixel covers equally many screen units. For 1440
    // × 900 with n = 0, avail is 818 and min(810 / 240, 1440 / 400) = 3.375 floors to 3, giving a
    // 1200 × 720 frame at x 120, y 131. A smaller screen still gets 1, and the frame's top stays
    // at n + 82.
    const double scale = std::max(1.0, std::floor(std::min((avail - 8) / frameH, w / frameW)));
    pxScale = scale;
    frame = QRectF((w - frameW * scale) / 2, n + 38 + 44 + std::max(0.0, (avail - frameH * scale) / 2),
                   frameW * scale, frameH * scale);
    pixelRect = frame;
}

CityHints::Set CityGame::hintHas() const
{
    using namespace CityHints;
    Set has = 0;
    const auto add = [&has](bool when, Set what) {
        if (when)
            has |= what;
    };
    // The hero's means, by chapter.
    if (isWitchLevel()) {
        has |= spark | salute;
        add(!flying, broom);
    } else if (isGuardLevel()) {
        has |= boomerang | hook | glide;
        add(dark, flashlight);
    } else if (isDragonLevel()) {
        has |= CityHints::flame | wings | slam;
    } else {
        has |= web;
        add(level >= 2, charge);
    }
    // The map's things, as they stand now.
    add(dark, CityHints::dark);
    add(!fireflies.empty(), CityHints::fireflies);
    std::vector<EnemyKind> kinds = minionKinds();
    for (const Enemy& e : enemies)
        kinds.push_back(e.kind);
    add(std::ranges::find(kinds, EnemyKind::driller) != kinds.end(), drillers);
    add(std::ranges::find(kinds, EnemyKind::gull) != kinds.end(), gulls);
    add(std::ranges::find(kinds, EnemyKind::soot) != kinds.end(), CityHints::soot);
    add(grateX.has_value(), grates);
    // Adding 4 undoes the offset given in readMap(), and bottom is the source cell's top, so the
    // lookup lands on the stove or chimney itself: column 10, row 8 has x 156 and bottom 128,
    // giving 160 and 128.
    for (const Draft& d : drafts)
        has |= tile(CitySteps::cell(d.x + 4), CitySteps::cell(d.bottom)) == MapLegend::Tile::stove ? stoves : chimneys;
    add(!presses.empty(), CityHints::presses);
    add(!jets.empty(), isDragonLevel() ? geysers : steam);
    add(!nozzles.empty(), CityHints::nozzles);
    add(!strikes.empty(), CityHints::strikes);
    add(!braziers.empty(), CityHints::braziers);
    add(!gates.empty(), CityHints::gates);
    add(!lights.empty(), searchlights);
    add(!lasers.empty(), CityHints::lasers);
    add(!anchors.empty(), hookPoints);
    add(windy(), wind);
    add(std::ranges::any_of(kittens, [](const Kitten& k) { return k.ice && !k.freed; }), frozenKittens);
    add(!meltedIce.empty(), ice);
    for (const std::uint8_t code : tiles) {
        add(code == MapLegend::Tile::ice, ice);
        add(code == MapLegend::Tile::crackedIce, crackedIce);
        add(code == MapLegend::Tile::slickIce, slick);
    }
    if (boss) {
        has |= bossFight;
        // Kind 8 sets two bits, so hints that need armouredBoss fit it alone. The default takes
        // kind 2 and any kind not listed.
        switch (boss->kind) {
        case 0:
        case 3:
        case 6: has |= stuckBoss; break;
        case 8: has |= stuckBoss | armouredBoss; break;
        case 1:
        case 7:
        case 9: has |= suckingBoss; break;
        case 4:
        case 5: has |= stormBoss; break;
        default: has |= CityHints::doctor; break;
        }
    }
    return has;
}

void CityGame::setupHints()
{
    for (const CityHints::Hint* h : CityHints::opening(level, hintHas())) {
        // The gates' hint speaks of the first gate and keeps off it (it lay
        // across its top); the others of nothing on the map, their point
        // ahead of the start.
        if (h->topic == CityHints::Topic::gates && !gates.empty()) {
            message(QString::fromUtf8(h->text), {Subject::Of::gate, 0, {}}, -3);
            continue;
        }
        message(QString::fromUtf8(h->text), {}, -3);
        // The newest message is taken to be at the back of the waiting queue if that has entries,
        // else at the back of popups. With the spawn at x 24 and 90 ahead, its point lands at 114.
        Popup& made = waitingMessages.empty() ? popups.back() : waitingMessages.back();
        made.x = spawn.x + h->ahead;
        made.y = spawn.y - 60;
    }
}
