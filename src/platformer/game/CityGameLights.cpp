/*
 * Drives the searchlights, lasers and alarm that can catch the hero, the fireflies that refill his
 * mana, and the list of light circles for the frame. Searchlights and lasers share alarmT, the
 * time the alarm has left, and seen, which runs from 0 to 1 and means capture when full. Either
 * can start an alarm through raiseAlarm, and both end in caught, which kills the hero through die.
 */
#include "platformer/game/CityGame.h"

#include "platformer/game/CitySteps.h"
#include "platformer/maps/MapLegend.h"

#include <algorithm>
#include <cmath>

using CitySteps::cell;
using CitySteps::towards;
using CitySteps::wrap;

namespace {
const QColor caughtRed(0xFF, 0x4D, 0x4D);
const QColor alarmOrange(0xF8, 0xA0, 0x30);
} // namespace

void CityGame::updateLights(double dt)
{
    if (!lights.empty())
        updateSearchlights(dt);
    if (!lasers.empty())
        updateLasers(dt);
}

void CityGame::updateSearchlights(double dt)
{
    alarmCD = std::max(0.0, alarmCD - dt);
    bool lit = false;
    for (Searchlight& light : lights) {
        // A lamp above the hero and near him follows him through an alarm; the rest sweep.
        const bool watching = hero.dead <= 0 && std::abs(light.x - hero.cx()) < 260 && light.y < hero.cy();
        if (watching && alarmT > 0) {
            // Angles are measured from straight down and grow to the right, since the horizontal
            // distance is atan2's first argument. The clamp stops a lamp from turning further than
            // 1.1 radians to either side.
            const double aim = std::clamp(std::atan2(hero.cx() - light.x, hero.cy() - light.y), -1.1, 1.1);
            light.a = towards(light.a, aim, 1.6 * dt);
        } else {
            light.a = towards(light.a, 0.75 * std::sin(0.7 * time + light.phase), 1.2 * dt);
        }
        if (watching && litByLight(light))
            lit = true;
    }
    if (hero.dead > 0)
        return;
    // The cooldown holds back only a new alarm; one already running is kept up by light below.
    if (lit && alarmT <= 0 && alarmCD <= 0)
        raiseAlarm(CityHints::Topic::lightAlarm);
    if (alarmT <= 0) {
        seen = std::max(0.0, seen - dt);
        return;
    }
    if (lit) {
        alarmT = 2;
        // From the 0.15 that raiseAlarm sets, unbroken light fills this in about 0.85 * 1.4 = 1.19
        // seconds.
        seen = std::min(seen + dt / 1.4, 1.0);
    } else {
        alarmT = std::max(0.0, alarmT - dt);
        seen = std::max(0.0, seen - dt);
    }
    sirenT -= dt;
    if (sirenT <= 0) {
        sirenT = 0.6;
        cue(GameSound::beep);
    }
    if (seen >= 1)
        caught();
    // Reached with alarmT at zero only in the step where the alarm runs out, so the four seconds
    // are set once per alarm.
    if (alarmT <= 0)
        alarmCD = 4;
}

void CityGame::caught()
{
    popup(QStringLiteral("Поймали!"), hero.cx(), hero.y - 20, 0, caughtRed);
    say(QStringLiteral("caught"));
    die();
}

bool CityGame::litByLight(const Searchlight& light) const
{
    const double dx = hero.cx() - light.x;
    const double dy = hero.cy() - light.y;
    // The hero must be below the lamp and within 0.21 radians of its aim on either side.
    if (dy <= 0 || std::abs(std::atan2(dx, dy) - light.a) >= 0.21)
        return false;
    const int c = cell(hero.cx());
    if (c < 0 || c >= colsN)
        return false;
    // Cover is looked for straight up the hero's own column, from the cell over his head to the
    // one below the lamp's row, not along the slanted ray.
    for (int r = cell(hero.y) - 1; r >= cell(light.y) + 1; --r)
        if (!MapLegend::letsLightThrough(tile(c, r)))
            return false;
    return true;
}

void CityGame::raiseAlarm(CityHints::Topic cause)
{
    alarmT = 2;
    seen = 0.15;
    sirenT = 0;
    shake = std::max(shake, 0.25);
    cue(GameSound::hit);
    // Each cause's way out is told once; later alarms are a short cry.
    bool& told = cause == CityHints::Topic::laserAlarm ? laserHint : lightHint;
    if (told)
        popup(QStringLiteral("Тревога!"), hero.cx(), 40, 0, alarmOrange);
    hint(told, cause, {}, -2.5, Say::now);
    say(QStringLiteral("alarm"));
    // Rounds the feet down to a cell edge; the extra pixel then picks the row below that edge.
    // Feet at 160 give y = 160 and row 10.
    const double y = 16 * std::floor(hero.bottom() / 16);
    const int row = cell(y + 1);
    const std::pair<double, double> places[] = {
        {hero.cx() - 190, -1}, {hero.cx() + 190, 1}, {hero.cx() + 260 * hero.facing, hero.facing}};
    // Inside the map a spot needs solid or one-way footing in that row, otherwise it gets no
    // minion.
    for (const auto& [x, side] : places) {
        const int c = cell(x + 8);
        if (c >= 0 && c < colsN) {
            if (row < 0 || row >= rowsN)
                continue;
            if (!solidTile(c, row) && !MapLegend::isOneWay(tile(c, row)))
                continue;
        }
        addMinion(EnemyKind::vacuum, x, y - 10, 16, 10, -70 * side, 1);
    }
}

void CityGame::updateLasers(double dt)
{
    laserCD = std::max(0.0, laserCD - dt);
    if (hero.dead > 0 || laserCD > 0)
        return;
    const WorldRect box = hero.box();
    const auto touches = [this, &box](const Laser& l) {
        // Each beam has a 3.6 second cycle, shifted by its phase, and does nothing for the first 2
        // seconds of it.
        if (wrap(l.phase + time, 3.6) < 2)
            return false;
        if (!l.vertical)
            return box.intersects({l.x0, l.y0 - 2, l.x1 - l.x0, 4});
        return std::abs(hero.cx() - l.x0) < 7 && l.y1 > hero.y && l.y0 < hero.bottom();
    };
    if (std::ranges::none_of(lasers, touches))
        return;
    // Without this pause, standing in a beam would add 0.6 on each step.
    laserCD = 0.8;
    if (alarmT <= 0)
        raiseAlarm(CityHints::Topic::laserAlarm);
    else
        alarmT = 2;
    // Must follow raiseAlarm, which overwrites seen: a first touch gives 0.15 + 0.6 = 0.75.
    seen = std::min(seen + 0.6, 1.0);
    burst(hero.cx(), hero.cy(), {0xF05050, 0xFFB0B0}, 8);
    say(QStringLiteral("seen %1").arg(seen, 0, 'f', 2));
    if (seen >= 1)
        caught();
}

V2 CityGame::fireflyPos(std::size_t i) const
{
    // The position is derived from the clock and never stored; the index shifts the phase so that
    // the fireflies don't bob in step.
    const Firefly& f = fireflies[i];
    return {f.x + 5 * std::sin(1.9 * double(i) + 2 * time), f.y + 4 * std::cos(1.9 * double(i) + 2.7 * time)};
}

void CityGame::updateFireflies(double dt)
{
    for (std::size_t i = 0; i < fireflies.size(); ++i) {
        Firefly& f = fireflies[i];
        // A caught firefly is out of play for 5 seconds. This runs before the check on the hero,
        // so the wait goes on while he is dead.
        if (f.t > 0) {
            f.t -= dt;
            continue;
        }
        if (hero.dead > 0)
            continue;
        const V2 p = fireflyPos(i);
        if (std::abs(p.x - hero.cx()) < 20 && std::abs(p.y - hero.cy()) < 20) {
            f.t = 5;
            hero.mana = 1;
            burst(p.x, p.y, {0xE8F870, 0xFFFCE0, 0x8CF070}, 10);
            cue(GameSound::point);
        }
    }
}

void CityGame::addLight(int x, int y, int r)
{
    // Lights beyond the 32nd are dropped, as are circles wholly past the sides: with r = 40, x
    // must lie between -39 and 439.
    if (lightN >= 32 || !(-r < x && x < 400 + r))
        return;
    lightX[std::size_t(lightN)] = x;
    lightY[std::size_t(lightN)] = y;
    lightR[std::size_t(lightN)] = r;
    lightN += 1;
}
