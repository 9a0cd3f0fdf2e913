/*
 * Gives a boss its hit points, name and defeat text by kind, with the gold flag overriding both
 * texts.
 */
#include "platformer/game/CityRecords.h"

#include <array>

namespace {
QString byKind(int kind, const std::array<const char*, 10>& texts)
{
    // A kind outside 0 to 9 reads entry 0, which keeps the index inside the array.
    return QString::fromUtf8(texts[std::size_t(kind >= 0 && kind < 10 ? kind : 0)]);
}
} // namespace

int Boss::maxHP() const
{
    return kind == 2 || kind == 5 ? 12 : 8;
}

QString Boss::name() const
{
    if (gold)
        return QStringLiteral("Доктор на Золотососе");
    return byKind(kind, {"Бурмашина", "Мегапылесос", "Доктор Пылесос", "Трубочист", "Тучесос", "Доктор Пылесос",
                         "Бульдозер", "Сторож", "Снегоуборщик", "Ледяной Мегапылесос"});
}

QString Boss::defeatText() const
{
    if (gold)
        return QStringLiteral("Золотосос разбит!");
    // Kinds 2 and 5 share a name but part ways here.
    return byKind(kind, {"Бурмашина сломана!", "Мегапылесос сломан!", "Доктор Пылесос повержен!", "Трубочист сломан!",
                         "Тучесос разогнан!", "Звёздосос разбит!", "Бульдозер сломан!", "Сторож сломан!",
                         "Снегоуборщик сломан!", "Ледяной Мегапылесос разморожен!"});
}
