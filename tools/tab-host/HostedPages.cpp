#include "HostedPages.h"

#include "CalendarTitleLine.h"

#include "games/kinds/GameStats.h"
#include "games/page/GamesTab.h"
#include "platform/desktop/SessionEvents.h"
#include "platform/linux/InotifyFileEvents.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/ProcSystemCounters.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/X11Paster.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/store/ShelfStore.h"
#include "system/color/ColorPick.h"
#include "system/color/views/LoupeSampler.h"
#include "system/stats/SystemStats.h"
#include "system/views/MacTabView.h"
#include "tabs/calendar/CalendarMenu.h"
#include "tabs/calendar/CatCalendar.h"
#include "tabs/calendar/IcsCalendarStore.h"
#include "tabs/calendar/views/CalendarTabView.h"
#include "tabs/clipboard/ClipboardHistory.h"
#include "tabs/clipboard/views/ClipboardTabView.h"
#include "tabs/notes/NotesStore.h"
#include "tabs/notes/views/NotesTabView.h"
#include "tabs/timers/CatTimer.h"
#include "tabs/timers/views/TimerTabView.h"

#include <QMenu>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The shelf panel's page area beside a 200-point tongue: 500 wide less its
// two side paddings.
constexpr int pageWidth = 472;

// The calendar service over the user's calendar folder, as the hub makes it.
class CalendarModels : public QObject {
public:
    CalendarModels(HostServices& services, QObject* owner)
        : QObject(owner)
        , workspace(services.clock)
        , store(IcsCalendarStore::standardFolder(), services.clock, services.scheduler, workspace,
                std::make_unique<InotifyFileEvents>())
        , calendar(services.clock, services.scheduler, services.defaults, store, session)
    {
        calendar.start();
    }

    LinuxWorkspace workspace;
    SessionEvents session;
    IcsCalendarStore store;
    CatCalendar calendar;
};

// The gear menu of the calendar page; its button waits hidden, the host opens the menu.
QWidget* calendarMenu(HostServices& services, QWidget* owner)
{
    auto* models = new CalendarModels(services, owner);
    auto* gear = new CalendarMenu(models->calendar, owner);
    gear->hide();
    return gear->itemsMenu();
}

// The calendar page under the panel's header line with the shown day and the gear.
QWidget* calendarPage(HostServices& services, QWidget* owner)
{
    auto* models = new CalendarModels(services, owner);
    auto* page = new QWidget(owner);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CalendarTitleLine(models->calendar, services.clock));
    column->addWidget(
        new CalendarTabView(models->calendar, services.clock, services.scheduler, models->workspace));
    column->addStretch(1);
    return page;
}

QWidget* timersPage(HostServices& services, QWidget* owner)
{
    auto* timer = new CatTimer(services.clock, services.scheduler, services.defaults, owner);
    return new TimerTabView(*timer, services.clock, services.scheduler, services.haptics);
}

// The notes over a file of their own, so the host never writes over the
// app's; what the panel would hand the page (its shared state, the note key).
class NotesModels : public QObject {
public:
    NotesModels(HostServices& services, QObject* owner)
        : QObject(owner)
        , workspace(services.clock)
        , notes(services.clock, services.scheduler, workspace,
                AppPaths::dataFolder() + QStringLiteral("/tab-host-notes.json"))
    {
        // The page comes up with the notes read, so it opens the first one.
        notes.settle();
    }

    LinuxWorkspace workspace;
    X11HotKeys hotKeys;
    QtPasteboard pasteboard;
    NotesStore notes;
    ShelfUI ui;
};

// The notes page alone: what would go on the shelf is printed.
QWidget* notesPage(HostServices& services, QWidget* owner)
{
    auto* models = new NotesModels(services, owner);
    auto* page = new NotesTabView(models->notes, models->ui,
                                  {services.clock, services.scheduler, models->hotKeys, models->pasteboard});
    page->setAddToShelf([](const QString& text) {
        std::printf("на полку: %s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    return page;
}

// The games page over the stored records and medals; a play button only
// says in the log which game it would start.
QWidget* gamesPage(HostServices& services, QWidget* owner)
{
    auto* stats = new GameStats(services.defaults, owner);
    return new GamesTab(*stats, services.clock, services.scheduler,
                        [](GameKind kind) { DebugLog::write("game", QStringLiteral("играть:"), kind); });
}

// The clipboard history over the real clipboard, with the user's shelf, as
// the hub and the shelf panel make them.
class ClipboardModels : public QObject {
public:
    ClipboardModels(HostServices& services, QObject* owner)
        : QObject(owner)
        , workspace(services.clock)
        , shelf({services.clock, services.scheduler, services.random, workspace, pasteboard, services.defaults,
                 ShelfWorker::installedProgram()})
        , paster(services.scheduler, pasteboard)
        , history(services.clock, services.scheduler, pasteboard)
    {
        history.start();
    }
    // As the app does at quit: the last second's changes are kept.
    ~ClipboardModels() override { history.flush(); }

    LinuxWorkspace workspace;
    QtPasteboard pasteboard;
    ShelfStore shelf;
    X11Paster paster;
    ClipboardHistory history;
};

QWidget* clipboardPage(HostServices& services, QWidget* owner)
{
    auto* models = new ClipboardModels(services, owner);
    return new ClipboardTabView(
        {models->history, models->shelf, models->paster, services.clock, services.scheduler}, owner);
}

// The machine's own statistics and the colour picker over the real screens
// and clipboard, as the hub makes them.
class MacModels : public QObject {
public:
    MacModels(HostServices& services, QObject* owner)
        : QObject(owner)
        , stats(counters, services.clock, services.scheduler)
        , pick({services.defaults, services.scheduler, pasteboard,
                [&scheduler = services.scheduler] { return std::make_unique<LoupeSampler>(scheduler); }})
    {
        pick.onPicked = [](const QString& text) { DebugLog::write("color", "скопирован", text); };
    }

    ProcSystemCounters counters;
    QtPasteboard pasteboard;
    SystemStats stats;
    ColorPick pick;
};

QWidget* macPage(HostServices& services, QWidget* owner)
{
    auto* models = new MacModels(services, nullptr);
    auto* page = new MacTabView({models->pick, models->stats, services.scheduler, models->pasteboard}, owner);
    // The page lets go of the statistics as it goes, before they go.
    models->setParent(page);
    return page;
}

} // namespace

const std::vector<HostedPage>& hostedPages()
{
    static const std::vector<HostedPage> pages{
        {QStringLiteral("calendar"), QStringLiteral("the calendar page under its header"),
         {pageWidth, CalendarTitleLine::lineHeight + CalendarTabView::pageHeight}, calendarPage},
        {QStringLiteral("calendar-menu"), QStringLiteral("the calendar page's gear menu"), {240, 40}, calendarMenu},
        {QStringLiteral("timers"), QStringLiteral("the timers tab"), {pageWidth, 126}, timersPage},
        {QStringLiteral("notes"), QStringLiteral("the notes page"), {pageWidth, NotesTabView::pageHeight}, notesPage},
        // The cat window's page column (650 × 600) inside its 14-point padding.
        {QStringLiteral("games"), QStringLiteral("the cat window's games page"), {622, 572}, gamesPage, true},
        {QStringLiteral("clipboard"), QStringLiteral("the clipboard page over the app's own history and shelf"),
         {pageWidth, 126}, clipboardPage},
        {QStringLiteral("mac"), QStringLiteral("the «Комп» page: the colour picker and the machine's live charts"),
         {pageWidth, MacTabView::height}, macPage},
    };
    return pages;
}

const HostedPage* hostedPage(const QString& name)
{
    for (const HostedPage& page : hostedPages())
        if (page.name == name)
            return &page;
    return nullptr;
}
