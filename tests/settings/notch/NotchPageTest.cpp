/*
 * Checks that each control of the notch settings page shows the stored choice, writes a new one
 * and makes the service behind it act at once. A test sets defaults first if it needs any, starts
 * the clipboard history if it copies something, builds the page with make() and then works its
 * rows, which are found by their defaults key. Page and services share one scoped store and one
 * virtual clock, so effects can be read from the store, the service or the row. Callbacks to the
 * app are only recorded, in modes and cleanups.
 */
#include "settings/notch/NotchPage.h"

#include "platform/desktop/PasteboardData.h"
#include "platform/desktop/SessionEvents.h"
#include "platform/network/HttpFetch.h"
#include "settings/notch/ShelfPageToggles.h"
#include "settings/pages/BoundRow.h"
#include "settings/wardrobe/FormSection.h"
#include "support/FakeCalendarStore.h"
#include "support/FakeHotKeys.h"
#include "support/FakeNowPlaying.h"
#include "support/FakePasteboard.h"
#include "support/QtPrint.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"
#include "system/music/Lyrics.h"
#include "system/music/MusicState.h"
#include "system/music/MusicWatcher.h"
#include "tabs/calendar/CatCalendar.h"
#include "tabs/clipboard/ClipboardHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The page over the real clipboard history, calendar service and music
// watcher, on fakes of the desktop, in virtual time.
class NotchPageTest : public ::testing::Test {
protected:
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, and the later ones take the earlier ones in their constructors, as clipboard takes
    // the clock, the pasteboard and the path of home.
    VirtualTime time;
    ScopedDefaults defaults;
    FakeHotKeys hotKeys;
    FakePasteboard pasteboard;
    QTemporaryDir home;
    ClipboardHistory clipboard{time, time, pasteboard, home.path() + QStringLiteral("/ClipHistory")};
    FakeCalendarStore store;
    SessionEvents session;
    CatCalendar calendar{time, time, defaults.store(), store, session};
    // Nothing is fetched: no track plays.
    HttpFetch http{QStringLiteral("/nonexistent/kestrova-fetch"), time};
    Lyrics lyrics{http, QUrl(QStringLiteral("http://127.0.0.1:9"))};
    FakeNowPlaying player;
    MusicState music{time.now()};
    MusicWatcher watcher{player, music, lyrics, time, time};
    QList<TongueMode> modes;
    int cleanups = 0;

    std::unique_ptr<NotchPage> make()
    {
        SettingsActions actions;
        actions.tongueMode = [this](TongueMode mode) { modes << mode; };
        actions.cleanup = [this] { ++cleanups; };
        return std::make_unique<NotchPage>(NotchPage::Sources{defaults.store(), hotKeys, clipboard, calendar, lyrics, watcher},
                                           actions);
    }

    // Puts text on the pasteboard as another program would and moves the clock by the delay after
    // which the history looks. It needs clipboard.start() first; each call with a new text then
    // gives one entry.
    void copied(const QString& what)
    {
        pasteboard.copyElsewhere(PasteboardData::text(what));
        time.advance(ClipboardHistory::lookDelay);
    }
};

TEST_F(NotchPageTest, EmptyDefaultsShowTheDocumentedDefaults)
{
    const auto page = make();
    for (const ShelfPage tab : ShelfPages::optional()) {
        SCOPED_TRACE(rawValue(tab).toStdString());
        ASSERT_NE(page->tabs()->toggle(tab), nullptr);
        EXPECT_TRUE(page->tabs()->toggle(tab)->isChecked());
    }
    // The shelf is not among the optional tabs, so there is no toggle that could hide it.
    EXPECT_EQ(page->tabs()->toggle(ShelfPage::shelf), nullptr);

    struct Picked {
        const char* key;
        const char* label;
    };
    // With no key stored, each picker must fall back to its default and show that choice's label,
    // not a blank selection.
    const Picked pickers[] = {
        {"tongueMode", "Прятать, пока не нужен"},
        {"setting.cleanup", "Через день"},
        {"setting.clipLimit", "10"},
        {"setting.clipCleanup", "Через час"},
        {"calendar.lead", "За 10 мин"},
        {"setting.musicSwipe", "следующий / предыдущий трек"},
    };
    for (const Picked& p : pickers) {
        SCOPED_TRACE(p.key);
        ASSERT_NE(page->row(text(p.key)), nullptr);
        EXPECT_EQ(page->row(text(p.key))->selectedLabel(), text(p.label));
    }
    const std::pair<const char*, bool> toggles[] = {
        {"setting.shelfScreenshots", true}, {"setting.downloads", true}, {"setting.clipboard", true},
        {"setting.clipboardPersist", false}, {"music.lyrics", false},
    };
    for (const auto& [key, on] : toggles) {
        SCOPED_TRACE(key);
        ASSERT_NE(page->row(text(key)), nullptr);
        EXPECT_EQ(page->row(text(key))->isOn(), on);
    }
    // Showing writes nothing.
    EXPECT_FALSE(defaults->value(text("tongueMode")));
    EXPECT_FALSE(defaults->value(text("setting.clipLimit")));
}

// X11 reports no sideways touchpad swipe: the choice is greyed, its reason
// under it, as the haptics switch is.
TEST_F(NotchPageTest, TheMusicSwipeIsGreyedWithItsReason)
{
    defaults->set(text("setting.musicSwipe"), text("seek"));
    const auto page = make();
    BoundRow* swipe = page->row(text("setting.musicSwipe"));
    ASSERT_NE(swipe, nullptr);
    EXPECT_FALSE(swipe->isEnabled());
    EXPECT_EQ(swipe->selectedLabel(), text("перемотка ±10 с")) << "the stored choice still shows";
    FormSection* section = nullptr;
    // Climbs from the row through its parents and stops at the nearest FormSection; qobject_cast
    // gives null for other objects, and the loop also ends at the top of the tree, which the
    // assertion below then catches.
    for (QObject* up = swipe->parent(); up && !section; up = up->parent())
        section = qobject_cast<FormSection*>(up);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(section->footer(), nullptr);
    EXPECT_EQ(section->footer()->text(), text("Свайпа вбок на этом рабочем столе нет — трек переключают кнопки плеера."));
}

TEST_F(NotchPageTest, AnUnknownTongueModeSelectsNothingAndStaysWhileAKnownOneIsHandedOn)
{
    defaults->set(text("tongueMode"), text("sometimes"));
    const auto page = make();
    BoundRow* tongue = page->row(text("tongueMode"));
    // An unknown value gives index -1 instead of falling back to a default, and building the page
    // neither rewrites the key nor reports a mode.
    EXPECT_EQ(tongue->selectedIndex(), -1);
    EXPECT_EQ(defaults->string(text("tongueMode")), text("sometimes"));
    EXPECT_TRUE(modes.isEmpty());
    // choose() takes the stored value, not the label; the stored word auto stands for
    // TongueMode::automatic.
    tongue->choose(text("whenAsleep"));
    EXPECT_EQ(modes, QList<TongueMode>{TongueMode::whenAsleep});
    tongue->choose(text("auto"));
    EXPECT_EQ(modes, (QList<TongueMode>{TongueMode::whenAsleep, TongueMode::automatic}));
}

TEST_F(NotchPageTest, TheShelfCleanUpRunsAtOnceWithTheNewAge)
{
    const auto page = make();
    page->row(text("setting.cleanup"))->choose(text("hour"));
    EXPECT_EQ(defaults->string(text("setting.cleanup")), text("hour"));
    EXPECT_EQ(cleanups, 1);
}

TEST_F(NotchPageTest, ClipboardOffGreysItsRowsKeepsTheirKeysAndEmptiesTheHistory)
{
    // Differs from the default of 10, so the checks after the switch can tell a kept value from
    // one that was reset.
    defaults->set(text("setting.clipLimit"), qint64(30));
    clipboard.start();
    copied(text("пароль не тот"));
    ASSERT_EQ(clipboard.entries().size(), 1);
    const auto page = make();
    const char* dependents[] = {"setting.clipLimit", "setting.clipCleanup", "setting.clipboardPersist"};
    for (const char* key : dependents)
        EXPECT_TRUE(page->row(text(key))->isEnabled()) << key;

    // Clicks the real control, so one press has to store the key, stop the history, empty it and
    // grey the three rows that depend on it.
    page->row(text("setting.clipboard"))->toggleControl()->click();
    EXPECT_EQ(defaults->boolean(text("setting.clipboard")), false);
    EXPECT_FALSE(clipboard.running());
    EXPECT_TRUE(clipboard.entries().isEmpty());
    for (const char* key : dependents)
        EXPECT_FALSE(page->row(text(key))->isEnabled()) << key;
    EXPECT_EQ(defaults->integer(text("setting.clipLimit")), 30);
    EXPECT_EQ(page->row(text("setting.clipLimit"))->selectedLabel(), text("30"));

    page->row(text("setting.clipboard"))->toggleControl()->click();
    EXPECT_TRUE(clipboard.running());
    EXPECT_TRUE(page->row(text("setting.clipLimit"))->isEnabled());
}

TEST_F(NotchPageTest, ALowerLimitTrimsAtOnceKeepingThePinned)
{
    defaults->set(text("setting.clipLimit"), qint64(30));
    clipboard.start();
    // Fourteen entries stay below the limit of 30, so nothing has been trimmed before the page
    // lowers it.
    for (int i = 0; i < 14; ++i)
        copied(text("запись %1").arg(i));
    ASSERT_EQ(clipboard.entries().size(), 14);
    // Remembered by id, because trimming changes the positions in the list.
    const QUuid oldest = clipboard.entries().last().id;
    clipboard.togglePin(oldest);
    const auto page = make();
    page->row(text("setting.clipLimit"))->choose(qint64(10));
    const auto& entries = clipboard.entries();
    // Pinned entries do not count towards the limit: of 14 entries one is pinned, so 13 compete
    // for 10 places, three go and 11 remain in all.
    EXPECT_EQ(std::count_if(entries.cbegin(), entries.cend(), [](const auto& e) { return !e.pinned; }), 10);
    EXPECT_TRUE(std::any_of(entries.cbegin(), entries.cend(), [&](const auto& e) { return e.id == oldest; }));
}

TEST_F(NotchPageTest, AShorterAgeCleansTheHistoryAtOnce)
{
    // The default age is an hour, which the two hours below would exceed; a week keeps the entry
    // alive until the page shortens the age.
    defaults->set(text("setting.clipCleanup"), text("week"));
    clipboard.start();
    copied(text("давнее"));
    time.advance(2 * 3600);
    ASSERT_EQ(clipboard.entries().size(), 1);
    const auto page = make();
    // No time passes between this choice and the check, so the cleaning cannot be the work of a
    // later timer.
    page->row(text("setting.clipCleanup"))->choose(text("hour"));
    EXPECT_TRUE(clipboard.entries().isEmpty());
}

TEST_F(NotchPageTest, KeepingBetweenLaunchesSavesTheWholeHistoryAtOnce)
{
    clipboard.start();
    // Copied while keeping is still off, so finding it in the file shows that the switch saves
    // what was already there and not just what comes later.
    copied(text("на потом"));
    const QString file = clipboard.folder() + QStringLiteral("/history.json");
    const auto page = make();
    page->row(text("setting.clipboardPersist"))->toggleControl()->click();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains(text("на потом")));
}

TEST_F(NotchPageTest, TheMeetingWarningGoesToTheCalendarService)
{
    const auto page = make();
    // Zero is a choice of its own and must arrive as 0, not be taken for a missing value and
    // replaced by the default of 10 minutes.
    page->row(text("calendar.lead"))->choose(qint64(0));
    EXPECT_EQ(calendar.lead(), 0);
    EXPECT_EQ(defaults->integer(text("calendar.lead")), 0);
    page->row(text("calendar.lead"))->choose(qint64(15));
    EXPECT_EQ(calendar.lead(), 15);
}

TEST_F(NotchPageTest, TheLyricsSwitchGoesThroughThePlayersOwnSwitch)
{
    int relayouts = 0;
    // Switching the lyrics has to raise this notice once each way, on and off, though no track has
    // changed.
    watcher.onTrackChange = [&] { ++relayouts; };
    const auto page = make();
    EXPECT_TRUE(page->row(text("music.lyrics"))->toggleControl()->text().contains(text("lrclib.net")));
    page->row(text("music.lyrics"))->toggleControl()->click();
    EXPECT_TRUE(lyrics.enabled());
    EXPECT_EQ(defaults->boolean(text("music.lyrics")), true);
    // The row makes room for the words (and drops the old track's): a bare
    // `enabled` left both as they were.
    EXPECT_EQ(relayouts, 1);
    page->row(text("music.lyrics"))->toggleControl()->click();
    EXPECT_FALSE(lyrics.enabled());
    EXPECT_EQ(relayouts, 2);
}

TEST_F(NotchPageTest, ATabSwitchStoresTheTabsVisibility)
{
    const auto page = make();
    page->tabs()->toggle(ShelfPage::timer)->click();
    EXPECT_EQ(defaults->boolean(text("tab.timer")), false);
    // visible() is given no store, so it has to read the same defaults the toggle has just
    // written.
    EXPECT_FALSE(ShelfPages::visible().contains(ShelfPage::timer));
    EXPECT_TRUE(ShelfPages::visible().contains(ShelfPage::shelf));
}

} // namespace
