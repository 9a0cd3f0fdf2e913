/*
 * Drives the settings page for controls through its widgets and checks two results: the texts
 * shown and the keys that end up in the store. The store and the fake keyboard come from a common
 * fixture; a test puts its values there before it builds the page, then clicks and reads back. The
 * voice label is also tested without a page, through a static function that needs just the store.
 * Model files are tiny ones written to a temporary folder, and their paths reach the row through a
 * chooser function that the test supplies in place of a user's pick.
 */
#include "settings/controls/ControlsPage.h"

#include "platform/input/KeyCodes.h"
#include "settings/controls/VoiceModelRow.h"
#include "settings/pages/BoundRow.h"
#include "settings/wardrobe/FormSection.h"
#include "support/FakeHotKeys.h"
#include "support/QtPrint.h"
#include "support/ScopedDefaults.h"

#include <QCheckBox>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The expected texts are Cyrillic, so the literals are decoded explicitly as UTF-8.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

class ControlsPageTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test. Pages are locals of the test bodies, so they are
    // destroyed before the store and the keys they were built with.
    ScopedDefaults defaults;
    FakeHotKeys keys;
};

// The vocabulary of the multilingual whisper models, and of the English ones.
constexpr qint32 multilingual = 51865;
// One less than the multilingual size, so a check that merely asked for a large vocabulary could
// not tell the two kinds apart.
constexpr qint32 english = 51864;

// A file that begins as a whisper.cpp model does (magic "ggml", then the
// vocabulary's size) and holds nothing after.
void writeModel(QFile& file, qint32 vocabulary)
{
    // ASSERT leaves just this helper, not the test that called it: after a failed open the test
    // goes on, already marked as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    // QDataStream writes big-endian by default. In little-endian order 0x67676d6c lands in the
    // file as the bytes 6c 6d 67 67, "lmgg", and the vocabulary follows as four more, 8 bytes in
    // all.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(0x67676d6c) << vocabulary;
    file.close();
}

TEST_F(ControlsPageTest, EmptyDefaultsTurnEverythingOnAndTheVoiceCallsTheCatKot)
{
    ControlsPage page(defaults.store(), keys);
    for (const char* key : {"setting.grab", "setting.voice", "setting.swipe"}) {
        SCOPED_TRACE(key);
        // ASSERT rather than EXPECT, because the next line dereferences the row.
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
    // An empty name falls back to the default one, while spaces around a name survive: " Мурка "
    // gives "« Мурка , сидеть»", with the gap before the comma.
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
    // Up to three characters may stand between the two words, so "влево-вправо" and "влево —
    // вправо" both match.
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
    writeModel(file, multilingual);
    ControlsPage page(defaults.store(), keys);
    VoiceModelRow* row = page.voiceModel();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->shown(), text("не выбрана"));

    // Starts as a text the row would not pass, so the check after the click also proves that the
    // chooser was called and was given an empty path.
    QString askedAt = text("-");
    QString answer;
    // Captures by reference: the test changes the reply later by assigning to answer, without
    // setting the chooser again. While answer is empty it stands for a user who gave up.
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
    // The stored path stays while its file goes. Choosing the same path again must hand the old
    // one to the chooser as the current choice and then report the file as missing.
    file.remove();
    row->chooseButton()->click();
    EXPECT_EQ(askedAt, model);
    EXPECT_EQ(row->shown(), text("ggml-base.bin — файла нет"));

    // The row may sit several parents below its section, so the loop climbs until a cast succeeds
    // or the parents run out; the latter leaves section null and fails the assertion.
    FormSection* section = qobject_cast<FormSection*>(row->parent());
    for (QObject* up = row->parent(); up && !section; up = up->parent())
        section = qobject_cast<FormSection*>(up);
    ASSERT_TRUE(section && section->footer());
    EXPECT_TRUE(section->footer()->text().contains(text("huggingface.co/ggerganov/whisper.cpp")));
}

// A file that is no model is said to be none as it is chosen (its start is
// read, nothing loaded), in red, not first at the hold that needs it.
TEST_F(ControlsPageTest, AFileThatIsNoModelIsSaidSoRightThere)
{
    QTemporaryDir dir;
    // The lambda returns a value, which rules out ASSERT inside it, hence EXPECT. The QFile is
    // destroyed on return, which closes it and flushes the bytes before the row reads the path.
    const auto made = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(text(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QFile englishModel(dir.filePath(text("ggml-base.en.bin")));
    writeModel(englishModel, english);
    QFile goodModel(dir.filePath(text("ggml-small.bin")));
    writeModel(goodModel, multilingual);
    // The bytes run 19, 92, 165, 238 and so on; as 73 is odd, all 256 values occur before the
    // pattern repeats. The noise is the same on every run and does not start with the magic.
    QByteArray noise(300, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 73 + 19) % 256);
    // The good model comes last on purpose: it follows a row of unfit files, so it also shows that
    // the red goes away again. The folder's name is random, so its expected text is built from the
    // path.
    const struct {
        const char* what;
        QString path;
        QString shown;
        bool unfit;
    } cases[] = {
        {"a text file", made("ggml-fake.bin", QByteArray(260, 'a')),
         text("ggml-fake.bin — не модель whisper"), true},
        {"300 bytes of noise", made("noise.bin", noise), text("noise.bin — не модель whisper"), true},
        {"an empty file", made("empty.bin", {}), text("empty.bin — не модель whisper"), true},
        {"the magic and no more", made("short.bin", QByteArray("lmgg")),
         text("short.bin — не модель whisper"), true},
        {"an English-only model", englishModel.fileName(), text("ggml-base.en.bin — только для английского"),
         true},
        {"a folder", dir.path(), QFileInfo(dir.path()).fileName() + text(" — не читается"), true},
        {"a multilingual model", goodModel.fileName(), text("ggml-small.bin"), false},
    };
    ControlsPage page(defaults.store(), keys);
    VoiceModelRow* row = page.voiceModel();
    ASSERT_NE(row, nullptr);
    // The value label is found by its text while nothing is chosen yet, and its colour at that
    // moment is the plain one that later colours are compared with.
    QLabel* value = nullptr;
    for (QLabel* label : row->findChildren<QLabel*>())
        if (label->text() == row->shown())
            value = label;
    ASSERT_NE(value, nullptr);
    const QColor plain = value->palette().color(QPalette::WindowText);
    for (const auto& c : cases) {
        row->chooseFile = [&](const QString&) { return c.path; };
        row->chooseButton()->click();
        EXPECT_EQ(defaults->string(text("setting.voiceModel")), c.path) << c.what << ": the choice is kept";
        EXPECT_EQ(row->shown(), c.shown) << c.what;
        EXPECT_EQ(value->text(), c.shown) << c.what;
        const QColor ink = value->palette().color(QPalette::WindowText);
        // Red is judged loosely, as a colour other than the plain one whose red is more than twice
        // its green, so the exact shade may change without breaking the test.
        EXPECT_EQ(ink != plain && ink.red() > 2 * ink.green(), c.unfit)
            << c.what << ": " << ink.name().toStdString();
    }
}

TEST_F(ControlsPageTest, TheNoteKeyFollowsTheLayoutAndOnlyTheSwitchesWrite)
{
    // Must be set before the page is built, since the reference text is checked with no further
    // signal to the page.
    keys.characters[KeyCode::grave] = text("`");
    ControlsPage page(defaults.store(), keys);
    EXPECT_EQ(page.reference(text("Новая заметка")), text("Ctrl+`"));
    EXPECT_EQ(page.reference(text("Пипетка")), text("Ctrl+Alt+C"));
    // Building the page must not write its defaults back. After one click the store holds that one
    // key, false because an unset switch starts on.
    EXPECT_TRUE(defaults->keys().isEmpty());
    page.row(text("setting.grab"))->toggleControl()->click();
    EXPECT_EQ(defaults->boolean(text("setting.grab")), false);
    EXPECT_EQ(defaults->keys(), QStringList{text("setting.grab")});
}

} // namespace
