#include "KeyScript.h"

#include "platform/input/KeyCodes.h"
#include "platformer/game/CityGame.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <array>
#include <utility>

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

// A storm boss's zap within `px` of the hero's middle on a path that would
// hit him where he is.
bool zapComing(const CityGame& game, const Zap& z, double px)
{
    const double dx = game.hero.cx() - z.x;
    const double dy = game.hero.cy() - z.y;
    const double speed = std::hypot(z.vx, z.vy);
    const double ahead = (dx * z.vx + dy * z.vy) / speed;
    const double aside = std::abs(dx * z.vy - dy * z.vx) / speed;
    return ahead > -8 && std::hypot(dx, dy) <= px && aside <= 10;
}

// What an "until" waits for, each something a player sees: the boss's tell
// (a charger winding up, a storm boss's blinking suction), its charge, its
// opening (stuck in the wall, overheated) and the opening shut again (its
// round starts over), and how close it is (px between its body and the
// hero's, across, or from the hero's feet down to its top). A wait for the
// boss ends once it is beaten.
struct Condition {
    const char* name;
    bool takesValue;
    bool (*holds)(const CityGame& game, double value);
};
constexpr std::array<Condition, 7> conditions{{
    {"boss-tell", false, [](const CityGame& g, double) { return bossAwake(g) && g.boss->state == 1; }},
    {"boss-charge", false, [](const CityGame& g, double) { return bossAwake(g) && g.boss->state == 2; }},
    {"boss-open", false, [](const CityGame& g, double) { return bossAwake(g) && g.bossOpen(); }},
    {"boss-shut", false, [](const CityGame& g, double) { return bossAwake(g) && g.boss->state == 0; }},
    {"boss-near", true,
     [](const CityGame& g, double px) {
         if (!bossAwake(g))
             return false;
         const WorldRect b = g.bossHitBox();
         const WorldRect h = g.hero.box();
         return std::max(b.x - (h.x + h.w), h.x - (b.x + b.w)) <= px;
     }},
    {"boss-below", true,
     [](const CityGame& g, double px) { return bossAwake(g) && g.bossHitBox().y - g.hero.bottom() <= px; }},
    {"zap-near", true,
     [](const CityGame& g, double px) {
         return std::ranges::any_of(g.zaps, [&g, px](const Zap& z) { return zapComing(g, z, px); });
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
                                      return conditions[std::size_t(u.condition)].holds(game, u.value);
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
        // "until" and conditions joined by "or", each with its value if it takes one.
        for (int w = 2; w < words.size();) {
            const bool joined = words[w] == QLatin1String(w == 2 ? "until" : "or");
            const auto c = std::ranges::find_if(
                conditions, [&](const Condition& c) { return words.value(w + 1) == QLatin1String(c.name); });
            bool ok = joined && c != conditions.end();
            const double value = ok && c->takesValue ? words.value(w + 2).toDouble(&ok) : 0;
            if (!ok)
                return fail(QStringLiteral("a run may end with \"until\" and conditions joined by \"or\": boss-tell, "
                                           "boss-charge, boss-open, boss-shut, boss-near PX, boss-below PX, "
                                           "zap-near PX"));
            run.until.push_back({int(c - conditions.begin()), value});
            w += c->takesValue ? 3 : 2;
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
                    QLatin1String(c.name);
            if (c.takesValue)
                line += QLatin1Char(' ') + QString::number(until.value);
        }
        lines.append(line);
        i = j;
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
