/*
 * Plays one key script through a fresh SimRun, copies the state it ends in to a RunCheck and turns
 * each broken rule into a line of faults. A callback after every tick feeds the height watch and
 * the drawing check; the rest is judged once, from the game as the play left it. The callback
 * never asks to stop, so a failing run still plays on to the end of its script or level.
 */
#include "RunCheck.h"

#include "HeroPixels.h"
#include "RunHeights.h"
#include "SimRun.h"

#include "games/kinds/GameKind.h"

#include <algorithm>

RunCheck RunCheck::replay(const MapChoice& choice, const KeyScript& script, quint64 seed, RunHeights* heights,
                          GameCat* cats)
{
    constexpr int goldMedals = 3;
    SimRun run(choice, seed);
    run.game.cats = cats;
    QStringList undrawn;
    run.play(script, [&run, heights, cats, &undrawn] {
        if (heights)
            heights->watch(run.game);
        CityGame& game = run.game;
        // A comic page covers the play.
        if (!cats || game.over || game.introOn || game.outroOn)
            return true;
        // The sprite on every tick costs a lookup; the drawing itself is
        // looked at now and then, on a frame without shake.
        if (!game.heroSprite(game.heroFrame())) {
            undrawn << QStringLiteral("no sprite at tick %1").arg(run.ticks);
        } else if (run.ticks % drawEvery == 0 && game.shake <= 0) {
            // A tick only updates the game, so the frame has to be drawn here before its pixels
            // are counted. With drawEvery at 30 that falls on ticks 30, 60, 90; one that falls in
            // a shake is passed over, not made up later.
            game.render();
            if (const HeroPixels p = HeroPixels::of(game); !p.drawn())
                undrawn << QStringLiteral("%1 of %2 pixels at tick %3")
                               .arg(p.shown)
                               .arg(p.inFrame)
                               .arg(run.ticks);
        }
        return true;
    });
    const CityGame& g = run.game;
    const SimRun::Outcome outcome = run.outcome();
    RunCheck r;
    r.end = run.end();
    r.time = g.time;
    r.fishGot = g.fishGot;
    r.totalFish = g.totalFish;
    r.kittensGot = g.kittensGot;
    r.kittens = int(g.kittens.size());
    r.checkpointsOn = run.checkpointsOn();
    r.checkpoints = int(g.checkpoints.size());
    r.deaths = g.deaths;
    r.score = outcome.score;
    r.rank = outcome.rank;
    // The kind is found by counting on from city, so level 3 needs its kind three places after it:
    // the kinds must stay in level order.
    r.medals = medalsReached(GameKind(int(GameKind::city) + choice.level), outcome.score);
    r.finished = g.over;
    // The whole play gives one fault: 40 misses show as the count 40 with the first three spelled
    // out.
    if (!undrawn.isEmpty())
        r.faults.append(QStringLiteral("hero not drawn %1 times: %2")
                            .arg(undrawn.size())
                            .arg(undrawn.mid(0, 3).join(QStringLiteral(", "))));
    if (run.overlapTick)
        r.faults.append(QStringLiteral("hero inside a solid cell at tick %1").arg(*run.overlapTick));
    if (!script.expect)
        r.faults.append(QStringLiteral("no expect line"));
    else if (r.end != script.expect->end || g.fishGot != script.expect->fish ||
             g.kittensGot != script.expect->kittens || r.checkpointsOn != script.expect->checkpoints)
        r.faults.append(QStringLiteral("expected %1 fish %2 kittens %3 checkpoints %4")
                            .arg(script.expect->end)
                            .arg(script.expect->fish)
                            .arg(script.expect->kittens)
                            .arg(script.expect->checkpoints));
    // A run takes every fish, kitten and checkpoint and finishes; what it
    // leaves its script names ("not reached: ..."), as the level's open faults.
    const auto named = [&script](const char* what) {
        // Only the start of the line is compared, so more words may follow. Each line excuses one
        // thing: two fish left behind need two "not reached: fish" lines.
        return int(std::ranges::count_if(script.comments, [what](const QString& line) {
            return line.startsWith(QStringLiteral("not reached: ") + QLatin1String(what));
        }));
    };
    // Counted from the level's own fish, as totalFish also holds the machine's five.
    const int fishLeft = int(std::ranges::count_if(g.fish, [](const Fish& f) { return !f.taken; }));
    const int kittensLeft = r.kittens - r.kittensGot;
    const int checkpointsLeft = r.checkpoints - r.checkpointsOn;
    if (fishLeft > named("fish") || kittensLeft > named("kitten") || checkpointsLeft > named("checkpoint"))
        r.faults.append(QStringLiteral("left %1 fish, %2 kittens, %3 checkpoints behind unnamed")
                            .arg(fishLeft)
                            .arg(kittensLeft)
                            .arg(checkpointsLeft));
    // Naming either the exit or the boss explains an unfinished run. Gold is asked of finished
    // runs only, since the medals of others come from a finish that is merely tried out.
    if (!g.over && named("the exit") + named("the boss") == 0)
        r.faults.append(QStringLiteral("no finish, and no word why"));
    else if (g.over && r.medals < goldMedals)
        r.faults.append(QStringLiteral("finished without gold"));
    return r;
}
