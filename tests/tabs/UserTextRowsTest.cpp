#include "expression/speech/BubbleStyle.h"
#include "expression/speech/Speech.h"
#include "expression/speech/SpeechBubbleView.h"
#include "expression/speech/SpeechUI.h"
#include "platform/storage/Defaults.h"
#include "shell/MenuModel.h"
#include "shell/UiFont.h"
#include "support/FastestRun.h"
#include "support/QtPrint.h"
#include "support/TextProbe.h"
#include "support/VirtualTime.h"
#include "tabs/calendar/AgendaRow.h"
#include "tabs/calendar/views/EventRow.h"
#include "tabs/calendar/views/LineLabel.h"
#include "tabs/calendar/views/ReminderRow.h"
#include "tabs/notes/views/NoteListView.h"
#include "tabs/timers/CatTimer.h"
#include "tabs/timers/views/PresetChip.h"
#include "tabs/timers/views/TimerRow.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScopeGuard>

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

// Where two pictures of the same size differ.
QRect differing(const QImage& a, const QImage& b)
{
    QRect differs;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                differs |= QRect(x, y, 1, 1);
    return differs;
}

// A user's text that stacks hundreds of marks on a letter, or overrides the
// direction, stays inside its frame: a bubble's text keeps clear of its
// rounded ends and top, a row's title off the row's other line (the time,
// the date) and inside the row.
TEST(UserTextRows, AUsersTextStaysInsideItsFrame)
{
    const QChar override(0x202E);
    const QString texts[]{
        QStringLiteral("Кот е") + QString(200, QChar(0x0301)) + QStringLiteral("жик в тумане"),
        override + QStringLiteral("кот ест корм и наполнитель весь день, всю ночь и ещё немного утром"),
        override + (QStringLiteral("а") + QString(40, QChar(0x0301))).repeated(60),
    };
    // What a surface shows of a text: the widget whose paint draws it, the
    // frame it must stay in, and the other line beside it.
    struct Shown {
        std::shared_ptr<void> owner;
        QWidget* painted;
        QRectF frame;
        QString other;
        bool otherAbove = false;
    };
    struct Surface {
        std::string_view name;
        std::function<Shown(const QString&)> show;
    };
    struct Bubble {
        SpeechUI ui;
        SpeechBubbleView view{ui};
    };
    std::vector<Surface> surfaces;
    for (const BubbleStyle style : allCases<BubbleStyle>())
        surfaces.push_back({caseName(style), [style](const QString& text) {
                                auto bubble = std::make_shared<Bubble>();
                                bubble->ui.setText(text);
                                bubble->ui.setStyle(style);
                                bubble->ui.setTailX(100);
                                const QSizeF size(Speech::maxWidth, look(style).panelHeight);
                                bubble->view.resize(size.toSize());
                                const QRectF frame = SpeechBubbleView::layOut(bubble->ui, size).text;
                                return Shown{bubble, &bubble->view, frame, {}};
                            }});
    const QString when = QStringLiteral("09:30–10:15");
    surfaces.push_back({"an event", [when](const QString& text) {
                            CalendarEvent event;
                            event.title = text;
                            auto row = std::make_shared<EventRow>(event, Qt::blue, std::nullopt);
                            AgendaRow state;
                            state.title = text;
                            state.when = when;
                            row->setState(state);
                            row->resize(300, row->sizeHint().height());
                            return Shown{row, row.get(), row->rect(), when, true};
                        }});
    surfaces.push_back({"a reminder", [when](const QString& text) {
                            CalendarReminder reminder;
                            reminder.title = text;
                            auto row = std::make_shared<ReminderRow>(reminder, Qt::blue);
                            AgendaRow state;
                            state.title = text;
                            state.when = when;
                            row->setState(state);
                            row->resize(300, row->sizeHint().height());
                            return Shown{row, row.get(), row->rect(), when, false};
                        }});
    surfaces.push_back({"a note", [](const QString& text) {
                            const QDateTime now(QDate(2026, 3, 2), QTime(15, 0), QTimeZone::utc());
                            // Under another note, which its marks would cover.
                            CatNote above;
                            above.id = QUuid::createUuid();
                            above.text = QStringLiteral("Купить корм\n");
                            above.updated = now.addDays(-3);
                            CatNote note;
                            note.id = QUuid::createUuid();
                            note.text = text + QLatin1Char('\n');
                            note.updated = now.addSecs(-600);
                            auto list = std::make_shared<NoteListView>();
                            list->resize(300, 200);
                            list->setNotes({above, note}, now, QTimeZone::utc());
                            return Shown{list, list->viewport(), list->rowRect(1),
                                         NoteListView::dateText(note.updated, now, QTimeZone::utc()), false};
                        }});
    surfaces.push_back({"a line of the agenda", [](const QString& text) {
                            auto line = std::make_shared<LineLabel>(UiFont::system(10), Qt::white);
                            line->setText(text);
                            line->resize(300, line->sizeHint().height());
                            return Shown{line, line.get(), line->rect(), {}};
                        }});
    // As a desktop whose face stacks marks as high as they come (here the
    // sans face lays a heap over one another).
    const QFont desktop = QGuiApplication::font();
    QFont stacking = desktop;
    stacking.setFamilies({QStringLiteral("Comfortaa")});
    QGuiApplication::setFont(stacking);
    const auto restore = qScopeGuard([&] { QGuiApplication::setFont(desktop); });
    for (const Surface& surface : surfaces) {
        // The text's ink is where the surface's picture differs from its
        // picture without it: the glyphs as drawn, a heap of marks and all.
        const QImage without = surface.show(QString()).painted->grab().toImage();
        for (const QString& text : texts) {
            SCOPED_TRACE(testing::Message() << surface.name << ": " << text.left(12).toStdString());
            const Shown shown = surface.show(text);
            const QRect own = differing(shown.painted->grab().toImage(), without);
            QRect other;
            for (const DrawnText& drawn : drawnTexts(*shown.painted))
                if (!shown.other.isEmpty() && shown.other.contains(drawn.text))
                    other |= drawn.ink.toAlignedRect();
            ASSERT_FALSE(own.isEmpty());
            QRectF frame = shown.frame;
            if (!other.isEmpty()) {
                ASSERT_TRUE(frame.contains(QRectF(other)));
                if (shown.otherAbove)
                    frame.setTop(other.bottom() + 1);
                else
                    frame.setBottom(other.top());
            }
            EXPECT_TRUE(frame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(QRectF(own)))
                << "ink " << testing::PrintToString(QRectF(own)) << " outside " << testing::PrintToString(frame);
        }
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
