/*
 * Answers what the rest of the game asks about a kind: its texts, its place in the platformer's
 * chapters, its music, and its medal goals and score wording. Two facts about the enum carry most
 * of this: the text table is indexed by a kind's numeric value, and the levels from `city` on form
 * consecutive blocks of seven, one block per chapter. Chapter tests, unlocking and music are all
 * arithmetic on that layout, so reordering or inserting cases changes their answers. Goals and
 * wording use switches instead, whose default branch serves the levels.
 */
#include "games/kinds/GameKind.h"

#include "platform/core/UnitWords.h"

#include <algorithm>

namespace {

struct KindText {
    const char* title;
    const char* about;
    const char* finishTitle; // empty for the mini-games and the map hub
};

// In case order.
constexpr std::array<KindText, caseCount<GameKind>()> texts{{
    {"Догонялки", "Ты — мышка. Через 30 с кошек станет больше, а к концу — все сразу.", ""},
    {"Кот-бегун", "Кот бежит сам. Прыгай через огурцы, пылесосы и коробки — пробел или клик.", ""},
    {"Поймай рыбку", "Лови рыбу котом внизу экрана. Носки не лови — это промах.", ""},
    {"Клубок-понг", "Матч до трёх: у тебя и у кота по 3 жизни. Победа — кубок.", ""},
    {"Печатная гонка", "Набери слово, пока кот не добежал. Слова всё длиннее, кот всё быстрее.", ""},
    {"Змейка", "Классика: веди кота стрелками, собирай рыбу, не врезайся в хвост и стены.", ""},
    {"Мурбург",
     "Ретро-платформер: главы паутинщика, ведьмы, ночного стража и дракона, мини-боссы и Доктор Пылесос.",
     ""},
    {"Мурбург: Крыши",
     "Ретро-платформер паутинщика: спаси котят на ночных крышах, сломай машину Доктора Пылесоса и убегай.",
     "Крыши пройдены!"},
    {"Мурбург: Стройка",
     "Уровень 2: закат на стройке. Балки на кранах, доски, которые проваливаются, и бурильщики с шипом.",
     "Стройка пройдена!"},
    {"Мурбург: Метро", "Уровень 3: метро. Новое — заряженный выстрел, поезда, решётки и мини-босс Бурмашина.",
     "Метро пройдено!"},
    {"Мурбург: Порт",
     "Уровень 4: ночной порт. Вода, буйки, ленты, контейнеры на кранах и чайки-дроны с болтами.",
     "Порт пройден!"},
    {"Мурбург: Завод",
     "Уровень 5: завод. Прессы, пар, расплав и мини-босс Мегапылесос, который тянет к себе.",
     "Завод пройден!"},
    {"Мурбург: Небоскрёб",
     "Уровень 6: ночью на крышах небоскрёбов. Порывы ветра, люльки мойщиков и гаснущий неон.",
     "Небоскрёб пройден!"},
    {"Мурбург: Башня Доктора", "Финал главы: гроза над башней и бой с Доктором Пылесосом в три фазы.",
     "Доктор Пылесос повержен! Город спасён!"},
    {"Мурбург: Тыквенные огороды", "Глава ведьмы, уровень 1: огороды с тыквами. Учимся парить на метле.",
     "Огороды пройдены!"},
    {"Мурбург: Над крышами", "Уровень 2: полёт над крышами — антенны и голуби-дроны.", "Крыши позади!"},
    {"Мурбург: Дымовые трубы", "Уровень 3: дымовые трубы, тяга вверх и мини-босс Трубочист.",
     "Трубы пройдены!"},
    {"Мурбург: Ночной парк", "Уровень 4: ночной парк — тьма и светлячки.", "Парк пройден!"},
    {"Мурбург: Грозовые тучи", "Уровень 5: полёт сквозь грозу и мини-босс Тучесос.", "Гроза позади!"},
    {"Мурбург: Часовая башня", "Уровень 6: часовая башня — шестерни и маятники.", "Башня пройдена!"},
    {"Мурбург: Звёздосос", "Финал главы ведьмы: бой с Доктором у Звёздососа.", "Звёзды вернулись на небо!"},
    {"Мурбург: Ночные крыши",
     "Глава ночного стража, уровень 1: крыши. Крюк по прямой, планирование и бумеранг-лапка.",
     "Крыши под охраной!"},
    {"Мурбург: Рынок", "Уровень 2: ночной рынок — прожекторы роботов, прячься в тени.", "Рынок пройден!"},
    {"Мурбург: Мосты", "Уровень 3: мосты над рекой и мини-босс.", "Мосты пройдены!"},
    {"Мурбург: Канализация", "Уровень 4: канализация — темно, свет только от фонарика.",
     "Канализация пройдена!"},
    {"Мурбург: Музей", "Уровень 5: музей, лазерная сигнализация и мини-босс.", "Музей спасён!"},
    {"Мурбург: Стройка небоскрёба", "Уровень 6: стройка небоскрёба — вверх на крюках.", "Небоскрёб пройден!"},
    {"Мурбург: Логово Доктора", "Финал главы стража: логово Доктора Пылесоса.",
     "Логово Доктора разгромлено!"},
    {"Мурбург: Заснеженная окраина",
     "Глава дракона, уровень 1: снежная окраина. Огонь топит лёд, крылья — два взмаха в воздухе.",
     "Окраина пройдена!"},
    {"Мурбург: Ледяные пещеры", "Уровень 2: ледяные пещеры — печки, горячий воздух и удар вниз.",
     "Пещеры пройдены!"},
    {"Мурбург: Замёрзший водопад", "Уровень 3: замёрзший водопад и мини-босс Снегоуборщик.",
     "Водопад пройден!"},
    {"Мурбург: Потухший вулкан", "Уровень 4: потухший вулкан.", "Вулкан пройден!"},
    {"Мурбург: Фабрика холода", "Уровень 5: фабрика холода и Ледяной Мегапылесос.",
     "Фабрика холода остановлена!"},
    {"Мурбург: Ледяной дирижабль", "Уровень 6: ледяной дирижабль Доктора.", "Дирижабль позади!"},
    {"Мурбург: Морозильник", "Финал главы дракона: Доктор на Золотососе.", "Клад вернулся в пещеру!"},
}};

// Kinds below this value are the mini-games and the map hub; from here on each kind is treated as
// a level.
constexpr int firstLevel = int(GameKind::city);

const KindText& text(GameKind kind)
{
    // No bounds check: the kind must be a real case. The table is matched by position alone, so a
    // row out of order would give a kind another one's texts, and a row left out at the end would
    // leave null pointers.
    return texts[std::size_t(kind)];
}

// The chapter (0 hero, 1 witch, 2 guard, 3 dragon) and place (0 ... 6) of a level.
std::optional<std::pair<int, int>> chapterPlace(GameKind kind)
{
    const int index = int(kind) - firstLevel;
    if (index < 0)
        return std::nullopt;
    // The ninth kind after `city` has index 9, which gives chapter 1 and place 2: the witch's
    // third level. A case added behind the last level would count as a level of a chapter 4, so
    // other kinds belong before `city`.
    return std::pair{index / 7, index % 7};
}

bool inChapter(GameKind kind, int chapter)
{
    const auto place = chapterPlace(kind);
    // Kinds without a place belong to no chapter, so each chapter test is false for the mini-games
    // and the hub.
    return place && place->first == chapter;
}

} // namespace

const QStringList& GameKinds::medalNames()
{
    // In the order of the goals, so an index into goals() also names its medal here. Built once,
    // which lets the function return a reference.
    static const QStringList names{QStringLiteral("Бронза"), QStringLiteral("Серебро"),
                                   QStringLiteral("Золото")};
    return names;
}

QString title(GameKind kind)
{
    return QString::fromUtf8(text(kind).title);
}

QString about(GameKind kind)
{
    return QString::fromUtf8(text(kind).about);
}

std::optional<QString> finishTitle(GameKind kind)
{
    // The table holds an empty string for the other kinds; returning no value lets callers tell
    // them apart from a level without comparing texts.
    if (!isCityLevel(kind))
        return std::nullopt;
    return QString::fromUtf8(text(kind).finishTitle);
}

bool isCityLevel(GameKind kind)
{
    return chapterPlace(kind).has_value();
}

bool isWitchLevel(GameKind kind)
{
    return inChapter(kind, 1);
}

bool isGuardLevel(GameKind kind)
{
    return inChapter(kind, 2);
}

bool isDragonLevel(GameKind kind)
{
    return inChapter(kind, 3);
}

std::optional<int> platformerLevel(GameKind kind)
{
    // The hub is part of the platformer but is not a level, hence -1, while the levels count from
    // 0 across all chapters. Mini-games give no value, so callers must test for presence before
    // they look at the number.
    if (kind == GameKind::murburg)
        return -1;
    if (!isCityLevel(kind))
        return std::nullopt;
    return int(kind) - firstLevel;
}

std::optional<GameKind> nextCity(GameKind kind)
{
    const auto place = chapterPlace(kind);
    // The last place of a chapter has no successor, so finishing a chapter doesn't lead into the
    // next one. This check also keeps the addition below from running past the last level.
    if (!place || place->second == 6)
        return std::nullopt;
    return GameKind(int(kind) + 1);
}

std::optional<GameKind> requiredKind(GameKind kind)
{
    const auto place = chapterPlace(kind);
    // The mirror image of nextCity(): the first level of each chapter requires nothing, so
    // chapters don't depend on each other. The second witch level, index 8, requires index 7.
    if (!place || place->second == 0)
        return std::nullopt;
    return GameKind(int(kind) - 1);
}

QString lockLabel(GameKind kind)
{
    // A kind that requires nothing gets empty quotes, so the label makes sense only where
    // requiredKind() has a value.
    const auto required = requiredKind(kind);
    return QStringLiteral("Сначала «") + (required ? title(*required) : QString()) + QStringLiteral("»");
}

QString musicName(GameKind kind)
{
    // Handled first because the hub has no chapter place and would otherwise get a name built from
    // its own raw value, as the mini-games do at the end.
    if (kind == GameKind::murburg)
        return QStringLiteral("music_city");
    // Every chapter plays the hero chapter's track of the same place.
    if (const auto place = chapterPlace(kind))
        return QStringLiteral("music_") + rawValue(GameKinds::cityLevels[std::size_t(place->second)]);
    return QStringLiteral("music_") + rawValue(kind);
}

std::array<int, 3> goals(GameKind kind)
{
    // Each row must rise from bronze to gold, since medalsReached() counts goals and callers can
    // then read the count as the best medal. The numbers are in the kind's own score unit, such as
    // seconds for the chase.
    switch (kind) {
    case GameKind::chase:
        return {30, 60, 95};
    case GameKind::runner:
        return {15, 30, 60};
    case GameKind::fish:
        return {15, 30, 50};
    case GameKind::pong:
        return {1, 2, 3};
    case GameKind::typing:
    case GameKind::snake:
        return {10, 20, 35};
    case GameKind::murburg:
        return {1, 7, 21};
    // All levels share these goals, and so would a new kind without a case of its own.
    default:
        return {300, 800, 1100};
    }
}

int medalsReached(GameKind kind, int score)
{
    const auto g = goals(kind);
    // A score equal to a goal earns it: 60 in the chase meets 30 and 60 but not 95, so the result
    // is 2.
    return int(std::count_if(g.begin(), g.end(), [score](int goal) { return score >= goal; }));
}

QString goalLabel(GameKind kind, int index)
{
    // An index outside 0 to 2 takes the nearest medal instead of reading past the array.
    const int goal = goals(kind)[std::size_t(std::clamp(index, 0, 2))];
    switch (kind) {
    case GameKind::chase:
        return QString::number(goal) + QStringLiteral(" с");
    case GameKind::pong: {
        // A pong score of 1 to 3 stands for how well the match was won, so the goals are worded as
        // results and the number itself isn't shown.
        static const QStringList labels{QStringLiteral("победа"), QStringLiteral("−1 жизнь"),
                                        QStringLiteral("без потерь")};
        return labels[std::clamp(index, 0, 2)];
    }
    case GameKind::murburg:
        return QString::number(goal) + QStringLiteral(" кр.");
    case GameKind::runner:
    case GameKind::fish:
    case GameKind::typing:
    case GameKind::snake:
        return QString::number(goal);
    default:
        // A level's first goal reads as reaching the exit rather than as its 300 points; the other
        // two show their numbers.
        return index == 0 ? QStringLiteral("выход") : QString::number(goal);
    }
}

QString unit(GameKind kind, int score)
{
    switch (kind) {
    case GameKind::chase:
        return QString::number(score) + QStringLiteral(" с");
    case GameKind::pong: {
        // Indexed by the score itself: 0 is a lost match, and 1 to 3 are the cups in medal order.
        // Clamping keeps any other score within the list.
        static const QStringList phrases{QStringLiteral("проигрыш"), QStringLiteral("бронзовый кубок"),
                                         QStringLiteral("серебряный кубок"), QStringLiteral("золотой кубок")};
        return phrases[std::clamp(score, 0, 3)];
    }
    case GameKind::runner:
        // Russian nouns take three forms after numbers, listed here as for 1, 2 and 5: 1 прыжок, 2
        // прыжка, 5 прыжков. The calls below keep the same order.
        return declined(score, {"прыжок", "прыжка", "прыжков"});
    case GameKind::fish:
    case GameKind::snake:
        return declined(score, {"рыбка", "рыбки", "рыбок"});
    case GameKind::typing:
        return declined(score, {"слово", "слова", "слов"});
    case GameKind::murburg:
        return declined(score, {"уровень", "уровня", "уровней"});
    default:
        return declined(score, {"очко", "очка", "очков"});
    }
}
