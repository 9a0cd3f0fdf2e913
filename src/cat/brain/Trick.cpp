/*
 * Answers questions about a trick from one constant table, indexed by the enum's value. The text
 * is kept as UTF-8 literals and turned into a new QString on each call.
 */
#include "cat/brain/Trick.h"

#include <array>

namespace {

struct TrickInfo {
    const char* title;
    const char* symbol;
    // Sitting and lying share level 1; each later trick opens one level higher, up to 8.
    int level;
    // Separated by '|'.
    const char* words;
};

// By case order of Trick.
constexpr std::array<TrickInfo, caseCount<Trick>()> tricks{{
    {"Сидеть", "arrow.down.to.line", 1, "сидеть|сядь|садись|сид"},
    {"Лежать", "bed.double", 1, "лежать|ляг|ложись|лежа"},
    {"Дай лапу", "hand.raised", 2, "лап|дай лапу|пять"},
    {"Служить", "figure.stand", 3, "служ|стойк|встань"},
    {"Прыжок", "arrow.up", 4, "прыг|прыжок|гоп|ап"},
    {"Поймай хвост", "arrow.triangle.2.circlepath", 5, "хвост|кружись|покружись"},
    {"Притворись мёртвым", "zzz", 6, "мёртв|мертв|умри|бах|пиф"},
    {"Поклон", "theatermasks", 7, "поклон|кланяйся|поклонись"},
    {"Ищи клад", "sparkles", 8, "клад|копай|ищи"},
}};

const TrickInfo& info(Trick trick)
{
    // Rows must follow the enum's order: the array's size is checked, but swapped rows would still
    // compile.
    return tricks[std::size_t(trick)];
}

} // namespace

QString title(Trick trick)
{
    return QString::fromUtf8(info(trick).title);
}

QString symbol(Trick trick)
{
    return QString::fromUtf8(info(trick).symbol);
}

int unlockLevel(Trick trick)
{
    return info(trick).level;
}

QStringList words(Trick trick)
{
    // Spaces survive the split, so paw gives three entries, one of them two words long.
    return QString::fromUtf8(info(trick).words).split(u'|');
}
