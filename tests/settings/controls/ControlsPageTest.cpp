#include "settings/controls/ControlsPage.h"

#include "platform/input/KeyCodes.h"
#include "settings/pages/BoundRow.h"
#include "support/FakeHotKeys.h"
#include "support/QtPrint.h"
#include "support/ScopedDefaults.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

class ControlsPageTest : public ::testing::Test {
protected:
    ScopedDefaults defaults;
    FakeHotKeys keys;
};

TEST_F(ControlsPageTest, EmptyDefaultsTurnEverythingOnAndTheVoiceCallsTheCatKot)
{
    ControlsPage page(defaults.store(), keys);
    for (const char* key : {"setting.grab", "setting.voice", "setting.swipe"}) {
        SCOPED_TRACE(key);
        ASSERT_NE(page.row(text(key)), nullptr);
        EXPECT_TRUE(page.row(text(key))->isOn());
    }
    EXPECT_EQ(page.row(text("setting.voice"))->toggleControl()->text(),
              text("Зажать и держать — голос: «Кот, сидеть», «место»"));
    // The layout gives nothing for the key left of 1.
    EXPECT_EQ(page.reference(text("Новая заметка")), text("Ctrl+ё"));
}

TEST_F(ControlsPageTest, TheVoiceLabelUsesTheStoredNameAsStored)
{
    struct Case {
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"", "Зажать и держать — голос: «Кот, сидеть», «место»"},
        {" Мурка ", "Зажать и держать — голос: « Мурка , сидеть», «место»"},
        {"Барсик", "Зажать и держать — голос: «Барсик, сидеть», «место»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        defaults->set(text("setting.catName"), text(c.stored));
        EXPECT_EQ(ControlsPage::voiceLabel(defaults.store()), text(c.shown));
    }
    defaults->set(text("setting.catName"), qint64(5)); // not a text: as if absent
    EXPECT_EQ(ControlsPage::voiceLabel(defaults.store()), text(cases[0].shown));
}

// X11 reports no sideways touchpad swipe: the notch's rows send the user to
// the player's buttons instead.
TEST_F(ControlsPageTest, NoRowPromisesASidewaysSwipe)
{
    ControlsPage page(defaults.store(), keys);
    const QRegularExpression sideways(text("влево.{0,3}вправо"));
    for (const QLabel* label : page.findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(sideways)) << label->text().toStdString();
    EXPECT_EQ(page.reference(text("Музыка")), text("плеер наверху шторки: пауза, трек, перемотка"));
}

TEST_F(ControlsPageTest, TheNoteKeyFollowsTheLayoutAndOnlyTheSwitchesWrite)
{
    keys.characters[KeyCode::grave] = text("`");
    ControlsPage page(defaults.store(), keys);
    EXPECT_EQ(page.reference(text("Новая заметка")), text("Ctrl+`"));
    EXPECT_EQ(page.reference(text("Пипетка")), text("Ctrl+Alt+C"));
    EXPECT_TRUE(defaults->keys().isEmpty());
    page.row(text("setting.grab"))->toggleControl()->click();
    EXPECT_EQ(defaults->boolean(text("setting.grab")), false);
    EXPECT_EQ(defaults->keys(), QStringList{text("setting.grab")});
}

} // namespace
