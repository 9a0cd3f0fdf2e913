// Plays the cat's life headless in virtual time and prints every change of
// animation and mood, so a person can read what a cat does all day.
//
//   cat-day [--minutes 60] [--seed 1] [--skin ginger] [--bed none]
//           [--width 240] [--visits] [--events] [--roam]
//
// --visits brings the cursor into the panel now and then (hunts, petting);
// --events sends an outside event every few minutes; --roam hands the cat
// the tops of three windows now and then, so it goes out, hops between them
// and comes home.

#include "cat/brain/CatBrain.h"
#include "platform/core/Random.h"
#include "platform/time/VirtualTime.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

template <NamedEnum E> std::string name(E value)
{
    return std::string(caseName(value));
}

// A text that matches no case is not fatal: the warning goes to stderr, apart from the day printed
// on stdout, and the run goes on with `fallback`.
template <NamedEnum E> E parseCase(const QString& text, E fallback, const char* what)
{
    if (const std::optional<E> value = fromRawValue<E>(text))
        return *value;
    std::fprintf(stderr, "unknown %s \"%s\", using %s\n", what, qPrintable(text), name(fallback).c_str());
    return fallback;
}

// Rounds to whole tenths before splitting, so a carry reaches the minutes: 59.96 s becomes 600
// tenths and prints as 00:01:00.0, where rounding the seconds alone would give 60.0. Hours do not
// wrap at 24.
QString clockText(double seconds)
{
    const int tenths = int(seconds * 10 + 0.5);
    return QString::asprintf("%02d:%02d:%02d.%d", tenths / 36000, tenths / 600 % 60, tenths / 10 % 60,
                             tenths % 10);
}

// Brings the cursor into the panel for a while: it wanders, now and then
// strokes the cat, and leaves again.
class Visitor {
public:
    // Keeps references, so the clock, the brain and the chance must outlive the visitor and every
    // callback it has posted.
    Visitor(VirtualTime& time, CatBrain& brain, Random& random, double width)
        : time_(time)
        , brain_(brain)
        , random_(random)
        , width_(width)
    {
    }

    // Arms a single visit, 2 to 10 minutes ahead. The next one is armed when move() ends the
    // visit, so two visits do not overlap.
    void planNext()
    {
        time_.post(random_.uniform(120, 600), &brain_, [this] { arrive(); });
    }

private:
    void arrive()
    {
        std::printf("%-12s  -- the cursor comes into the panel\n",
                    qPrintable(clockText(time_.uptime() - start_)));
        // move() counts down before it acts, so a draw of 20 gives 19 cursor positions and then
        // the leaving step.
        left_ = int(random_.uniform(20, 80));
        // Decided once for the whole visit, since it also sets the pace of the steps in move().
        stroking_ = random_.chance(0.4);
        move();
    }

    // One step of the visit. It posts itself again until `left_` runs out, then hands over to
    // planNext().
    void move()
    {
        if (--left_ <= 0) {
            // The cursor goes out by way of the near zone, so the brain gets both zone changes of
            // a cursor moving away.
            brain_.cursor({width_ / 2, 10}, CursorZone::near);
            brain_.cursor({width_ / 2, 10}, CursorZone::far);
            std::printf("%-12s  -- the cursor leaves\n", qPrintable(clockText(time_.uptime() - start_)));
            planNext();
            return;
        }
        // In a stroking visit each run of 20 steps, counted down, has 8 wandering steps
        // (remainders 19 to 12) and then 12 strokes (11 to 0). At 0.2 s a step that is 1.6 s of
        // wandering and 2.4 s of petting.
        if (stroking_ && left_ % 20 < 12) {
            // Back and forth over the cat.
            brain_.cursor({brain_.x() + (left_ % 2 ? 15 : -15), 10}, CursorZone::onCat);
        } else {
            // Now and then high over the tongue, where the cat leaps for it.
            brain_.cursor({random_.uniform(0, width_), random_.chance(0.3) ? 50.0 : 10.0}, CursorZone::inside);
        }
        time_.post(stroking_ ? 0.2 : random_.uniform(0.3, 2), &brain_, [this] { move(); });
    }

    VirtualTime& time_;
    CatBrain& brain_;
    Random& random_;
    double width_;
    // Taken when the object is made, which main() does before it advances time, so these stamps
    // agree with those main() prints.
    double start_ = time_.uptime();
    int left_ = 0;
    bool stroking_ = false;
};

// The desktop the cat roams with --roam: a 1440 x 900 screen, the home strip
// hanging from the top, three windows below it.
constexpr Point homeOrigin{620, 862};
// The order gives the window numbers 1 to 3 in the printout, and hop() takes pointers to the
// elements, so the list has to stay as it is during a run.
const std::vector<CatGround> windowTops{
    {{100, 700}, 0, 400, 300},
    {{600, 500}, 0, 500, 260},
    {{1050, 640}, 0, 330, 120},
};

// Looks the ground up by value, so a copy handed back by the brain is found too. Gives -1 for a
// ground that is not in the list.
int windowIndex(const CatGround& ground)
{
    const auto it = std::find(windowTops.begin(), windowTops.end(), ground);
    return it == windowTops.end() ? -1 : int(it - windowTops.begin()) + 1;
}

// Plays the roamer's part: now and then it sends a cat that may leave out to
// a window top for a walk, and during the walk offers a hop to another one.
class Outings {
public:
    Outings(VirtualTime& time, CatBrain& brain, Random& random)
        : time_(time)
        , brain_(brain)
        , random_(random)
    {
    }

    // Starts the cycle of outings: leave() sends the cat out, and the brain's onRoamEnd handler in
    // main() calls this again with the default wait.
    void planNext(double soonest = 60, double latest = 240)
    {
        time_.post(random_.uniform(soonest, latest), &brain_, [this] { leave(); });
    }

    // A hop a while into the walk, while the walk goes on.
    void planHop()
    {
        // The outing is looked at when the timer fires, not when it is set, because the walk can
        // end during the 10 to 20 s between. The chain then stops, and the next leave() starts a
        // new one.
        time_.post(random_.uniform(10, 20), &brain_, [this] {
            if (brain_.outing() != Outing::walk)
                return;
            hop();
            // Planned again even if hop() found the cat unable to hop, so a refusal costs one turn
            // and not the rest of the walk.
            planHop();
        });
    }

private:
    void leave()
    {
        // A cat that may not leave now is asked again in 10 to 30 s. Without this new plan the
        // cycle would end here, as no outing began that could end and restart it.
        if (!brain_.canRoam()) {
            planNext(10, 30);
            return;
        }
        const CatGround& top = windowTops[std::size_t(random_.integer(0, int(windowTops.size()) - 1))];
        const double duration = random_.uniform(60, 120);
        std::printf("%-12s  -- goes out to window %d for %.0f s\n", qPrintable(clockText(time_.uptime() - start_)),
                    windowIndex(top), duration);
        brain_.roamWalk(top, random_.uniform(top.minX, top.maxX), duration);
        planHop();
    }

    // Picks another window and gives the brain the take-off and landing places. It does nothing
    // when the brain cannot hop.
    void hop()
    {
        if (!brain_.canHop())
            return;
        // Read before roamHop(), along with the rest of the present ground, since the hop is what
        // takes the cat off it.
        const int here = windowIndex(brain_.ground());
        std::vector<const CatGround*> others;
        // Leaving out the present ground keeps the cat from hopping to where it stands. With three
        // windows in the list there are still at least two to pick from.
        for (const CatGround& top : windowTops)
            if (!(top == brain_.ground()))
                others.push_back(&top);
        const CatGround& to = *random_.pick(others);
        // From the end of this window nearer the other one, to its nearer end.
        const bool rightward = to.origin.x > brain_.ground().origin.x;
        // Both places are measured along their own window. From window 1 (x 100, span 0 to 400) to
        // window 2 (x 600, span 0 to 500) the cat leaves at 400 and lands at 10; on the way back
        // it leaves at 0 and lands at 390. The 10 keeps the landing off the very edge.
        const double fromX = rightward ? brain_.ground().maxX : brain_.ground().minX;
        const double landX = rightward ? to.minX + 10 : to.maxX - 10;
        std::printf("%-12s  -- hops from window %d to window %d\n", qPrintable(clockText(time_.uptime() - start_)), here,
                    windowIndex(to));
        brain_.roamHop(fromX, to, landX);
    }

    VirtualTime& time_;
    CatBrain& brain_;
    Random& random_;
    double start_ = time_.uptime();
};

} // namespace

// Sets up the brain on a virtual clock, hooks printing to its callbacks, runs the whole time in
// one advance() call and sums up. There is no Qt event loop: what happens later in the run has to
// be posted to `time`.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints a simulated day of the cat."));
    parser.addHelpOption();
    const QCommandLineOption minutesOption(QStringLiteral("minutes"), QStringLiteral("Simulated minutes."),
                                           QStringLiteral("n"), QStringLiteral("60"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of chance."),
                                        QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption skinOption(QStringLiteral("skin"), QStringLiteral("Coat."),
                                        QStringLiteral("name"), QStringLiteral("ginger"));
    const QCommandLineOption bedOption(QStringLiteral("bed"), QStringLiteral("Bed."), QStringLiteral("name"),
                                       QStringLiteral("none"));
    const QCommandLineOption widthOption(QStringLiteral("width"),
                                         QStringLiteral("Home strip width in points."), QStringLiteral("pt"),
                                         QStringLiteral("240"));
    const QCommandLineOption visitsOption(QStringLiteral("visits"),
                                          QStringLiteral("The cursor visits the panel."));
    const QCommandLineOption eventsOption(QStringLiteral("events"),
                                          QStringLiteral("Outside events now and then."));
    const QCommandLineOption roamOption(QStringLiteral("roam"),
                                        QStringLiteral("Window tops to go out to now and then."));
    parser.addOptions({minutesOption, seedOption, skinOption, bedOption, widthOption, visitsOption, eventsOption,
                       roamOption});
    // Ends the program by itself on --help or an option it does not know.
    parser.process(app);

    // Text that is not a number reads as 0, and a negative length is raised to 0, so the run then
    // prints its start and the summary only.
    const double minutes = std::max(parser.value(minutesOption).toDouble(), 0.0);
    const quint64 seed = parser.value(seedOption).toULongLong();
    const double width = parser.value(widthOption).toDouble();
    const CatSkin skin = parseCase(parser.value(skinOption), CatSkin::ginger, "coat");
    const CatBed bed = parseCase(parser.value(bedOption), CatBed::none, "bed");

    VirtualTime time;
    SeededRandom catChance(seed);
    // The world's chance is its own, so the cat's draws stay the same with or without visitors.
    SeededRandom worldChance(seed ^ 0x9E3779B97F4A7C15ull);
    // The same clock serves as both of the first two arguments, so what the brain reads and what
    // it waits for move together.
    CatBrain brain(time, time, catChance);
    brain.setSkin(skin);
    brain.setPickedBed(bed);
    brain.setHomeOrigin(homeOrigin);
    brain.setAreaWidth(width);
    const double start = time.uptime();

    std::printf("cat-day: seed %llu, %g min, %s, bed %s, strip %g pt\n", (unsigned long long)seed, minutes,
                name(skin).c_str(), name(bed).c_str(), width);
    std::printf("%-12s  %-8s  %-16s  %-6s  %6s\n", "time", "activity", "animation", "pose", "x");

    // Totals for the summary, keyed by the printed names, so the lists come out in alphabetical
    // order.
    std::map<std::string, int> shown;
    std::map<std::string, double> moodTime;
    // The starting state is read before the handlers are connected; they compare against it and
    // measure from it.
    CatAnim lastAnim = brain.anim();
    CatMood lastMood = brain.mood();
    double moodSince = start;
    double lastChange = start;
    double longestStill = 0;
    // Prints one row and counts its animation. It is called for the first picture and for each
    // change of animation, which makes `shown` a count of starts.
    const auto line = [&] {
        std::printf("%-12s  %-8s  %-16s  %-6s  %6.1f", qPrintable(clockText(time.uptime() - start)),
                    name(brain.activity()).c_str(), name(brain.anim()).c_str(), name(brain.posture()).c_str(),
                    brain.x());
        // The place on screen is added also when an outing is under way but the cat still counts
        // as home, so the way out can be followed.
        if (brain.place() == CatPlace::out || brain.outing() != Outing::none) {
            const Point p = brain.screenPoint();
            std::printf("  %-7s at (%.0f, %.0f)", name(brain.outing()).c_str(), p.x, p.y);
        }
        std::printf("\n");
        ++shown[name(brain.anim())];
    };
    // Every signal ends a still stretch, even one that leaves the animation the same; a row is
    // printed only when the animation differs.
    QObject::connect(&brain, &CatBrain::changed, [&] {
        longestStill = std::max(longestStill, time.uptime() - lastChange);
        lastChange = time.uptime();
        if (brain.anim() != lastAnim) {
            lastAnim = brain.anim();
            line();
        }
    });
    // The time since the last change belongs to the old mood, so it is booked before `lastMood`
    // moves on. A mood that began at 30 s and is replaced at 90 s gets 60 s.
    brain.onMood = [&](CatMood mood) {
        moodTime[name(lastMood)] += time.uptime() - moodSince;
        moodSince = time.uptime();
        lastMood = mood;
        std::printf("%-12s  mood %s\n", qPrintable(clockText(time.uptime() - start)), name(mood).c_str());
    };
    brain.onEvent = [&](CatEvent event) {
        std::printf("%-12s  -- event %s\n", qPrintable(clockText(time.uptime() - start)),
                    name(event.kind).c_str());
    };
    brain.onSleepChange = [&](bool asleep) {
        std::printf("%-12s  -- %s\n", qPrintable(clockText(time.uptime() - start)),
                    asleep ? "falls asleep" : "wakes up");
    };
    brain.onPurr = [&] { std::printf("%-12s  -- purrs\n", qPrintable(clockText(time.uptime() - start))); };
    // Made before the callbacks below because onRoamEnd captures it to plan the next outing.
    Outings outings(time, brain, worldChance);
    brain.onPlaceChange = [&](CatPlace place) {
        std::printf("%-12s  -- %s\n", qPrintable(clockText(time.uptime() - start)),
                    place == CatPlace::out ? "leaves home" : "lands at home");
    };
    brain.onLanded = [&](const CatGround& ground) {
        const Point p = brain.screenPoint();
        std::printf("%-12s  -- lands on window %d at (%.0f, %.0f)\n", qPrintable(clockText(time.uptime() - start)),
                    windowIndex(ground), p.x, p.y);
    };
    brain.onRoamEnd = [&] {
        std::printf("%-12s  -- the outing is over\n", qPrintable(clockText(time.uptime() - start)));
        outings.planNext();
    };
    // The handler keeps its own `shown` flag, separate from the map above, and prints only when a
    // thread appears or goes. Calls that merely bring a changed thread are passed over.
    brain.onWeb = [&, shown = false](const std::optional<WebLine>& web) mutable {
        if (web.has_value() == shown)
            return;
        shown = web.has_value();
        std::printf("%-12s  -- %s\n", qPrintable(clockText(time.uptime() - start)),
                    shown ? "a web thread appears" : "the web thread is gone");
    };

    Visitor visitor(time, brain, worldChance, width);
    if (parser.isSet(visitsOption))
        visitor.planNext();
    // A std::function, so that the lambda can name itself and post the next event. The posted
    // callbacks refer to it, so it must live until advance() has returned.
    std::function<void()> nextEvent = [&] {
        time.post(worldChance.uniform(120, 480), &brain, [&] {
            const auto kinds = allCases<CatEventKind>();
            const CatEventKind kind = worldChance.pick(kinds);
            // Drawn for every kind, also for those that have no use for a place. Only a trick
            // takes a further draw.
            const double x = worldChance.uniform(0, width);
            const auto tricks = allCases<Trick>();
            // Kinds that carry something with them have their own maker; the rest go through
            // plain().
            brain.send(kind == CatEventKind::swat          ? CatEvent::swat(x)
                       : kind == CatEventKind::cursorShake ? CatEvent::cursorShake(x)
                       : kind == CatEventKind::capsLock    ? CatEvent::capsLock(true)
                       : kind == CatEventKind::trick       ? CatEvent::trick(worldChance.pick(tricks))
                                                           : CatEvent::plain(kind));
            nextEvent();
        });
    };
    // Visits, events and outings share `worldChance`, so switching one of them on changes the
    // draws the others get for the same seed.
    if (parser.isSet(eventsOption))
        nextEvent();
    if (parser.isSet(roamOption))
        outings.planNext();

    // Started after all callbacks are in place, so nothing the brain reports from here on is lost.
    // The first row is printed by hand because the handler waits for a change.
    brain.start();
    line();
    time.advance(minutes * 60);
    // The last still stretch and the last mood are still open when time runs out. Without these
    // two lines a cat that kept one mood all day would show no mood time at all.
    longestStill = std::max(longestStill, time.uptime() - lastChange);
    moodTime[name(lastMood)] += time.uptime() - moodSince;

    std::printf("\nanimations started:");
    for (const auto& [anim, count] : shown)
        std::printf(" %s %d,", anim.c_str(), count);
    std::printf("\ntime by mood:");
    // The divisor is at least one second, so a run of 0 minutes does not divide by zero.
    for (const auto& [mood, seconds] : moodTime)
        std::printf(" %s %.0f%%,", mood.c_str(), 100 * seconds / std::max(minutes * 60, 1.0));
    std::printf("\nlongest still picture: %.1f s\n", longestStill);
    return 0;
}
