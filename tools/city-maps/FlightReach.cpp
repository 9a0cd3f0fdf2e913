/*
 * Floods a grid with the places the hero's box can be, one time step after another, while the
 * camera moves right. Each step spreads the last set up and down, then sideways, and keeps what
 * lies inside the frame and the band and hits nothing solid. Fish, kittens, checkpoints and the
 * exit are marked as the set touches them. The flood ends at the exit, when no place is left, or
 * after 600 s.
 */
#include "FlightReach.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int grain = 2; // pixels a cell of the reach grid
constexpr double stepSeconds = 0.1;
constexpr double reach = 120; // px/s the broom is sure to make each way
constexpr double scroll = 60;
constexpr double top = 6; // the flying band
constexpr double bottom = 225;
} // namespace

FlightReach FlightReach::of(const CityGame& g)
{
    // A map column is 16 px, so 8 cells; the band's bottom at 225 gives 113 rows, the last at y
    // 224.
    const int w = g.colsN * 16 / grain;
    const int h = int(bottom) / grain + 1;
    const auto at = [w](int x, int y) { return std::size_t(y) * std::size_t(w) + std::size_t(x); };
    std::vector<char> now(std::size_t(w) * std::size_t(h), 0);
    std::vector<char> grown(now.size(), 0);
    std::vector<bool> fish(g.fish.size()), kittens(g.kittens.size()), checkpoints(g.checkpoints.size());
    FlightReach out;

    // A cell stands for the top left corner of the hero's box, so the whole box is tested here,
    // once, and not in each step.
    std::vector<char> open(now.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            open[at(x, y)] = g.boxHitsSolid(x * grain, y * grain) ? 0 : 1;
    std::vector<char> column(now.size(), 0); // `now` grown up and down

    double cam = g.cam;
    now[at(int(g.hero.x) / grain, int(g.hero.y) / grain)] = 1;
    // Steps are in map pixels, so the scroll adds to flying forward and takes from flying back: 6
    // px or 3 cells back, 18 px or 9 cells ahead, and 12 px or 6 cells up or down.
    const int back = int(std::lround((reach - scroll) * stepSeconds)) / grain;
    const int ahead = int(std::lround((reach + scroll) * stepSeconds)) / grain;
    const int rise = int(std::lround(reach * stepSeconds)) / grain;
    const double camEnd = double(g.colsN) * 16 - CityGame::frameW;
    const int yTop = int(top) / grain + 1;
    // The limit is needed because the camera stops at `camEnd`, where a set that does not touch
    // the exit could live on for ever.
    for (double t = 0; t < 600; t += stepSeconds) {
        const double nextCam = std::min(camEnd, cam + scroll * stepSeconds);
        const int x0 = std::max(0, int(std::ceil((nextCam + 4) / grain)));
        const int x1 = std::min(w - 1, int((nextCam + 364) / grain));
        for (int x = std::max(0, x0 - back); x <= std::min(w - 1, x1 + ahead); ++x)
            for (int y = 0; y < h; ++y) {
                char c = 0;
                for (int dy = -rise; dy <= rise && !c; ++dy)
                    c = y + dy >= 0 && y + dy < h ? now[at(x, y + dy)] : 0;
                column[at(x, y)] = c;
            }
        // After the swap this holds the set from two steps ago, which must not leak into the new
        // one.
        std::fill(grown.begin(), grown.end(), 0);
        // Thins out the costly distance test. A reached box starts 4 to 364 px into the frame and
        // takes fish within 12 px of its x + 6, so such a fish lies at most 202 px from the middle
        // at 180.
        std::vector<std::size_t> near;
        for (std::size_t i = 0; i < fish.size(); ++i)
            if (!fish[i] && std::abs(g.fish[i].x - nextCam - 180) < 220)
                near.push_back(i);
        bool any = false;
        for (int x = x0; x <= x1; ++x) {
            for (int y = yTop; y < h; ++y) {
                char from = 0;
                for (int dx = -ahead; dx <= back && !from; ++dx)
                    from = x + dx >= 0 && x + dx < w ? column[at(x + dx, y)] : 0;
                if (!from || !open[at(x, y)])
                    continue;
                grown[at(x, y)] = 1;
                any = true;
                const WorldRect box{double(x * grain), double(y * grain), Hero::width, Hero::height};
                // Marks stay set and are independent: two fish on separate branches both count,
                // though one flight may not get both.
                for (const std::size_t i : near)
                    fish[i] = fish[i] || std::hypot(g.fish[i].x - box.x - 6, g.fish[i].y - box.y - 6.5) < 12;
                for (std::size_t i = 0; i < kittens.size(); ++i)
                    kittens[i] =
                        kittens[i] || box.intersects({g.kittens[i].x + 2, g.kittens[i].y + 2, 12, 14});
                for (std::size_t i = 0; i < checkpoints.size(); ++i)
                    checkpoints[i] = checkpoints[i] || g.checkpoints[i].x - 8 < box.x + 6;
                out.exit = out.exit || box.intersects(g.exitDoor);
            }
        }
        now.swap(grown);
        cam = nextCam;
        if (!any) {
            out.lostAt = cam;
            break;
        }
        // What could be reached only after this step is not counted.
        if (out.exit)
            break;
    }
    out.fish = int(std::ranges::count(fish, true));
    out.kittens = int(std::ranges::count(kittens, true));
    out.checkpoints = int(std::ranges::count(checkpoints, true));
    return out;
}
