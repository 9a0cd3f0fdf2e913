/*
 * Chooses the hero's picture and draws him with his effects, then the trap, the train and the
 * chaser. heroFrame() picks the cell from his state, heroSprite() dresses and converts it,
 * heroCell() places it in the world, and drawHero() moves it into the frame. Converted sprites
 * stay in heroSprites under the frame alone, without chapter or coat, so the cache has to be
 * emptied whenever either of those changes.
 */
#include "platformer/game/CityGame.h"

#include "cat/sprites/Wardrobe.h"
#include "games/engine/GameCat.h"
#include "platformer/art/CityArt.h"
#include "platformer/game/CityPaint.h"

#include <algorithm>
#include <cmath>

using CityPaint::box;
using CityPaint::floorInt;
using CityPaint::roundInt;
using CityPaint::shown;
using CityPaint::tick;

namespace {

// The animator's current frame, held on its last one.
SpriteFrame animatorFrame(const CatAnimator& anim)
{
    const auto list = frames(anim.anim);
    // An empty list must leave here: the clamp below would get an upper bound of -1, under its
    // lower one.
    if (list.empty())
        return {};
    return list[std::size_t(std::clamp(anim.index, 0, int(list.size()) - 1))];
}

// Gives a fixed pose of an animation whatever the animator is playing; an index past the end gives
// the last frame.
SpriteFrame animFrame(CatAnim anim, std::size_t index)
{
    const auto list = frames(anim);
    return list.empty() ? SpriteFrame{} : list[std::min(index, list.size() - 1)];
}

// A dragon's cell is drawn at twice the cat's size: every other pixel of
// every other row. A smaller cell gives no sprite rather than a read past it.
std::optional<PixelSprite> halved(const QImage& cell)
{
    if (cell.width() < 64 || cell.height() < 64)
        return std::nullopt;
    QImage small(32, 32, cell.format());
    if (small.isNull())
        return std::nullopt;
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            small.setPixel(c, r, cell.pixel(2 * c, 2 * r));
    return PixelSprite::fromImage(small);
}

// The witch's dark purple coat on the witch levels' purple skies: a pale
// rim round the figure lets it stand out.
QImage rimmed(const QImage& cell)
{
    const QImage in = cell.convertToFormat(QImage::Format_ARGB32);
    // Neighbours are read from in while the rim goes to out. With one image for both, fresh rim
    // pixels would count as figure and the rim would spread.
    QImage out = in;
    const QRgb rim = qRgb(0xF0, 0xE0, 0xFF);
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            if (qAlpha(in.pixel(x, y)) != 0)
                continue;
            // Only the four direct neighbours count, and each test checks the image border before
            // it reads.
            const bool edge = (x > 0 && qAlpha(in.pixel(x - 1, y)) != 0) ||
                              (x + 1 < in.width() && qAlpha(in.pixel(x + 1, y)) != 0) ||
                              (y > 0 && qAlpha(in.pixel(x, y - 1)) != 0) ||
                              (y + 1 < in.height() && qAlpha(in.pixel(x, y + 1)) != 0);
            if (edge)
                out.setPixel(x, y, rim);
        }
    return out;
}

} // namespace

// Seven levels make a chapter: 0 to 6 give 0, 7 to 13 give 1, and 21 upwards stays at 3. On the
// map the chapter comes from mapCh.
int CityGame::dressChapter() const
{
    if (level < 0)
        return std::clamp(mapCh, 0, 3);
    return std::clamp(level / 7, 0, 3);
}

// The first state that fits wins, so the order of the tests is the priority: death and wall, the
// made poses, the ground, a shot in the air, and last the vertical speed. Negative vy is upward;
// -200 gives the rising pose, 0 the one near the top, 100 the fall.
SpriteFrame CityGame::heroFrame() const
{
    if (hero.dead > 0 || hero.wallDir != 0)
        return animatorFrame(anim);
    // The broom, the glide, the hang and the shot in the air are rows the
    // cat's sheet has made in code; a dragon's sheet has none of them, so
    // the dragon shows its jump there (it breathes fire in the air so).
    const bool madeRows = dressChapter() != 3;
    if (madeRows && hero.hovering)
        return {54, tick(time, 10) % 8};
    if (madeRows && hero.gliding)
        return {55, tick(time, 6) % 2};
    if (madeRows && (hero.anchor || hero.hook))
        return {52, 1};
    if (hero.onGround)
        return animatorFrame(anim);
    if (madeRows && hero.shootT > 0)
        return {52, 0};
    if (hero.vy < -120)
        return animFrame(CatAnim::jumpUp, 1);
    if (hero.vy < 60)
        return animFrame(CatAnim::jumpUp, 3);
    return animFrame(CatAnim::jumpDown, 1);
}

// Dresses a cell on first use and returns the kept sprite afterwards. The pointer leads into
// heroSprites, so use it before the cache changes again. A failure gives null and is not stored,
// so the next frame tries again.
const PixelSprite* CityGame::heroSprite(SpriteFrame f)
{
    if (const auto it = heroSprites.constFind(f); it != heroSprites.cend())
        return &*it;
    if (!cats)
        return nullptr;
    std::optional<PixelSprite> sprite;
    switch (dressChapter()) {
    case 0:
        sprite = PixelSprite::fromImage(cats->image(f, CatSkin::hero, CatHat::none, CatNeck::none));
        break;
    case 1:
        sprite = PixelSprite::fromImage(rimmed(cats->image(f, CatSkin::witch, CatHat::witch, CatNeck::none)));
        break;
    case 2:
        sprite = PixelSprite::fromImage(cats->image(f, CatSkin::guardian, CatHat::none, CatNeck::none));
        break;
    default:
        sprite = halved(cats->image(f, dragonSkin(), CatHat::none, CatNeck::none));
        break;
    }
    if (!sprite)
        return nullptr;
    return &*heroSprites.insert(f, std::move(*sprite));
}

// The chosen skin may be an ordinary cat's, so anything that is not a dragon becomes the ruby one.
CatSkin CityGame::dragonSkin() const
{
    return isDragon(chosenSkin) ? chosenSkin : CatSkin::dragonRuby;
}

CityGame::HeroCell CityGame::heroCell() const
{
    const bool dragon = isDragonLevel();
    // The figure is not centred in its cell, so the left edge depends on the facing, or he would
    // jump sideways when turning. A cat at x 100 gets its cell at 91 facing right and at 89 facing
    // left. The result is in world pixels, and the feet line at y + 13 ends the 32 rows.
    const int o = hero.facing > 0 ? (dragon ? 19 : 15) : (dragon ? 12 : 17);
    return {floorInt(hero.x + 6) - o, floorInt(hero.y + 13) - 32, hero.facing < 0};
}

// Without a sprite (a sheet that could not be had) the hero alone is
// missing: his flame, ice, rope and boomerang are play and still show.
void CityGame::drawHero(const View& v)
{
    const PixelSprite* s = heroSprite(heroFrame());
    const bool dragon = isDragonLevel();
    const bool alive = hero.dead <= 0;
    const int hx = v.X(hero.x + 6), fy = v.Y(hero.y + 13);
    if (dragon && hero.slam && alive) {
        const int ty = v.Y(hero.y);
        box(raster, hx - 6, ty - 18, 1, 12, 0xDCE8F8);
        box(raster, hx, ty - 24, 1, 16, 0xFAFCFF);
        box(raster, hx + 6, ty - 18, 1, 12, 0xDCE8F8);
    }
    std::optional<PixelWord> tint;
    if (hero.dead > 0 && shown(time, 12))
        tint = Pixel::fromRgb(0xFAFAFA);
    // A charge up to 0.12 shows nothing, so a short tap does not flash. From 0.45 the blink is
    // faster and yellow. Being set later, this tint replaces the white one above.
    if (hero.charging && hero.charge > 0.12) {
        const bool full = hero.charge >= 0.45;
        if (shown(time, full ? 16 : 8))
            tint = Pixel::fromRgb(full ? 0xF8E878 : 0xD8D8F0);
    }
    const HeroCell cell = heroCell();
    if (s)
        raster.blit(*s, cell.left - v.camX, cell.top + v.sy, cell.mirrored, tint);
    if (dragon && hero.breathing && alive)
        drawFire(floorInt(hero.x + 6 + hero.facing * 12) - v.camX, v.Y(hero.y + 13 - 15));
    if (hero.frozen > 0 && alive) {
        box(raster, hx - 16, fy - 20, 32, 1, 0x8CC4EC);
        box(raster, hx - 16, fy - 1, 32, 1, 0x8CC4EC);
        box(raster, hx - 16, fy - 20, 1, 20, 0x8CC4EC);
        box(raster, hx + 15, fy - 20, 1, 20, 0x8CC4EC);
        box(raster, hx - 13, fy - 18, 6, 1, 0xF0FAFF);
    }
    // Anchor and hook both index the anchors list, and the anchor is preferred. The bounds check
    // comes before the access, so an index outside the list draws no rope.
    if (const std::optional<int> held = hero.anchor ? hero.anchor : hero.hook;
        held && *held >= 0 && std::size_t(*held) < anchors.size()) {
        const V2& a = anchors[std::size_t(*held)];
        const int left = cell.left - v.camX;
        // The rope begins at column 28 of the 32-pixel cell, which becomes 31 - 28 = 3 when it is
        // mirrored.
        const int paw = hero.facing > 0 ? left + 28 : left + 3;
        raster.line(paw, fy - 22, v.X(a.x), v.Y(a.y) + 2, Pixel::fromRgb(isGuardLevel() ? 0xE6E8F0 : 0xF0F0F8));
    }
    if (rang) {
        // Each pair shifts the upright bar by dx and the level bar by dy, so the corner where they
        // cross moves round the four sides and the shape seems to spin.
        static constexpr std::array<std::array<int, 2>, 4> arms{{{-3, -3}, {1, -3}, {1, 1}, {-3, 1}}};
        const int X = v.X(rang->x), Y = v.Y(rang->y);
        const auto [dx, dy] = arms[std::size_t(tick(time, 20) % 4)];
        box(raster, X - 4, Y + dy - 1, 8, 4, 0x1A1428);
        box(raster, X + dx - 1, Y - 4, 4, 8, 0x1A1428);
        box(raster, X - 3, Y + dy, 6, 2, 0xC8CCE0);
        box(raster, X + dx, Y - 3, 2, 6, 0xC8CCE0);
        box(raster, X + dx, Y + dy, 1, 1, 0x8CE0FF);
    }
}

// Builds the flame from columns two pixels wide, running from x in the facing direction as far as
// fireEnd. Its ragged edge and flutter come from time and position, without random numbers.
void CityGame::drawFire(int x, int y)
{
    const int d = hero.facing < 0 ? -1 : 1;
    const int n = int(std::trunc(fireEnd));
    struct Flame {
        std::uint32_t core, inner, outer, dark;
    };
    const CatSkin coat = dragonSkin();
    const Flame p = coat == CatSkin::dragonAzure     ? Flame{0xF0FAFF, 0x98DCFF, 0x4890F0, 0x2850B8}
                    : coat == CatSkin::dragonEmerald ? Flame{0xF0FFD0, 0xB8F060, 0x58C838, 0x207E30}
                                                     : Flame{0xFFF6C0, 0xF8D048, 0xF07820, 0xC83018};
    const int k = tick(time, 20);
    for (int i = 0; i <= n; i += 2) {
        // The half-height grows from 1 at the root to 6 at 44 pixels. Multiplying before dividing
        // keeps the steps: at i 22, 110 / 44 gives 2.
        const int r = 5 * i / 44;
        const int g = (k + i / 4) % 3 - 1;
        for (int j = -(r + 1); j <= r + 1; ++j) {
            // Scatters values from 0 to 7 over the flame. The mask also works for negative j,
            // where -1 becomes 7 and a remainder would stay negative.
            const int h = (7 * (k + i) + j) & 7;
            const int aj = std::abs(j);
            if (aj == r + 1 && h < 3)
                continue;
            std::uint32_t c = p.dark;
            // Core and outer colours stop about three quarters along, so the far end darkens.
            if (aj <= (r + 1) / 3 && i < 3 * n / 4)
                c = p.core;
            else if (aj < 2 * (r + 1) / 3)
                c = p.inner;
            else if (i <= 3 * n / 4 && h != 7)
                c = p.outer;
            box(raster, x + d * i, y + j + g, 2, 1, c);
        }
    }
    // A flame shorter than 44 pixels ends in a small burst at its tip.
    if (n < 44) {
        const int ex = x + d * n;
        box(raster, ex - 2, y - 4 + k % 2, 4, 8, p.outer);
        box(raster, ex - 1, y - 2, 2, 4, p.inner);
    }
}

void CityGame::drawTrap(int x, int y)
{
    if (x < -39 || x > 439)
        return;
    if (trapBroken) {
        box(raster, x, y + 22, 32, 10, 0x1A1428);
        box(raster, x + 1, y + 23, 30, 8, 0x5A5A64);
        box(raster, x + 6, y + 18, 8, 5, 0x8C8C9C);
        box(raster, x + 20, y + 20, 6, 3, 0x284878);
        return;
    }
    // The casing turns white while trapInv is above 0.3, and the three lamps at the base count
    // trapHP: at 2, the first two are lit.
    const bool hit = trapInv > 0.3;
    box(raster, x, y + 20, 32, 12, 0x1A1428);
    box(raster, x + 1, y + 21, 30, 10, hit ? 0xFAFAFA : 0x5A5A64);
    box(raster, x + 3, y + 1, 26, 20, 0x1A1428);
    box(raster, x + 4, y + 2, 24, 18, hit ? 0xFAFAFA : 0x284878);
    box(raster, x + 6, y + 4, 2, 10, 0x5C78B8);
    raster.blit(CityArt::fish(), x + 11, y + 6);
    raster.blit(CityArt::fish(), x + 15, y + 12, true);
    box(raster, x + 2, y - 1, 28, 3, 0xC83C46);
    box(raster, x + 14, y - 5, 4, 4, shown(time, 3) ? 0xF05050 : 0x781E1E);
    for (int i = 0; i <= 2; ++i)
        box(raster, x + 7 + 7 * i, y + 24, 4, 4, i < trapHP ? 0xF8D878 : 0x2A2A34);
}

// The train's rows are not shaken, and its camera ignores the shake.
void CityGame::drawTrain(const Train& t)
{
    // The 170-pixel train is cut to its own track, so it slides in and out at the ends. With x0
    // 100 and x 60, on a long enough track, only 100 to 230 shows.
    const double b = std::max(t.x0, t.x), c = std::min(t.x1, t.x + 170);
    if (b >= c)
        return;
    const int camX = roundInt(cam);
    const int L = int(std::trunc(b)) - camX, R = int(std::trunc(c)) - camX;
    if (R <= 0 || L >= 400)
        return;
    const int o = int(std::trunc(t.y));
    box(raster, L, o, R - L, 34, 0x1A1428);
    box(raster, L, o + 1, R - L, 30, 0x4A6E9C);
    box(raster, L, o + 1, R - L, 4, 0x2C4060);
    box(raster, L, o + 22, R - L, 3, 0xC83C46);
    for (double w = t.x + 10; w < t.x + 156; w += 22)
        if (b <= w && w + 12 <= c)
            box(raster, int(std::trunc(w)) - camX, o + 8, 12, 10, 0xF8E8A0);
    if (b <= t.x + 164 && c >= t.x + 170)
        box(raster, int(std::trunc(t.x + 170)) - camX - 6, o + 10, 5, 5, 0xFAFAFA);
}

void CityGame::drawChaser(int x, int y)
{
    // The sprite's right edge is at x + 44, so nothing is drawn while that is still left of the
    // frame.
    if (x + 44 < 1)
        return;
    const int lx = x + 44 - 64;
    const int ty = 127 + roundInt(2 * std::sin(time * 6)) + y;
    const int f = tick(time, 20) % 2;
    for (const int ox : {14, 26, 38}) {
        box(raster, lx + ox, ty + 42, 5, f + 3, 0xF8D878);
        box(raster, lx + ox + 1, ty + 45 + f, 3, 3, 0xF08030);
        box(raster, lx + ox + 2, ty + 48 + f, 1, 2, 0xC83C46);
    }
    raster.blit(CityArt::chaser(), lx, ty);
    for (int k = 0; k <= 2; ++k) {
        // Three streaks run 20 pixels to the right and start over, 7 pixels apart in phase so that
        // they do not move as one.
        const int s = (tick(time, 60) + 7 * k) % 20;
        box(raster, x + 46 + s, ty + 41 + 3 * k, 6, 1, 0xC8C8DC);
    }
}
