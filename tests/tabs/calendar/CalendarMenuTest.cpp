/*
 * Works the calendar menu and the page header against the fixture's fake store and defaults. A
 * test makes the service, loads it with reload() or start(), and builds the menu on top; shown()
 * then turns the menu into lines of text and choose() triggers an item by its text. A choice is
 * followed from the menu into the service, the stored defaults and the alarm, and back into the
 * check marks. The header tests read its date text and whether its menu has a place, at chosen
 * widths and accesses.
 */
#include "CalendarFixture.h"

#include "tabs/calendar/CalendarMenu.h"
#include "tabs/calendar/views/CalendarHeader.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

// The menu as a reader sees it: "[section]", "---", and items with "✓" when checked.
QStringList shown(const CalendarMenu& menu)
{
    QStringList lines;
    for (QAction* a : menu.itemsMenu()->actions()) {
        // QMenu makes a section from a separator with a text, so the text tells a section title
        // from a plain line.
        if (a->isSeparator())
            lines << (a->text().isEmpty() ? QStringLiteral("---") : QLatin1Char('[') + a->text() + QLatin1Char(']'));
        else
            lines << a->text() + (a->icon().isNull() ? QString() : QStringLiteral(" ✓"));
    }
    return lines;
}

// Matches the bare text, without the " ✓" that shown() adds from the icon, so one name finds an
// item checked or not. Section titles are skipped. A missing item is a non-fatal failure, and the
// test goes on.
void choose(const CalendarMenu& menu, const QString& text)
{
    for (QAction* a : menu.itemsMenu()->actions()) {
        if (a->text() == text && !a->isSeparator()) {
            a->trigger();
            QCoreApplication::processEvents();
            return;
        }
    }
    ADD_FAILURE() << "no item " << text.toStdString();
}

} // namespace

TEST_F(CalendarFixture, MenuListsCalendarsRemindersAndWarnings)
{
    auto cal = make();
    cal->reload();
    const CalendarMenu menu(*cal);
    EXPECT_EQ(menu.toolTip(), str("Календари и предупреждения"));
    EXPECT_EQ(shown(menu), (QStringList{str("[Календари]"), str("Дом ✓"), str("Работа ✓"), str("---"),
                                        str("Напоминания ✓"), str("[Кот предупреждает о встрече]"),
                                        str("Не предупреждать"), str("За 5 мин"), str("За 10 мин ✓"), str("За 15 мин")}));
}

TEST_F(CalendarFixture, MenuLeavesOutWhatThereIsNoAccessTo)
{
    // Denied and not yet asked come to the same: both the calendars' section and the reminders
    // item go, and the separator with them. The warning choices need no access.
    store.eventsAccess = CalendarAccess::denied;
    store.remindersAccess = CalendarAccess::notDetermined;
    auto cal = make();
    cal->reload();
    const CalendarMenu menu(*cal);
    EXPECT_EQ(shown(menu), (QStringList{str("[Кот предупреждает о встрече]"), str("Не предупреждать"), str("За 5 мин"),
                                        str("За 10 мин ✓"), str("За 15 мин")}));
}

TEST_F(CalendarFixture, MenuHidesAndShowsCalendars)
{
    meeting("standup", at(9, 30));
    meeting("dinner", at(19, 0), 60, "home");
    auto cal = make();
    cal->start();
    const CalendarMenu menu(*cal);

    choose(menu, str("Работа"));
    // The service and the defaults keep the calendar's id, "work", while the menu shows its name.
    EXPECT_EQ(cal->hidden(), QSet<QString>{QStringLiteral("work")});
    EXPECT_EQ(defaults.stringList(QStringLiteral("calendar.hidden")), QStringList{QStringLiteral("work")});
    EXPECT_EQ(uids(cal->events()), QStringList{QStringLiteral("dinner")});
    // With the lead at 10 minutes the next alarm is for dinner: 19:00 less 10 minutes is 18:50.
    EXPECT_EQ(cal->alarmTime(), at(18, 50)) << "the hidden meeting lost its alarm";

    choose(menu, str("Дом"));
    EXPECT_TRUE(cal->events().isEmpty());
    EXPECT_FALSE(cal->alarmTime());
    EXPECT_EQ(shown(menu).mid(0, 3), (QStringList{str("[Календари]"), str("Дом"), str("Работа")}))
        << "every calendar stays listed, none checked";

    // Choosing a hidden calendar again brings back that one alone: "home" stays hidden, so the
    // list holds the stand-up without the dinner.
    choose(menu, str("Работа"));
    EXPECT_EQ(uids(cal->events()), QStringList{QStringLiteral("standup")});
    EXPECT_TRUE(cal->alarmTime());
    EXPECT_EQ(shown(menu).mid(0, 3), (QStringList{str("[Календари]"), str("Дом"), str("Работа ✓")}));
}

TEST_F(CalendarFixture, MenuSwitchesRemindersAndPicksTheLead)
{
    auto cal = make();
    cal->reload();
    const CalendarMenu menu(*cal);
    choose(menu, str("Напоминания"));
    EXPECT_FALSE(cal->showReminders());
    EXPECT_EQ(defaults.boolean(QStringLiteral("calendar.reminders")), false);
    // QStringList::contains compares whole strings, so an item still reading "Напоминания ✓" would
    // not pass.
    EXPECT_TRUE(shown(menu).contains(str("Напоминания")));
    choose(menu, str("Напоминания"));
    EXPECT_TRUE(cal->showReminders());

    choose(menu, str("Не предупреждать"));
    // A lead of 0 is how "do not warn" is kept, in the service and in the defaults alike.
    EXPECT_EQ(cal->lead(), 0);
    EXPECT_EQ(defaults.integer(QStringLiteral("calendar.lead")), 0);
    EXPECT_TRUE(shown(menu).contains(str("Не предупреждать ✓")));

    // Set elsewhere (the settings page): the checks follow.
    cal->setLead(15);
    EXPECT_TRUE(shown(menu).contains(str("За 15 мин ✓")));
    cal->setLead(7);
    const QStringList items = shown(menu);
    // The four choices of lead end the menu, so the last four lines are enough to see that no mark
    // is left on 15.
    EXPECT_EQ(items.mid(items.size() - 4), (QStringList{str("Не предупреждать"), str("За 5 мин"), str("За 10 мин"), str("За 15 мин")}))
        << "7 is no choice: nothing checked";
}

TEST_F(CalendarFixture, TheHeaderShowsTheDayAndTheMenuOnlyWithAccess)
{
    struct Case {
        CalendarAccess events;
        CalendarAccess reminders;
        bool menu;
    };
    // Either access is enough for the menu to have something to offer; it goes when both are
    // lacking.
    for (const Case& c : {Case{CalendarAccess::fullAccess, CalendarAccess::denied, true},
                          Case{CalendarAccess::denied, CalendarAccess::fullAccess, true},
                          Case{CalendarAccess::denied, CalendarAccess::notDetermined, false}}) {
        store.eventsAccess = c.events;
        store.remindersAccess = c.reminders;
        auto cal = make();
        cal->start();
        CalendarHeader header(*cal, time);
        // The date is shortened to the width at hand, so the header first gets the width it asks
        // for.
        header.resize(header.sizeHint());
        EXPECT_EQ(header.date(), str("2 марта"));
        // The header is never shown here, so isVisible() would be false in all cases;
        // isVisibleTo() tells whether the menu would show along with it.
        EXPECT_EQ(header.menu().isVisibleTo(&header), c.menu) << int(c.events) << " " << int(c.reminders);
        // Thirty days after 2 March is 1 April, as March has 31 days.
        cal->setDay(at(0, 0, 30));
        header.resize(header.sizeHint());
        EXPECT_EQ(header.date(), str("1 апреля")) << "it follows the day shown";
    }
}

TEST_F(CalendarFixture, TheHeaderShortensTheDayToTheRoomItIsGiven)
{
    auto cal = make();
    cal->start();
    CalendarHeader header(*cal, time);
    header.show();
    ASSERT_TRUE(header.menu().isVisibleTo(&header));
    const int full = header.sizeHint().width();
    struct Case {
        int less;
        const char* date;
    };
    // One pixel short of the full width already shortens the month, and half the width leaves the
    // bare number. The last case asks for a width of 0, where the number must still be kept.
    for (const Case& c : {Case{0, "2 марта"}, Case{1, "2 мар."}, Case{full / 2, "2"}, Case{full, "2"}}) {
        header.resize(full - c.less, header.sizeHint().height());
        EXPECT_EQ(header.date(), str(c.date)) << c.less;
        if (c.less < full / 2) {
            // QRect::right() is the last pixel inside, so 1 is added to get the edge that must not
            // pass the header's width. The two narrowest cases are not held to this.
            EXPECT_LE(header.menu().geometry().right() + 1, header.width())
                << "the menu in the room, after the day: " << c.less;
        }
    }
}

// A folder of one file per event makes thousands of calendars: the menu lists
// the first ones and counts the rest, so the warning choices stay in reach.
TEST_F(CalendarFixture, MenuCountsTheCalendarsPastThoseItLists)
{
    store.calendarList.clear();
    // The number is padded to five digits, as in "e00007", so the ids sort as text in the order of
    // their numbers.
    for (int i = 0; i < 10000; ++i)
        store.calendarList << CalendarInfo{QStringLiteral("e%1").arg(i, 5, 10, QLatin1Char('0')),
                                           QStringLiteral("событие %1").arg(i), QColor(Qt::red), true};
    auto cal = make();
    cal->reload();
    const CalendarMenu menu(*cal);
    const QStringList lines = shown(menu);
    // One section title, the listed calendars, one line with the count, then seven: a separator,
    // the reminders, the warning section's title and its four choices. The checks below index into
    // the lines, so a wrong size stops the test here.
    ASSERT_EQ(lines.size(), 1 + CalendarMenu::listedCalendars + 1 + 7);
    EXPECT_EQ(lines[CalendarMenu::listedCalendars], str("событие 19 ✓"));
    EXPECT_EQ(lines[CalendarMenu::listedCalendars + 1], str("…и ещё 9980 — в меню не помещаются"));
    EXPECT_FALSE(menu.itemsMenu()->actions()[CalendarMenu::listedCalendars + 1]->isEnabled());
    EXPECT_EQ(lines.last(), str("За 15 мин"));
}
