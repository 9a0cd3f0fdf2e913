/*
 * Checks the settings and texts behind the shelf's pages, and the state object that the panel's
 * parts share. Page visibility and used-up hints live in the defaults, so the tests that touch
 * them hold a ScopedDefaults. The texts take their key names from the hot keys' current layout,
 * here a fake one. The ShelfUI tests count signals to show that setting an equal value stays
 * silent.
 */
#include "shelf/panel/ShelfPage.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/panel/TabHint.h"
#include "support/FakeHotKeys.h"
#include "support/ScopedDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(ShelfPage, OnlyABooleanFalseHidesAPageAndTheShelfIsAlwaysShown)
{
    ScopedDefaults defaults;
    // With nothing stored, a page counts as shown.
    EXPECT_EQ(ShelfPages::visible().size(), 6);
    // Four ways to say no, of which one works: the shelf ignores its false, the string "false" and
    // the integer 0 are not booleans, and the clipboard's false hides it. Six pages less one
    // leaves five.
    defaults->set(QStringLiteral("tab.shelf"), false);
    defaults->set(QStringLiteral("tab.notes"), QStringLiteral("false"));
    defaults->set(QStringLiteral("tab.calendar"), qint64(0));
    defaults->set(QStringLiteral("tab.clipboard"), false);
    EXPECT_EQ(ShelfPages::visible(),
              (QList<ShelfPage>{ShelfPage::shelf, ShelfPage::notes, ShelfPage::calendar, ShelfPage::timer, ShelfPage::mac}));
    ShelfPages::setVisible(ShelfPage::mac, false);
    EXPECT_EQ(defaults->boolean(QStringLiteral("tab.mac")), false);
    EXPECT_FALSE(ShelfPages::isVisible(ShelfPage::mac));
    ShelfPages::setVisible(ShelfPage::shelf, true);
    EXPECT_EQ(defaults->boolean(QStringLiteral("tab.shelf")), true) << "written also for the shelf";
    EXPECT_EQ(ShelfPages::optional().size(), 5);
    EXPECT_FALSE(ShelfPages::optional().contains(ShelfPage::shelf));
}

TEST(ShelfPage, RawValuesAreExactAndTheTextsNameTheKeysAsTheLayoutTypesThem)
{
    EXPECT_EQ(fromRawValue<ShelfPage>(u"notes"), ShelfPage::notes);
    EXPECT_EQ(fromRawValue<ShelfPage>(u"Notes"), std::nullopt);
    EXPECT_EQ(title(ShelfPage::mac), QStringLiteral("Комп"));
    EXPECT_EQ(icon(ShelfPage::clipboard), QStringLiteral("doc.on.clipboard"));
    FakeHotKeys keys;
    EXPECT_EQ(about(ShelfPage::notes, keys), QStringLiteral("заметки, Ctrl+ё")) << "no character in the layout";
    // The notes text looks up this key code. With no entry it falls back to ё; with one it shows
    // the layout's character.
    keys.characters.insert(50, QStringLiteral("`"));
    EXPECT_EQ(about(ShelfPage::notes, keys), QStringLiteral("заметки, Ctrl+`"));
    EXPECT_EQ(about(ShelfPage::clipboard, keys), QStringLiteral("история копирования, Ctrl+Alt+V"));
    EXPECT_TRUE(TabHint::text(ShelfPage::notes, keys).startsWith(QStringLiteral("Ctrl+` из любого места")));
}

TEST(ShelfPage, EachHintIsHandedOutOnceEver)
{
    ScopedDefaults defaults;
    FakeHotKeys keys;
    EXPECT_EQ(TabHint::take(ShelfPage::clipboard, keys),
              QStringLiteral("★ — закрепить навсегда. Ctrl+Alt+V — выбрать с клавиатуры и вставить"));
    EXPECT_EQ(TabHint::take(ShelfPage::clipboard, keys), std::nullopt);
    EXPECT_EQ(defaults->boolean(QStringLiteral("hint.clipboard")), true) << "so also after a restart";
    // The mark is kept per page, so the clipboard's used hint does not use up the timer's.
    EXPECT_TRUE(TabHint::take(ShelfPage::timer, keys).has_value());
}

TEST(ShelfUI, ChangesAreToldOnlyWhenRealButTheTabAlwaysSetsTheExtraHeight)
{
    ShelfUI ui;
    QSignalSpy tab(&ui, &ShelfUI::tabChanged);
    QSignalSpy selected(&ui, &ShelfUI::selectedChanged);
    QSignalSpy note(&ui, &ShelfUI::noteIDChanged);
    EXPECT_EQ(ui.metrics().width, 480) << "before the tongue is known";
    ui.setTab(ShelfPage::calendar);
    EXPECT_EQ(ui.metrics().extra, 70);
    EXPECT_EQ(tab.count(), 1);
    // Set between two page changes to show that a new page replaces the extra height and keeps the
    // width.
    ui.setWidth(600);
    ui.setTab(ShelfPage::calendar);
    EXPECT_EQ(tab.count(), 1) << "the same page tells nothing";
    ui.setTab(ShelfPage::timer);
    EXPECT_EQ(ui.metrics().extra, 0);
    EXPECT_EQ(ui.metrics().width, 600);
    const QUuid id = QUuid::createUuid();
    ui.setSelected({id});
    ui.setSelected({id});
    EXPECT_EQ(selected.count(), 1);
    // The first call changes the note, the second repeats it and the third clears it: two signals
    // for three calls.
    ui.setNoteID(id);
    ui.setNoteID(id);
    ui.setNoteID(std::nullopt);
    EXPECT_EQ(note.count(), 2);
}

TEST(ShelfUI, TheWidthFollowsTheTongue)
{
    struct Case {
        double tongue, width;
    };
    // The rows fit the tongue plus 300, rounded, and at least 480: 200.4 gives 500, 200.6 gives
    // 501, and 150 would give 450 but is raised to 480.
    for (const Case c : {Case{150, 480}, Case{200, 500}, Case{200.4, 500}, Case{200.6, 501}, Case{0, 480}})
        EXPECT_EQ(ShelfMetrics::widthFor(c.tongue), c.width) << c.tongue;
}

} // namespace
