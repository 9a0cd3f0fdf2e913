#include "CityFixture.h"

#include "platformer/maps/CityLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Whether any solid cell lies under the rectangle.
bool hitsSolid(const CityGame& game, const WorldRect& box)
{
    for (int col = int(std::floor(box.x / 16)); col <= int(std::floor((box.x + box.w - 0.01) / 16)); ++col)
        for (int row = int(std::floor(box.y / 16)); row <= int(std::floor((box.y + box.h - 0.01) / 16));
             ++row)
            if (game.solidTile(col, row))
                return true;
    return false;
}

// A platform that moves must carry a rider along its whole path: the
// hero's height above its top stays clear of solid cells and of the
// crumbling planks (which stand where the map puts them until stood on). A
// lift may sink flush with the floor at the bottom of its travel.
TEST(CityStoredLevels, MovingPlatformsTravelClearOfCellsAndPlanksWithRoomForTheRider)
{
    for (int level = 0; level < CityLevels::count; ++level) {
        auto game = std::make_unique<CityGame>(level);
        game->screen = QSizeF(1512, 982);
        game->notch = QRectF(656, 0, 200, 32);
        game->setup();
        game->hero.dead = 1; // no rider: the platforms keep their own path
        std::vector<WorldRect> planks;
        for (const Plat& p : game->plats)
            if (p.kind == Plat::Kind::plank)
                planks.push_back({p.x, p.y, p.w, 6});
        // The slowest orbit comes round in 2π / 0.7 s.
        const int ticks = int(std::ceil(2 * std::numbers::pi / 0.7 * 60));
        for (int tick = 0; tick <= ticks; ++tick) {
            for (std::size_t i = 0; i < game->plats.size(); ++i) {
                const Plat& p = game->plats[i];
                if (p.kind != Plat::Kind::moveX && p.kind != Plat::Kind::moveY && p.kind != Plat::Kind::orbit)
                    continue;
                const WorldRect carried{p.x, p.y - Hero::height, p.w, Hero::height - 1};
                ASSERT_FALSE(hitsSolid(*game, carried))
                    << "level " << level << " platform " << i << " at x=" << p.x << " y=" << p.y;
                for (const WorldRect& plank : planks)
                    ASSERT_FALSE(carried.intersects(plank))
                        << "level " << level << " platform " << i << " meets the plank at x=" << plank.x;
            }
            game->time += 1.0 / 60;
            game->updatePlats(1.0 / 60);
        }
    }
}

} // namespace
