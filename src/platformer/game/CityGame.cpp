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

bool CityGame::windy() const
{
    return level == 5 || level == 11 || level == 16 || level == 26;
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

void CityGame::message(const QString& text, const Subject& about, double t, Say say, double beat)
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
    m.beat = beat;
    const auto shown = std::ranges::find_if(popups, &Popup::isMessage);
    if (shown == popups.end() && beat <= 0) {
        popups.push_back(std::move(m));
    } else if (m.news && shown != popups.end() && shown->up < messageFresh) {
        // A message just shown keeps its time; the news stands under it.
        popups.push_back(std::move(m));
    } else if (m.news && shown != popups.end()) {
        // The message shown gives way to the news and waits first in line,
        // its time kept, unless little of it is left: back for a moment it
        // would only flash.
        if (1.3 - shown->t >= messageFresh) {
            shown->up = 0; // back, it has a turn of its own
            waitingMessages.push_front(std::move(*shown));
        }
        *shown = std::move(m);
    } else {
        waitingMessages.push_back(std::move(m));
    }
}

void CityGame::hint(bool& flag, CityHints::Topic topic, const Subject& about, double t, Say say)
{
    if (flag)
        return;
    flag = true;
    // Told only as the level's hero and map have it, or not at all.
    const CityHints::Hint* told = CityHints::toldInPlay(topic, level, hintHas());
    if (!told)
        return;
    // A hint of the game's own waits a beat: news of what just happened goes
    // before it, and one whose task was done meanwhile is not shown (the
    // fire thawing a kitten the tick after it said to thaw it, a new hint
    // shown a few ticks before news took its place).
    message(QString::fromUtf8(told->text), about, t, say, say == Say::now ? 0 : hintBeat);
}

bool CityGame::settled(const Popup& message, double ahead) const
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
    // Left behind, or not come to: out of the frame, or leaving it as it
    // scrolls on (a jet passed, a hook point behind).
    const std::optional<WorldRect> box = subjectBox(about);
    const double scroll = ahead * cameraSpeed();
    return !box || box->x + box->w < cam + std::max(scroll, 0.0) || box->x > cam + frameW + std::min(scroll, 0.0);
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
    if (windy())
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
        // A hint's beat runs once it is next and nothing shows.
        if (!waitingMessages.empty())
            waitingMessages.front().beat -= dt;
        if (!waitingMessages.empty() && waitingMessages.front().beat <= 0) {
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
        cam += std::min(cameraFollow * dt, 1.0) * (targetCam() - cam);
    else if (hero.dead <= 0)
        cam += 60 * dt;
    else
        return; // a flying level's camera waits, unclamped, while the hero is down
    cam = std::min(double(colsN) * 16 - frameW, std::max(0.0, cam));
}
