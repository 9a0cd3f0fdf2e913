// A stored run's replay proves its level: it ends as it expects and, once
// finished, with gold, on whichever seed it plays.
#include "CityFixture.h"

#include "KeyScript.h"
#include "RunCheck.h"

#include <gtest/gtest.h>

namespace {

// The plain floor with `fish` fish along the way to the exit.
MapChoice plainWithFish(int fish)
{
    MapFile file;
    std::vector<std::string> rows;
    for (const std::string_view row : plainSection())
        rows.emplace_back(row);
    rows[10].replace(4, std::size_t(fish), std::string(std::size_t(fish), 'f'));
    file.rows.push_back(std::move(rows));
    file.sections.push_back(MapSection(file.rows.front().begin(), file.rows.front().end()));
    MapChoice choice;
    choice.level = 0;
    choice.file = std::move(file);
    return choice;
}

TEST(RunCheck, AFinishWithoutGoldFailsOnAnySeed)
{
    // The exit in under 6 s is worth 1005 with no fish, the twelfth fish
    // past 1100, where gold starts.
    const struct {
        int fish;
        quint64 seed;
        int medals;
        QStringList faults;
    } cases[] = {
        {12, 1, 3, {}},
        {12, 7, 3, {}},
        {0, 1, 2, {QStringLiteral("finished without gold")}},
        {0, 7, 2, {QStringLiteral("finished without gold")}},
    };
    for (const auto& c : cases) {
        QString error;
        const auto script = KeyScript::parse(
            QStringLiteral("expect finished fish %1 kittens 0 checkpoints 0\n1 jump\n600 right\n")
                .arg(c.fish)
                .toUtf8(),
            QStringLiteral("test.keys"), error);
        ASSERT_TRUE(script) << qPrintable(error);
        const RunCheck r = RunCheck::replay(plainWithFish(c.fish), *script, c.seed);
        EXPECT_TRUE(r.finished) << c.fish;
        EXPECT_EQ(r.fishGot, c.fish);
        EXPECT_EQ(r.medals, c.medals) << "score " << r.score;
        EXPECT_EQ(r.faults, c.faults) << c.fish << " fish, seed " << c.seed;
    }
}

} // namespace
