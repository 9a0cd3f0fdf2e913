/*
 * Checks the tray icon's menu of a launched hub, then the trick and timer submenus built without
 * one. The hub tests read the menu's own actions, emit its opening signal by hand and trigger
 * items, then look at the window, page or panel that should have answered. Texts that depend on
 * name, level, coins or keyboard layout are read again at an opening, so a test changes the state
 * first and opens the menu afterwards. The submenu models hand out entry lists that can be checked
 * without a widget, and virtual time drives the countdowns.
 */
#include "HubFixture.h"
#include "app/HubOnboarding.h"
#include "app/MenuIcon.h"
#include "app/StatusItem.h"
#include "app/TimerMenu.h"
#include "cat/training/Training.h"
#include "cat/views/TrickMenu.h"
#include "platform/input/KeyCodes.h"
#include "settings/coins/Coins.h"
#include "settings/guide/GuidePage.h"
#include "settings/onboarding/Onboarding.h"
#include "settings/window/CatWindowModel.h"
#include "settings/window/SettingsWindow.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/panel/ShelfUI.h"
#include "shell/CatSettings.h"
#include "shell/Icons.h"
#include "tabs/timers/CatTimer.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

namespace {

// Each test gets a hub launched for it alone. The helpers ask the hub for its status item at every
// call, so they still work after a test has replaced the hub.
class StatusMenuTest : public AppDelegateTest {
protected:
    void SetUp() override { launch(); }

    StatusItem& item() { return *hub->statusItem(); }
    // Emits the signal QMenu sends before it appears. The refresh tied to an opening runs, yet no
    // popup comes on screen to take the focus.
    void open() { Q_EMIT item().menu().aboutToShow(); }

    // Separators become a dash, so one list comparison covers the texts, their order and the
    // grouping.
    QStringList titles()
    {
        QStringList titles;
        for (QAction* action : item().menu().actions())
            titles.append(action->isSeparator() ? QStringLiteral("—") : action->text());
        return titles;
    }

    // Matches the whole text, including the tab and the key behind it, and looks at the top level
    // only: rows of a submenu are not found. The answer is null when nothing matches.
    QAction* find(const QString& title)
    {
        for (QAction* action : item().menu().actions())
            if (action->text() == title)
                return action;
        return nullptr;
    }
};

TEST_F(StatusMenuTest, ListsItsItemsInOrderWithTheirHeadersSymbolsAndShownKeys)
{
    const QStringList expected{
        QStringLiteral("Кот — уровень 1 · 0 монет"),
        QStringLiteral("—"),
        QStringLiteral("Шторка"),
        QStringLiteral("Полка"),
        QStringLiteral("Новая заметка\tCtrl+ё"),
        QStringLiteral("Буфер обмена\tCtrl+Alt+V"),
        QStringLiteral("Пипетка\tCtrl+Alt+C"),
        QStringLiteral("Таймер"),
        QStringLiteral("—"),
        QStringLiteral("Кот"),
        QStringLiteral("Позвать домой"),
        QStringLiteral("Трюки"),
        QStringLiteral("Сфотографировать"),
        QStringLiteral("Мини-игры"),
        QStringLiteral("—"),
        QStringLiteral("Настройки…\tCtrl+,"),
        QStringLiteral("Что умеет кот"),
        QStringLiteral("—"),
        QStringLiteral("Выйти\tCtrl+Q"),
    };
    EXPECT_EQ(titles(), expected);

    const QStringList headers{QStringLiteral("Шторка"), QStringLiteral("Кот")};
    // These rows can be chosen but carry no symbol. Together with the two headers they are the
    // exact exceptions, so an icon that is missing elsewhere and one that is added here both fail.
    const QStringList withoutSymbol{QStringLiteral("Настройки…\tCtrl+,"), QStringLiteral("Что умеет кот"),
                                    QStringLiteral("Выйти\tCtrl+Q")};
    for (QAction* action : item().menu().actions()) {
        if (action->isSeparator())
            continue;
        const QString title = action->text();
        EXPECT_EQ(action->isEnabled(), !headers.contains(title)) << title.toStdString();
        EXPECT_EQ(action->icon().isNull(), headers.contains(title) || withoutSymbol.contains(title))
            << title.toStdString();
        // Qt draws the part of the text after a tab in the shortcut column. The menu can therefore
        // show a key while the action itself has no shortcut that would answer it.
        EXPECT_TRUE(action->shortcut().isEmpty())
            << "the hot keys are the shelf panel's: " << title.toStdString();
    }

    // The note key is what the key left of 1 types in the layout of the moment.
    hotKeys.characters.insert(KeyCode::grave, QStringLiteral("`"));
    // The same row read Ctrl+ё in the list above; after this opening it has to carry the new
    // character.
    open();
    EXPECT_NE(find(QStringLiteral("Новая заметка\tCtrl+`")), nullptr);
}

TEST_F(StatusMenuTest, TheFirstLineIsReadAtEachOpeningAndShowsTheNameAsTyped)
{
    struct Case {
        std::optional<QString> stored;
        QString line;
    };
    // A single & in a menu text marks a mnemonic and would vanish, so it has to be doubled. The
    // last name looks like placeholders of QString::arg: if it were filled in before the numbers,
    // the level or the coins could land inside it.
    const Case cases[]{
        {std::nullopt, QStringLiteral("Кот — уровень 1 · 0 монет")},
        {QStringLiteral(""), QStringLiteral("Кот — уровень 1 · 0 монет")},
        {QStringLiteral("Мурзик"), QStringLiteral("Мурзик — уровень 1 · 0 монет")},
        {QStringLiteral("Том & Ко"), QStringLiteral("Том && Ко — уровень 1 · 0 монет")},
        {QStringLiteral("%2 и %3"), QStringLiteral("%2 и %3 — уровень 1 · 0 монет")},
    };
    for (const Case& c : cases) {
        if (c.stored)
            defaults->set(QStringLiteral("setting.catName"), *c.stored);
        else
            defaults->remove(QStringLiteral("setting.catName"));
        // The name was written straight to the defaults and nobody told the menu, so this opening
        // is what has to bring it in.
        open();
        EXPECT_EQ(item().catItem().text(), c.line);
    }

    // Level and coins change without telling the menu; the next opening shows them.
    hub->training().gain(30);
    hub->coins().award(12, QStringLiteral("медаль"));
    // The line still shows level 1 and 0 coins, although 30 points have been gained and 12 coins
    // awarded by now.
    EXPECT_EQ(item().catItem().text(), cases[4].line) << "nothing until the menu opens";
    open();
    EXPECT_EQ(item().catItem().text(), QStringLiteral("%2 и %3 — уровень 2 · 12 монет"));
    // 12 + 10 makes 22. Russian has монет after 12 but монеты after 22, so a rule that looks at
    // the last digit alone would get one of the two wrong.
    hub->coins().award(10, QStringLiteral("медаль"));
    open();
    EXPECT_EQ(item().catItem().text(), QStringLiteral("%2 и %3 — уровень 2 · 22 монеты"))
        << "counted as Russian counts";
}

// Unlike the test before, this one does not open the menu after the change: the rename itself has
// to reach the menu line, the tooltip and the window that is already open.
TEST_F(StatusMenuTest, ARenameRefreshesTheFirstLineTheTooltipAndTheWindowTitle)
{
    time.runDue();
    hub->showCat(CatPage::character);
    ASSERT_NE(hub->settingsWindow(), nullptr);
    QWidget* window = hub->settingsWindow()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Кот"));

    // The character page stores the name, then tells the hub.
    CatSettings::setCatName(QStringLiteral("  Рыжик\n"));
    // The stored name has blanks around it and a line break at its end; all three places must show
    // it trimmed.
    hub->settingsWindow()->actions().name();
    EXPECT_TRUE(item().catItem().text().startsWith(QStringLiteral("Рыжик — уровень 1")));
    // The blank after the name makes sure that it ends there and that more text follows it.
    EXPECT_TRUE(item().trayIcon().toolTip().startsWith(QStringLiteral("Рыжик ")))
        << item().trayIcon().toolTip().toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Рыжик"));
}

TEST_F(StatusMenuTest, TheCatWindowItemsOpenItOnTheirPages)
{
    struct Case {
        QString title;
        CatPage page;
    };
    // The first line has no fixed title, so its text of the moment is used to find it. Each case
    // asks for another page than the one before, so a page left over from the previous item cannot
    // pass for the right one.
    const Case cases[]{
        {QStringLiteral("Настройки…\tCtrl+,"), CatPage::character},
        {QStringLiteral("Что умеет кот"), CatPage::guide},
        {item().catItem().text(), CatPage::home},
    };
    for (const Case& c : cases) {
        QAction* action = find(c.title);
        ASSERT_NE(action, nullptr) << c.title.toStdString();
        action->trigger();
        ASSERT_NE(hub->settingsWindow(), nullptr);
        EXPECT_EQ(hub->settingsWindow()->model().page(), c.page) << c.title.toStdString();
    }
}

// The keys the menu shows work in the app's own windows: the cat window,
// also once it was released and built anew, and the introduction.
TEST_F(StatusMenuTest, TheSettingsKeyWorksInTheCatWindowAndTheIntroduction)
{
    // A failed ASSERT leaves this lambda only, not the test around it, and for that the lambda
    // must return void. The wait matters because a window's shortcuts answer while that window is
    // active.
    const auto pressIn = [](QWidget* window) {
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    };
    // Starts on the coins page, so that arriving at the character page can be put down to the key.
    hub->showCat(CatPage::coins);
    pressIn(hub->settingsWindow()->window());
    EXPECT_EQ(hub->settingsWindow()->model().page(), CatPage::character);

    hub->settingsWindow()->window()->close();
    // Closing does not drop the window at once. A tenth of a second past the delay it is gone,
    // while the SettingsWindow object stays and builds another one at the next showCat.
    time.advance(SettingsWindow::releaseDelay + 0.1);
    ASSERT_EQ(hub->settingsWindow()->window(), nullptr) << "released";
    hub->showCat(CatPage::coins);
    pressIn(hub->settingsWindow()->window());
    EXPECT_EQ(hub->settingsWindow()->model().page(), CatPage::character) << "the new window has the keys too";

    // Puts the page back through the model, so the change checked below has to come from the key
    // pressed in the introduction's window.
    hub->settingsWindow()->model().setPage(CatPage::coins);
    HubOnboarding::show(*hub);
    pressIn(hub->onboarding().window());
    EXPECT_EQ(hub->settingsWindow()->model().page(), CatPage::character);
}

// The guide sends the user to the menu by its items' names: each must be there.
TEST_F(StatusMenuTest, EveryMenuItemTheGuideNamesIsInTheMenu)
{
    // The guide names items without their keys, so the text is cut at the tab: «Новая
    // заметка\tCtrl+ё» is kept as «Новая заметка».
    QStringList items;
    for (QAction* action : item().menu().actions())
        items.append(action->text().section(QLatin1Char('\t'), 0, 0));
    // The group takes what stands between the quotes and stops at the first closing one, so a line
    // that names two items gives two matches.
    const QRegularExpression named(QStringLiteral("Меню → «([^»]+)»"));
    int found = 0;
    for (const GuidePage::Topic& topic : GuidePage::topics(std::nullopt, true))
        for (const QString& line : topic.lines)
            for (const QRegularExpressionMatch& match : named.globalMatch(line)) {
                ++found;
                EXPECT_TRUE(items.contains(match.captured(1))) << line.toStdString();
            }
    // Without this, a guide whose wording no longer fits the pattern would yield no match and the
    // test would pass having checked nothing.
    EXPECT_GT(found, 0);
}

TEST_F(StatusMenuTest, ThePanelItemsOpenTheShelfPanelOnTheirPagesWhicheverItShowed)
{
    // Again with a screen: the shelf panel hangs from the notch panel.
    hub = std::make_unique<AppDelegate>(servicesAt(time));
    // The hub launched by SetUp had started before this screen was set. It has been replaced by
    // now, and the screen must be in place before the second launch.
    screens.set({external});
    launch();
    // Taken after the second launch, because the reference has to belong to the new hub.
    ShelfController& shelf = *hub->shelf();
    struct Case {
        QString title;
        ShelfMode mode;
        ShelfPage page;
    };
    const Case cases[]{
        {QStringLiteral("Полка"), ShelfMode::sticky, ShelfPage::shelf},
        {QStringLiteral("Новая заметка\tCtrl+ё"), ShelfMode::typing, ShelfPage::notes},
        {QStringLiteral("Буфер обмена\tCtrl+Alt+V"), ShelfMode::picker, ShelfPage::clipboard},
        {QStringLiteral("Открыть таймер…"), ShelfMode::sticky, ShelfPage::timer},
    };
    QMenu* timerMenu = find(QStringLiteral("Таймер"))->menu();
    ASSERT_NE(timerMenu, nullptr);
    // The submenu's rows are looked up below, so it gets its opening signal first.
    Q_EMIT timerMenu->aboutToShow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // No case expects the calendar, so each page checked below must have been set by the item.
        shelf.ui().setTab(ShelfPage::calendar);
        QAction* action = find(c.title);
        // The last case is a row of the timer submenu, which find() does not search; for the
        // others the action is already set and this loop changes nothing.
        for (QAction* row : timerMenu->actions())
            if (!action && row->text() == c.title)
                action = row;
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(shelf.mode(), c.mode);
        EXPECT_EQ(shelf.ui().tab(), c.page);
        shelf.close();
    }
}

// The submenu has 11 rows: the rank, a separator and nine tricks. Tricks above the level stay in
// the list, disabled and with the level that opens them, so the count is the same at every level.
TEST(TrickMenu, TheSubmenuNamesTheRankAndOffersWhatTheLevelAllows)
{
    struct Case {
        int level;
        QString header;
        int enabled;
    };
    const Case cases[]{
        {1, QStringLiteral("Уровень 1 · Котёнок"), 2},
        {4, QStringLiteral("Уровень 4 · Ученик"), 5},
        {10, QStringLiteral("Уровень 10 · Легенда"), 9},
    };
    for (const Case& c : cases) {
        // The menu asks for the level through this callback instead of keeping a number, so a
        // gained level needs no notice to the menu.
        TrickMenu menu([&] { return c.level; });
        std::vector<Trick> picked;
        menu.onTrick = [&picked](Trick trick) { picked.push_back(trick); };
        const QList<MenuEntry> entries = menu.entries();
        ASSERT_EQ(entries.size(), 11);
        EXPECT_EQ(entries[0].kind, MenuEntry::Kind::heading);
        EXPECT_EQ(entries[0].title, c.header);
        EXPECT_TRUE(entries[1].isSeparator());
        for (int i = 0; i < 9; ++i) {
            const Trick trick = allCases<Trick>()[std::size_t(i)];
            // Two rows come before the tricks, so trick 0 is entry 2. At level 4 the tricks 0 to 4
            // are open and 5 to 8 are locked.
            const MenuEntry& row = entries[i + 2];
            const bool open = i < c.enabled;
            EXPECT_EQ(row.kind, open ? MenuEntry::Kind::action : MenuEntry::Kind::disabled)
                << c.level << " " << i;
            EXPECT_EQ(row.title,
                      open ? title(trick)
                           : QStringLiteral("%1 — с %2 уровня").arg(title(trick)).arg(unlockLevel(trick)));
            EXPECT_FALSE(row.icon.isNull()) << "its own symbol, or the lock";
            EXPECT_TRUE(Icons::has(symbol(trick))) << symbol(trick).toStdString();
        }
        // The first trick is open at each level tested, so its row must have an action; calling it
        // has to report sit once and nothing else.
        entries[2].action();
        EXPECT_EQ(picked, std::vector<Trick>{Trick::sit});
    }
}

// The first four ranks last two levels each, while levels 9 and 10 have one of their own. The list
// starts at level 1, hence the index level - 1.
TEST(TrickMenu, RanksFollowTheLevels)
{
    const QStringList ranks{
        QStringLiteral("Котёнок"), QStringLiteral("Котёнок"), QStringLiteral("Ученик"),
        QStringLiteral("Ученик"),  QStringLiteral("Умелец"),  QStringLiteral("Умелец"),
        QStringLiteral("Мастер"),  QStringLiteral("Мастер"),  QStringLiteral("Звезда"),
        QStringLiteral("Легенда"),
    };
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(TrickMenu::rank(level), ranks[level - 1]) << level;
}

TEST_F(StatusMenuTest, TheTrickSubmenuIsRefilledAtEachOpening)
{
    QMenu* tricks = find(QStringLiteral("Трюки"))->menu();
    ASSERT_NE(tricks, nullptr);
    EXPECT_TRUE(tricks->actions().isEmpty()) << "empty until opened";
    Q_EMIT tricks->aboutToShow();
    ASSERT_EQ(tricks->actions().size(), 11);
    EXPECT_EQ(tricks->actions()[0]->text(), QStringLiteral("Уровень 1 · Котёнок"));
    // 60 points lead to level 3, where the rank changes too. If the second opening added to the
    // rows instead of replacing them, there would be 22.
    hub->training().gain(60);
    Q_EMIT tricks->aboutToShow();
    ASSERT_EQ(tricks->actions().size(), 11) << "the old rows go";
    EXPECT_EQ(tricks->actions()[0]->text(), QStringLiteral("Уровень 3 · Ученик"));
}

// Tests the submenu's model without a hub. The menu holds on to the timers and the time, so it is
// declared after them and destroyed before them.
class TimerMenuTest : public ::testing::Test {
protected:
    LogCapture log;
    ScopedDefaults defaults;
    VirtualTime time;
    CatTimer timers{time, time, defaults.store()};
    TimerMenu menu{timers, time, time};

    QStringList titles() { return MenuModel::titles(menu.entries()); }
    void choose(const QString& title)
    {
        // The list is kept in a variable because the entry found points into it and has to live
        // until its action has run.
        const QList<MenuEntry> entries = menu.entries();
        const MenuEntry* entry = MenuModel::find(entries, title);
        ASSERT_NE(entry, nullptr) << title.toStdString();
        entry->action();
    }
};

TEST_F(TimerMenuTest, QuickTimersStartInColoursOfTheirOwnAndAreListedAsGoing)
{
    const QStringList quick{QStringLiteral("5 минут"), QStringLiteral("10 минут"),
                            QStringLiteral("25 минут")};
    const QStringList tail{QStringLiteral("—"), QStringLiteral("Открыть таймер…")};
    EXPECT_EQ(titles(), quick + tail);

    choose(QStringLiteral("5 минут"));
    choose(QStringLiteral("10 минут"));
    ASSERT_EQ(timers.timers().size(), 2);
    EXPECT_EQ(timers.timers()[0].name, CatTimer::label(300));
    EXPECT_EQ(timers.timers()[1].name, CatTimer::label(600));
    // The quick items name no colour, so two timers going side by side must have been given
    // different ones.
    EXPECT_NE(timers.timers()[0].color, timers.timers()[1].color);

    time.advance(61);
    // Both timers have run 61 s, which leaves the first 300 - 61 = 239 s, or 3:59. Paused, it
    // keeps that value and its place in the list, while the second runs on to 600 - 91 = 509 s, or
    // 8:29.
    timers.pause(timers.timers()[0].id);
    time.advance(30);
    const QStringList going{timers.timers()[0].name + QStringLiteral(" — идёт, ещё 3:59"),
                            timers.timers()[1].name + QStringLiteral(" — идёт, ещё 8:29"), QStringLiteral("—")};
    EXPECT_EQ(titles(), going + quick + tail);
    EXPECT_EQ(menu.entries()[0].kind, MenuEntry::Kind::heading) << "read, in bold";
}

// The timers' lines count down while the submenu is open, and only then; the
// submenu follows a timer that ends or starts meanwhile.
TEST_F(TimerMenuTest, TheRunningLinesCountDownWhileTheSubmenuIsOpen)
{
    QMenu shown;
    menu.attach(shown);
    const auto lines = [&shown] {
        QStringList lines;
        for (QAction* action : shown.actions())
            if (action->text().contains(QStringLiteral(" — идёт")))
                lines.append(action->text());
        return lines;
    };
    timers.start({QStringLiteral("Чай"), 125, 0});
    // Counted while one timer runs and the submenu is closed. At the end one timer runs again,
    // Яйца instead of Чай, so the two counts can be compared.
    const int idle = time.pendingTasks();
    // popup() returns at once, where exec() would wait for a choice, and it emits aboutToShow
    // itself.
    shown.popup(QPoint(200, 200));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Чай — идёт, ещё 2:05")});
    time.advance(1);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Чай — идёт, ещё 2:04")});
    time.advance(60);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Чай — идёт, ещё 1:04")});

    // Started while the submenu is open: its line has to appear without another opening.
    timers.start({QStringLiteral("Яйца"), 600, 1});
    time.advance(1);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Чай — идёт, ещё 1:03"), QStringLiteral("Яйца — идёт, ещё 9:59")}));
    // Чай had 63 s left and ends during this step; Яйца goes from 599 s to 535 s, or 8:55.
    time.advance(64);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Яйца — идёт, ещё 8:55")}) << "the ended one goes";
    // The open submenu must have lost the ended timer's row too, leaving as many rows as a list
    // built now.
    EXPECT_EQ(MenuModel::titles(menu.entries()).size(), shown.actions().size());

    shown.hide();
    timers.silence();
    EXPECT_EQ(time.pendingTasks(), idle) << "nothing ticks for a closed menu";
}

TEST_F(TimerMenuTest, FavouritesStartAsKeptAndTheLastItemOpensTheTimerPage)
{
    const TimerPreset tea{QStringLiteral("Чай & мёд"), 180, 5};
    // The row doubles the & for the menu, but the timer started from it must carry the name as it
    // was kept, with a single one.
    timers.toggleFavorite(tea);
    const QString favourite = QStringLiteral("★ Чай && мёд · ") + CatTimer::label(180);
    // mid(3) skips the three quick timers; the favourites stand between two separators of their
    // own.
    EXPECT_EQ(titles().mid(3), (QStringList{QStringLiteral("—"), favourite, QStringLiteral("—"),
                                            QStringLiteral("Открыть таймер…")}));
    choose(favourite);
    ASSERT_EQ(timers.timers().size(), 1);
    EXPECT_EQ(timers.timers()[0].name, tea.name);
    EXPECT_EQ(timers.timers()[0].color, tea.color);

    int opened = 0;
    menu.openTab = [&opened] { ++opened; };
    choose(QStringLiteral("Открыть таймер…"));
    EXPECT_EQ(opened, 1);
}

} // namespace
