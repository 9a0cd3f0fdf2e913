/*
 * Checks that an alert sound is found by its exact name and rings at full volume, even with the
 * cat's own sounds switched off.
 */
#include "expression/sound/AlertSounds.h"

#include "expression/sound/SoundFolder.h"
#include "support/FakeAudioOutput.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

TEST(AlertSounds, PlaysTheNamedSoundFromTheStartAndNothingForOtherNames)
{
    ScopedDefaults defaults;
    defaults->set(QStringLiteral("setting.sounds"), false); // rings ignore the cat's switch
    VirtualTime time;
    FakeAudioOutput output;
    SoundFolder folder;
    folder.add(QStringLiteral("Glass.wav"));
    AlertSounds alerts(output, time, {folder.folders().first()});

    alerts.play(QStringLiteral("Glass"));
    alerts.play(QStringLiteral("Glass"));
    alerts.play(QString());
    alerts.play(QStringLiteral("Basso"));
    alerts.play(QStringLiteral("glass"));
    // Two plays share one voice, so the second call starts it over. "Basso" has no file here, and
    // "glass" differs in case, so neither is heard.
    EXPECT_EQ(output.played(), (QStringList{QStringLiteral("Glass.wav"), QStringLiteral("Glass.wav")}));
    EXPECT_EQ(output.plays().front().volume, 1.0);
    EXPECT_EQ(output.voicesMade(), 1);
}

} // namespace
