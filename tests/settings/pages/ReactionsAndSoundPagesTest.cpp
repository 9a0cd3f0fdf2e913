/*
 * Checks two settings pages made of bound rows: one with the switches for the cat's reactions, the
 * other with the sound switches and the choice of a timer ring. The first needs only a store. The
 * second runs over a real player, alert sounds and timer engine, all fed by a fake output and a
 * virtual clock, so a test acts on a row, moves the clock on and asks the output what was played.
 * The ring's key is shared with the timer engine, so a choice made on either side shows on the
 * other.
 */
#include "settings/pages/ReactionsPage.h"
#include "settings/pages/SoundPage.h"

#include "expression/sound/AlertSounds.h"
#include "expression/sound/SoundFolder.h"
#include "expression/sound/SoundPlayer.h"
#include "settings/pages/BoundRow.h"
#include "support/FakeAudioOutput.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"
#include "tabs/timers/CatTimer.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Finds the first row with the key, or null when the page has none. The callers use the result
// directly, so they must pass a key the page shows.
BoundRow* rowOf(const QList<BoundRow*>& rows, const QString& key)
{
    for (BoundRow* row : rows)
        if (row->key() == key)
            return row;
    return nullptr;
}

TEST(ReactionsPageTest, EverySwitchIsOnWhenAbsentAndTipsGreyWithSpeechOff)
{
    Defaults defaults;
    defaults.set(QStringLiteral("setting.tips"), false);
    ReactionsPage page(defaults);
    // The order matters, as row `i` is compared with key `i`; the size is asserted first so that
    // the loop can't run past the rows.
    const QStringList keys{"setting.speech",  "setting.tips",   "setting.caps",    "setting.system",
                           "setting.camera",  "setting.heat",   "setting.network", "setting.volume",
                           "setting.music",   "setting.away",   "setting.installers"};
    ASSERT_EQ(page.rows().size(), keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].toStdString());
        EXPECT_EQ(page.rows()[i]->key(), keys[i]);
        // Tips are off only because false was stored before the page was built; the other keys are
        // absent and read as on.
        EXPECT_EQ(page.rows()[i]->isOn(), keys[i] != QStringLiteral("setting.tips"));
        EXPECT_TRUE(page.rows()[i]->isEnabled());
    }
    BoundRow* speech = rowOf(page.rows(), QStringLiteral("setting.speech"));
    BoundRow* tips = rowOf(page.rows(), QStringLiteral("setting.tips"));
    speech->toggleControl()->click();
    EXPECT_FALSE(tips->isEnabled());
    EXPECT_EQ(defaults.boolean(QStringLiteral("setting.tips")), false);
    speech->toggleControl()->click();
    EXPECT_TRUE(tips->isEnabled());
    EXPECT_FALSE(tips->isOn());
    // The two keys are tips, stored by the test, and speech, written by the clicks. The other nine
    // rows wrote nothing.
    EXPECT_EQ(defaults.keys().size(), 2);
}

// The sound page over real players on a fake output: the purr loop and the
// alert sounds are the app's own.
struct SoundPageTest : ::testing::Test {
    // The order is needed: the player, the alerts and the timers are built over the members above
    // them and, being declared last, are destroyed first.
    ScopedDefaults defaults;
    VirtualTime time;
    ScriptedRandom random;
    FakeAudioOutput output;
    SoundFolder folder;
    std::unique_ptr<SoundPlayer> player;
    std::unique_ptr<AlertSounds> alerts;
    std::unique_ptr<CatTimer> timers;

    SoundPageTest()
    {
        for (const char* name : {"purr.wav", "Glass.wav", "Ping.wav", "Tink.wav"})
            folder.add(QString::fromLatin1(name));
        // The one virtual clock is passed for two separate parameters here and again for the
        // timers, so a single `advance` moves everything. The player gets all the folders, the
        // alerts just the first.
        player = std::make_unique<SoundPlayer>(output, time, time, random, folder.folders());
        alerts = std::make_unique<AlertSounds>(output, time, QStringList{folder.folders().first()});
        timers = std::make_unique<CatTimer>(time, time, defaults.store());
    }

    // The page receives plain pointers; the fixture keeps ownership, so a page must be gone before
    // the fixture is.
    std::unique_ptr<SoundPage> open()
    {
        return std::make_unique<SoundPage>(SoundPage::Services{defaults.store(), player.get(), timers.get(),
                                                               alerts.get()});
    }

    // Acts as a user choosing by label: the box is moved first, then `activated` is sent by hand,
    // because `setCurrentIndex` does not emit it. A label that isn't found gives -1, and the
    // failed assertion then leaves only this helper, not the calling test.
    void pick(SoundPage& page, const QString& label)
    {
        QComboBox* box = page.ring()->pickerControl();
        const int index = box->findText(label);
        ASSERT_GE(index, 0) << label.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
};

TEST_F(SoundPageTest, EmptyDefaultsShowEverythingOnAndGlassWithHapticsGreyed)
{
    auto page = open();
    ASSERT_EQ(page->rows().size(), 5);
    // The first four rows are read as switches; the ring is a picker and is checked by its label
    // instead.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(page->rows()[i]->isOn()) << page->rows()[i]->key().toStdString();
    EXPECT_EQ(page->ring()->selectedLabel(), QStringLiteral("Стекло"));
    EXPECT_EQ(page->ring()->pickerControl()->count(), 8);
    BoundRow* haptics = rowOf(page->rows(), QStringLiteral("setting.haptics"));
    // This row was on in the loop above and is greyed all the same: what a row shows and whether
    // it can be changed are separate.
    EXPECT_FALSE(haptics->isEnabled());
    EXPECT_TRUE(defaults->keys().isEmpty());

    // Greyed, it still shows the stored value, which stays.
    defaults->set(QStringLiteral("setting.haptics"), false);
    EXPECT_FALSE(haptics->isOn());
    // The greyed row refuses the change, so the stored false stays.
    haptics->choose(true);
    EXPECT_EQ(defaults->boolean(QStringLiteral("setting.haptics")), false);
}

TEST_F(SoundPageTest, SwitchingCatSoundsOffEndsThePurrAndOnStartsNothing)
{
    auto page = open();
    player->purring(true);
    time.advance(1);
    // Looks the voice up anew on each call; no voice for the file counts as not purring.
    const auto purring = [&] {
        const FakeAudioVoice* voice = output.voiceOf(QStringLiteral("purr.wav"));
        return voice && voice->isPlaying();
    };
    ASSERT_TRUE(purring());
    BoundRow* sounds = rowOf(page->rows(), QStringLiteral("setting.sounds"));
    sounds->toggleControl()->click();
    EXPECT_EQ(defaults->boolean(QStringLiteral("setting.sounds")), false);
    time.advance(1);
    EXPECT_FALSE(purring());
    // Forgets the plays so far, so that the last check sees only what begins after the switch is
    // back on. The test never called `purring(false)`, and still the loop must not resume by
    // itself.
    output.clearPlays();
    sounds->toggleControl()->click();
    time.advance(1);
    EXPECT_TRUE(output.plays().empty());
}

TEST_F(SoundPageTest, APickedRingIsStoredHandedToTheTimersAndPlayedOnce)
{
    // The cases run in order on one page and build on each other: the second "Пинг" plays nothing
    // because the first has already selected it.
    struct Case {
        const char* label;
        const char* stored;
        QStringList played;
    } const cases[] = {
        {"Стекло", "", {}}, // already shown: nothing stored, nothing played
        {"Пинг", "Ping", {QStringLiteral("Ping.wav")}},
        {"Пинг", "Ping", {}},
        {"Без звука", "", {}},
        {"Динь", "Tink", {QStringLiteral("Tink.wav")}},
    };
    auto page = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        output.clearPlays();
        pick(*page, QString::fromUtf8(c.label));
        EXPECT_EQ(output.played(), c.played);
        // Two kinds of case play nothing and are told apart by label: silence picked by the user
        // is stored and handed to the timers, while the ring already on show leaves the key
        // absent.
        if (*c.stored || QString::fromUtf8(c.label) == QStringLiteral("Без звука")) {
            EXPECT_EQ(defaults->string(QStringLiteral("timer.sound")), QString::fromLatin1(c.stored));
            EXPECT_EQ(timers->sound(), QString::fromLatin1(c.stored));
        } else {
            EXPECT_FALSE(defaults->contains(QStringLiteral("timer.sound")));
        }
    }
    // A ring chosen elsewhere (the shelf's menu) shows here at once.
    timers->setSound(QStringLiteral("Hero"));
    EXPECT_EQ(page->ring()->selectedLabel(), QStringLiteral("Герой"));
    // A name no option has selects nothing and stays.
    timers->setSound(QStringLiteral("Basso"));
    EXPECT_EQ(page->ring()->selectedIndex(), -1);
    EXPECT_EQ(defaults->string(QStringLiteral("timer.sound")), QStringLiteral("Basso"));

    // Without a timer engine the row still writes its key.
    SoundPage bare({defaults.store(), nullptr, nullptr, nullptr});
    output.clearPlays();
    bare.ring()->choose(QStringLiteral("Funk"));
    EXPECT_EQ(defaults->string(QStringLiteral("timer.sound")), QStringLiteral("Funk"));
    EXPECT_TRUE(output.plays().empty());
}

} // namespace
