#include "platformer/game/CityGame.h"

#include "platformer/art/CityArt.h"
#include "platformer/game/CityKeys.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CityGame::CityGame(int level, std::optional<MapSections> map)
    : level(level)
    , beamArt(CityArt::beam())
    , containerArt(CityArt::craneContainer())
    , cradleArt(CityArt::cradle())
    , neonLit(CityArt::neon(true))
    , neonDark(CityArt::neon(false))
    , mapOverride_(std::move(map))
{
}

const std::array<V2, 16>& CityGame::ring()
{
    static const std::array<V2, 16> points = [] {
        std::array<V2, 16> out{};
        for (std::size_t j = 0; j < out.size(); ++j)
            out[j] = {std::cos(double(j) * std::numbers::pi / 8), std::sin(double(j) * std::numbers::pi / 8)};
        return out;
    }();
    return points;
}

bool CityGame::isLastLevel() const
{
    return std::ranges::find(lastLevels, level) != std::end(lastLevels);
}

void CityGame::placeHero()
{
    hero = Hero{};
    hero.x = spawn.x - 6;
    hero.y = spawn.y - 13;
}

double CityGame::targetCam() const
{
    const double target = flying ? hero.x - 70 : hero.cx() - 160 + 24 * hero.facing;
    // The upper bound comes last: a map narrower than the frame gives a
    // negative camera, as the stored maps never are.
    return std::min(double(colsN) * 16 - frameW, std::max(0.0, target));
}

Random& CityGame::chance()
{
    return random ? *random : ownChance_;
}

void CityGame::say(const QString& event) const
{
    if (onEvent)
        onEvent(event);
}

void CityGame::popup(const QString& text, double x, double y, double t, QColor color)
{
    popups.push_back({text, x, y, t, color, Popup::Kind::floating, 0, {}, false, ++popupsMade});
}

void CityGame::message(const QString& text, const Subject& about, double t, Say say)
{
    const std::optional<WorldRect> box = subjectBox(about);
    Popup m{text,
            box ? box->x + box->w / 2 : hero.cx(),
            box ? box->y + box->h / 2 : hero.y,
            t,
            Qt::yellow,
            Popup::Kind::message};
    m.about = about;
    m.news = say == Say::now;
    m.id = ++popupsMade;
    const auto shown = std::ranges::find_if(popups, &Popup::isMessage);
    if (shown == popups.end()) {
        popups.push_back(std::move(m));
    } else if (m.news) {
        // The message shown gives way to the news and waits first in line, its time kept.
        waitingMessages.push_front(std::move(*shown));
        *shown = std::move(m);
    } else {
        waitingMessages.push_back(std::move(m));
    }
}

void CityGame::hint(bool& flag, const QString& text, const Subject& about, double t, Say say)
{
    if (flag)
        return;
    flag = true;
    message(text, about, t, say);
}

bool CityGame::settled(const Popup& message) const
{
    if (message.news)
        return false;
    const Subject& about = message.about;
    const auto i = std::size_t(std::max(about.index, 0));
    const auto in = [&](const auto& list) { return about.index >= 0 && i < list.size(); };
    if (about.of == Subject::Of::nothing)
        return false;
    const bool done = [&] {
        switch (about.of) {
        case Subject::Of::brazier:
            return !in(braziers) || braziers[i].lit > 0 || braziers[i].done;
        case Subject::Of::gate:
            return !in(gates) || gates[i].open;
        case Subject::Of::kitten:
            return !in(kittens) || !kittens[i].ice || kittens[i].freed;
        case Subject::Of::enemy:
            return !in(enemies) || !enemies[i].alive;
        case Subject::Of::boss:
            return !boss || boss->dead;
        case Subject::Of::stove:
            return !in(drafts) || drafts[i].lit;
        default:
            return false;
        }
    }();
    if (done)
        return true;
    // Left behind, or not come to: out of the frame.
    const std::optional<WorldRect> box = subjectBox(about);
    return !box || box->x + box->w < cam || box->x > cam + frameW;
}

QString CityGame::clock(double seconds)
{
    const auto whole = qint64(std::trunc(seconds));
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

CityGame::Pad CityGame::pad(const GameInput& input) const
{
    using CityKeys::any;
    return Pad{
        .left = any(input.held, CityKeys::left),
        .right = any(input.held, CityKeys::right),
        .down = any(input.held, CityKeys::down),
        .up = any(input.held, CityKeys::up),
        .jumpHeld = any(input.held, CityKeys::jump),
        .jumpPressed = any(input.pressed, CityKeys::jump),
        .actionHeld = any(input.held, CityKeys::action),
        .actionPressed = any(input.pressed, CityKeys::action),
        .downPressed = any(input.pressed, CityKeys::down),
    };
}

void CityGame::update(double dt, const GameInput& input)
{
    if (over)
        return;
    const bool pageShows = introOn || outroOn;
    Pad p = pad(input);
    if (hero.frozen > 0 && hero.dead <= 0 && !pageShows)
        p = Pad{};
    if (level < 0) {
        updateMap(input, dt);
        return;
    }
    if (pageShows) {
        if (p.jumpPressed || p.actionPressed) {
            if (outroOn) {
                outroOn = false;
                outroDone = true;
                finish();
            } else {
                introOn = false;
            }
        }
        return;
    }

    time += dt;
    lockedHintT -= dt;
    trapInv -= dt;
    shake = std::max(0.0, shake - dt);

    if (hero.dead <= 0) {
        if (p.jumpPressed)
            hero.buffer = 0.12;
        if (p.actionPressed) {
            if (isGuardLevel())
                guardAction();
            else if (level <= 13)
                webPress();
        }
        if (hero.charging) {
            if (p.actionHeld) {
                hero.charge += dt;
            } else {
                chargedShot();
                webRelease();
            }
        } else if (!p.actionHeld) {
            webRelease();
        }
        if (hero.armed && !hero.anchor && !hero.onGround)
            catchAnchor();
    }

    updatePlats(dt);
    if (level == 5 || level == 11 || level == 16 || level == 26)
        updateWind(dt);
    if (!nozzles.empty())
        updateNozzles(dt);
    if (hero.frozen > 0)
        hero.frozen -= dt;
    if (!strikes.empty() || !zaps.empty())
        updateStrikes(dt);
    if (rang)
        updateRang(dt);
    updateLights(dt);
    if (hero.dead <= 0)
        updateSwingers();

    const double y0 = hero.y;
    for (double rest = dt; rest > 0.0001;) {
        const double h = std::min(rest, subStep);
        step(h, p);
        rest -= h;
    }

    if (isDragonLevel())
        updateDragon(dt, p);
    updateEnemies(dt);
    updateProjectiles(dt);
    updateBoss(dt);
    updateWebs(dt);
    if (hero.dead <= 0)
        collide(y0 + 13, p);
    updateChase(dt);
    updateAnim(dt);
    for (Kitten& kitten : kittens)
        if (kitten.freed)
            kitten.t += dt;
    updateFireflies(dt);
    ageEffects(dt);
    followCamera(dt);
}

void CityGame::ageEffects(double dt)
{
    for (Boom& boom : booms)
        boom.t += dt;
    std::erase_if(booms, [](const Boom& boom) { return boom.t > 0.35; });
    for (Spark& spark : sparks)
        spark.life -= dt;
    std::erase_if(sparks, [](const Spark& spark) { return spark.life <= 0; });
    for (Spark& spark : sparks) {
        spark.x += spark.vx * dt;
        spark.y += spark.vy * dt;
        spark.vy += 300 * dt;
    }
    for (Popup& popup : popups) {
        popup.t += dt;
        popup.up += dt;
        if (popup.isMessage() && !waitingMessages.empty() && popup.up >= messageTurn)
            popup.t = std::max(popup.t, 1.3);
    }
    std::erase_if(popups, [](const Popup& popup) { return popup.t >= 1.3; });
    if (std::ranges::none_of(popups, &Popup::isMessage)) {
        while (!waitingMessages.empty() && settled(waitingMessages.front()))
            waitingMessages.pop_front();
        if (!waitingMessages.empty()) {
            popups.push_back(std::move(waitingMessages.front()));
            waitingMessages.pop_front();
        }
    }
    // A message's point stays on the thing it speaks of.
    for (Popup& popup : popups)
        if (!popup.isMessage())
            popup.y -= 18 * dt;
}

void CityGame::followCamera(double dt)
{
    if (!flying)
        cam += std::min(5 * dt, 1.0) * (targetCam() - cam);
    else if (hero.dead <= 0)
        cam += 60 * dt;
    else
        return; // a flying level's camera waits, unclamped, while the hero is down
    cam = std::min(double(colsN) * 16 - frameW, std::max(0.0, cam));
}
