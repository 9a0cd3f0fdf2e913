/*
 * Holds the names and intro texts of the levels as fixed tables of seven entries per chapter, and
 * picks entries from them by level number. A level number splits by sevens: the quotient picks the
 * chapter, the remainder the position in its tables. A name and a story at the same index belong
 * to the same level, so reordering one table means reordering its partner. The tables are built
 * once and handed out by const reference, while a lookup by level returns a copy.
 */
#include "platformer/game/CityChapters.h"

#include <algorithm>

namespace CityChapters {

// Both arguments are forced into range before indexing, so there is no failure result: kind(4, 9)
// reads chapter 0 at position 6.
GameKind kind(int chapter, int position)
{
    // Pointers keep the chapter tables uncopied. Their order is the chapter numbering, and an
    // entry left out would leave a null pointer at the end.
    static constexpr std::array<const GameKindChapter*, count> chapters{
        &GameKinds::cityLevels, &GameKinds::witchLevels, &GameKinds::guardLevels, &GameKinds::dragonLevels};
    // A chapter too high goes back to 0, not to the nearest one, unlike the position, which is
    // clamped to the nearest end.
    const int c = chapter >= 1 && chapter <= 3 ? chapter : 0;
    return (*chapters[std::size_t(c)])[std::size_t(std::clamp(position, 0, levelsPerChapter - 1))];
}

const Names& levelNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A missing name would still compile and leave an empty string at the end.
    static const Names names{
        QStringLiteral("Крыши"),     QStringLiteral("Стройка"),   QStringLiteral("Метро"),
        QStringLiteral("Порт"),      QStringLiteral("Завод"),     QStringLiteral("Небоскрёб"),
        QStringLiteral("Башня Доктора Пылесоса"),
    };
    return names;
}

const Names& witchNames()
{
    // Index 0 here is level 7 and index 6 is level 13.
    static const Names names{
        QStringLiteral("Тыквенные огороды"), QStringLiteral("Над крышами"),   QStringLiteral("Дымовые трубы"),
        QStringLiteral("Ночной парк"),       QStringLiteral("Грозовые тучи"), QStringLiteral("Часовая башня"),
        QStringLiteral("Звёздосос"),
    };
    return names;
}

const Names& guardNames()
{
    static const Names names{
        QStringLiteral("Ночные крыши"), QStringLiteral("Рынок"), QStringLiteral("Мосты"),
        QStringLiteral("Канализация"),  QStringLiteral("Музей"), QStringLiteral("Стройка небоскрёба"),
        QStringLiteral("Логово Доктора"),
    };
    return names;
}

const Names& dragonNames()
{
    static const Names names{
        QStringLiteral("Заснеженная окраина"), QStringLiteral("Ледяные пещеры"),  QStringLiteral("Замёрзший водопад"),
        QStringLiteral("Потухший вулкан"),     QStringLiteral("Фабрика холода"), QStringLiteral("Ледяной дирижабль"),
        QStringLiteral("Морозильник"),
    };
    return names;
}

const Stories& stories()
{
    // The outer braces are the std::array's, the inner ones its built-in array's; each pair then
    // fills story and tip in that order.
    static const Stories pairs{{
        {QStringLiteral("Доктор Пылесос ворует рыбок у всего Мурбурга и запирает котят в клетки."),
         QStringLiteral("Паутинщик выходит на ночные крыши. Найди машину Доктора и сломай её!")},
        {QStringLiteral("Следы ведут на стройку: здесь Доктор возводит свою башню."),
         QStringLiteral("Доски гнилые, а у бурильщиков шип — сначала паутина!")},
        {QStringLiteral("В метро Доктор прячет украденное и выпустил Бурмашину."),
         QStringLiteral("Новый приём: держи X на земле — заряженный выстрел!")},
        {QStringLiteral("Рыбок грузят на корабли в ночном порту."),
         QStringLiteral("Не упади в воду и не стой под чайками-дронами.")},
        {QStringLiteral("На заводе Доктор собрал Мегапылесос."),
         QStringLiteral("Сломай его, пока он не засосал весь город!")},
        {QStringLiteral("С крыш небоскрёбов уже видна башня Доктора."),
         QStringLiteral("Ветер сильный, а неон гаснет — не останавливайся!")},
        {QStringLiteral("Гроза над башней. Доктор Пылесос ждёт на крыше."),
         QStringLiteral("Последний бой: верни городу рыбок!")},
    }};
    return pairs;
}

const Stories& witchStories()
{
    // Keys named in the tips are plain text, not read from the key bindings, so a changed key
    // needs its tip changed here too.
    static const Stories pairs{{
        {QStringLiteral("Доктор Пылесос построил Звёздосос и засосал все звёзды. Над Мурбургом вечная тьма."),
         QStringLiteral("Ведьма начинает с огородов: собери упавшие звёзды. Держи пробел в прыжке — метла!")},
        {QStringLiteral("Звёзды уносят на крышу. Лети за ними!"), QStringLiteral("Антенны и голуби-дроны — не задень.")},
        {QStringLiteral("Дым из труб тянет вверх, а сажа гасит ману."), QStringLiteral("Внизу ждёт Трубочист-робот.")},
        {QStringLiteral("В парке погасли фонари."), QStringLiteral("Светлячки дают свет и ману.")},
        {QStringLiteral("Звёздосос прячется в грозовых тучах."),
         QStringLiteral("Молнии бьют туда, где мигает метка.")},
        {QStringLiteral("Часовая башня — последний подъём."), QStringLiteral("Шестерни крутятся, маятники качаются.")},
        {QStringLiteral("Звёздосос и Доктор Пылесос."), QStringLiteral("Последний бой: верни звёзды на небо!")},
    }};
    return pairs;
}

const Stories& guardStories()
{
    static const Stories pairs{{
        {QStringLiteral("Ночью по Мурбургу шныряют пылесосы-воришки Доктора Пылесоса: тащат миски, клубки и котят."),
         QStringLiteral("Ночной страж выходит в патруль. Крюк, плащ и бумеранг-лапка — вперёд!")},
        {QStringLiteral("Воришки прячут добычу на ночном рынке."),
         QStringLiteral("Роботы светят прожекторами — держись в тени.")},
        {QStringLiteral("Добычу везут через реку."), QStringLiteral("Мосты, ветер и охранник на том берегу.")},
        {QStringLiteral("Следы уходят под землю."), QStringLiteral("В канализации темно — свет только от фонарика.")},
        {QStringLiteral("Доктор хочет украсть из музея Большую Рыбу."),
         QStringLiteral("Лазерная сигнализация и сторож-робот.")},
        {QStringLiteral("Логово Доктора — на верху стройки."), QStringLiteral("Вверх на крюках!")},
        {QStringLiteral("Логово Доктора Пылесоса."), QStringLiteral("Последний бой ночной смены.")},
    }};
    return pairs;
}

const Stories& dragonStories()
{
    // The last chapter's pairs, for levels 21 to 27, in the order of dragonNames().
    static const Stories pairs{{
        {QStringLiteral("Доктор Пылесос заморозил драконью долину, а его пылесосы высосали драконий клад."),
         QStringLiteral("Монеты разбросаны по снегу, котята вмёрзли в лёд. Держи X — огонь растопит лёд!")},
        {QStringLiteral("Следы снегоходов уходят в ледяные пещеры."),
         QStringLiteral("Разожги печки огнём — горячий воздух поднимет. Треснувший лёд — удар вниз.")},
        {QStringLiteral("Замёрзший водопад охраняет Снегоуборщик."),
         QStringLiteral("Сначала растопи его ледяную броню.")},
        {QStringLiteral("Вулкан потух от холода."), QStringLiteral("Разожги жаровни.")},
        {QStringLiteral("Фабрика холода делает лёд для Морозильника."),
         QStringLiteral("Форсунки замораживают всё обратно.")},
        {QStringLiteral("Доктор грузит клад на ледяной дирижабль."), QStringLiteral("Высоко и ветрено — береги крылья.")},
        {QStringLiteral("Морозильник и Золотосос Доктора Пылесоса."), QStringLiteral("Последний бой: верни клад!")},
    }};
    return pairs;
}

namespace {
// Returns a chapter's names and stories together so that both lookups choose the chapter by the
// same rule. It does no range check: the callers must have ruled out levels outside the tables.
std::pair<const Names*, const Stories*> chapterOf(int level)
{
    // Level 16 gives 16 / 7 = 2, the guard tables. The default takes 3, but would also take a
    // level past the end, such as 28.
    switch (level / levelsPerChapter) {
    case 0: return {&levelNames(), &stories()};
    case 1: return {&witchNames(), &witchStories()};
    case 2: return {&guardNames(), &guardStories()};
    default: return {&dragonNames(), &dragonStories()};
    }
}
} // namespace

QString levelName(int level)
{
    // Needed before the division: -1 / 7 is 0 and -1 % 7 is -1, which as a size_t would index far
    // outside the array.
    if (level < 0 || level >= count * levelsPerChapter)
        return {};
    // For level 16 the remainder is 2, the third guard name.
    return (*chapterOf(level).first)[std::size_t(level % levelsPerChapter)];
}

Story story(int level)
{
    // The same bounds as in levelName(), so a level has both a name and a story or neither; here
    // the empty result is a Story with two empty strings.
    if (level < 0 || level >= count * levelsPerChapter)
        return {};
    return (*chapterOf(level).second)[std::size_t(level % levelsPerChapter)];
}

} // namespace CityChapters
