#include "KeyScript.h"

#include "platform/input/KeyCodes.h"
#include "platformer/game/CityGame.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {
// Script names of the keys, in the order a run line writes them.
constexpr std::array<std::pair<const char*, int>, 6> keyCodes{{{"left", KeyCode::leftArrow},
                                                               {"right", KeyCode::rightArrow},
                                                               {"down", KeyCode::downArrow},
                                                               {"up", KeyCode::upArrow},
                                                               {"jump", KeyCode::space},
                                                               {"action", KeyCode::x}}};

bool bossAwake(const CityGame& game)
{
    return game.boss && game.boss->on && !game.boss->dead;
}

bool bossBeaten(const CityGame& game)
{
    return game.boss && game.boss->dead;
}

// How far the boss's body's middle is above the hero's.
double bossRise(const CityGame& game)
{
    const WorldRect b = game.bossHitBox();
    return game.hero.cy() - (b.y + b.h / 2);
}

// Each storm zap coming at the hero within `px`: how far above his middle it
// will pass, read off its path at his x (< 0: below), and in how many
// seconds.
struct ZapPath {
    double above;
    double in;
};
std::vector<ZapPath> zapPaths(const CityGame& game, double px)
{
    std::vector<ZapPath> paths;
    for (const Zap& z : game.zaps) {
        const double dx = game.hero.cx() - z.x;
        if (std::hypot(dx, game.hero.cy() - z.y) > px || dx * z.vx <= 0 || std::abs(z.vx) < 1)
            continue;
        paths.push_back({game.hero.cy() - (z.y + dx * z.vy / z.vx), dx / z.vx});
    }
    return paths;
}

// How far off his middle a zap's path must pass to leave the hero alone,
// and to miss him at all.
constexpr double zapClear = 26;
constexpr double zapHit = 12;

// A zap coming at the hero: one whose path passes within zapClear of his
// middle.
bool zapComing(const CityGame& game, double px)
{
    return std::ranges::any_of(zapPaths(game, px), [](const ZapPath& p) { return std::abs(p.above) <= zapClear; });
}

// The way out of the zaps coming at him: +1 up, -1 down, 0 when he is clear
// of them all. The nearer way is taken that stays under the broom's ceiling
// (y 6) and off the ground (a broom crashes on it; an arena's floor is row
// 11, y 176).
int zapEscape(const CityGame& game, double px)
{
    const std::vector<ZapPath> paths = zapPaths(game, px);
    const auto clearAt = [&paths](double rise) {
        return std::ranges::none_of(paths, [rise](const ZapPath& p) { return std::abs(p.above - rise) < zapClear; });
    };
    if (clearAt(0))
        return 0;
    // Rising by `rise` (falling when < 0) at the broom's 130 px/s: whether a
    // zap reaches him while he is still within reach of its path.
    const auto caught = [&paths](double rise) {
        return std::ranges::any_of(paths, [rise](const ZapPath& p) {
            const double from = rise > 0 ? p.above - zapHit : -(p.above + zapHit);
            const double to = rise > 0 ? p.above + zapHit : zapHit - p.above;
            const double inside = std::max(from, 0.0);
            const double outside = std::min(to, std::abs(rise));
            return inside < outside && p.in >= inside / 130 - 0.05 && p.in <= outside / 130 + 0.1;
        });
    };
    // The least rise (up) and the least fall (down) that clear every path,
    // shut when the hero would meet a zap on the way or leave the broom's
    // room.
    constexpr double none = std::numeric_limits<double>::infinity();
    double up = none;
    double down = none;
    for (const ZapPath& p : paths) {
        if (const double rise = p.above + zapClear; rise > 0 && clearAt(rise) && !caught(rise))
            up = std::min(up, rise);
        if (const double fall = zapClear - p.above; fall > 0 && clearAt(-fall) && !caught(-fall))
            down = std::min(down, fall);
    }
    if (up > game.hero.y - 6)
        up = none;
    if (down > 176 - 26 - game.hero.y)
        down = none;
    return up <= down ? 1 : -1;
}

// What an "until" waits for, each something a player sees: the boss's tell
// (a charger winding up, a storm boss's blinking suction), its charge, its
// opening (stuck in the wall, overheated) and the opening shut again (its
// round starts over), a charger keeping off in its arena's middle; where it is (px between its body and the
// hero's across, its middle level with his within px, or above it); a zap coming at the hero and the way out
// of them, up or down; and the star vacuum's beam aimed within px of his row. A wait for the boss ends once
// it is beaten.
struct Condition {
    const char* name;
    bool takesValue;
    bool (*holds)(const CityGame& game, double value);
};
constexpr std::array<Condition, 12> conditions{{
    {"boss-tell", false, [](const CityGame& g, double) { return bossAwake(g) && g.boss->state == 1; }},
    {"boss-charge", false, [](const CityGame& g, double) { return bossAwake(g) && g.boss->state == 2; }},
    {"boss-open", false, [](const CityGame& g, double) { return bossAwake(g) && g.bossOpen(); }},
    {"boss-shut", false, [](const CityGame& g, double) { return bossAwake(g) && g.boss->state == 0; }},
    {"boss-waits", false,
     [](const CityGame& g, double) {
         return bossAwake(g) && g.boss->state == 4 && g.boss->x == (g.boss->minX + g.boss->maxX) / 2;
     }},
    {"boss-near", true,
     [](const CityGame& g, double px) {
         if (!bossAwake(g))
             return false;
         const WorldRect b = g.bossHitBox();
         const WorldRect h = g.hero.box();
         return std::max(b.x - (h.x + h.w), h.x - (b.x + b.w)) <= px;
     }},
    {"boss-level", true,
     [](const CityGame& g, double px) { return bossAwake(g) && std::abs(bossRise(g)) <= px; }},
    {"boss-higher", false, [](const CityGame& g, double) { return bossAwake(g) && bossRise(g) > 0; }},
    {"zap-near", true, [](const CityGame& g, double px) { return zapComing(g, px); }},
    {"zap-up", true, [](const CityGame& g, double px) { return zapEscape(g, px) > 0; }},
    {"zap-down", true, [](const CityGame& g, double px) { return zapEscape(g, px) < 0; }},
    {"beam-row", true,
     [](const CityGame& g, double px) {
         return bossAwake(g) && g.boss->beamPhase >= 1 && std::abs(g.hero.cy() - g.boss->beamY) <= px &&
                g.hero.cx() < g.boss->x;
     }},
}};

std::optional<int> codeOf(const QString& name)
{
    for (const auto& [key, code] : keyCodes)
        if (name == QLatin1String(key))
            return code;
    return std::nullopt;
}

std::optional<KeyScript::Expect> readExpect(const QStringList& words)
{
    KeyScript::Expect expect;
    expect.end = words.value(1);
    if (expect.end != QLatin1String("finished") && expect.end != QLatin1String("exit") &&
        expect.end != QLatin1String("playing"))
        return std::nullopt;
    for (int i = 2; i + 1 < words.size(); i += 2) {
        bool ok = false;
        const int value = words[i + 1].toInt(&ok);
        if (!ok || value < 0)
            return std::nullopt;
        if (words[i] == QLatin1String("fish"))
            expect.fish = value;
        else if (words[i] == QLatin1String("kittens"))
            expect.kittens = value;
        else if (words[i] == QLatin1String("checkpoints"))
            expect.checkpoints = value;
        else
            return std::nullopt;
    }
    if (words.size() % 2 != 0)
        return std::nullopt;
    return expect;
}
} // namespace

QString KeyScript::keysText(const QSet<int>& held)
{
    QStringList names;
    for (const auto& [key, code] : keyCodes)
        if (held.contains(code))
            names.append(QLatin1String(key));
    return names.isEmpty() ? QStringLiteral("-") : names.join(QLatin1Char('+'));
}

bool KeyScript::ends(const Run& run, const CityGame& game)
{
    return !run.until.empty() && (bossBeaten(game) || std::ranges::any_of(run.until, [&game](const Until& u) {
                                      return conditions[std::size_t(u.condition)].holds(game, u.value) != u.negated;
                                  }));
}

std::optional<KeyScript> KeyScript::read(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return parse(file.readAll(), path, error);
}

std::optional<KeyScript> KeyScript::parse(const QByteArray& text, const QString& path, QString& error)
{
    KeyScript script;
    int lineNumber = 0;
    const auto fail = [&](const QString& what) {
        error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(what);
        return std::nullopt;
    };
    for (const QByteArray& raw : text.split('\n')) {
        ++lineNumber;
        if (const QString whole = QString::fromUtf8(raw).trimmed(); whole.startsWith(QLatin1Char('#')))
            script.comments.append(whole.mid(1).trimmed());
        const QString line = QString::fromUtf8(raw).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words[0] == QLatin1String("expect")) {
            script.expect = readExpect(words);
            if (!script.expect)
                return fail(
                    QStringLiteral("expect finished|exit|playing [fish N] [kittens N] [checkpoints N]"));
            continue;
        }
        Run run;
        bool ok = false;
        run.ticks = words[0].toInt(&ok);
        if (!ok || run.ticks < 0)
            return fail(QStringLiteral("a tick count first"));
        for (const QString& name : words.value(1).split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
            if (name == QLatin1String("-"))
                continue;
            const auto code = codeOf(name);
            if (!code)
                return fail(QStringLiteral("no key \"%1\"").arg(name));
            run.held.insert(*code);
        }
        // "until" and conditions joined by "or", each with its value if it
        // takes one, "no" before one waiting for it to stop holding.
        for (int w = 2; w < words.size();) {
            bool ok = words[w] == QLatin1String(w == 2 ? "until" : "or");
            const bool negated = words.value(w + 1) == QLatin1String("no");
            const QString name = words.value(w + (negated ? 2 : 1));
            const auto c =
                std::ranges::find_if(conditions, [&name](const Condition& c) { return name == QLatin1String(c.name); });
            ok = ok && c != conditions.end();
            w += negated ? 3 : 2;
            const double value = ok && c->takesValue ? words.value(w++).toDouble(&ok) : 0;
            if (!ok) {
                QStringList names;
                for (const Condition& known : conditions)
                    names.append(QLatin1String(known.name) + (known.takesValue ? QStringLiteral(" PX") : QString()));
                return fail(QStringLiteral("a run may end with \"until\" and conditions joined by \"or\", each "
                                           "maybe after \"no\": ") +
                            names.join(QStringLiteral(", ")));
            }
            run.until.push_back({int(c - conditions.begin()), value, negated});
        }
        script.runs.push_back(run);
    }
    return script;
}

QString KeyScript::text() const
{
    QStringList lines;
    for (const QString& comment : comments)
        lines.append(QStringLiteral("# ") + comment);
    if (expect)
        lines.append(QStringLiteral("expect %1 fish %2 kittens %3 checkpoints %4")
                         .arg(expect->end)
                         .arg(expect->fish)
                         .arg(expect->kittens)
                         .arg(expect->checkpoints));
    for (std::size_t i = 0; i < runs.size();) {
        int ticks = runs[i].ticks;
        std::size_t j = i + 1;
        for (; runs[i].until.empty() && j < runs.size() && runs[j].held == runs[i].held && runs[j].until.empty();
             ++j)
            ticks += runs[j].ticks;
        QString line = QStringLiteral("%1 %2").arg(ticks).arg(keysText(runs[i].held));
        for (const Until& until : runs[i].until) {
            const Condition& c = conditions[std::size_t(until.condition)];
            line += (&until == &runs[i].until.front() ? QStringLiteral(" until ") : QStringLiteral(" or ")) +
                    (until.negated ? QStringLiteral("no ") : QString()) + QLatin1String(c.name);
            if (c.takesValue)
                line += QLatin1Char(' ') + QString::number(until.value);
        }
        lines.append(line);
        i = j;
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
