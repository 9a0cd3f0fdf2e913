#include "settings/controls/ControlsPage.h"

#include "platform/input/KeyCodes.h"
#include "settings/controls/VoiceModelRow.h"
#include "settings/pages/BoundRow.h"
#include "settings/wardrobe/FormSection.h"
#include "support/FakeHotKeys.h"
#include "support/QtPrint.h"
#include "support/ScopedDefaults.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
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

// The recogniser needs a model file the user brings: the row says which is
// chosen, or that none is or it has gone, and stores a new choice.
TEST_F(ControlsPageTest, TheVoiceModelIsChosenHere)
{
    QTemporaryDir dir;
    const QString model = dir.filePath(text("ggml-base.bin"));
    QFile file(model);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ControlsPage page(defaults.store(), keys);
    VoiceModelRow* row = page.voiceModel();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->shown(), text("не выбрана"));

    QString askedAt = text("-");
    QString answer;
    row->chooseFile = [&](const QString& current) {
        askedAt = current;
        return answer;
    };
    row->chooseButton()->click();
    EXPECT_EQ(askedAt, QString());
    EXPECT_FALSE(defaults->contains(text("setting.voiceModel"))) << "given up: nothing stored";
    answer = model;
    row->chooseButton()->click();
    EXPECT_EQ(defaults->string(text("setting.voiceModel")), model);
    EXPECT_EQ(row->shown(), text("ggml-base.bin"));
    file.remove();
    row->chooseButton()->click();
    EXPECT_EQ(askedAt, model);
    EXPECT_EQ(row->shown(), text("ggml-base.bin — файла нет"));

    FormSection* section = qobject_cast<FormSection*>(row->parent());
    for (QObject* up = row->parent(); up && !section; up = up->parent())
        section = qobject_cast<FormSection*>(up);
    ASSERT_TRUE(section && section->footer());
    EXPECT_TRUE(section->footer()->text().contains(text("huggingface.co/ggerganov/whisper.cpp")));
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
