#include "platform/storage/Defaults.h"
#include "shell/MenuModel.h"
#include "shell/UiFont.h"
#include "support/FastestRun.h"
#include "support/QtPrint.h"
#include "support/VirtualTime.h"
#include "tabs/calendar/AgendaRow.h"
#include "tabs/calendar/views/EventRow.h"
#include "tabs/calendar/views/LineLabel.h"
#include "tabs/calendar/views/ReminderRow.h"
#include "tabs/timers/CatTimer.h"
#include "tabs/timers/views/PresetChip.h"
#include "tabs/timers/views/TimerRow.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A user's text as a calendar file, a timer's name or a paste brings it: a
// megabyte on one line.
const QString& huge()
{
    static const QString text = QStringLiteral("Переговорная").repeated((1 << 20) / 12);
    return text;
}

// The rows of the pages that show a user's text on one line draw what they
// draw of its start, in the time that takes beside it: laid out whole, each
// paint of such a row took a second.
TEST(UserTextRows, ARowOfAMegabyteDrawsItsStartInTheTimeOfAShortOne)
{
    VirtualTime time;
    Defaults defaults;
    CatTimer timers(time, time, defaults);
    struct Row {
        const char* name;
        std::function<std::unique_ptr<QWidget>(const QString&)> made;
    };
    const Row rows[]{
        {"an event and its tooltip",
         [](const QString& text) {
             CalendarEvent event;
             event.title = text;
             event.location = text;
             auto row = std::make_unique<EventRow>(event, Qt::blue, std::nullopt);
             AgendaRow state;
             state.title = text;
             state.when = QStringLiteral("09:30–10:15");
             row->setState(state);
             return row;
         }},
        {"a reminder",
         [](const QString& text) {
             CalendarReminder reminder;
             reminder.title = text;
             auto row = std::make_unique<ReminderRow>(reminder, Qt::blue);
             AgendaRow state;
             state.title = text;
             row->setState(state);
             return row;
         }},
        {"the agenda's line of unread calendars",
         [](const QString& text) {
             auto line = std::make_unique<LineLabel>(UiFont::system(10), Qt::white);
             line->setText(text);
             line->sizeHint();
             return line;
         }},
        {"a timer",
         [&](const QString& text) {
             auto row = std::make_unique<TimerRow>(timers);
             RunningTimer timer;
             timer.name = text;
             timer.seconds = 300;
             timer.total = 300;
             timer.end = time.now().addSecs(300);
             row->setTimer(timer, time.now());
             return row;
         }},
        {"a preset chip",
         [](const QString& text) {
             auto chip = std::make_unique<PresetChip>(TimerPreset{text, 300, 2}, true);
             chip->sizeHint();
             return chip;
         }},
    };
    // Longer than any of these rows measures or shows.
    const QString start = huge().left(20000);
    for (const Row& row : rows) {
        const auto shown = [&](const QString& text) {
            const std::unique_ptr<QWidget> view = row.made(text);
            view->resize(300, 40);
            return view->grab().toImage();
        };
        EXPECT_EQ(shown(huge()), shown(start)) << row.name;
        shown(start); // fonts and caches warm
        const qint64 hugeCost = fastestRun([&] { shown(huge()); }, 5);
        const qint64 startCost = fastestRun([&] { shown(start); }, 5);
        // Copying a megabyte costs up to about three times the start's draw;
        // laid out whole it cost a second a paint.
        EXPECT_LT(double(hugeCost), 10.0 * double(startCost))
            << row.name << ": " << hugeCost << " ns against " << startCost;
    }
}

// A name of a megabyte in a menu (a timer's, a calendar's) is cut to a line
// a menu can show, its "&" still doubled; so is one set before its menu
// opens, cut by length alone, a line no wider than a menu allows cut not at all.
TEST(UserTextRows, AMenuShowsAHugeNameCutShort)
{
    const struct {
        const char* name;
        QString (*literal)(QString);
        int longest;
    } ways[] = {
        {"measured", &MenuModel::literal, 200},
        {"unmeasured", &MenuModel::unmeasuredLiteral, 800},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const QString title = way.literal(QStringLiteral("Чай & ") + huge());
        EXPECT_TRUE(title.startsWith(QStringLiteral("Чай && Переговорная")));
        EXPECT_TRUE(title.endsWith(QChar(0x2026)));
        EXPECT_LT(title.size(), way.longest);
        EXPECT_EQ(way.literal(QStringLiteral("Мурзик & Ко")), QStringLiteral("Мурзик && Ко"));
    }
}

} // namespace
