/*
 * Drives the whole timers page as a user would, with clicks, typed names and menu actions, and
 * checks both the page and the engine behind it. The page shows either one large timer or the
 * setting area, and the column beside it lists the other timers and the preset chips. Which timer
 * is large comes from the page's selection, with the most recently started one as the fallback.
 * Engine changes made behind the page's back must show up too, so many cases call the engine
 * directly and then look at the widgets.
 */
#include "../TimerFixture.h"

#include "shell/PlainButton.h"
#include "support/FakeHaptics.h"
#include "support/ScopedDefaults.h"
#include "tabs/timers/views/BigTimerView.h"
#include "tabs/timers/views/PresetChip.h"
#include "tabs/timers/views/TimeWheel.h"
#include "tabs/timers/views/TimerListColumn.h"
#include "tabs/timers/views/TimerPickArea.h"
#include "tabs/timers/views/TimerRow.h"
#include "tabs/timers/views/TimerTabView.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>

namespace {

// The timers page over an engine on virtual time, 472 points wide as in the
// shelf panel, made and shown afresh as the panel's page switch makes it.
class TimerTabTest : public TimerFixture {
protected:
    ScopedDefaults settings;
    FakeHaptics haptics;
    // Null until open() runs, and the helpers below dereference it unchecked, so a case has to
    // call open() before using them.
    std::unique_ptr<TimerTabView> tab;

    // The new page is built before the assignment destroys the old one, so both briefly share the
    // engine. References into an earlier page's widgets are dead after a second call.
    TimerTabView& open()
    {
        tab = std::make_unique<TimerTabView>(*engine, time, time, haptics);
        tab->resize(472, int(TimerTabView::pageHeight));
        tab->show();
        return *tab;
    }

    TimerPickArea& pick() const { return tab->pickArea(); }
    QList<int> wheels() const
    {
        return {pick().hours().value(), pick().minutes().value(), pick().seconds().value()};
    }
    void setWheels(int h, int m, int s) const
    {
        pick().hours().setValue(h);
        pick().minutes().setValue(m);
        pick().seconds().setValue(s);
    }
    void click(QWidget& button) const
    {
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    }

    // The ids come in the order the rows are listed, so comparisons check the order as well as the
    // content.
    QList<QUuid> listed() const
    {
        QList<QUuid> ids;
        for (const TimerRow* row : tab->listColumn().rows())
            ids.append(row->timer().id);
        return ids;
    }
    QStringList menuTitles(QMenu& menu) const
    {
        QStringList titles;
        for (const QAction* action : menu.actions())
            titles.append(action->text());
        return titles;
    }
};

TEST_F(TimerTabTest, TheWheelsOpenOnTheLastLengthStarted)
{
    open();
    EXPECT_EQ(wheels(), (QList<int>{0, 5, 0})) << "the engine's default of 300 s";
    // 754 s is 12 min 34 s. The open page keeps its wheels, so a length stored meanwhile does not
    // disturb what the user is setting; hiding and showing it reads the value again.
    engine->setLastSeconds(754);
    EXPECT_EQ(wheels(), (QList<int>{0, 5, 0})) << "read when the page is shown";
    tab->hide();
    tab->show();
    EXPECT_EQ(wheels(), (QList<int>{0, 12, 34}));
    // 90061 s is 25 h 1 min 1 s; the 25 is held at 23 while minutes and seconds stay as they are.
    engine->setLastSeconds(90061);
    open();
    EXPECT_EQ(wheels(), (QList<int>{23, 1, 1})) << "hours beyond the wheel stay on its last number";
}

TEST_F(TimerTabTest, AZeroLengthCannotBeStarted)
{
    open();
    setWheels(0, 0, 0);
    PlainButton& start = pick().startButton();
    EXPECT_FALSE(start.isEnabled());
    EXPECT_NEAR(start.look().fill.alphaF(), 0.3, 0.01);
    EXPECT_NEAR(start.look().ink.alphaF(), 0.4, 0.01);
    // Return in the name field and a direct start() do not go through the disabled button, so the
    // zero length has to be refused on those ways too.
    pick().nameField().setText(str("Чай"));
    QTest::keyClick(&pick().nameField(), Qt::Key_Return);
    tab->start();
    EXPECT_TRUE(engine->timers().isEmpty());
    pick().seconds().setValue(1);
    EXPECT_TRUE(start.isEnabled());
    EXPECT_NEAR(start.look().fill.alphaF(), 0.9, 0.01);
}

TEST_F(TimerTabTest, StartTrimsTheNameOrNamesTheTimerByItsLength)
{
    open();
    engine->start({str("Занят"), 60, 0}); // colour 0 is taken, so the next is 1
    struct Case {
        const char* typed;
        const char* name;
    };
    // The wheels are set to 1:02:05, which is 3600 + 120 + 5 = 3725 s. A name of blanks counts as
    // empty and is replaced by the length in words.
    const Case cases[] = {{"  \tЧай \t", "Чай"}, {" \t  ", "1 ч 2 мин 5 с"}, {"", "1 ч 2 мин 5 с"}};
    for (const Case& c : cases) {
        // A timer shows large: "Ещё один таймер" brings the setting area.
        click(*tab->bigView().findChild<PlainButton*>(QStringLiteral("more")));
        setWheels(1, 2, 5);
        pick().nameField().setText(str(c.typed));
        QTest::keyClick(&pick().nameField(), Qt::Key_Return);
        const RunningTimer& t = engine->timers().last();
        EXPECT_EQ(t.name, str(c.name)) << c.typed;
        EXPECT_EQ(t.seconds, 3725);
        EXPECT_EQ(tab->current(), t.id) << "the new timer shows large";
        EXPECT_EQ(tab->selected(), t.id);
        EXPECT_FALSE(tab->picking());
        EXPECT_TRUE(pick().nameField().text().isEmpty());
        EXPECT_EQ(wheels(), (QList<int>{1, 2, 5})) << "the wheels keep their values";
        EXPECT_EQ(engine->lastSeconds(), 3725);
    }
    // Index 0 is the timer started by hand above, so index 1 is the first one started from the
    // page.
    EXPECT_EQ(engine->timers().at(1).color, 1) << "the colour nextColor gives";
}

TEST_F(TimerTabTest, TheLargeTimerFallsBackToTheMostRecentOneAndThenToTheSettingArea)
{
    const QUuid a = startTimer(str("A"), 300);
    const QUuid b = startTimer(str("B"), 300);
    const QUuid c = startTimer(str("C"), 300);
    open();
    EXPECT_EQ(tab->current(), c) << "nothing selected: the last started";
    EXPECT_EQ(listed(), (QList<QUuid>{a, b}));

    // Clicking a row selects its timer. C, large only as the fallback, goes back into the list in
    // its starting order, after B.
    click(*tab->listColumn().rows().first());
    EXPECT_EQ(tab->current(), a);
    EXPECT_EQ(listed(), (QList<QUuid>{b, c})) << "the large one moves to the list";

    // Resetting the large timer removes it from the engine. The selection still holds A's id,
    // which matches no timer now, so the page falls back to C, the latest of those left.
    click(*tab->bigView().findChild<PlainButton*>(QStringLiteral("reset")));
    EXPECT_EQ(tab->current(), c);
    EXPECT_EQ(tab->selected(), a) << "selected is left as it was";
    engine->stop(c);
    engine->stop(b);
    EXPECT_FALSE(tab->current());
    EXPECT_TRUE(pick().isVisible());
    EXPECT_FALSE(pick().backButton().isVisible()) << "no timer to go back to";
    EXPECT_EQ(tab->listColumn().chips().size(), 3) << "the presets started stay as chips";
}

TEST_F(TimerTabTest, OneMoreTimerShowsTheSettingAreaWithTheWayBack)
{
    const QUuid a = startTimer(str("A"), 300);
    const QUuid b = startTimer(str("B"), 60);
    open();
    // While picking, no timer is large, so the list has to hold both instead of leaving one out.
    click(*tab->bigView().findChild<PlainButton*>(QStringLiteral("more")));
    EXPECT_TRUE(tab->picking());
    EXPECT_FALSE(tab->current());
    EXPECT_EQ(listed(), (QList<QUuid>{a, b})) << "every timer in the list";
    EXPECT_TRUE(pick().backButton().isVisible());
    EXPECT_EQ(pick().backButton().toolTip(), str("Назад к таймеру"));

    // A is stopped and B runs out after its 60 s, so once the ring is silenced the engine is empty
    // while the page is still picking.
    engine->stop(a);
    time.advance(60);
    engine->silence();
    EXPECT_FALSE(pick().backButton().isVisible()) << "the last timer ended meanwhile";

    // A timer started through the engine brings the way back without ending the picking; only the
    // click on the button does that.
    startTimer(str("C"), 60);
    EXPECT_TRUE(pick().backButton().isVisible());
    click(pick().backButton());
    EXPECT_FALSE(tab->picking());
    EXPECT_TRUE(tab->bigView().isVisible());
}

TEST_F(TimerTabTest, TheLargeTimerShowsPauseAdditionsAndItsSetLength)
{
    const QUuid id = startTimer(str("Чай"), 300, 4);
    open();
    BigTimerView& big = tab->bigView();
    auto* pause = big.findChild<PlainButton*>(QStringLiteral("pause"));
    EXPECT_EQ(pause->text(), str("Пауза"));
    EXPECT_EQ(big.ringText(), str("5:00"));
    EXPECT_EQ(big.redrawInterval(), 1);

    // 300 + 60 + 300 = 660 s, read as 11:00. The additions go into the total and leave the set
    // length alone, so the two fields differ from here on.
    click(*big.findChild<PlainButton*>(QStringLiteral("plusMinute")));
    click(*big.findChild<PlainButton*>(QStringLiteral("plusFive")));
    EXPECT_DOUBLE_EQ(timer(0).total, 660);
    EXPECT_EQ(big.ringText(), str("11:00"));
    EXPECT_EQ(big.timer().seconds, 300) << "the set length stays";

    // 660 - 330 = 330 s are left, which is 5:30.
    time.advance(330);
    EXPECT_EQ(big.ringText(), str("5:30"));
    click(*pause);
    EXPECT_TRUE(timer(0).paused());
    EXPECT_EQ(pause->text(), str("Продолжить"));
    EXPECT_EQ(pause->symbol(), str("play.fill"));
    EXPECT_DOUBLE_EQ(big.ringTextOpacity(), 0.45);
    EXPECT_EQ(big.redrawInterval(), 0) << "a paused timer is not redrawn";
    click(*pause);
    EXPECT_EQ(timer(0).id, id);
    EXPECT_FALSE(timer(0).paused());
}

TEST_F(TimerTabTest, ChipsPutFavouritesFirstWithAStarAndShowEachPresetOnce)
{
    startTimer(str("Паста"), 540, 6);
    startTimer(str("5 мин"), 300, 4);
    startTimer(str("Яйца"), 420, 1);
    engine->toggleFavorite({str("Яйца"), 420, 1});
    engine->toggleFavorite({str("Чай"), 300, 2});
    // Stopping takes timers out of the engine's list, so the loop walks a copy.
    for (const RunningTimer& t : QList<RunningTimer>(engine->timers()))
        engine->stop(t.id);
    open();
    // Favourites come first, in the order they were marked, then the recent presets, newest first.
    // "Яйца" is both, and appears only among the favourites.
    const QList<TimerPreset> expected{
        {str("Яйца"), 420, 1}, {str("Чай"), 300, 2}, {str("5 мин"), 300, 4}, {str("Паста"), 540, 6}};
    EXPECT_EQ(tab->chips(), expected);
    const QList<PresetChip*> chips = tab->listColumn().chips();
    ASSERT_EQ(chips.size(), 4);
    EXPECT_TRUE(chips[0]->favorite());
    EXPECT_TRUE(chips[1]->favorite());
    EXPECT_FALSE(chips[2]->favorite());
    EXPECT_EQ(chips[1]->lengthText(), str("5:00")) << "a name of the user's own shows the length";
    EXPECT_EQ(chips[2]->lengthText(), QString()) << "a name that is the length shows it once";
    EXPECT_EQ(chips[3]->toolTip(), str("Запустить: Паста, 9 мин"));
    EXPECT_FALSE(tab->listColumn().hintShown()) << "chips take the hint's place";
    // With two columns the four chips make two rows, and chips 2 and 3 share the second.
    EXPECT_NEAR(chips[2]->width(), chips[3]->width(), 1) << "two columns side by side";
    EXPECT_EQ(chips[2]->y(), chips[3]->y());
    EXPECT_GE(chips[2]->width(), TimerListColumn::chipColumn);
    EXPECT_EQ(TimerListColumn::chipColumns(264), 2);
    EXPECT_EQ(TimerListColumn::chipColumns(60), 1);
}

TEST_F(TimerTabTest, AChipStartsItsOwnPresetLargeAndItsMenuFitsWhatItIs)
{
    engine->toggleFavorite({str("Чай"), 300, 6});
    startTimer(str("Паста"), 540, 6);
    // The stopped timer leaves its preset among the recent ones, which gives the second menu below
    // something to act on.
    engine->stop(timer(0).id);
    open();
    click(*tab->listColumn().chips().first());
    const RunningTimer& t = engine->timers().last();
    EXPECT_EQ(t.name, str("Чай"));
    EXPECT_EQ(t.color, 6) << "the preset's colour, not nextColor's";
    EXPECT_EQ(tab->current(), t.id);

    // The menu is chosen by the preset passed in: a favourite can only be unmarked here, while a
    // recent one can be marked or forgotten.
    std::unique_ptr<QMenu> favorite = tab->chipMenu({str("Чай"), 300, 6});
    EXPECT_EQ(menuTitles(*favorite), QStringList{str("Убрать из избранного")});
    std::unique_ptr<QMenu> recent = tab->chipMenu({str("Паста"), 540, 6});
    EXPECT_EQ(menuTitles(*recent), (QStringList{str("В избранное"), str("Убрать из недавних")}));
    recent->actions().at(1)->trigger();
    EXPECT_FALSE(engine->recent().contains(TimerPreset{str("Паста"), 540, 6}));
}

TEST_F(TimerTabTest, TheColourMenuChecksTheTimersColourAndItsFavouriteFollowsTheColour)
{
    const QUuid id = startTimer(str("Чай"), 300, 10); // drawn and checked as 10 & 7 = 2
    open();
    std::unique_ptr<QMenu> menu = tab->colorMenu(id);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menuTitles(*menu), (QStringList{str("Цвет"), str("В избранное")}));
    QMenu* colors = menu->actions().first()->menu();
    ASSERT_EQ(colors->actions().size(), 8);
    QStringList checked;
    for (const QAction* action : colors->actions())
        if (action->isChecked())
            checked.append(action->text());
    EXPECT_EQ(checked, QStringList{str("Розовый")});

    // The favourite keeps the raw colour 10 and not the masked 2, so it matches the timer's own
    // preset exactly.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(engine->favorites(), (QList<TimerPreset>{{str("Чай"), 300, 10}}));
    EXPECT_EQ(menuTitles(*tab->colorMenu(id)).last(), str("Убрать из избранного"));

    // The temporary menu lives until the end of the whole statement, so the chain down to
    // trigger() works on live objects. A pointer kept from it would dangle on the next line.
    tab->colorMenu(id)->actions().first()->menu()->actions().at(5)->trigger();
    EXPECT_EQ(timer(0).color, 5);
    EXPECT_EQ(menuTitles(*tab->colorMenu(id)).last(), str("В избранное"))
        << "another colour is another preset";
    // With its timer gone there is nothing to build a menu for, and the pointer returned is null.
    engine->stop(id);
    EXPECT_FALSE(tab->colorMenu(id));
}

TEST_F(TimerTabTest, TheHintShowsOnlyWhenThereIsNothingAtAll)
{
    open();
    EXPECT_TRUE(tab->listColumn().hintShown());
    EXPECT_TRUE(tab->listColumn().rows().isEmpty());
    engine->toggleFavorite({str("Чай"), 300, 2});
    EXPECT_FALSE(tab->listColumn().hintShown());
    // The second toggle unmarks the favourite, and forgetting removes the preset that starting had
    // made recent. What remains is a running timer with no chip, the one case where both chips and
    // hint are absent.
    engine->toggleFavorite({str("Чай"), 300, 2});
    engine->start({str("Чай"), 300, 2});
    engine->forget({str("Чай"), 300, 2});
    EXPECT_TRUE(tab->listColumn().chips().isEmpty());
    EXPECT_FALSE(tab->listColumn().hintShown()) << "timers but no chips: nothing in its place";
}

TEST_F(TimerTabTest, OnlyWhatRunsAndShowsIsRedrawnEverySecond)
{
    const QUuid a = startTimer(str("A"), 300);
    startTimer(str("B"), 300);
    open();
    // B is the large timer, so the list holds A alone and its pace depends on A only.
    EXPECT_EQ(tab->listColumn().redrawInterval(), 1);
    engine->pause(a);
    EXPECT_EQ(tab->listColumn().redrawInterval(), 0) << "the list holds only a paused timer";
    // Read while A is paused, so this value must survive the next 10 s unchanged and then drop by
    // exactly 10 once A runs again.
    const double before = tab->listColumn().rows().first()->timeLeft();
    time.advance(10);
    EXPECT_EQ(tab->listColumn().rows().first()->timeLeft(), before);
    engine->resume(a);
    time.advance(10);
    EXPECT_DOUBLE_EQ(tab->listColumn().rows().first()->timeLeft(), before - 10) << "rows move with the tick";
    // B still runs, and A too, so only the page being hidden can bring both paces to 0.
    tab->hide();
    EXPECT_EQ(tab->listColumn().redrawInterval(), 0);
    EXPECT_EQ(tab->bigView().redrawInterval(), 0);
}

} // namespace
