/*
 * Launches the app delegate over fake screens, input, clock and pasteboard, and checks that the
 * shelf panel is wired to the rest: the tongue, timers, speech, notes, clipboard history and hot
 * keys. Input goes in as Qt events on the tongue's view, as fake hot keys or as direct calls on
 * the controller, and results are read from the panel's mode, its current page, the stores and the
 * log. Settings, stored folders and screens have to be prepared before launch(). Whatever depends
 * on a delay happens only when the test advances the clock.
 */
#include "HubFixture.h"

#include "app/NotchTongueView.h"
#include "app/TongueController.h"
#include "expression/speech/Speech.h"
#include "cat/training/Training.h"
#include "platform/desktop/PasteboardData.h"
#include "platform/input/KeyCodes.h"
#include "platform/storage/AppPaths.h"
#include "platform/x11/OverlayWindow.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/panel/ShelfPanel.h"
#include "shelf/panel/ShelfView.h"
#include "shelf/panel/ShelfTabBar.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/store/ShelfStore.h"
#include "shell/CatHostingView.h"
#include "shell/NotchPanel.h"
#include "system/color/ColorPick.h"
#include "system/stats/SystemStats.h"
#include "system/views/MacTabView.h"
#include "tabs/calendar/views/CalendarTabView.h"
#include "tabs/clipboard/ClipboardHistory.h"
#include "tabs/clipboard/views/ClipboardTabView.h"
#include "tabs/notes/NotesStore.h"
#include "tabs/notes/views/NotesTabView.h"
#include "tabs/timers/CatTimer.h"
#include "tabs/timers/views/TimerTabView.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Declared here because the drop tests come before the definition; the later unnamed namespace
// blocks in this file are the same namespace, so this names that very function.
NotchTongueView* tongueView(AppDelegate& hub);

TEST_F(AppDelegateTest, WhatIsDroppedOnTheTongueGoesOntoTheShelf)
{
    // The exact count below needs a shelf with nothing left over from earlier runs, so the folder
    // goes before launch() can read it.
    QDir(AppPaths::dataFolder()).removeRecursively();
    screens.set({external});
    launch();
    ASSERT_NE(hub->shelf(), nullptr);
    auto* view = qobject_cast<NotchTongueView*>(qobject_cast<CatHostingView*>(hub->panel()->contentView())->rootView());
    ASSERT_NE(view, nullptr);

    QMimeData text;
    // The spaces at both ends are part of the test: the card is expected to hold the text without
    // them.
    text.setText(QStringLiteral(" купить корм "));
    // Enter goes before drop, the order Qt keeps in a real drag. sendEvent() delivers both at
    // once, so acceptance can be read from the event right after.
    QDragEnterEvent enter(QPoint(100, 30), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(view, &enter);
    QDropEvent drop(QPointF(100, 30), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(view, &drop);

    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(hub->shelf()->store().items().size(), 1);
    EXPECT_EQ(hub->shelf()->store().items().first().text, QStringLiteral("купить корм"));
    EXPECT_FALSE(log.contains(QStringLiteral("tongue"), QStringLiteral("бросок не принят: полки пока нет")));
}

// A drop on the tongue while the panel shows another page turns the panel to
// the shelf, where the new card is: it landed there, and the user sees it.
// A closed panel stays closed and keeps its page.
TEST_F(AppDelegateTest, ADropOnTheTongueShowsTheShelfWhereItLanded)
{
    QDir(AppPaths::dataFolder()).removeRecursively();
    screens.set({external});
    launch();
    ShelfController& shelf = *hub->shelf();
    // A case's open is the page to show, or empty to leave the panel closed; before is the tab set
    // first, and after is the tab expected once the drop has landed.
    struct Case {
        const char* what;
        std::optional<ShelfPage> open;
        ShelfPage before, after;
    };
    const Case cases[]{
        {"open on the clipboard", ShelfPage::clipboard, ShelfPage::clipboard, ShelfPage::shelf},
        {"open on the notes", ShelfPage::notes, ShelfPage::notes, ShelfPage::shelf},
        {"open on the shelf", ShelfPage::shelf, ShelfPage::shelf, ShelfPage::shelf},
        {"closed", std::nullopt, ShelfPage::timer, ShelfPage::timer},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Cases share one controller, and the one before may have left the panel open on the
        // shelf. Closing it and setting the tab gives the closed case a page of its own to keep,
        // the timer.
        shelf.close();
        shelf.ui().setTab(c.before);
        if (c.open)
            shelf.showPage(*c.open);
        QMimeData text;
        // The counter makes each text different and also counts the drops. Cards pile up over the
        // cases, so the store must hold 1, 2, 3 and then 4 items.
        text.setText(QStringLiteral("купить корм %1").arg(++n));
        QDragEnterEvent enter(QPoint(100, 30), Qt::CopyAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(tongueView(*hub), &enter);
        QDropEvent drop(QPointF(100, 30), Qt::CopyAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(tongueView(*hub), &drop);
        EXPECT_TRUE(drop.isAccepted()) << c.what;
        EXPECT_EQ(shelf.store().items().size(), n) << c.what;
        EXPECT_EQ(shelf.ui().tab(), c.after) << c.what;
        EXPECT_EQ(shelf.isOpen(), c.open.has_value()) << c.what;
        if (c.open) {
            EXPECT_NE(shelf.rootView().shelfArea(), nullptr) << c.what << ": the card shows";
        }
    }
}

} // namespace

namespace {

// Works only after launch(), when the notch panel has its content. The view is looked up again at
// each call, so no pointer is held across a change of layout.
NotchTongueView* tongueView(AppDelegate& hub)
{
    return qobject_cast<NotchTongueView*>(qobject_cast<CatHostingView*>(hub.panel()->contentView())->rootView());
}

// A click on the tongue's left end, away from the cat and its ball.
void clickTongue(AppDelegate& hub)
{
    NotchTongueView* view = tongueView(hub);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(view, &press);
    // On a release, Qt's held buttons no longer include the one that was let go, hence NoButton as
    // the last button argument.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(view, &release);
}

TEST_F(AppDelegateTest, TheShelfPanelHangsRoundTheTongueAndATongueClickOpensAndClosesIt)
{
    // Set before launch() so the delegate starts in this mode; tests that need a tucked tongue
    // leave the key unset.
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
    screens.set({external});
    launch();
    ShelfController* shelf = hub->shelf();
    ASSERT_NE(shelf, nullptr);
    EXPECT_TRUE(shelf->running());
    const Rect tongue = hub->panel()->frame();
    EXPECT_EQ(shelf->tongue().x, tongue.x);
    EXPECT_EQ(shelf->tongue().width, tongue.width);
    EXPECT_EQ(shelf->panel().level(), WindowLevel::floating) << "under the notch panel";
    EXPECT_GT(hub->panel()->level(), shelf->panel().level());

    ASSERT_TRUE(hub->canSpeak());
    clickTongue(*hub);
    EXPECT_EQ(shelf->mode(), ShelfMode::hover);
    EXPECT_FALSE(hub->canSpeak()) << "the cat keeps quiet while the panel is open";
    // shelfOpen is a callable the tongue asks, and it may be unset, so it is tested for being
    // there before it is called.
    ASSERT_TRUE(hub->tongue()->shelfOpen);
    EXPECT_TRUE(hub->tongue()->shelfOpen());
    clickTongue(*hub);
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
    EXPECT_TRUE(hub->canSpeak());

    // A new screen layout lays the panel out again, closed.
    shelf->open(ShelfMode::sticky);
    // The panel is open in sticky mode at this point, so the closed mode below comes from the new
    // layout, and the shelf has to take the tongue's new x from the notch panel.
    screens.set({builtIn});
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
    EXPECT_EQ(shelf->tongue().x, hub->panel()->frame().x);
}

TEST_F(AppDelegateTest, SleepStopsTheShelfPanelAndWakeStartsItAgain)
{
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
    screens.set({external});
    launch();
    ShelfController& shelf = *hub->shelf();
    // Checked while awake, so that the refusal during sleep shows a change and not a panel that
    // could never swipe.
    ASSERT_TRUE(shelf.canSwipe());
    shelf.open(ShelfMode::hover);
    session.screensDidSleep();
    // Sleep does more than pause: it closes the open panel and also drops the watch on the mouse
    // buttons, which waking has to set up again.
    EXPECT_EQ(shelf.mode(), ShelfMode::closed);
    EXPECT_FALSE(shelf.running());
    EXPECT_FALSE(input.watchingButtons());
    EXPECT_FALSE(shelf.canSwipe()) << "no swipes while the screens sleep";
    session.screensDidWake();
    EXPECT_TRUE(shelf.running());
    EXPECT_TRUE(input.watchingButtons());
    EXPECT_TRUE(shelf.canSwipe());
}

TEST_F(AppDelegateTest, OpeningTheShelfBringsTheTuckedTongueOutAndSilencesARing)
{
    screens.set({external});
    launch();
    // Just past the hide delay the tongue is tucked away, which is the state the opening panel has
    // to undo.
    time.advance(TongueController::hideDelay + 0.27);
    ASSERT_TRUE(hub->tongue()->collapsed());
    hub->shelf()->open(ShelfMode::sticky);
    EXPECT_FALSE(hub->tongue()->collapsed());
    // A full hide delay and 5 s more would have tucked the tongue away, so only the open panel can
    // be holding it out.
    time.advance(TongueController::hideDelay + 5);
    EXPECT_FALSE(hub->tongue()->collapsed()) << "the tongue stays out while the panel is open";
    hub->shelf()->close();
    // Waits up to 30 s in 0.1 s steps and stops as soon as the tongue is in.
    for (int i = 0; i < 300 && !hub->tongue()->collapsed(); ++i)
        time.advance(0.1);
    EXPECT_TRUE(hub->tongue()->collapsed()) << "and tucks itself away again after it closed";

    ASSERT_TRUE(hub->timers().start({QStringLiteral("Чай"), 60, 0}));
    // Lands exactly on the end of the 60 s timer; the ring must be on before the panel opens, or
    // its silence would prove nothing.
    time.advance(60);
    ASSERT_TRUE(hub->timers().ringColor());
    hub->shelf()->open(ShelfMode::hover);
    EXPECT_FALSE(hub->timers().ringColor());
}

TEST_F(AppDelegateTest, TheTimersAndCalendarPagesAreHostedAndTheTimerTabWearsADotWhileATimerRuns)
{
    screens.set({external});
    launch();
    ShelfController& shelf = *hub->shelf();
    // The panel is never opened here: setting the tab alone is enough to have the page made and
    // hosted.
    shelf.ui().setTab(ShelfPage::timer);
    EXPECT_NE(qobject_cast<TimerTabView*>(shelf.rootView().page()), nullptr);
    shelf.ui().setTab(ShelfPage::calendar);
    EXPECT_NE(qobject_cast<CalendarTabView*>(shelf.rootView().page()), nullptr);
    EXPECT_FALSE(shelf.rootView().tabBar().showsTimerDot());
    ASSERT_TRUE(hub->timers().start({QStringLiteral("Чай"), 600, 0}));
    EXPECT_TRUE(shelf.rootView().tabBar().showsTimerDot());
}

// The timers page of a panel opened by hover, the keyboard left in its name
// field: the pointer leaves and the panel closes as on every other page, and
// the timer that ended meanwhile is told then (it waited 2 min 55 s, until
// Escape).
TEST_F(AppDelegateTest, TheTimersPageOpenedByHoverClosesAsThePointerLeavesAndWhatEndedIsTold)
{
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
    screens.set({external});
    launch();
    ShelfController& shelf = *hub->shelf();
    ASSERT_TRUE(hub->timers().start({QStringLiteral("Чай"), 20, 0}));
    // The pointer is put in the middle of the panel's frame before the click, so the hover panel
    // opens under it and stays while the timer runs out.
    const Rect frame = shelf.shelfFrame();
    input.move({frame.midX(), frame.midY()});
    clickTongue(*hub);
    QApplication::processEvents();
    ASSERT_EQ(shelf.mode(), ShelfMode::hover);
    shelf.ui().setTab(ShelfPage::timer);
    auto* name = shelf.rootView().page()->findChild<QLineEdit*>(QStringLiteral("name"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    // Lets pending Qt events through so the focus change has taken effect before typing() is read.
    QApplication::processEvents();
    ASSERT_TRUE(shelf.panel().typing()) << "the name field has the keyboard, nothing typed";

    // The 20 s timer ends inside these 21 s, with the panel still open, so its line has to be held
    // back.
    time.advance(21);
    EXPECT_EQ(shelf.mode(), ShelfMode::hover) << "the pointer rests on the panel";
    EXPECT_TRUE(log.lines(QStringLiteral("speech")).isEmpty()) << "nothing over the open panel";
    input.move({100, 100});
    // Time for a poll to find the pointer outside and for the grace period to run out, with a
    // second poll to spare.
    time.advance(ShelfController::hoverGrace + 2 * ShelfController::pollInterval);
    EXPECT_EQ(shelf.mode(), ShelfMode::closed);
    // The held line is tried again at intervals, so one retry after closing is enough. Comparing
    // the whole list also shows that it was said once.
    time.advance(Speech::revealRetry);
    EXPECT_EQ(log.lines(QStringLiteral("speech")), QStringList{QStringLiteral("«дзынь! Чай»")});
}

TEST_F(AppDelegateTest, TheComputerPageChartsWhileShownAndThePickersKeyClosesThePanelFirst)
{
    screens.set({external});
    launch();
    ShelfController& shelf = *hub->shelf();
    shelf.open(ShelfMode::sticky);
    shelf.ui().setTab(ShelfPage::mac);
    EXPECT_NE(qobject_cast<MacTabView*>(shelf.rootView().page()), nullptr);
    EXPECT_TRUE(hub->stats().sampling());

    // The key is pressed with the computer page open, so one press must close the panel, stop the
    // sampling and start the picker.
    ASSERT_TRUE(hotKeys.press(KeyCode::c, ControlModifier | OptionModifier));
    EXPECT_EQ(shelf.mode(), ShelfMode::closed);
    EXPECT_FALSE(hub->stats().sampling()) << "the page left the screen with the panel";
    EXPECT_TRUE(hub->colorPick().picking());
}

TEST_F(AppDelegateTest, TheHeatCheckReadsTheProcessorFromLaunch)
{
    screens.set({external});
    launch();
    // Counted after launch, so reads made while starting up don't matter; one interval must add
    // exactly one read, though no panel is open.
    const int reads = counters.processorReads;
    time.advance(SystemStats::heatInterval);
    EXPECT_EQ(counters.processorReads, reads + 1);
}

} // namespace

namespace {

TEST_F(AppDelegateTest, TheNotesKeyOpensANewNoteOnTheNotesPageAndAFinishedNoteTrains)
{
    screens.set({external});
    launch();
    ShelfController& shelf = *hub->shelf();
    ASSERT_TRUE(hotKeys.press(KeyCode::grave, ControlModifier));
    EXPECT_EQ(shelf.mode(), ShelfMode::typing);
    EXPECT_NE(qobject_cast<NotesTabView*>(shelf.rootView().page()), nullptr);
    ASSERT_TRUE(shelf.ui().noteID());
    EXPECT_EQ(hub->notes().notes().size(), 1);
    // The same key toggles: the first press opened the panel on a new note, and this one closes
    // it.
    ASSERT_TRUE(hotKeys.press(KeyCode::grave, ControlModifier));
    EXPECT_EQ(shelf.mode(), ShelfMode::closed);
    EXPECT_TRUE(hub->notes().notes().isEmpty()) << "the blank note goes as the panel closes";

    hotKeys.press(KeyCode::grave, ControlModifier);
    // The text goes straight into the store under the open note's ID, with no key events. The
    // points are read after it, so the 2 gained come from finishNote() alone.
    hub->notes().update(*shelf.ui().noteID(), QStringLiteral("купить корм"));
    const qint64 xp = hub->training().xp();
    shelf.finishNote();
    EXPECT_EQ(hub->training().xp(), xp + 2);
    shelf.finishNote();
    EXPECT_EQ(hub->training().xp(), xp + 2) << "once for the same text";
    EXPECT_FALSE(hub->notes().savePending()) << "saved at once";
}

TEST_F(AppDelegateTest, TheClipboardKeyOpensTheHistorysPageWhoseCardsShowTheKeyboardsChoice)
{
    // Cleared before launch() so that the history holds just the three copies made below.
    QDir(ClipboardHistory::standardFolder()).removeRecursively();
    screens.set({external});
    launch();
    for (const char* text : {"раз", "два", "три"}) {
        pasteboard.copyElsewhere(PasteboardData::text(QString::fromUtf8(text)));
        // The clock moves on after each copy so the history can look at it; the pasteboard keeps
        // one content at a time, and the next copy would replace one not yet seen.
        time.advance(ClipboardHistory::lookDelay);
    }
    ClipboardHistory& history = hub->clipboard();
    ASSERT_EQ(history.entries().size(), 3);
    // Pinning the last entry makes the two orders differ. With c pinned out of a, b, c, index 2 is
    // c in entries() but another entry in ordered(), so a mixed-up index shows.
    history.togglePin(history.entries().last().id);
    // A copy taken before the pick, so the check on the pasted text doesn't depend on what picking
    // does to the history.
    const QList<ClipboardHistory::Entry> shown = history.ordered();
    ASSERT_EQ(shown.first().id, history.entries().last().id) << "the pinned one first";

    ShelfController& shelf = *hub->shelf();
    ASSERT_TRUE(hotKeys.press(KeyCode::v, ControlModifier | OptionModifier));
    EXPECT_EQ(shelf.mode(), ShelfMode::picker);
    auto* page = qobject_cast<ClipboardTabView*>(shelf.rootView().page());
    ASSERT_NE(page, nullptr);
    // Reads the marks from the cards at each call, so the same helper shows the choice before and
    // after it moves.
    const auto chosen = [page] {
        QList<bool> marks;
        for (const ClipCard* card : page->cards())
            marks.append(card->chosen());
        return marks;
    };
    ASSERT_EQ(page->cards().size(), 3);
    EXPECT_EQ(chosen(), (QList<bool>{true, false, false}));
    shelf.ui().setClipIndex(2);
    EXPECT_EQ(chosen(), (QList<bool>{false, false, true}));

    // The panel's indexes are the page's: the shown order, the pinned entry first.
    shelf.pickClip(2);
    EXPECT_EQ(shelf.mode(), ShelfMode::closed);
    EXPECT_EQ(pasteboard.contents()->text(), *shown.at(2).text());
    EXPECT_EQ(paster.calls.last(), QStringLiteral("paste"));
    shelf.open(ShelfMode::picker);
    const QUuid pinned = history.ordered().first().id;
    // Delete acts on the chosen card. Reopening has put the choice back on the first, the pinned
    // one; had index 2 carried over from the last pick, another entry would be gone.
    EXPECT_TRUE(shelf.clipKey({KeyCode::deleteKey, 0}));
    EXPECT_EQ(history.entries().size(), 2);
    EXPECT_FALSE(std::any_of(history.entries().begin(), history.entries().end(),
                             [&](const ClipboardHistory::Entry& entry) { return entry.id == pinned; }));
}

} // namespace
