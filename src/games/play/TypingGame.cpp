/*
 * Runs a typing race: a Russian word is on show while a cat crosses the strip, and the word must
 * be finished before the cat arrives. next() deals a word and sets the time for it; update() feeds
 * typed characters through letter(), counts the matching ones in typed and calls next() again
 * after a finished word or a lost life. render() only reads that state. The score drives both the
 * choice of tier and the time allowed.
 */
#include "games/play/TypingGame.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <array>

namespace {

// The Russian layout over the Latin one, key by key.
const QString latin = QStringLiteral("qwertyuiop[]asdfghjkl;'zxcvbnm,.`");
// Matched to the string above by position, so both must keep the same length and order: index 0
// pairs q with й, and the last index pairs the backtick with ё.
const QString cyrillic = QStringLiteral("йцукенгшщзхъфывапролджэячсмитьбюё");

// Adjacent literals join into one string that tier() splits at spaces, so each line followed by
// another in its tier ends in a space; without it two words would fuse. Words must be lower-case,
// since letter() lowers what is typed.
constexpr std::array<const char*, 4> tierWords{
    // 3 or 4 letters
    "кот мяу усы лапа нос рыба мышь сон чай кофе дом лес сад суп сок мёд сыр лук мак снег луч мир год "
    "час день ночь утро море река гора поле луна окно стол стул шарф корм плед файл игра мяч друг уют "
    "лето зима дыня обед ужин часы шкаф мыло клей иней роса лыжи пазл чудо тихо",
    // 5 or 6
    "хвост звезда полка шапка клубок миска диван тапок носок ручка книга папка экран курсор кнопка "
    "мышка песня лазер точка облако ветер дождь осень весна вечер кошка молоко прыжок охота домик "
    "пузырь когти шорох письмо привет работа отдых машина поезд ракета комета радуга солнце листья "
    "цветок яблоко груша вишня малина арбуз банан огурец компот какао ковёр кресло чайник ложка вилка "
    "кружка стакан щётка зонтик рюкзак ключи билет карта компас глобус ластик бумага марка повар "
    "доктор жираф метель вьюга гроза молния туман закат качели горка ролики коньки санки футбол "
    "сказка быстро громко весело смешно удобно вкусно",
    // 7 to 9
    "радость котёнок сметана печенье коробка подушка заметка спасибо самолёт планета ромашка апельсин "
    "мандарин черника капуста морковка картошка помидор пирожок блинчик варенье конфета шоколад "
    "мороженое бутерброд макароны котлета пельмени лимонад завтрак праздник подарок открытка "
    "календарь будильник телефон ноутбук монитор наушники колонка зарядка батарейка розетка лампочка "
    "фонарик зеркало картина кастрюля тарелка бутылка салфетка полотенце кошелёк учебник тетрадь "
    "карандаш фломастер линейка ножницы конверт посылка почтальон водитель художник музыкант учитель "
    "строитель пожарный космонавт мурчание одуванчик подсолнух черепаха крокодил бегемот пингвин "
    "дельфин осьминог кенгуру лисёнок ежевика земляника снеговик сосулька рассвет звездопад "
    "фейерверк карусель песочница велосипед самокат скейтборд баскетбол шахматы кроссворд мозаика "
    "фантазия легенда история пылесос осторожно медленно грустно интересно красиво",
    // 10 to 14
    "клавиатура холодильник сковородка программист исследователь путешественник мурлыканье "
    "подоконник сновидение приключение любопытство путешествие воображение вдохновение колокольчик "
    "медвежонок полнолуние головоломка конструктор волшебство библиотека лаборатория обсерватория "
    "электричество микроволновка неожиданность удивительный замечательный великолепный потрясающий "
    "восхитительный внимательный",
};

} // namespace

const QStringList& TypingGame::tier(int index)
{
    // Split once, on the first call; later calls return references into the same static lists.
    static const std::array<QStringList, 4> tiers = [] {
        std::array<QStringList, 4> lists;
        for (std::size_t i = 0; i < lists.size(); ++i)
            lists[i] = QString::fromUtf8(tierWords[i]).split(u' ', Qt::SkipEmptyParts);
        return lists;
    }();
    // An index outside 0 to 3 takes the nearest tier instead of reading past the array.
    return tiers[std::size_t(std::clamp(index, 0, 3))];
}

QChar TypingGame::letter(QChar typed)
{
    // Lowering gives a string, which may hold more than one character; the first one counts. A
    // typed Q becomes q, is found at index 0 and returns й. Characters not in the Latin row, such
    // as Cyrillic letters and digits, come back merely lowered.
    const QString lower = QString(typed).toLower();
    const QChar c = lower.isEmpty() ? typed : lower.front();
    const qsizetype key = latin.indexOf(c);
    return key >= 0 ? cyrillic[key] : c;
}

void TypingGame::setup()
{
    lives = 3;
    f = field(680, 190);
    clipRect = f;
    cat.facingRight = true;
    next();
}

void TypingGame::next()
{
    const int s = score;
    // Each six points raise the tier by one, and from 6 points on a quarter of the words come from
    // the tier below. At score 13, 13 / 6 gives tier 2, or tier 1 one time in four. From 18 on the
    // top tier stays, mixed with tier 2.
    int index = 0; // tiers counted from 0 here
    if (s > 17)
        index = random->chance(0.25) ? 2 : 3;
    else
        index = s / 6 - (s > 5 && random->chance(0.25) ? 1 : 0);
    QStringList candidates;
    for (const QString& candidate : tier(index))
        if (!used.contains(candidate))
            candidates.append(candidate);
    // A tier shown whole starts over.
    if (candidates.isEmpty())
        candidates = tier(index);
    word = random->pick(candidates);
    used.insert(word);
    typed = 0;
    progress = 0;
    // Letters divided by a typing speed in letters per second, plus one second to read the word.
    // At score 0 a 5-letter word gets 5 / 2.5 + 1 = 3 seconds; the speed stops growing at 6,
    // reached at score 27.
    duration = double(word.size()) / std::min(2.5 + 0.13 * s, 6.0) + 1;
}

void TypingGame::update(double dt, const GameInput& input)
{
    for (const QChar typedChar : input.chars) {
        QChar c = letter(typedChar);
        const bool expecting = typed < word.size();
        // е stands for ё.
        if (expecting && c == u'е' && word[typed] == u'ё')
            c = u'ё';
        // A wrong letter only starts the red flash and keeps the letters already typed; digits,
        // spaces and punctuation that map to no letter are ignored. Letters left in the batch
        // after the word is complete also flash and do not count towards the next word.
        if (expecting && c == word[typed])
            ++typed;
        else if (c.isLetter())
            miss = 0.25;
    }
    miss -= dt;
    happy -= dt;
    // Checked before the cat moves, so a word finished in the very frame the cat would arrive
    // still scores.
    if (typed >= word.size()) {
        score += 1;
        happy = 0.4;
        next();
    }
    progress += dt / duration;
    if (progress >= 1) {
        lives = lives.value_or(1) - 1;
        haptic(HapticPattern::levelChange);
        // The last life ends the game before next(), so the missed word stays on show.
        if (*lives <= 0) {
            over = true;
            return;
        }
        next();
    }
    cat.set(happy > 0 ? CatAnim::jump : CatAnim::run);
    cat.step(dt);
}

void TypingGame::render()
{
    clear();
    boxes.push_back({f, QColor::fromRgbF(0, 0, 0, 0.85f), 18, QColor::fromRgbF(1, 1, 1, 0.15f)});
    boxes.push_back({QRectF(f.right() - 46, f.bottom() - 60, 4, 48), QColor::fromRgbF(1, 0.4f, 0.4f), 2, std::nullopt});
    GameText line;
    line.center = QPointF(f.center().x(), f.top() + 50);
    line.size = 40;
    line.parts = {{word.left(typed), QColor::fromRgbF(0.45f, 1, 0.55f)},
                  {word.mid(typed), miss > 0 ? QColor::fromRgbF(1, 0.5f, 0.5f) : QColor(Qt::white)}};
    texts.push_back(line);
    // The run starts 46 from the left edge and ends 46 from the right, where the red mark stands.
    // Progress may pass 1 in the frame that ends the game, hence the cap.
    const double run = f.left() + 46 + (f.width() - 92) * std::min(progress, 1.0);
    if (const auto sprite = catSprite(cat, QPointF(run, f.bottom() - 12), 2.5))
        sprites.push_back(*sprite);
    // used holds one word only during the first one, so the hint goes with the first correct
    // letter and does not return if that word is missed.
    if (score == 0 && typed == 0 && used.size() == 1)
        texts.emplace_back(QStringLiteral("Печатай слово — раскладка не важна"), QPointF(f.center().x(), f.top() + 92),
                           14, QColor::fromRgbF(1, 1, 1, 0.6f));
}
