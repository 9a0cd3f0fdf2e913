/*
 * Chooses which hints a level tells, from one constant table that pairs each text with the bits it
 * needs. opening() gathers those told as a level starts and toldInPlay() finds the one for a topic
 * met later; both test needs through holds(). The table's order matters: opening hints come out in
 * it, and in play the first match wins, so an earlier variant hides a later one that also fits. No
 * state is kept between calls, so the answer rests on the arguments alone. The pointers handed out
 * lead into the table itself and stay valid for the whole run.
 */
#include "platformer/game/CityHints.h"

#include <algorithm>
#include <array>

namespace CityHints {

namespace {

using T = Topic;

// A topic's hints in the order they are tried: the first whose needs the
// level has is told.
constexpr std::array hints{
    Hint{T::cloak, glide, "Держи пробел в падении — страж планирует на плаще", 14},
    Hint{T::flashlight, flashlight | dark, "Темно! Фонарик светит туда, куда смотришь", 17},
    Hint{T::lasers, lasers, "Лазеры мигают перед включением — проходи, пока погашены", 18},
    Hint{T::fire, flame | ice, "Держи X — дракон дышит огнём. Лёд тает!", 21},
    // The blow down came on level 21; the cracked ice is what is new.
    Hint{T::slam, slam | crackedIce, "Новое: треснувший лёд! Проломи его ударом вниз (↓ в воздухе)", 22},
    Hint{T::slick, slick, "Голубой наст скользкий — тормози заранее", 23},
    Hint{T::gates, gates | braziers | flame,
         "Ледяные ворота огнём не взять — зажги все жаровни перед ними, пока горят", 24},
    Hint{T::nozzle, nozzles, "Форсунки под потолком морозят: капает — сейчас ударит, не стой под ней", 25},
    Hint{T::airship, wind | wings, "Дирижабль на высоте: ветер порывами, внизу — облака. Береги крылья", 26},
    Hint{T::fireflies, dark | fireflies | broom,
         "Темно! Светлячки дают свет и ману — лети от одного к другому", anyLevel},
    Hint{T::broom, broom, "Прыгни и держи пробел — полетишь на метле", 7, 70},

    Hint{T::hook, hook | hookPoints, "Прыгни и жми X — крюк притянет к точке"},
    Hint{T::chimney, chimneys, "Дым из трубы тянет вверх — прыгни в него"},
    Hint{T::coldStove, stoves | flame, "Печка холодная — дохни на неё огнём, и горячий воздух потянет вверх"},
    Hint{T::litStove, stoves | flame, "Печка горит! Горячий воздух тянет вверх — прыгни в него"},
    Hint{T::gull, gulls, "Чайка-дрон роняет болты! Не стой под ней"},
    Hint{T::grate, grates | salute, "Держи X на земле — салют ломает ящики"},
    Hint{T::grate, grates | charge, "Держи X на земле — заряд ломает решётки"},
    // The web stuns a driller for a stomp; the boomerang kills it. Its
    // spike hurts a hero who jumps on it.
    Hint{T::driller, drillers | web, "У бурильщика шип! Сначала паутина — X"},
    Hint{T::driller, drillers | boomerang, "У бурильщика шип — сверху не прыгай! Бумеранг — X"},
    Hint{T::frozenKitten, frozenKittens | flame, "Котёнок вмёрз в лёд — растопи огнём (держи X)"},
    Hint{T::soot, soot | spark | broom, "Сажа гасит ману! Сожги её искрой — X"},
    Hint{T::gates, gates | braziers | flame,
         "Ворота огнём не растопить — зажги жаровни перед ними, все разом"},
    Hint{T::brazier, braziers | flame, "Жаровня! Зажги огнём (X). Горит 9 секунд"},
    Hint{T::slick, slick, "Скользко! Лапы едут — тормози заранее"},
    Hint{T::iceBack, ice | flame, "Растопленный лёд нарастает обратно через 8 секунд"},
    Hint{T::nozzle, nozzles, "Форсунка капает — сейчас ударит мороз. Замёрзнешь на секунду"},
    Hint{T::strike, strikes, "Мигает метка — сюда ударит молния!"},
    Hint{T::press, presses, "Пресс! Проскакивай, пока он поднят"},
    Hint{T::jet, steam, "Пар! Жди, пока клапан закроется"},
    Hint{T::jet, geysers, "Гейзер! Жди, пока утихнет"},
    Hint{T::flap, wings, "В воздухе пробел — взмах крыльями, их два. На земле крылья отдыхают"},

    Hint{T::bossProof, bossFight | salute, "Не берёт! Нужен салют: держи X"},
    Hint{T::bossProof, bossFight | charge, "Не берёт! Нужен заряд: держи X на земле"},
    Hint{T::bossArmour, charge | suckingBoss, "Броня! Бей, когда он перегреется после всасывания"},
    Hint{T::bossArmour, charge | stuckBoss, "Броня! Бей, когда она застрянет в стене"},
    Hint{T::bossStuck, charge | stuckBoss, "Застряла! Заряд или прыжок сверху"},
    Hint{T::bossStuck, salute | stuckBoss, "Застрял! Салют или прыжок сверху"},
    Hint{T::bossStuck, boomerang | stuckBoss, "Застрял! Бумеранг или прыжок сверху"},
    // How to hit it is told once its armour melts.
    Hint{T::bossStuck, flame | slam | armouredBoss, "Застрял! Жги броню огнём (держи X)"},
    Hint{T::bossOverheated, charge | suckingBoss, "Перегрелся! Заряд или прыжок сверху"},
    Hint{T::bossOverheated, boomerang | suckingBoss, "Перегрелся! Бумеранг или прыжок сверху"},
    Hint{T::bossOverheated, flame | suckingBoss, "Забился льдом! Жги огнём или прыгай сверху"},
    Hint{T::bossHot, salute | stormBoss, "Перегрелся! Держи X — салют"},
    Hint{T::doctorDown, flame | doctor, "Он внизу! Жги огнём (держи X) или прыгай на купол"},
    Hint{T::doctorDown, boomerang | doctor, "Он внизу! Бумеранг или прыжок на купол"},
    Hint{T::doctorDown, charge | doctor, "Он внизу! Заряд (держи X) или прыжок на купол"},
    Hint{T::armourMelted, flame | slam | armouredBoss,
         "Броня растаяла! Прыгай сверху или бей вниз (↓), пока не наросла"},

    // An alarm speaks of what raised it: an awning shades from a lamp, not
    // from a laser, whose every touch fills the meter by 0.6.
    Hint{T::lightAlarm, searchlights, "Тревога! Прожекторы ведут тебя — прячься под навесами, иначе поймают"},
    Hint{T::laserAlarm, lasers, "Тревога! Лазер тебя засёк — каждое касание ближе к поимке"},
};

// Each needed bit has to be present, not just one of them. With drillers and boomerang set, the
// hint needing drillers | web fails and the one needing drillers | boomerang holds. Extra bits in
// `has` do no harm, and a hint with no needs would hold anywhere.
bool holds(const Hint& hint, Set has)
{
    return (hint.needs & has) == hint.needs;
}

} // namespace

// A view of the whole table in its order, in-play and opening hints alike; it owns nothing.
std::span<const Hint> table()
{
    return hints;
}

// The level must not equal inPlay (-2), or the in-play hints would match as openings; setup() gets
// here with levels from 0 up. On level 24 with gates, braziers and flame the gates hint is
// returned, while the fire hint stays out even if there is ice, as it opens level 21.
std::vector<const Hint*> opening(int level, Set has)
{
    std::vector<const Hint*> out;
    for (const Hint& h : hints)
        if ((h.opens == level || h.opens == anyLevel) && holds(h, has))
            out.push_back(&h);
    return out;
}

const Hint* toldInPlay(Topic topic, int level, Set has)
{
    // Compares topics, not hints, so an opening text silences the in-play text of the same topic.
    // Slick ice on level 23 gives null here, but on level 22 it gets its in-play hint. The
    // openings are worked out again from `has`, not remembered from the start.
    if (std::ranges::any_of(opening(level, has), [topic](const Hint* h) { return h->topic == topic; }))
        return nullptr;
    // For bossStuck on a dragon's level with boss kind 8, the first three variants fail for want
    // of charge, salute or boomerang, and the fourth, needing flame | slam | armouredBoss, is
    // told. A new variant with looser needs belongs after the stricter ones.
    const auto it = std::ranges::find_if(
        hints, [&](const Hint& h) { return h.opens == inPlay && h.topic == topic && holds(h, has); });
    // Null also covers a topic whose variants all lack something, so callers have to test for it.
    return it == hints.end() ? nullptr : &*it;
}

} // namespace CityHints
