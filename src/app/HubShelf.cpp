/*
 * Builds the shelf panel and ties it to the hub's models and services through closures.
 * `makeShelf` calls `hooks`, which takes in `pages` and `headerActions`, so the controller gets
 * these callbacks in its constructor; those that need the finished controller are set before it
 * starts. Models are held by plain reference or pointer, while the hub, the shelf and its store
 * are watched through QPointer, so a late callback finds null and does nothing or answers false.
 * `wireTongue` stands apart and reads `hub.shelf()`, so it comes after the hub has taken the
 * shelf.
 */
#include "app/HubShelf.h"

#include "app/AppDelegate.h"
#include "app/NotchTongueView.h"
#include "platform/linux/XdgApplicationRegistry.h"
#include "platform/linux/XdgEmailShare.h"
#include "platform/storage/Defaults.h"
#include "settings/coins/Coins.h"
#include "shelf/menus/OpenWithMenu.h"
#include "shelf/menus/ShareKeeper.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/panel/ShelfTabBar.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/panel/ShelfView.h"
#include "shelf/store/ShelfStore.h"
#include "shell/NotchPanel.h"
#include "system/color/ColorPick.h"
#include "system/stats/SystemStats.h"
#include "system/views/MacTabView.h"
#include "tabs/calendar/views/CalendarHeader.h"
#include "tabs/calendar/views/CalendarTabView.h"
#include "tabs/clipboard/ClipboardHistory.h"
#include "tabs/clipboard/views/ClipboardHeader.h"
#include "tabs/clipboard/views/ClipboardTabView.h"
#include "tabs/notes/NotesStore.h"
#include "tabs/notes/views/NotesHeader.h"
#include "tabs/notes/views/NotesTabView.h"
#include "tabs/timers/CatTimer.h"
#include "tabs/timers/views/TimerSoundMenu.h"
#include "tabs/timers/views/TimerTabView.h"

#include <QPointer>

namespace HubShelf {

// Makes no widget itself: each row holds a closure that builds its page when called with a
// context.
ShelfPageViews pages(AppDelegate& hub, const HubServices& services)
{
    // The closures run after this function has returned. Capturing a local reference by reference
    // reaches the object it names, so the models and services must live on, but the `services`
    // struct that lists them need not.
    CatTimer& timers = hub.timers();
    CatCalendar& calendar = hub.calendar();
    NotesStore& notes = hub.notes();
    ClipboardHistory& clipboard = hub.clipboard();
    Paster& paster = services.paster;
    Clock& clock = services.clock;
    Scheduler& scheduler = services.scheduler;
    Haptics& haptics = services.haptics;
    Workspace& workspace = services.workspace;
    // These two are plain locals, so the closures take them by copy; a reference would dangle once
    // the function returns.
    const MacTabView::Services macServices{hub.colorPick(), hub.stats(), scheduler, services.pasteboard};
    const NotesTabView::Services notesServices{clock, scheduler, services.hotKeys, services.pasteboard};
    return {
        {ShelfPage::notes,
         [&notes, notesServices](const ShelfPageContext& context) {
             auto* page = new NotesTabView(notes, context.ui, notesServices);
             page->setAddToShelf([store = QPointer<ShelfStore>(&context.store)](const QString& text) {
                 if (store)
                     store->addText(text);
             });
             return page;
         }},
        {ShelfPage::calendar,
         [&calendar, &clock, &scheduler, &workspace](const ShelfPageContext&) {
             return new CalendarTabView(calendar, clock, scheduler, workspace);
         }},
        {ShelfPage::clipboard,
         [&clipboard, &paster, &clock, &scheduler](const ShelfPageContext& context) {
             auto* page = new ClipboardTabView({clipboard, context.store, paster, clock, scheduler});
             // The panel's keys make the choice; the page shows it.
             ShelfUI* ui = &context.ui;
             // Sets both values together, whichever changed. The signals tell only of later
             // changes, so one direct call brings a new page up to date; with the page as context,
             // the connections end when it is deleted.
             const auto follow = [page, ui] { page->setChoice(ui->clipKeys(), ui->clipIndex()); };
             follow();
             QObject::connect(ui, &ShelfUI::clipKeysChanged, page, follow);
             QObject::connect(ui, &ShelfUI::clipIndexChanged, page, follow);
             return page;
         }},
        {ShelfPage::timer,
         [&timers, &clock, &scheduler, &haptics](const ShelfPageContext&) {
             return new TimerTabView(timers, clock, scheduler, haptics);
         }},
        {ShelfPage::mac, [macServices](const ShelfPageContext&) { return new MacTabView(macServices); }},
    };
}

// The models outlive the panel: the hub makes them first.
decltype(ShelfHooks::headerActions) headerActions(AppDelegate& hub, const HubServices& services)
{
    const Clock& clock = services.clock;
    NotesStore& notes = hub.notes();
    CatCalendar& calendar = hub.calendar();
    ClipboardHistory& clipboard = hub.clipboard();
    CatTimer& timers = hub.timers();
    return {
        {ShelfPage::notes, [&notes](const ShelfPageContext&) { return NotesHeader::count(notes); }},
        {ShelfPage::calendar,
         [&calendar, &clock](const ShelfPageContext&) { return new CalendarHeader(calendar, clock); }},
        {ShelfPage::clipboard,
         [&clipboard](const ShelfPageContext&) { return ClipboardHeader::clearButton(clipboard); }},
        {ShelfPage::timer, [&timers](const ShelfPageContext&) { return new TimerSoundMenu(timers); }},
    };
}

ShelfHooks hooks(AppDelegate& hub, const HubServices& services)
{
    ShelfHooks hooks;
    hooks.pages = pages(hub, services);
    hooks.headerActions = headerActions(hub, services);
    QPointer<AppDelegate> guard(&hub);
    NotesStore* notes = &hub.notes();
    // The notes store outlives the panel: the hub makes it first.
    hooks.newNote = [notes] { return notes->create(QString()); };
    // An unknown id gives nullopt and a note without text gives an empty string, so the caller can
    // tell the two apart.
    hooks.noteText = [notes](const QUuid& id) -> std::optional<QString> {
        const std::optional<CatNote> note = notes->note(id);
        return note ? std::optional<QString>(note->text) : std::nullopt;
    };
    hooks.dropEmptyNotes = [notes] { notes->dropEmpty(); };
    hooks.saveNotes = [notes] { notes->save(); };
    ClipboardHistory* clipboard = &hub.clipboard();
    // Indexes in the history's shown order, pinned entries first. The history outlives the panel too.
    hooks.clipCount = [clipboard] { return int(clipboard->ordered().size()); };
    // The order is asked for anew on each call, so an index holds only until the history changes
    // and must lie below the current `clipCount`. With two pinned entries, index 2 is the first
    // unpinned one.
    hooks.copyClip = [clipboard](int index) { clipboard->copy(clipboard->ordered().at(index)); };
    hooks.removeClip = [clipboard](int index) { clipboard->remove(clipboard->ordered().at(index).id); };
    hooks.noteWritten = [guard] {
        if (guard)
            guard->coins().track(CoinEvent::note);
    };
    ColorPick* pick = &hub.colorPick();
    // The picker outlives the panel too; its `beforeSample` closes the panel (`makeShelf`).
    hooks.sampleColor = [pick] { pick->sample(); };
    hooks.removeHoveredColor = [pick] { return pick->removeHovered(); };
    hooks.hasTimers = [guard] { return guard && !guard->timers().timers().isEmpty(); };
    // The card menu's open-with list and sharing, kept as long as a closure holds them.
    struct CardMenuServices {
        explicit CardMenuServices(Scheduler& scheduler)
            : share(applications)
            , keeper(share, scheduler)
        {
        }
        // Declaration order matters: members are built from the top down, so `share` gets a
        // finished registry and `keeper` a finished `share`, and they are destroyed in reverse.
        XdgApplicationRegistry applications;
        XdgEmailShare share;
        ShareKeeper keeper;
    };
    auto menus = std::make_shared<CardMenuServices>(services.scheduler);
    hooks.openWith = [menus](const QList<QUrl>& files) {
        return OpenWithMenu::entry(menus->applications, files);
    };
    hooks.share = [menus](const ShareItems& items) { return menus->keeper.menuItem(items); };
    return hooks;
}

std::unique_ptr<ShelfController> makeShelf(AppDelegate& hub, const HubServices& services)
{
    auto store = std::make_unique<ShelfStore>(
        ShelfStore::Services{services.clock, services.scheduler, services.random, services.workspace,
                             services.pasteboard, Defaults::standard(), ShelfWorker::installedProgram()});
    // The store passes to the controller here; the local `store` is null afterwards, so later
    // lines reach it through `shelf->store()`.
    auto shelf = std::make_unique<ShelfController>(
        std::move(store), hub.brain(),
        ShelfController::Services{services.clock, services.scheduler, services.input, services.hotKeys,
                                  services.haptics, services.paster},
        hooks(hub, services));
    QPointer<AppDelegate> guard(&hub);
    shelf->canSwipe = [guard] {
        return guard && !guard->tongueHidden() && !guard->screenAsleep() && !guard->gameRuns();
    };
    shelf->store().onCoinEvent = [guard] {
        if (guard)
            guard->coins().track(CoinEvent::shelf);
    };
    ShelfTabBar* tabs = &shelf->rootView().tabBar();
    // The timers outlive the tab bar. With the bar as context, Qt drops the connection when the
    // bar is deleted, so the raw pointer is not used after that.
    QObject::connect(&hub.timers(), &CatTimer::timersChanged, tabs, [tabs] { tabs->timersChanged(); });
    // The hub's picker keeps this callback, so it only watches the shelf. Returning the unique_ptr
    // does not move the controller itself, so the pointer stays right.
    QPointer<ShelfController> closing(shelf.get());
    hub.colorPick().beforeSample = [closing] {
        if (closing)
            closing->close();
    };
    // The hub must have its notch panel by now, as its frame is read without a check.
    shelf->setTongue(hub.panel()->frame());
    shelf->start();
    return shelf;
}

void wireTongue(AppDelegate& hub)
{
    NotchTongueView* tongue = hub.tongueView();
    if (!tongue)
        return;
    // Read once: with no shelf in the hub yet, the closures would keep a null pointer, refusing
    // drops and ignoring clicks even after one is made.
    QPointer<ShelfController> shelf(hub.shelf());
    tongue->onDrop = [shelf](const QMimeData& drop) { return shelf && shelf->drop(drop); };
    tongue->onClick = [shelf] {
        if (shelf)
            shelf->tongueClicked();
    };
}

} // namespace HubShelf
