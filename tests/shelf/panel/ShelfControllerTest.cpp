/*
 * Drives one shelf controller at a time through its opening modes and checks when it closes, which
 * page it shows and what it passes on to the cat, the haptics and the music player. The fixture's
 * make() builds the controller, and the tests then move a scripted pointer and advance a virtual
 * clock. Closing by pointer happens in polls, so time has to be advanced after a move before the
 * mode is checked. Settings are written to shared defaults, some before make() and some while the
 * controller is running.
 */
#include "ShelfPanelFixture.h"

#include "shelf/panel/QuickLookPanel.h"
#include "shelf/panel/ShelfArea.h"
#include "shelf/panel/ShelfView.h"
#include "shelf/panel/TabHint.h"

#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWindow>

namespace {

using ShelfControllerTest = ShelfPanelTest;

// Every page has had its one-time hint: the frames below are the pages' own.
void hintsSeen(ScopedDefaults& defaults)
{
    for (const ShelfPage page : allCases<ShelfPage>())
        defaults->set(TabHint::key(page), true);
}

// The expected widths fit the tongue's width plus 300, with 480 as the least: 200 gives 500, while
// 150 would give 450 and is raised to 480. The panel stays centred on the tongue, so the narrow
// one starts at 900 + 75 - 240 = 735. Y grows upwards from the bottom edge: a height of 202 under
// a top of 1080 puts the edge at 878. The music row alone adds 52, as 254 against 202 shows.
TEST_F(ShelfControllerTest, ThePanelHangsAroundTheTongueAsWideAsItsMetrics)
{
    hintsSeen(defaults);
    struct Case {
        Rect tongue;
        ShelfPage page;
        bool row, lyrics;
        Rect frame;
    };
    const Case cases[] = {
        // A 200-point tongue gives 500; the shelf page adds nothing, the notes 70.
        {tongue, ShelfPage::shelf, false, false, {710, 878, 500, 202}},
        {tongue, ShelfPage::notes, false, false, {710, 808, 500, 272}},
        // With the music row and the lyrics on, the notes page is tongue + 70 + 140 + 86 high.
        {tongue, ShelfPage::notes, true, true, {710, 722, 500, 62 + 70 + 140 + 86}},
        {tongue, ShelfPage::timer, true, false, {710, 826, 500, 254}},
        // Narrow tongues keep 480; the width is rounded to the point.
        {{900, 1018, 150, 62}, ShelfPage::shelf, false, false, {735, 878, 480, 202}},
        {{860, 1018, 200.4, 62}, ShelfPage::shelf, false, false, {710, 878, 500, 202}},
    };
    // One controller serves all the cases, so each also checks that the frame follows a changed
    // tongue and page with nothing left from the case before.
    make();
    shelf->music = musicPlayer();
    for (const Case& c : cases) {
        showRow = c.row;
        lyrics = c.lyrics;
        shelf->setTongue(c.tongue);
        shelf->ui().setTab(c.page);
        const Rect got = shelf->shelfFrame();
        EXPECT_EQ(got.x, c.frame.x) << rawValue(c.page).toStdString() << " " << c.tongue.width;
        EXPECT_EQ(got.y, c.frame.y) << rawValue(c.page).toStdString() << " " << c.tongue.width;
        EXPECT_EQ(got.width, c.frame.width) << rawValue(c.page).toStdString() << " " << c.tongue.width;
        EXPECT_EQ(got.height, c.frame.height) << rawValue(c.page).toStdString() << " " << c.tongue.width;
        // The panel's top is level with the tongue's.
        EXPECT_EQ(got.maxY(), c.tongue.maxY());
    }
    // The tongue keeps its exact width of 200.4; only the panel's width was rounded to 500.
    EXPECT_EQ(shelf->ui().tongue(), (Size{200.4, 62}));
}

TEST_F(ShelfControllerTest, OpeningAndClosingLogAndShowThePanelOnce)
{
    make();
    int opened = 0, closed = 0;
    shelf->onOpen = [&opened] { ++opened; };
    shelf->onClose = [&closed] { ++closed; };
    shelf->open(ShelfMode::hover);
    // Opening an open panel only changes its mode: onOpen is not called again and no second line
    // is logged.
    shelf->open(ShelfMode::sticky);
    EXPECT_EQ(shelf->mode(), ShelfMode::sticky);
    EXPECT_TRUE(shelf->panel().isVisible());
    EXPECT_TRUE(shelf->polling());
    EXPECT_EQ(opened, 1) << "only the opening from closed";
    shelf->close();
    shelf->close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(shelf->panel().isVisible());
    EXPECT_FALSE(shelf->polling());
    // The closing line names the mode at the time of closing, not the one the panel was opened in.
    EXPECT_EQ(shelfLines(), (QStringList{QStringLiteral("open hover"), QStringLiteral("close from sticky")}));
    EXPECT_EQ(notesDropped, 1) << "blank notes go when it closes";
    // Still one after two calls of close(), so closing a closed panel does not save the notes
    // again.
    EXPECT_EQ(notesSaved, 1);
}

TEST_F(ShelfControllerTest, EachModeOpensOnItsPageAndTheClipboardKeysOnlyInThePicker)
{
    make();
    shelf->ui().setTab(ShelfPage::timer);
    shelf->open(ShelfMode::hover);
    EXPECT_EQ(shelf->ui().tab(), ShelfPage::timer) << "hover keeps the page";
    // Each open() from here on switches the mode of a panel that is already open, so page and
    // clipboard keys have to be set on every switch, not only on opening from closed.
    shelf->open(ShelfMode::picker);
    EXPECT_EQ(shelf->ui().tab(), ShelfPage::clipboard);
    EXPECT_TRUE(shelf->ui().clipKeys());
    EXPECT_EQ(shelf->ui().clipIndex(), 0);
    shelf->open(ShelfMode::drag);
    EXPECT_EQ(shelf->ui().tab(), ShelfPage::shelf);
    EXPECT_FALSE(shelf->ui().clipKeys());
    // Read just before the switch, so the later check measures the typing mode's own step and not
    // an absolute count.
    const int ticks = shelf->ui().focusTick();
    shelf->open(ShelfMode::typing);
    EXPECT_EQ(shelf->ui().tab(), ShelfPage::notes);
    ASSERT_TRUE(shelf->ui().noteID());
    EXPECT_TRUE(notes.contains(*shelf->ui().noteID()));
    EXPECT_EQ(shelf->ui().focusTick(), ticks + 1) << "the editor takes the keyboard";
    // A second note key finds the blank note again.
    const QUuid blank = *shelf->ui().noteID();
    shelf->close();
    shelf->open(ShelfMode::typing);
    EXPECT_EQ(shelf->ui().noteID(), blank);
    EXPECT_EQ(notes.size(), 1);
}

TEST_F(ShelfControllerTest, ClosingForgetsTheSelectionAndTheHoverButKeepsThePage)
{
    make();
    shelf->open(ShelfMode::picker);
    shelf->ui().setSelected({QUuid::createUuid()});
    shelf->ui().setHovered(QUuid::createUuid());
    shelf->ui().setClipIndex(3);
    shelf->close();
    EXPECT_TRUE(shelf->ui().selected().isEmpty());
    EXPECT_FALSE(shelf->ui().hovered());
    EXPECT_FALSE(shelf->ui().clipKeys());
    EXPECT_EQ(shelf->ui().tab(), ShelfPage::clipboard);
    // The place in the clipboard list survives the closing, unlike the selection and the hover,
    // which point at particular items.
    EXPECT_EQ(shelf->ui().clipIndex(), 3);
}

TEST_F(ShelfControllerTest, ItemsPutOnTheShelfCloseTogetherGetOneReaction)
{
    make();
    shelf->store().addText(QStringLiteral("раз"));
    EXPECT_EQ(catEvents, (QList<CatEventKind>{CatEventKind::meow}));
    catEvents.clear();
    // Gets clear of the first text's reaction, so that the file's own can be seen.
    time.advance(2);
    QTemporaryDir folder;
    // The temporary file object is destroyed at the end of the statement, which leaves an empty,
    // closed file on disk.
    QFile(folder.filePath(QStringLiteral("a.txt"))).open(QIODevice::WriteOnly);
    QFile(folder.filePath(QStringLiteral("b.txt"))).open(QIODevice::WriteOnly);
    shelf->store().addFile(QUrl::fromLocalFile(folder.filePath(QStringLiteral("a.txt"))));
    time.advance(0.5);
    shelf->store().addFile(QUrl::fromLocalFile(folder.filePath(QStringLiteral("b.txt"))));
    EXPECT_EQ(catEvents, (QList<CatEventKind>{CatEventKind::happy})) << "two files within a second: one happy";
    // The list has not been cleared since the start, so there was one haptic for the text and the
    // two files together.
    EXPECT_EQ(haptics.performed, (QList<HapticPattern>{HapticPattern::generic}));
    time.advance(1.5);
    shelf->store().addText(QStringLiteral("два"));
    EXPECT_EQ(catEvents.last(), CatEventKind::meow) << "a text 1.5 s after a file";

    // Without the haptics switch the cat still reacts, and nothing is felt.
    defaults->set(QStringLiteral("setting.haptics"), false);
    // Past the one-second window again, so the missing haptic comes from the switch and not from
    // the grouping of close items.
    time.advance(2);
    shelf->store().addFile(QUrl::fromLocalFile(folder.filePath(QStringLiteral("a.txt"))));
    EXPECT_EQ(haptics.performed.size(), 1);
}

TEST_F(ShelfControllerTest, ADragReleasedWithinSixPointsOfThePanelLeavesItHovering)
{
    // Points below the panel's bottom edge (878), the button held then released.
    struct Case {
        double below;
        bool held;
        ShelfMode then;
    };
    const Case cases[] = {
        {5, false, ShelfMode::hover},  // the drop landed: 6 points of margin
        {10, false, ShelfMode::closed}, // released outside
        {50, true, ShelfMode::drag},    // still carried, within 70
        {75, true, ShelfMode::closed},  // carried away
    };
    for (const Case& c : cases) {
        // A fresh controller for each case, since the one before may have ended open or closed.
        make();
        shelf->open(ShelfMode::drag);
        input.setButtons(c.held ? Qt::LeftButton : Qt::NoButton);
        // Y grows upwards, so subtracting from the bottom edge puts the pointer under the panel.
        input.move({900, frame.minY() - c.below});
        // One poll is enough: a drag gets no grace time, and its end is judged the first time the
        // pointer and the button are read.
        time.advance(ShelfController::pollInterval);
        EXPECT_EQ(shelf->mode(), c.then) << c.below << (c.held ? " held" : " released");
    }
}

TEST_F(ShelfControllerTest, AHoveredPanelClosesHalfASecondAfterThePointerLeavesUnlessSomethingHoldsIt)
{
    make();
    input.move(inside);
    shelf->open(ShelfMode::hover);
    time.advance(1);
    EXPECT_EQ(shelf->mode(), ShelfMode::hover);

    // 50 points out with the button held.
    input.move({frame.minX() - 50, 900});
    input.setButtons(Qt::LeftButton);
    time.advance(2);
    EXPECT_EQ(shelf->mode(), ShelfMode::hover);
    // No time passes between this release and the start of the menu, so no poll sees the pointer
    // outside with nothing holding the panel. The same goes for the change from menu to preview
    // below.
    input.releaseAll();

    // A menu of the panel: and the grace starts again when it closes.
    shelf->menuBegan();
    time.advance(2);
    EXPECT_EQ(shelf->mode(), ShelfMode::hover);
    shelf->menuEnded();
    // Two seconds passed under the menu, far more than the grace. The panel is still open here
    // only because the menu's end started the count anew.
    time.advance(0.4);
    EXPECT_EQ(shelf->mode(), ShelfMode::hover);

    // The preview; only a menu's end starts the grace again.
    shelf->panel().quickLook().show();
    time.advance(2);
    EXPECT_EQ(shelf->mode(), ShelfMode::hover);
    shelf->panel().quickLook().hide();
    // The grace ran out while the preview was up and hiding it does not renew it, so the next poll
    // closes the panel.
    time.advance(0.1);
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);

    // Nothing holding it: about half a second after the pointer left.
    input.move(inside);
    shelf->open(ShelfMode::hover);
    time.advance(0.3);
    input.move(faraway);
    // The pointer is read at polls, so the closing comes between 0.5 and 0.6 seconds after it
    // left, not at an exact moment.
    time.advance(0.5);
    EXPECT_EQ(shelf->mode(), ShelfMode::hover);
    time.advance(0.1);
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
}

// A hovered panel is held by someone typing in a field of it once the
// pointer has left, not by a field that only has the keyboard: a click on
// the timers page left it in the name field, and the user walked away (the
// panel stayed over the top of the screen for minutes, what the cat had to
// say waiting behind it).
TEST_F(ShelfControllerTest, OnlyTypingHoldsAHoveredPanelWhoseFieldHasTheKeyboard)
{
    // A copy of the usual hooks in which the timers page is a plain widget with two fields, so
    // that the keyboard can also move from one field to another.
    ShelfHooks withFields = hooks();
    withFields.pages[ShelfPage::timer] = [](const ShelfPageContext&) {
        auto* page = new QWidget;
        for (const char* name : {"name", "other"}) {
            auto* field = new QLineEdit(page);
            field->setObjectName(QString::fromLatin1(name));
        }
        return page;
    };
    // Looks the field up by name on each call, because every case builds a new controller with a
    // new page and a kept pointer would go stale.
    const auto field = [this](const char* name) {
        return shelf->rootView().page()->findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    // Sent to the panel's window and not to the field, so Qt passes the key on to whichever widget
    // has the focus, as with a real key press.
    const auto key = [this](int code, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(shelf->panel().windowHandle(), &press);
    };
    // The pointer goes inside first, so the panel has no reason to close while the field is given
    // the focus and the focus events are handled.
    const auto openOnTimers = [&] {
        input.move(inside);
        openKey(ShelfMode::hover);
        field("name")->setFocus();
        settle();
    };
    const struct {
        const char* name;
        std::function<void()> act;
        bool held;
    } cases[]{
        {"the keyboard in a field, nothing typed", [] {}, false},
        {"letters typed",
         [&] {
             key(Qt::Key_A, QStringLiteral("a"));
             key(Qt::Key_B, QStringLiteral("b"));
         },
         true},
        {"a deletion", [&] { key(Qt::Key_Backspace); }, true},
        {"an input method's text",
         [&] {
             // An input method commits its text without a key press, so this case fails if typing
             // is noticed from key events alone.
             QInputMethodEvent text;
             text.setCommitString(QStringLiteral("ё"));
             QApplication::sendEvent(field("name"), &text);
         },
         true},
        {"only the cursor moved", [&] { key(Qt::Key_Left); }, false},
        {"typed, then another field took the keyboard",
         [&] {
             key(Qt::Key_A, QStringLiteral("a"));
             // The typing belonged to the field that lost the keyboard. The new one has the focus
             // but no typing yet, so it does not hold the panel.
             field("other")->setFocus();
             settle();
         },
         false},
        {"typed, then the panel closed and opened again",
         [&] {
             key(Qt::Key_A, QStringLiteral("a"));
             // What was typed before the closing must not count for the next opening, even though
             // the field gets the focus again.
             shelf->close();
             openOnTimers();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(withFields);
        shelf->ui().setTab(ShelfPage::timer);
        openOnTimers();
        // True as soon as a field has the keyboard, before any key is pressed, so this state alone
        // cannot be what holds the panel.
        ASSERT_TRUE(shelf->panel().typing()) << "the name field has the keyboard";
        c.act();
        input.move(faraway);
        // The grace plus two polls: one to notice that the pointer has gone and one to act after
        // the time is up.
        time.advance(ShelfController::hoverGrace + 2 * ShelfController::pollInterval);
        EXPECT_EQ(shelf->mode(), c.held ? ShelfMode::hover : ShelfMode::closed);
        // Typing holds the panel with no time limit of its own, so a held one is still open after
        // a further minute.
        time.advance(60);
        EXPECT_EQ(shelf->mode(), c.held ? ShelfMode::hover : ShelfMode::closed) << "a minute later";
    }
}

TEST_F(ShelfControllerTest, AMenuOfTheAppHoldsTheHoveredPanel)
{
    make();
    shelf->open(ShelfMode::hover);
    input.move(faraway);
    QMenu menu;
    menu.addAction(QStringLiteral("пункт"));
    // popup() returns at once, unlike exec(), so the test can go on advancing the clock while the
    // menu is up. The controller was not told of this menu through menuBegan() and still reports
    // it as open.
    menu.popup(QPoint(10, 10));
    EXPECT_TRUE(shelf->menuOpen());
    time.advance(2);
    EXPECT_EQ(shelf->mode(), ShelfMode::hover);
    menu.hide();
    EXPECT_FALSE(shelf->menuOpen());
    // Longer than the half-second grace that begins when the menu goes.
    time.advance(0.6);
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
}

TEST_F(ShelfControllerTest, LosingTheKeyboardClosesByMode)
{
    struct Case {
        ShelfMode mode;
        Point pointer;
        bool preview;
        bool closes;
    };
    // Typing, picker and sticky close even with the pointer inside. Hover closes only when the
    // pointer is outside and no preview is up, and drag stays whatever the pointer does.
    const Case cases[] = {
        {ShelfMode::typing, inside, false, true},  {ShelfMode::picker, inside, false, true},
        {ShelfMode::sticky, inside, false, true},  {ShelfMode::hover, faraway, false, true},
        // 5 points outside: the resign rule has no margin.
        {ShelfMode::hover, {900, frame.minY() - 5}, false, true},
        {ShelfMode::hover, inside, false, false}, {ShelfMode::hover, faraway, true, false},
        {ShelfMode::drag, faraway, false, false},
    };
    for (const Case& c : cases) {
        make();
        input.move(c.pointer);
        shelf->open(c.mode);
        shelf->panel().quickLook().setVisible(c.preview);
        shelf->resignKey();
        EXPECT_EQ(shelf->mode(), c.closes ? ShelfMode::closed : c.mode) << rawValue(c.mode).toStdString();
        // Put away after each case, so that a visible preview does not reach into the next one.
        shelf->panel().quickLook().hide();
    }
}

TEST_F(ShelfControllerTest, TheKeyboardModesIgnoreThePointer)
{
    for (const ShelfMode mode : {ShelfMode::typing, ShelfMode::picker, ShelfMode::sticky}) {
        make();
        shelf->open(mode);
        input.move(faraway);
        // Ten times the grace that would close a hovered panel.
        time.advance(5);
        EXPECT_EQ(shelf->mode(), mode);
    }
}

TEST_F(ShelfControllerTest, ATongueClickOpensHoveringAndAnotherCloses)
{
    make();
    shelf->ui().setTab(ShelfPage::notes);
    const int ticks = shelf->ui().focusTick();
    shelf->tongueClicked();
    EXPECT_EQ(shelf->mode(), ShelfMode::hover);
    EXPECT_EQ(shelf->ui().focusTick(), ticks + 1) << "on the notes page the editor takes the keyboard";
    // Looked for as the first call, so the place to return to is noted before the paster is asked
    // for anything else.
    EXPECT_EQ(paster.calls.first(), QStringLiteral("remember")) << "where the keyboard was";
    shelf->tongueClicked();
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
}

TEST_F(ShelfControllerTest, StopClosesAndStartWatchesOnce)
{
    make();
    shelf->start();
    EXPECT_TRUE(input.watchingButtons());
    shelf->open(ShelfMode::sticky);
    shelf->stop();
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
    EXPECT_FALSE(input.watchingButtons());
    // A second stop() has to do nothing, just as the second start() further down must not add
    // another watch.
    shelf->stop();
    input.scroll({.deltaY = -1});
    EXPECT_EQ(shelf->mode(), ShelfMode::closed) << "no scroll reaches a stopped panel";

    shelf->start();
    shelf->start();
    // Over the tongue, where a wheel step down opens the panel.
    input.move({900, 1040});
    int opened = 0;
    shelf->onOpen = [&opened] { ++opened; };
    input.scroll({.deltaY = -1});
    EXPECT_EQ(opened, 1) << "one monitor after two starts";
}

TEST_F(ShelfControllerTest, NewTonguesCloseThePanel)
{
    make();
    shelf->open(ShelfMode::hover);
    // The old frame no longer fits the new tongue, so the open panel closes instead of moving. The
    // metrics follow at once: 300 + 300 = 600.
    shelf->setTongue({1000, 1018, 300, 62});
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
    EXPECT_EQ(shelf->ui().metrics().width, 600);
}

TEST_F(ShelfControllerTest, OldItemsGoAtStartOnOpeningAndEveryQuarterHour)
{
    defaults->set(QStringLiteral("setting.cleanup"), QStringLiteral("hour"));
    make();
    shelf->store().addText(QStringLiteral("старое"));
    time.advance(3600);
    EXPECT_EQ(shelf->store().items().size(), 1) << "an hour old is not older than an hour";
    // Reaches 4500 seconds, the next quarter-hour, when the item is more than 3600 seconds old. At
    // exactly 3600 it was not.
    time.advance(900);
    EXPECT_TRUE(shelf->store().items().isEmpty()) << "by the quarter-hourly clean-up";
    shelf->store().addText(QStringLiteral("ещё"));
    // Moves the wall time past the hour instead of advancing the clock, so the clean-up seen next
    // is the opening's and not the periodic one's.
    time.setWallTime(time.now().addSecs(3700));
    shelf->open(ShelfMode::hover);
    EXPECT_TRUE(shelf->store().items().isEmpty()) << "on opening";

    defaults->set(QStringLiteral("setting.cleanup"), QStringLiteral("never"));
    shelf->close();
    shelf->store().addText(QStringLiteral("навсегда"));
    // More than a day and over a hundred quarter-hours, so neither the periodic clean-up nor the
    // opening may remove the item.
    time.advance(100000);
    shelf->open(ShelfMode::hover);
    EXPECT_EQ(shelf->store().items().size(), 1);
}

TEST_F(ShelfControllerTest, SettingsThatCouldNotBeReadCleanNothingAway)
{
    const QString settings = AppPaths::dataFolder() + QStringLiteral("/defaults.json");
    QDir().mkpath(AppPaths::dataFolder());
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The comma before the last brace makes this invalid JSON, so the file exists but its "never"
    // cannot be read.
    file.write(R"({"setting.cleanup": {"string": "never"},})");
    // Closed before the defaults are built from the same path, so that they find the full content
    // on disk.
    file.close();
    ScopedDefaults broken(settings, time);
    make();
    shelf->store().addText(QStringLiteral("навсегда"));
    // Longer than the 86400 seconds of the default day: if that default were applied, the item
    // would be gone.
    time.advance(100000);
    shelf->open(ShelfMode::hover);
    EXPECT_EQ(shelf->store().items().size(), 1) << "the default day only stands in for the user's choice";
}

TEST_F(ShelfControllerTest, TheMusicRowsButtonsDriveThePlayer)
{
    make();
    shelf->musicCommand(1);
    shelf->seek(30);
    EXPECT_TRUE(musicCalls.isEmpty()) << "nothing without a player";
    shelf->music = musicPlayer();
    // The codes give, in order, previous, toggle, next, hide, lyrics and restore. The 7 stands for
    // an unknown code, which acts as toggle.
    for (const int code : {-1, 0, 1, 2, 3, 4, 7})
        shelf->musicCommand(code);
    shelf->seek(30);
    EXPECT_EQ(musicCalls, (QStringList{QStringLiteral("previous"), QStringLiteral("toggle"), QStringLiteral("next"),
                                       QStringLiteral("hide"), QStringLiteral("lyrics"), QStringLiteral("restore"),
                                       QStringLiteral("toggle"), QStringLiteral("seek 30")}));
}

// Anywhere on the panel, whatever page it shows: the panel then turns to
// the shelf, where the new card is.
TEST_F(ShelfControllerTest, WhatIsDroppedOnThePanelGoesOntoTheShelf)
{
    make();
    shelf->showPage(ShelfPage::notes);
    // Outlives both events, which hold only a pointer to it.
    QMimeData text;
    text.setText(QStringLiteral("купить корм"));
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(&shelf->rootView(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Sent only after the enter event was accepted, in the order in which Qt delivers a drag.
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(&shelf->rootView(), &drop);
    ASSERT_EQ(shelf->store().items().size(), 1);
    EXPECT_EQ(shelf->store().items().first().text, QStringLiteral("купить корм"));
    EXPECT_EQ(shelf->ui().tab(), ShelfPage::shelf);
    EXPECT_NE(shelf->rootView().shelfArea(), nullptr);

    QMimeData nothing;
    nothing.setData(QStringLiteral("application/x-other"), "x");
    QDragEnterEvent other(QPoint(100, 100), Qt::CopyAction, &nothing, Qt::LeftButton, {});
    QApplication::sendEvent(&shelf->rootView(), &other);
    EXPECT_FALSE(other.isAccepted());
}

TEST_F(ShelfControllerTest, TheRootShowsThePageOfTheTabAndAFreshOneEachTime)
{
    // An unseen hint takes up height, which would upset the exact 202 expected at the end.
    hintsSeen(defaults);
    make();
    EXPECT_NE(qobject_cast<ShelfArea*>(shelf->rootView().page()), nullptr) << "the shelf page is the panel's own";
    shelf->ui().setTab(ShelfPage::notes);
    QWidget* first = shelf->rootView().page();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(shelf->rootView().page()->geometry(), shelf->rootView().pageRect());
    shelf->ui().setTab(ShelfPage::calendar);
    EXPECT_EQ(shelf->rootView().page(), nullptr) << "a page without a view shows nothing";
    shelf->ui().setTab(ShelfPage::notes);
    EXPECT_NE(shelf->rootView().page(), nullptr);

    // The open panel fits the new page's height on the next turn.
    shelf->open(ShelfMode::hover);
    shelf->ui().setTab(ShelfPage::timer);
    // Advancing by nothing runs the work that is already due. The new height is applied there and
    // not inside setTab().
    time.advance(0);
    EXPECT_EQ(shelf->panel().frame().height, 202);
}

} // namespace
