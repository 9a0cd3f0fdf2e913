/*
 * Keeps the goal, reward and task line of each quest kind in one table, which the static lookups
 * of Quest index by the kind's number.
 */
#include "settings/coins/Quest.h"

namespace {

struct QuestRow {
    int goal;
    int reward;
    const char* title;
};

// By kind, in case order.
constexpr QuestRow questRows[] = {
    {3, 8, "Погладь кота 3 раза"},
    {1, 8, "Запиши заметку через Ctrl+"},
    {2, 8, "Положи 2 вещи на полку"},
    {1000, 10, "Напечатай 1000 символов"},
    {1, 10, "Сделай перерыв 5 минут"},
    {2000, 11, "Напечатай 2000 символов"},
    {1, 11, "Найди кота в прятках"},
    {1, 8, "Сыграй в любую мини-игру"},
};
// A kind added without its row stops the build here; rows in the wrong order would not.
static_assert(std::size(questRows) == allCases<QuestKind>().size());

const QuestRow& row(QuestKind kind) { return questRows[std::size_t(kind)]; }

} // namespace

int Quest::goal(Kind kind) { return row(kind).goal; }

int Quest::reward(Kind kind) { return row(kind).reward; }

QString Quest::title(Kind kind, const QString& noteKey)
{
    const QString text = QString::fromUtf8(row(kind).title);
    // With "ё" the note line ends in "Ctrl+ё".
    return kind == Kind::note ? text + noteKey : text;
}
