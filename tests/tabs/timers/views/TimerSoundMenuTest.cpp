/*
 * Runs the sound menu over a live engine and reads it back in two forms: the plain list of
 * entries, and the QMenu as it stands once it is about to open. Choosing an entry stores the sound
 * in the engine and plays it, and the menu's symbol and ticks then follow what the engine holds.
 */
#include "../TimerFixture.h"

#include "tabs/timers/views/TimerSoundMenu.h"

#include <QMenu>

namespace {

// The menu as it reads: each title, "✓" after the ticked one.
QStringList shown(const QList<MenuEntry>& entries)
{
    QStringList lines;
    for (const MenuEntry& entry : entries)
        lines << entry.title + (entry.checked.value_or(false) ? QStringLiteral(" ✓") : QString());
    return lines;
}

} // namespace

TEST_F(TimerFixture, TheSoundMenuTicksTheSoundAndPlaysAChoiceButSilence)
{
    engine->setSound(QStringLiteral("Hero"));
    const TimerSoundMenu menu(*engine);
    EXPECT_EQ(menu.toolTip(), str("Звук таймера"));
    EXPECT_EQ(menu.symbol(), QStringLiteral("speaker.wave.2"));
    EXPECT_EQ(shown(menu.entries()), (QStringList{str("Стекло"), str("Пинг"), str("Герой ✓"), str("Субмарина"),
                                                  str("Фанк"), str("Мурр"), str("Динь"), str("Без звука")}));

    // The entries are asked for anew after the action, since a list already taken keeps the ticks
    // it was made with.
    menu.entries().at(1).action();
    EXPECT_EQ(engine->sound(), QStringLiteral("Ping"));
    EXPECT_EQ(played, QStringList{QStringLiteral("Ping")});
    EXPECT_EQ(shown(menu.entries()).at(1), str("Пинг ✓"));

    // Silence is stored, plays nothing, and crosses the speaker out.
    menu.entries().last().action();
    EXPECT_EQ(engine->sound(), QString());
    EXPECT_EQ(played, QStringList{QStringLiteral("Ping")});
    EXPECT_EQ(menu.symbol(), QStringLiteral("speaker.slash"));
    EXPECT_EQ(shown(menu.entries()).last(), str("Без звука ✓"));
}

TEST_F(TimerFixture, TheSoundMenuIsMadeAsItOpens)
{
    const TimerSoundMenu menu(*engine);
    engine->setSound(QStringLiteral("Funk"));
    // The sound changed after the menu was constructed. This signal stands for opening it, and
    // afterwards the tick must be on the new sound.
    Q_EMIT menu.menu()->aboutToShow();
    QStringList ticked;
    for (const QAction* item : menu.menu()->actions())
        if (item->isChecked())
            ticked << item->text();
    EXPECT_EQ(ticked, QStringList{str("Фанк")});
    EXPECT_EQ(menu.menu()->actions().size(), CatTimer::sounds().size());
}
