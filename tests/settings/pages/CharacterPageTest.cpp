/*
 * Checks a settings page that joins the temper cards, the switches and pace pickers, and an
 * accessibility row over one `Defaults` store. A test stores its values, calls `open` to build the
 * page, then clicks rows or cards and reads back both the page and the store. The permission is
 * played by hooks that use the fixture's own fields, so a test can change it while the page is
 * open. `page` is null until `open` has run, and `row` needs it.
 */
#include "settings/pages/CharacterPage.h"

#include "platform/storage/Defaults.h"
#include "settings/pages/BoundRow.h"
#include "settings/pages/TemperPicker.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The same strings serve as store keys and as the names by which the page finds its rows.
const QString walks = QStringLiteral("setting.walks");
const QString walkPace = QStringLiteral("setting.walkPace");
const QString hops = QStringLiteral("setting.hops");
const QString hunt = QStringLiteral("setting.hunt");
const QString huntPace = QStringLiteral("setting.huntPace");
const QString hide = QStringLiteral("setting.hide");
const QString prank = QStringLiteral("setting.prank");

// The page over its own defaults, with an accessibility permission the test
// grants or withholds and a count of the system prompts asked for.
struct CharacterPageTest : ::testing::Test {
    // Declared before `page` and so destroyed after it: the page has its store to the end.
    Defaults defaults;
    bool granted = false;
    int asked = 0;
    std::unique_ptr<CharacterPage> page;

    void open()
    {
        AccessibilityHook hook;
        // Captures the fixture, not the flag's value, so each call sees what `granted` holds at
        // that moment. A test may flip it after `open`.
        hook.granted = [this] { return granted; };
        hook.ask = [this] { ++asked; };
        // A plain label takes the place of the real row. It is created with the given parent,
        // which in Qt then owns and deletes it.
        hook.row = [](QWidget* parent) { return new QLabel(QStringLiteral("доступ"), parent); };
        // On a second call the new page is built before the old one is destroyed, so for a moment
        // two pages live over the same store.
        page = std::make_unique<CharacterPage>(defaults, hook);
    }
    // The pointer belongs to the page and is good only until the next `open`.
    BoundRow* row(const QString& key) const { return page->row(key); }
};

TEST_F(CharacterPageTest, EmptyDefaultsShowTheDocumentedValuesAndWriteNothing)
{
    open();
    for (const QString& key : {walks, hops, hunt, hide}) {
        EXPECT_TRUE(row(key)->isOn()) << key.toStdString();
        EXPECT_TRUE(row(key)->isEnabled()) << key.toStdString();
    }
    EXPECT_FALSE(row(prank)->isOn());
    EXPECT_EQ(row(walkPace)->selectedLabel(), QStringLiteral("Обычно"));
    EXPECT_EQ(row(huntPace)->selectedLabel(), QStringLiteral("Обычно"));
    EXPECT_EQ(page->temper()->current(), CatTemper::normal);
    // The prankster is off by default, so although the permission is withheld the page neither
    // shows the row nor prompts on opening.
    EXPECT_FALSE(page->showsAccessibilityRow());
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(defaults.keys().isEmpty());
}

TEST_F(CharacterPageTest, ASwitchOffGreysItsDependentsAndKeepsTheirValues)
{
    // Both values differ from the defaults, `normal` and on, so what the greyed rows show has to
    // come from the store.
    defaults.set(walkPace, QStringLiteral("rare"));
    defaults.set(hops, false);
    open();
    // Walks are absent and read as on, so this click turns them off. The walk pace and the hops
    // depend on them; the hunt pace depends on the hunt switch and stays enabled.
    row(walks)->toggleControl()->click();
    EXPECT_FALSE(row(walkPace)->isEnabled());
    EXPECT_FALSE(row(hops)->isEnabled());
    EXPECT_TRUE(row(huntPace)->isEnabled());
    EXPECT_EQ(row(walkPace)->selectedLabel(), QStringLiteral("Редко"));
    EXPECT_EQ(defaults.string(walkPace), QStringLiteral("rare"));
    EXPECT_EQ(defaults.boolean(hops), false);

    row(walks)->toggleControl()->click();
    EXPECT_TRUE(row(walkPace)->isEnabled());
    EXPECT_EQ(row(walkPace)->selectedLabel(), QStringLiteral("Редко"));
    EXPECT_FALSE(row(hops)->isOn());

    // Turning the hunt off greys its pace alone; the rows that hang on walks don't react.
    row(hunt)->toggleControl()->click();
    EXPECT_FALSE(row(huntPace)->isEnabled());
    EXPECT_TRUE(row(walkPace)->isEnabled());
    EXPECT_TRUE(row(hops)->isEnabled());
    EXPECT_TRUE(row(hide)->isEnabled());
}

TEST_F(CharacterPageTest, ThePrankstersSwitchAsksForAccessOnlyWithoutIt)
{
    struct Case {
        const char* what;
        bool granted;
        int asked;
        bool row;
    } const cases[] = {
        {"without the permission: the prompt and the row", false, 1, true},
        {"with it: neither", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store and the counter outlive each round, so the key is removed and the count set to
        // zero before a new page is opened.
        defaults.remove(prank);
        granted = c.granted;
        asked = 0;
        open();
        row(prank)->toggleControl()->click();
        EXPECT_EQ(defaults.boolean(prank), true);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(page->showsAccessibilityRow(), c.row);
        // Off hides the row whatever the permission.
        row(prank)->toggleControl()->click();
        EXPECT_FALSE(page->showsAccessibilityRow());
        // Switching off must not prompt again, so the count is still the one from switching on.
        EXPECT_EQ(asked, c.asked);
    }
    // A preset that turns the prankster on asks as well; the permission
    // granted meanwhile shows once a window of ours becomes active.
    granted = false;
    asked = 0;
    open();
    page->temper()->card(CatTemper::active)->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(page->showsAccessibilityRow());
    granted = true;
    // Changing the flag alone moves nothing: the page learns of the permission when the focus
    // signal comes, not by watching for it.
    EXPECT_TRUE(page->showsAccessibilityRow());
    // The window is never shown. Emitting the application's signal by hand with a window that
    // isn't null is enough to make the page look again.
    QWindow window;
    Q_EMIT qGuiApp->focusWindowChanged(&window);
    EXPECT_FALSE(page->showsAccessibilityRow());
}

TEST_F(CharacterPageTest, PresetsAndControlsMoveEachOtherAtOnce)
{
    // A pace no option has: the picker selects nothing, no card matches, and opening the page
    // leaves the text as it is. Only the click on a card replaces it.
    defaults.set(walkPace, QStringLiteral("sometimes"));
    open();
    EXPECT_EQ(row(walkPace)->selectedIndex(), -1);
    EXPECT_EQ(page->temper()->current(), std::nullopt);
    EXPECT_EQ(defaults.string(walkPace), QStringLiteral("sometimes"));

    page->temper()->card(CatTemper::active)->click();
    EXPECT_EQ(row(walkPace)->selectedLabel(), QStringLiteral("Часто"));
    EXPECT_EQ(row(huntPace)->selectedLabel(), QStringLiteral("Часто"));
    EXPECT_TRUE(row(prank)->isOn());
    page->temper()->card(CatTemper::calm)->click();
    EXPECT_FALSE(row(hops)->isOn());
    EXPECT_FALSE(row(hunt)->isOn());
    EXPECT_FALSE(row(huntPace)->isEnabled());
    // `calm` does not write the hunt pace, so the `often` left by `active` is still shown, now
    // greyed because `calm` turned the hunt off.
    EXPECT_EQ(row(huntPace)->selectedLabel(), QStringLiteral("Часто"));
    EXPECT_EQ(page->temper()->current(), CatTemper::calm);

    // Every preset wants hide on, so switching it off matches none; switching it back on restores
    // the exact set of values for `calm`.
    row(hide)->toggleControl()->click();
    EXPECT_EQ(page->temper()->current(), std::nullopt);
    row(hide)->toggleControl()->click();
    EXPECT_EQ(page->temper()->current(), CatTemper::calm);
}

} // namespace
