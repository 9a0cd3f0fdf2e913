/*
 * Works the whole calendar page as a user would: a test fills the fake store, opens the page,
 * clicks or types into its widgets, and reads the rows, the service and what the store was asked
 * to do. Clicks go from the widgets through the service to the store, and changes come back as
 * rows. Reminder fetches wait until settle() answers them, so it follows a step that loads another
 * day. The clock is the test's own: minute ticks and the form's delayed focus happen when the test
 * moves time or runs what is due.
 */
#include "CalendarPageFixture.h"

#include "shell/SystemColors.h"
#include "tabs/calendar/views/CalendarAskView.h"
#include "tabs/calendar/views/CalendarLook.h"
#include "tabs/calendar/views/DayButton.h"
#include "tabs/calendar/views/LineLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimeEdit>

namespace {

// The one address expected wherever a call is found: inside a location's text, in an event's url,
// and typed without its scheme.
const QUrl call(QStringLiteral("https://meet.google.com/abc-defg-hij"));

} // namespace

TEST_F(CalendarPageFixture, WhatThePageOffersFollowsTheAccess)
{
    // Write-only access to events does not let the page read them, so the agenda offers the events
    // button as it would with none. The empty-day text needs events to be readable: with reminders
    // alone an empty list does not prove the day free.
    const struct {
        const char* what;
        CalendarAccess events;
        CalendarAccess reminders;
        bool asks;
        bool eventsButton;
        const char* empty; // "": no empty-day text
        bool remindersButton;
    } cases[] = {
        {"neither", CalendarAccess::denied, CalendarAccess::notDetermined, true, false, "", false},
        {"events only", CalendarAccess::fullAccess, CalendarAccess::denied, false, false, "Сегодня свободно",
         true},
        {"reminders only", CalendarAccess::writeOnly, CalendarAccess::fullAccess, false, true, "", false},
        {"both", CalendarAccess::fullAccess, CalendarAccess::fullAccess, false, false, "Сегодня свободно",
         false},
    };
    for (const auto& c : cases) {
        store.eventsAccess = c.events;
        store.remindersAccess = c.reminders;
        // Access is set before open(), which makes a new service and a new page for the case.
        open();
        EXPECT_EQ(page->height(), CalendarTabView::pageHeight) << c.what;
        EXPECT_EQ(page->askView().isVisible(), c.asks) << c.what;
        EXPECT_EQ(page->strip().isVisible(), !c.asks) << c.what;
        EXPECT_EQ(agenda().eventsButton().isVisible(), c.eventsButton) << c.what;
        // A hidden label may still hold an old text, so its text counts only while it is visible.
        EXPECT_EQ(agenda().emptyLabel().isVisible() ? agenda().emptyLabel().text() : QString(), str(c.empty))
            << c.what;
        EXPECT_EQ(agenda().remindersButton().isVisible(), c.remindersButton) << c.what;
    }

    // Asked for both: the buttons ask the service.
    page->askView().eventsButton().click();
    // The last case left both accesses granted and the ask view hidden; click() reaches its
    // buttons all the same.
    page->askView().remindersButton().click();
    ASSERT_EQ(store.accessRequests.size(), 2);
    EXPECT_EQ(store.accessRequests[0].first, CalendarStore::Entity::events);
    EXPECT_EQ(store.accessRequests[1].first, CalendarStore::Entity::reminders);
}

TEST_F(CalendarPageFixture, ThePageReloadsTheServiceEachTimeItShows)
{
    store.eventsAccess = CalendarAccess::denied;
    store.remindersAccess = CalendarAccess::denied;
    open();
    ASSERT_TRUE(page->askView().isVisible());
    // Granted in the desktop's settings while the page was away.
    page->hide();
    // Nothing tells the service about the new access or the new meeting: there is no
    // announceChange() here, so showing the page has to be what makes it read again.
    store.eventsAccess = CalendarAccess::fullAccess;
    meeting("standup", at(10, 0));
    page->show();
    settle();
    EXPECT_FALSE(page->askView().isVisible());
    EXPECT_EQ(rowTitles(), QStringList{QStringLiteral("standup")});
}

TEST_F(CalendarPageFixture, ADayOfTheStripShowsItsAgenda)
{
    meeting("standup", at(10, 0));
    // The third argument is a number of days ahead, the same count as the strip's index: 2 is 4
    // March, button 2.
    meeting("review", at(15, 0, 2));
    open();
    EXPECT_EQ(rowTitles(), QStringList{QStringLiteral("standup")});
    EXPECT_TRUE(page->strip().dayButton(0).day().selected);

    QTest::mouseClick(&page->strip().dayButton(2), Qt::LeftButton);
    // The new day's reminders are a new fetch, which stays open until it is answered here.
    settle();
    EXPECT_EQ(cal->day(), at(0, 0, 2));
    EXPECT_EQ(rowTitles(), QStringList{QStringLiteral("review")});
    EXPECT_FALSE(page->strip().dayButton(0).day().selected);
    EXPECT_TRUE(page->strip().dayButton(2).day().selected);

    QTest::mouseClick(&page->strip().dayButton(3), Qt::LeftButton);
    settle();
    EXPECT_TRUE(rowTitles().isEmpty());
    // An empty day other than today has its own wording, unlike the "Сегодня свободно" of today.
    EXPECT_EQ(agenda().emptyLabel().text(), str("В этот день пусто"));

    // A day beyond the strip (the header's menu or a wake-up may set one): no day lights up.
    cal->setDay(at(0, 0, 9));
    // The strip covers 2 to 8 March and stays there; the day set is 11 March, so the strip neither
    // moves nor marks a day.
    EXPECT_EQ(page->strip().dayButton(0).day().name, str("сегодня"));
    for (int i = 0; i < DayStrip::length; ++i)
        EXPECT_FALSE(page->strip().dayButton(i).day().selected) << i;
}

// A day of thousands of meetings (a calendar folder of a file per event)
// once took seconds to lay out: the rows come a batch at a time, those the
// page shows first, the next as the agenda is scrolled to its end, until
// every meeting and then every reminder has its row, in the agenda's order.
TEST_F(CalendarPageFixture, ADayOfThousandsOfMeetingsGetsItsRowsAsTheAgendaScrolls)
{
    constexpr int meetings = 1000;
    // Starts 86 seconds apart keep all the meetings on one day: the last begins 999 * 86 = 85914
    // seconds after midnight, and a day has 86400. They also give the rows a fixed order.
    for (int i = 0; i < meetings; ++i)
        meeting("m", at(0, 0).addSecs(i * 86)).title = QStringLiteral("m%1").arg(i);
    reminder("milk", QDate(2026, 3, 2));
    open();
    // Counted before any scrolling, so these are the rows made for the first view alone.
    const qsizetype first = agenda().eventRows().size();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, AgendaView::rowBatch) << "a batch, not all";

    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const auto made = [&] { return agenda().eventRows().size() + agenda().reminderRows().size(); };
    // Goes on until a pass adds no row. The count must be above 0 for the loop to start, which the
    // check on the first batch covers.
    for (qsizetype before = 0; before != made();) {
        before = made();
        // Laid out, then scrolled to the end of what is made.
        settle();
        // The maximum is right only after the layout, hence settle() first; otherwise the bar
        // would stop short of the new end and the next batch might not come.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }
    QStringList expected;
    for (int i = 0; i < meetings; ++i)
        expected << QStringLiteral("m%1").arg(i);
    // The reminder comes last although it has no time: reminders get their rows after all the
    // events.
    expected << QStringLiteral("milk");
    EXPECT_EQ(rowTitles(), expected);
}

TEST_F(CalendarPageFixture, TheCheckTicksAReminderDoneAndTheRowOpensIt)
{
    reminder("milk", QDate(2026, 3, 2), QTime(18, 0));
    reminder("call", QDate(2026, 3, 2));
    open();
    // The date-only reminder stands before the timed one, though it was added second.
    ASSERT_EQ(rowTitles(), (QStringList{QStringLiteral("call"), QStringLiteral("milk")}));

    QTest::mouseClick(&reminderRow(1).checkButton(), Qt::LeftButton);
    // Ticking takes the reminder out of the list, and the rows below are read from the answered
    // fetch.
    settle();
    // The store names an item by its calendar's id and its own, joined by "#".
    EXPECT_EQ(store.completed, QStringList{QStringLiteral("home#milk")});
    EXPECT_TRUE(store.opened.isEmpty()) << "the check does not open the reminder";
    EXPECT_EQ(rowTitles(), QStringList{QStringLiteral("call")});

    // The point is 40 pixels from the page's right edge, well away from the check button, so the
    // click falls on the row itself.
    QTest::mouseClick(&reminderRow(0), Qt::LeftButton, {}, QPoint(pageWidth - 40, 10));
    EXPECT_EQ(store.opened, QStringList{QStringLiteral("home#call")});
    EXPECT_EQ(store.completed.size(), 1);
}

TEST_F(CalendarPageFixture, AnEventRowOpensTheEventAndItsButtonJoinsTheCall)
{
    // The link stands behind the room's name, so it has to be found within the text; the tooltip
    // keeps the location whole, and the workspace gets the bare link.
    const QString room = str("Переговорная ") + call.toString();
    meeting("standup", at(9, 0)).location = room;
    meeting("lunch", at(13, 0));
    open();
    EXPECT_EQ(eventRow(0).toolTip(), room + str("\nКлик — открыть в календаре"));
    EXPECT_EQ(eventRow(1).toolTip(), str("Клик — открыть в календаре"));
    // No link means no button at all, a null pointer and not a hidden widget.
    EXPECT_EQ(eventRow(1).joinButton(), nullptr) << "no call link";

    PlainButton* join = eventRow(0).joinButton();
    ASSERT_TRUE(join);
    EXPECT_TRUE(join->isVisible());
    EXPECT_EQ(join->toolTip(), str("Подключиться"));
    QTest::mouseClick(join, Qt::LeftButton);
    EXPECT_EQ(workspace.opened, QList<QUrl>{call});
    // The button sits inside the row, and its click must not go on to the row, which would open
    // the event too.
    EXPECT_TRUE(store.opened.isEmpty()) << "the join button does not open the event";

    QTest::mouseClick(&eventRow(1), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(store.opened, QStringList{QStringLiteral("work#lunch")});
}

TEST_F(CalendarPageFixture, TheMinuteTickDimsAnEventThatHasJustEnded)
{
    // From 08:31 for 30 minutes it ends at 09:01, one minute after the page opens at 09:00.
    meeting("standup", at(8, 31), 30).url = call;
    meeting("review", at(11, 0));
    open();
    // Kept as a pointer so that a later comparison of addresses shows the row was updated in place
    // and not made anew.
    EventRow* standup = &eventRow(0);
    EXPECT_TRUE(standup->state().ongoing);
    EXPECT_FALSE(standup->state().past);
    EXPECT_TRUE(standup->joinButton());
    const AgendaRow review = eventRow(1).state();

    time.advance(CalendarTabView::tickSeconds - 1);
    EXPECT_TRUE(standup->state().ongoing) << "09:00:59: a second to go";
    time.advance(1);
    EXPECT_EQ(&eventRow(0), standup) << "the tick marks the rows it has";
    // At 09:01:00, the exact end, the event is no longer under way but not yet past; the next
    // tick, at 09:02, makes it past and takes its join button away.
    EXPECT_FALSE(standup->state().ongoing);
    time.advance(CalendarTabView::tickSeconds);
    EXPECT_TRUE(standup->state().past);
    EXPECT_EQ(standup->joinButton(), nullptr) << "an event gone by offers no call";
    // The state was copied before the ticks, so this shows that a row with nothing to change is
    // left as it was.
    EXPECT_EQ(eventRow(1).state(), review);
}

// Past midnight the strip starts on the new day, and the list follows it:
// the day the strip marks is the day listed, whether the panel stayed open
// or was opened again, and a day picked ahead stays picked.
TEST_F(CalendarPageFixture, AtMidnightTheStripAndTheListMoveOnTogether)
{
    // A picked day keeps its date and not its place: 4 March is index 2 on the 2nd and index 1
    // once the strip starts on the 3rd. Today is followed instead: index 0 before midnight is
    // index 0 after it, with the new day's rows.
    const struct {
        const char* what;
        int picked;     // the strip's day shown before midnight
        bool reopened;  // the panel closed before midnight and opened after
        int lit;        // the strip's day lit after
        QStringList rows;
    } cases[] = {
        {"today, panel open", 0, false, 0, {str("ночная"), str("утренняя")}},
        {"today, panel opened again", 0, true, 0, {str("ночная"), str("утренняя")}},
        {"the day after tomorrow, panel open", 2, false, 1, {str("послезавтра")}},
    };
    for (const auto& c : cases) {
        // The cases share one store, so the meetings of the case before are cleared first.
        store.eventList.clear();
        // Half a minute before midnight, set before open() so that the page starts on 2 March; one
        // tick then lands at 00:00:30 on the 3rd.
        time.setWallTime(at(23, 59, 0, 30));
        meeting("вчерашняя", at(22, 0));
        meeting("ночная", at(0, 12, 1));
        meeting("утренняя", at(9, 0, 1));
        meeting("послезавтра", at(10, 0, 2));
        open();
        if (c.picked) {
            QTest::mouseClick(&page->strip().dayButton(c.picked), Qt::LeftButton);
            settle();
        }
        if (c.reopened) {
            page->hide();
            // The clock jumps while the page is hidden, so it is the showing, and not a tick, that
            // must move the day on.
            time.setWallTime(at(0, 5, 1));
            page->show();
        } else {
            time.advance(CalendarTabView::tickSeconds);
        }
        settle();
        EXPECT_EQ(page->strip().dayButton(0).day().number, 3) << c.what;
        EXPECT_EQ(page->strip().dayButton(0).day().name, str("сегодня")) << c.what;
        for (int i = 0; i < DayStrip::length; ++i)
            EXPECT_EQ(page->strip().dayButton(i).day().selected, i == c.lit) << c.what << ", day " << i;
        // The service's day is compared with the start of the lit button, which ties the list and
        // the strip to the same midnight.
        EXPECT_EQ(cal->day(), page->strip().dayButton(c.lit).day().start) << c.what;
        EXPECT_EQ(rowTitles(), c.rows) << c.what;
    }
}

TEST_F(CalendarPageFixture, RowsStandApartAndATooLongDayScrolls)
{
    for (int hour = 10; hour < 18; ++hour)
        meeting(qPrintable(QStringLiteral("m%1").arg(hour)), at(hour, 0));
    open();
    ASSERT_EQ(agenda().eventRows().size(), 8);
    // QRect::bottom() is the last row of pixels inside, so 1 leads to the first one below and 4 is
    // the gap between rows.
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(eventRow(i).y(), eventRow(i - 1).geometry().bottom() + 1 + 4) << "row " << i;
    // The agenda grows with its rows while the page keeps its height, so the difference has to be
    // scrolled.
    EXPECT_GT(agenda().height(), CalendarTabView::pageHeight) << "the agenda is taller than the page";
    EXPECT_EQ(page->height(), CalendarTabView::pageHeight);
}

TEST_F(CalendarPageFixture, AnItemOfACalendarWithoutColourTakesTheDerivedOne)
{
    // An invalid QColor means the calendar brings no colour. The colour used instead is worked out
    // from the calendar's name, so the expected one can be computed from "Дом".
    store.calendarList[1].color = QColor();
    reminder("milk", QDate(2026, 3, 2));
    meeting("dinner", at(19, 0), 60, "home");
    open();
    EXPECT_EQ(reminderRow(0).checkButton().look().ink, CalendarInfo::derivedColor(str("Дом")));
    EXPECT_EQ(reminderRow(0).checkButton().toolTip(), str("Выполнено"));
}

TEST_F(CalendarPageFixture, TheAddButtonOpensTheFormAndClosesItKeepingItsValues)
{
    open();
    PlainButton& add = page->strip().addButton();
    EXPECT_EQ(add.symbol(), QStringLiteral("plus"));
    EXPECT_EQ(add.toolTip(), str("Новое событие или напоминание на этот день"));

    add.click();
    EXPECT_TRUE(page->adding());
    EXPECT_TRUE(form().isVisible());
    EXPECT_FALSE(agenda().isVisible());
    EXPECT_TRUE(page->strip().isVisible());
    EXPECT_EQ(add.symbol(), QStringLiteral("xmark"));
    EXPECT_EQ(add.toolTip(), str("Отмена"));
    EXPECT_EQ(form().timeField().time(), QTime(9, 30));
    // Puts the focus elsewhere at once, to show that the title's focus is put off: it comes with
    // runDue() and would win over a focus set before it.
    form().linkField().setFocus();
    EXPECT_EQ(page->focusWidget(), &form().linkField()) << "the title takes the keyboard on the next turn";
    time.runDue();
    EXPECT_EQ(page->focusWidget(), &form().titleField());

    form().titleField().setText(str("Ревью"));
    form().durationButton(15).click();
    add.click();
    EXPECT_FALSE(page->adding());
    EXPECT_TRUE(agenda().isVisible());
    // Opened by the button, the form drops the title but keeps the chosen length.
    add.click();
    EXPECT_TRUE(form().titleField().text().isEmpty()) << "a new form starts blank";
    EXPECT_EQ(form().minutes(), 15) << "but keeps the length";

    form().titleField().setText(str("Ревью"));
    form().cancelButton().click();
    EXPECT_FALSE(page->adding());
    // setAdding(true) shows the form as it was left, without starting it afresh as the add button
    // does, so the title typed before the cancel is still there.
    page->setAdding(true);
    EXPECT_EQ(form().titleField().text(), str("Ревью")) << "cancelling keeps the values";
}

TEST_F(CalendarPageFixture, TheFormPrefillsTheNextHalfHourTodayAndTenElsewhere)
{
    // At 23:40 the next half hour would be tomorrow's midnight, so the form gets 23:59.
    time.setWallTime(at(23, 40));
    open();
    page->beginAdd();
    EXPECT_EQ(form().timeField().time(), QTime(23, 59));
    QTest::mouseClick(&page->strip().dayButton(1), Qt::LeftButton);
    EXPECT_EQ(form().timeField().time(), QTime(23, 59))
        << "another day keeps the time while the form is open";
    // Beginning anew, even twice in a row, fills in the time for the day now shown: that is
    // tomorrow, so 10:00 replaces 23:59.
    page->beginAdd();
    page->beginAdd();
    EXPECT_EQ(form().timeField().time(), QTime(10, 0));

    form().titleField().setText(str("Поздно"));
    form().timeField().setTime(QTime(23, 59));
    ASSERT_TRUE(form().create());
    ASSERT_EQ(store.savedEvents.size(), 1);
    // The start joins the form's time with the day shown, 3 March, and not with the current day.
    EXPECT_EQ(store.savedEvents[0].start, at(23, 59, 1)) << "made on the shown day, never in the past";
}

TEST_F(CalendarPageFixture, CreateSendsAnEventWithTheFormsValues)
{
    open();
    page->beginAdd();
    // Blanks before the word, and one after it from the typing below, must be gone from the title
    // that is saved.
    form().titleField().setText(str("  \t"));
    type(form().titleField(), str("Ревью "));
    form().durationButton(30).click();
    // Typed without a scheme; the event gets the full https address.
    form().linkField().setText(QStringLiteral("meet.google.com/abc-defg-hij"));
    form().calendarBox().setCurrentIndex(form().calendarBox().findText(str("Работа")));
    // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the test
    // sends it by hand.
    Q_EMIT form().calendarBox().activated(form().calendarBox().currentIndex());
    QTest::keyClick(&form().linkField(), Qt::Key_Return);

    ASSERT_EQ(store.savedEvents.size(), 1);
    const CalendarEvent& made = store.savedEvents[0];
    EXPECT_EQ(made.title, str("Ревью"));
    EXPECT_EQ(made.start, at(9, 30));
    // The prefilled 09:30 plus the 30 minutes chosen.
    EXPECT_EQ(made.end, at(10, 0));
    EXPECT_EQ(made.calendarId, QStringLiteral("work"));
    EXPECT_EQ(made.url, call);
    EXPECT_FALSE(page->adding());
    EXPECT_EQ(rowTitles(), QStringList{str("Ревью")}) << "the agenda shows it at once";

    // All day, on another day chosen while the form is open.
    page->beginAdd();
    EXPECT_EQ(form().calendarID(), QStringLiteral("work")) << "the last calendar is offered first";
    // A length of 0 stands for all day, so the time has no meaning and its field goes. Going back
    // to 60 minutes shows it again with the 09:30 it had.
    form().durationButton(0).click();
    EXPECT_FALSE(form().timeField().isVisible());
    form().durationButton(60).click();
    EXPECT_TRUE(form().timeField().isVisible());
    EXPECT_EQ(form().timeField().time(), QTime(9, 30));
    form().durationButton(0).click();
    QTest::mouseClick(&page->strip().dayButton(4), Qt::LeftButton);
    form().titleField().setText(str("Отпуск"));
    QTest::keyClick(&form().titleField(), Qt::Key_Return);
    ASSERT_EQ(store.savedEvents.size(), 2);
    EXPECT_TRUE(store.savedEvents[1].allDay);
    // An all-day event starts at midnight of the day shown at the moment of creating, 6 March,
    // though the form was opened on the 2nd.
    EXPECT_EQ(store.savedEvents[1].start, at(0, 0, 4));
}

TEST_F(CalendarPageFixture, CreateSendsAReminderWithOrWithoutItsTime)
{
    open();
    page->beginAdd();
    EXPECT_TRUE(form().eventChoice().isVisible());
    QTest::mouseClick(&form().reminderChoice(), Qt::LeftButton);
    EXPECT_TRUE(form().asReminder());
    EXPECT_TRUE(form().reminderChoice().isChecked());
    EXPECT_FALSE(form().eventChoice().isChecked());
    EXPECT_EQ(form().titleField().placeholderText(), str("Что напомнить"));
    EXPECT_FALSE(form().calendarBox().isVisible());
    // A reminder starts without a time, so the field stays away until the box for a time is
    // ticked.
    EXPECT_FALSE(form().timeField().isVisible());
    form().titleField().setText(str("Корм"));
    form().createButton().click();
    ASSERT_EQ(store.savedReminders.size(), 1);
    EXPECT_EQ(store.savedReminders[0].dueDay, QDate(2026, 3, 2));
    // Without a time dueTime is left empty, not set to midnight, which would make the reminder
    // late in the morning of its own day.
    EXPECT_FALSE(store.savedReminders[0].dueTime);

    page->beginAdd();
    EXPECT_FALSE(form().asReminder()) << "a new form starts as an event";
    form().setAsReminder(true);
    form().withTimeBox().setChecked(true);
    EXPECT_TRUE(form().timeField().isVisible());
    form().timeField().setTime(QTime(18, 15));
    form().titleField().setText(str("Позвонить"));
    form().createButton().click();
    ASSERT_EQ(store.savedReminders.size(), 2);
    // The due time is a full moment: the shown day joined with the 18:15 of the form.
    EXPECT_EQ(store.savedReminders[1].dueTime, at(18, 15));
}

TEST_F(CalendarPageFixture, WithOneAccessTheFormIsOfThatKindOnly)
{
    // With one kind readable there is nothing to choose, so the choice is hidden and the form
    // takes that kind by itself, with its wording and fields.
    store.eventsAccess = CalendarAccess::denied;
    open();
    page->beginAdd();
    EXPECT_FALSE(form().eventChoice().isVisible());
    EXPECT_TRUE(form().asReminder());
    EXPECT_EQ(form().titleField().placeholderText(), str("Что напомнить"));
    EXPECT_FALSE(form().calendarBox().isVisible());
    EXPECT_TRUE(form().withTimeBox().isVisible());

    store.eventsAccess = CalendarAccess::fullAccess;
    store.remindersAccess = CalendarAccess::denied;
    // The service has to read the accesses again before the form is begun anew; the same page then
    // turns from reminders to events.
    cal->reload();
    page->beginAdd();
    EXPECT_FALSE(form().eventChoice().isVisible());
    EXPECT_FALSE(form().asReminder());
    EXPECT_EQ(form().titleField().placeholderText(), str("Название"));
    EXPECT_TRUE(form().calendarBox().isVisible());
    EXPECT_EQ(form().calendarBox().count(), 2);
}

TEST_F(CalendarPageFixture, ABlankTitleOnlyTakesTheFocusAndAnErrorStaysUntilDoneOrRestarted)
{
    open();
    page->beginAdd();
    // Lets the put-off focus on the title happen now, so that it cannot be mistaken for the focus
    // a blank title asks for further down.
    time.runDue();
    form().durationButton(90).click();
    form().titleField().setText(str("Ревью"));
    form().linkField().setText(str("meet.google.com/x"));
    // Writes fail with this reason from here on; the form puts "не вышло: " before it and stays
    // open.
    store.failWrites = str("диск полон");
    form().createButton().click();
    EXPECT_TRUE(page->adding());
    EXPECT_EQ(form().error(), str("не вышло: диск полон"));
    EXPECT_TRUE(form().errorLabel().isVisible());
    EXPECT_EQ(form().errorLabel().text(), str("не вышло: диск полон"));
    EXPECT_EQ(form().titleField().text(), str("Ревью")) << "the values stay for another try";
    EXPECT_EQ(form().linkField().text(), str("meet.google.com/x"));

    form().linkField().setFocus();
    form().titleField().setText(str(" \t "));
    // The button's look goes by the raw text, so blanks give it the full fill of 0.9, while
    // creating goes by the trimmed text and refuses. An empty title dims it to 0.35.
    EXPECT_NEAR(form().createButton().look().fill.alphaF(), 0.9, 0.01) << "the title as typed is not empty";
    form().createButton().click();
    EXPECT_EQ(page->focusWidget(), &form().titleField());
    // Nothing was sent, so there is no new result to replace the old error.
    EXPECT_EQ(form().error(), str("не вышло: диск полон")) << "a blank title sends nothing";

    // Closed and opened again: a fresh form, but the length stays.
    page->strip().addButton().click();
    // The first click closes the form and this one opens it afresh: the error, the title and the
    // link go, the length of 90 minutes stays.
    page->strip().addButton().click();
    EXPECT_FALSE(form().error());
    EXPECT_FALSE(form().errorLabel().isVisible());
    EXPECT_TRUE(form().titleField().text().isEmpty());
    EXPECT_TRUE(form().linkField().text().isEmpty());
    EXPECT_NEAR(form().createButton().look().fill.alphaF(), 0.35, 0.01);
    EXPECT_EQ(form().minutes(), 90);

    form().titleField().setText(str("Ревью"));
    store.failWrites.reset();
    form().createButton().click();
    EXPECT_FALSE(form().error()) << "a success clears the error";
    EXPECT_FALSE(page->adding());
    // 09:30 plus the kept 90 minutes is 11:00. A single saved event also shows that the failed and
    // the blank tries left none behind.
    EXPECT_TRUE(store.savedEvents.size() == 1 && store.savedEvents[0].end == at(11, 0));
}

TEST_F(CalendarPageFixture, CalendarsLeftUnreadAreNamedAboveTheAgendaALineForEachReason)
{
    using Why = UnreadCalendar::Why;
    // The reasons are mixed up on purpose for the check: the two files that are too large stand
    // apart here and must come together in one line, in the order they were given.
    store.unreadList = {{str("архив.ics"), Why::tooLarge}, {str("nested.ics"), Why::tooDeep},
                        {str("work-2019.ics"), Why::tooLarge}, {str("zero.ics"), Why::notFile},
                        {str("secret.ics"), Why::closed}, {str("broken.ics"), Why::notCalendar}};
    meeting("standup", at(10, 0));
    open();
    const struct {
        Why why;
        const char* text;
    } lines[] = {
        {Why::tooLarge, "Кот не читает календари больше 8 МБ: «архив.ics», «work-2019.ics»"},
        {Why::tooDeep, "Кот не читает календари глубже 64 уровней: «nested.ics»"},
        {Why::notFile, "Кот не читает то, что не файл: «zero.ics»"},
        {Why::closed, "Кот не может открыть календари: «secret.ics»"},
        {Why::notCalendar, "Кот не понял календари: «broken.ics»"},
    };
    const QImage shot = render("unread");
    // Starts below 0 so that a first line at the very top passes; from then on a label must lie
    // lower than the one before.
    int above = -1;
    for (const auto& line : lines) {
        const LineLabel& label = agenda().unreadLabel(line.why);
        EXPECT_TRUE(label.isVisible()) << line.text;
        EXPECT_EQ(label.text(), str(line.text));
        EXPECT_GT(label.y(), above) << line.text << ": in the order of the reasons";
        above = label.y();
        EXPECT_TRUE(shows(shot, inPage(label), QColor(0x9A, 0x9A, 0x9B))) << "written in the agenda's grey";
    }
    // A row's own y() counts from its parent widget, so it is mapped to the agenda, where the
    // labels' positions are measured.
    EXPECT_LT(above, eventRow(0).mapTo(&agenda(), QPoint()).y()) << "above the day's events";

    store.unreadList = {{str("zero.ics"), Why::notFile}};
    // The page stays open, so the change has to arrive by the store's notice; lines whose reason
    // has no file left disappear.
    store.announceChange();
    for (const auto& line : lines)
        EXPECT_EQ(agenda().unreadLabel(line.why).isVisible(), line.why == Why::notFile) << line.text;

    // A folder of thousands left unread: the first names, and how many more.
    store.unreadList.clear();
    // 25000 files with 20 of them named leave 24980 for the count at the end of the line.
    for (int i = 0; i < 25000; ++i)
        store.unreadList << UnreadCalendar{QStringLiteral("junk-%1.ics").arg(i), Why::notCalendar};
    store.announceChange();
    QStringList named;
    for (int i = 0; i < AgendaView::namedUnread; ++i)
        named << QStringLiteral("«junk-%1.ics»").arg(i);
    EXPECT_EQ(agenda().unreadLabel(Why::notCalendar).text(),
              str("Кот не понял календари: ") + named.join(QStringLiteral(", ")) + str(" и ещё 24980"));
}

TEST_F(CalendarPageFixture, Renders)
{
    // Neither access: only the ask.
    store.eventsAccess = CalendarAccess::notDetermined;
    store.remindersAccess = CalendarAccess::notDetermined;
    open();
    const QImage ask = render("ask");
    // Some white within the button's area is enough: the checks here look for a colour close to
    // the expected one, not for an exact picture.
    EXPECT_TRUE(shows(ask, inPage(page->askView().eventsButton()), Qt::white));
    const QLabel& text = page->askView().text();
    EXPECT_EQ(text.width(), CalendarAskView::textWidth);
    EXPECT_GE(text.height(), 3 * text.fontMetrics().height()) << "the whole text, wrapped";
    EXPECT_LT(text.geometry().bottom(), page->askView().eventsButton().y());

    // 09:00: a long stand-up under way, an early call gone by, a holiday and a reminder overdue since 08:30.
    store.eventsAccess = CalendarAccess::fullAccess;
    store.remindersAccess = CalendarAccess::fullAccess;
    // Set colours keep the rows from taking ones derived from the calendars' names, which might
    // come close to the green and the late colour looked for below.
    store.calendarList[0].color = QColor(0x0A, 0x84, 0xFF);
    store.calendarList[1].color = QColor(0xFF, 0x9F, 0x0A);
    meeting("Стендап команды календаря и таймеров, длинное название на всю строку", at(8, 45), 30).url = call;
    meeting("Созвон с Токио", at(7, 0), 30).url = call;
    allDay("Отпуск", QDate(2026, 3, 2), "home");
    reminder("Купить корм", QDate(2026, 3, 2), QTime(8, 30));
    // Hiding and showing makes the same page read the store again, with the new accesses and
    // items.
    page->hide();
    page->show();
    settle();
    const QImage agendaShot = render("agenda");
    // Three events and one reminder; the rows are then taken by index, so another count stops the
    // test. The all-day event comes first, then the others by their start, which puts the stand-up
    // at index 2.
    ASSERT_EQ(rowTitles().size(), 4);
    EXPECT_TRUE(shows(agendaShot, inPage(eventRow(2)), SystemColors::green)) << "the stand-up's badge";
    // The early call has the same link but ended at 07:30, and a past event offers no join button,
    // so no green may show in its row.
    EXPECT_FALSE(shows(agendaShot, inPage(eventRow(1)), SystemColors::green));
    EXPECT_TRUE(shows(agendaShot, inPage(reminderRow(0)), CalendarLook::late())) << "overdue";

    page->beginAdd();
    // Carries out the put-off focus before the picture is taken, so the title field is drawn with
    // the keyboard in it.
    time.runDue();
    form().titleField().setText(str("Ревью"));
    form().linkField().setText(str("meet.google.com/abc-defg-hij"));
    const QImage eventForm = render("form-event");
    EXPECT_TRUE(shows(eventForm, inPage(form().createButton()), SystemColors::green));

    form().setAsReminder(true);
    form().withTimeBox().setChecked(true);
    store.failWrites = str("диск полон");
    // The write is made to fail to bring up the error line for the picture. The title typed above
    // must survive the change to a reminder, as a blank one would send nothing and show no error.
    form().create();
    const QImage reminderForm = render("form-reminder");
    EXPECT_TRUE(shows(reminderForm, inPage(form().errorLabel()), CalendarLook::late()));
}
