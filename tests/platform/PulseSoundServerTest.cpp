/*
 * Drives a real sound server with pactl and checks what PulseSoundServer makes of it: the outputs
 * it lists, the signals it sends when the default output, a volume or a mute changes, and the
 * status it returns when asked to switch. The fixture starts the server, picks a default output
 * and only then connects the object under test. Changes are made from outside and reach the object
 * asynchronously, so a test waits for the signal before it reads the new state. The last test uses
 * an address where no server answers.
 */
#include "platform/linux/PulseSoundServer.h"

#include "support/LogCapture.h"
#include "support/PrivatePulseServer.h"
#include "support/QtPrint.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A PulseAudio server of the test's own with three null outputs that say
// they sit on a PCI card, on Bluetooth and nowhere.
struct PulseSoundServerTest : ::testing::Test {
    // The outputs test compares by position and expects this order. The third sink gives neither a
    // description nor a bus, which is the case that must come out as a virtual device.
    PrivatePulseServer server{{QStringLiteral("module-null-sink sink_name=speakers "
                                              "sink_properties='device.description=Динамики device.bus=pci'"),
                               QStringLiteral("module-null-sink sink_name=headset "
                                              "sink_properties='device.description=Гарнитура device.bus=bluetooth'"),
                               QStringLiteral("module-null-sink sink_name=mix")}};
    // Declared after the server, so it is destroyed first, while the server it is connected to
    // still exists. It stays null when SetUp skips the test.
    std::unique_ptr<PulseSoundServer> sound;

    void SetUp() override
    {
        if (server.address().isEmpty())
            GTEST_SKIP() << server.why().toStdString();
        // Done before the object connects, so that the tests start from speakers and this change
        // is not among the ones they count.
        pactl({QStringLiteral("set-default-sink"), QStringLiteral("speakers")});
        sound = std::make_unique<PulseSoundServer>(server.address());
    }

    // ASSERT_EQ returns from this helper only: after a failed command the calling test goes on,
    // with the failure already recorded.
    void pactl(const QStringList& arguments) { ASSERT_EQ(server.pactl(arguments), QString()); }

    std::optional<double> defaultVolume()
    {
        // Empty both when there is no default output and when its volume is unknown. The tests
        // that dereference the result rely on neither being the case.
        const auto output = sound->defaultOutput();
        return output ? output->volume : std::nullopt;
    }
};

TEST_F(PulseSoundServerTest, OutputsAreReadWithWhereTheySitAndTheirVolume)
{
    const QList<SoundOutput> outputs = sound->outputs();
    ASSERT_EQ(outputs.size(), 3);
    struct Expected {
        const char* name;
        QString description;
        OutputTransport transport;
    };
    const Expected expected[] = {
        {"speakers", QStringLiteral("Динамики"), OutputTransport::builtIn},
        {"headset", QStringLiteral("Гарнитура"), OutputTransport::external},
        {"mix", {}, OutputTransport::virtualDevice},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(outputs[i].name, QString::fromLatin1(expected[i].name));
        // The sink called mix was given no description, so whatever text the server made up for it
        // is not compared.
        if (!expected[i].description.isEmpty()) {
            EXPECT_EQ(outputs[i].description, expected[i].description);
        }
        EXPECT_EQ(outputs[i].transport, expected[i].transport) << expected[i].name;
        EXPECT_EQ(outputs[i].volume, 1.0);
        EXPECT_FALSE(outputs[i].muted);
    }
    const auto output = sound->defaultOutput();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->name, QStringLiteral("speakers"));
}

TEST_F(PulseSoundServerTest, ANewDefaultOutputIsAnnouncedOnce)
{
    QSignalSpy moved(sound.get(), &SoundServer::defaultOutputChanged);
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("headset")});
    ASSERT_TRUE(moved.wait(5000));
    EXPECT_EQ(sound->defaultOutput()->name, QStringLiteral("headset"));
    // Another change of the server that leaves the default output where it is.
    pactl({QStringLiteral("set-default-source"), QStringLiteral("mix.monitor")});
    // A second real change gives the wait below something to end on. The expected total of two is
    // headset and mix, which leaves no announcement for the change of source between them.
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("mix")});
    ASSERT_TRUE(moved.wait(5000));
    EXPECT_EQ(moved.size(), 2);
}

TEST_F(PulseSoundServerTest, VolumeAndMuteChangesAreAnnouncedAndRead)
{
    QSignalSpy changed(sound.get(), &SoundServer::outputsChanged);
    pactl({QStringLiteral("set-sink-volume"), QStringLiteral("speakers"), QStringLiteral("50%")});
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_NEAR(*defaultVolume(), 0.5, 0.001);
    // The loudest channel counts; boosted above the top still reads as the top.
    pactl({QStringLiteral("set-sink-volume"), QStringLiteral("speakers"), QStringLiteral("30%"),
           QStringLiteral("80%")});
    ASSERT_TRUE(changed.wait(5000));
    // The server keeps volumes as whole steps, 65536 of them to 100%. 80% would be 52428.8 steps,
    // so the value read back is only close to 0.8 and needs the tolerance.
    EXPECT_NEAR(*defaultVolume(), 0.8, 0.001);
    pactl({QStringLiteral("set-sink-volume"), QStringLiteral("speakers"), QStringLiteral("150%")});
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(defaultVolume(), 1.0);
    pactl({QStringLiteral("set-sink-mute"), QStringLiteral("speakers"), QStringLiteral("1")});
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(sound->defaultOutput()->muted);
}

TEST_F(PulseSoundServerTest, SelectingMakesTheOutputTheDefaultAndAnswersTheServersStatus)
{
    EXPECT_EQ(sound->select(QStringLiteral("headset"), {}), 0);
    EXPECT_EQ(sound->defaultOutput()->name, QStringLiteral("headset"));
    // A null output has no ports: switching to one is refused, the default still moves.
    EXPECT_EQ(sound->select(QStringLiteral("mix"), QStringLiteral("analog-output")), 0);
    EXPECT_EQ(sound->defaultOutput()->name, QStringLiteral("mix"));
    // An unknown name must give a status other than 0 and leave the default on mix, where the call
    // before put it.
    EXPECT_NE(sound->select(QStringLiteral("gone"), {}), 0);
    EXPECT_EQ(sound->defaultOutput()->name, QStringLiteral("mix"));
}

TEST(PulseSoundServerWithoutServer, ReadsNothingAndSaysSoOnce)
{
    LogCapture log;
    PulseSoundServer sound("unix:/nonexistent/pulse/native");
    EXPECT_FALSE(sound.defaultOutput());
    EXPECT_TRUE(sound.outputs().isEmpty());
    EXPECT_NE(sound.select(QStringLiteral("speakers"), {}), 0);
    // Lets work queued on the event loop run before the log is read, so that a line written from
    // there would be counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(log.lines(QStringLiteral("audio")),
              QStringList{QStringLiteral("звуковой сервер не отвечает: выходы звука и громкость не отслеживаются")});
}

} // namespace
