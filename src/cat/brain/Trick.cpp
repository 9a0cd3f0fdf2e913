#include "cat/brain/Trick.h"

#include <array>

namespace {

struct TrickInfo {
    const char* title;
    int level;
};

// By case order of Trick.
constexpr std::array<TrickInfo, caseCount<Trick>()> tricks{{
    {"Сидеть", 1},
    {"Лежать", 1},
    {"Дай лапу", 2},
    {"Служить", 3},
    {"Прыжок", 4},
    {"Поймай хвост", 5},
    {"Притворись мёртвым", 6},
    {"Поклон", 7},
    {"Ищи клад", 8},
}};

} // namespace

QString title(Trick trick)
{
    return QString::fromUtf8(tricks[std::size_t(trick)].title);
}

int unlockLevel(Trick trick)
{
    return tricks[std::size_t(trick)].level;
}
