// The platformer's level set-up on the widest map (328 columns), one busy
// frame of play (the hero running and jumping over a map full of fish,
// checkpoints and platforms, with sparks and popups in the air) and one frame
// of a guarded boss fight.
#include "platform/core/Random.h"
#include "platformer/game/CityGame.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int width = 328;

struct WideMap {
    std::vector<std::string> rows;
    MapSections sections;

    WideMap()
    {
        for (int r = 0; r < 12; ++r) {
            std::string row(width, '.');
            for (int c = 0; c < width; ++c) {
                if (r == 11)
                    row[std::size_t(c)] = c % 23 < 20 ? '#' : '.';
                else if (r == 10 && c % 9 == 4)
                    row[std::size_t(c)] = 'X';
                else if (r == 8 && c % 5 == 0)
                    row[std::size_t(c)] = 'f';
                else if (r == 6 && c % 17 == 3)
                    row[std::size_t(c)] = '=';
                else if (r == 5 && c % 31 == 7)
                    row[std::size_t(c)] = 'H';
                else if (r == 10 && c % 40 == 20)
                    row[std::size_t(c)] = 'C';
            }
            if (r == 10) {
                row[1] = 'S';
                row[width - 3] = 'E';
            }
            rows.push_back(row);
        }
        MapSection section;
        for (const auto& row : rows)
            section.push_back(row);
        sections.push_back(section);
    }
};

std::unique_ptr<CityGame> level(const WideMap& map, Random& random)
{
    auto game = std::make_unique<CityGame>(0, map.sections);
    game->random = &random;
    game->screen = QSizeF(1512, 982);
    game->notch = QRectF(656, 0, 200, 32);
    game->setup();
    game->introOn = false;
    return game;
}

void setUpWidestLevel(benchmark::State& state)
{
    const WideMap map;
    SeededRandom random(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(level(map, random));
}
BENCHMARK(setUpWidestLevel)->Unit(benchmark::kMillisecond);

void busyUpdate(benchmark::State& state)
{
    const WideMap map;
    SeededRandom random(1);
    auto game = level(map, random);
    GameInput input;
    input.held = {124, 49};
    int tick = 0;
    for (auto _ : state) {
        input.pressed = tick % 40 == 0 ? QSet<int>{49} : QSet<int>{};
        if (game->sparks.size() < 200)
            game->burst(game->hero.cx(), game->hero.cy(), {0xFAFAFA, 0x5AB4F0}, 16);
        if (game->popups.size() < 8)
            game->popups.push_back({QStringLiteral("Чекпойнт"), game->hero.x, game->hero.y, 0, Qt::white});
        game->update(1.0 / 60, input);
        if (game->over || game->hero.x > width * 16 - 64) {
            state.PauseTiming();
            game = level(map, random);
            state.ResumeTiming();
        }
        ++tick;
    }
}
BENCHMARK(busyUpdate)->Unit(benchmark::kMicrosecond);

// One frame of a guarded boss arena: four searchlights, four lasers, forty
// enemies of every kind and an awake vacuum boss sucking and throwing.
void busyFightUpdate(benchmark::State& state)
{
    const WideMap map;
    SeededRandom random(1);
    const auto arena = [&map, &random] {
        auto game = level(map, random);
        for (int i = 0; i < 4; ++i) {
            game->lights.push_back({100.0 + 90 * i, 20, 0.5 * i, 0});
            game->lasers.push_back({60.0 + 80 * i, 120.0 + 80 * i, 150, 150, i % 2 == 1, 0.9 * i});
        }
        for (int i = 0; i < 40; ++i) {
            const auto kind = EnemyKind(i % 10);
            const double x = 48.0 + 14 * i;
            game->enemies.push_back({kind, x, 150, 16, 10, -30, x, 150, 0, 0, true, false, 0, 4, 0, 0});
        }
        game->enemyStart = game->enemies;
        Boss boss;
        boss.kind = 1;
        boss.x = boss.startX = 300;
        boss.y = 136;
        boss.minX = 130;
        boss.maxX = 420;
        boss.hp = 8;
        boss.on = true;
        game->boss = boss;
        game->bossMusic = true;
        return game;
    };
    auto game = arena();
    GameInput input;
    input.held = {124};
    for (auto _ : state) {
        game->update(1.0 / 60, input);
        if (game->over || (game->boss && game->boss->dead)) {
            state.PauseTiming();
            game = arena();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(busyFightUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
