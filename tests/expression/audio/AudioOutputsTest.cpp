/*
 * Checks how the sound outputs a user can pick are listed from a sound server, and how picking one
 * is passed back to it. AudioOutputs::list() turns the server's outputs and their connectors into
 * entries, and AudioOutputs::select() takes such an entry and applies it. The fixture's tests use
 * a fake server filled by hand. The others use the real PulseAudio client, either against a
 * private server process or against an address where nothing listens. Log lines are read through a
 * LogCapture created before the calls it is to observe.
 */
#include "expression/audio/AudioOutputs.h"

#include "platform/linux/PulseSoundServer.h"
#include "support/FakeSoundServer.h"
#include "support/LogCapture.h"
#include "support/PrivatePulseServer.h"
#include "support/QtPrint.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <signal.h>

namespace AudioOutputs {
// Found by the test framework next to the type.
void PrintTo(const Output& output, std::ostream* out)
{
    *out << output.id().toStdString() << " «" << output.name.toStdString() << "»" << (output.isCurrent ? " current" : "");
}
} // namespace AudioOutputs

namespace {

using AudioOutputs::Output;

// Starts from the fake's own output, so fields not set here keep its defaults. Leaving out
// `active` gives a null string, which stands for "no connector is active".
SoundOutput outputWithPorts(const QString& name, const QString& description, const QList<SoundPort>& ports,
                            const QString& active = {})
{
    SoundOutput output = FakeSoundServer::output(name, OutputTransport::builtIn);
    output.description = description;
    output.ports = ports;
    output.activePort = active;
    return output;
}

// The sound card's speakers and headphone jack, a headset, and a box with
// one connector that is plugged in and one that is not.
struct AudioOutputsTest : ::testing::Test {
    // The framework builds a new fixture for each test, so outputs, default and recorded
    // selections never carry over.
    FakeSoundServer server;

    // The order of the add() calls matters: list() keeps it, and tests pick entries by index. The
    // card gives entries 0 and 1, the headset 2 and the box 3. No default output is set, so a test
    // that expects a current entry must call setDefault() first.
    void SetUp() override
    {
        // The last value of a port says whether something is plugged in. Both are here, which is
        // what makes the card split into two entries.
        server.add(outputWithPorts(QStringLiteral("card"), QStringLiteral("Встроенное аудио"),
                                   {{QStringLiteral("speaker"), QStringLiteral("Динамики"), true},
                                    {QStringLiteral("headphones"), QStringLiteral("Наушники"), true}},
                                   QStringLiteral("headphones")));
        server.add(outputWithPorts(QStringLiteral("headset"), QStringLiteral("Гарнитура"),
                                   {{QStringLiteral("headset-output"), QStringLiteral("Выход гарнитуры"), true}},
                                   QStringLiteral("headset-output")));
        server.add(outputWithPorts(QStringLiteral("box"), QStringLiteral("Колонка"),
                                   {{QStringLiteral("line"), QStringLiteral("Линейный"), true},
                                    {QStringLiteral("spdif"), QStringLiteral("Оптический"), false}}));
    }
};

TEST_F(AudioOutputsTest, AnOutputWithTwoConnectorsIsListedOncePerConnectorAndOnlyTheActiveOneIsCurrent)
{
    // An entry is current only if its output is the default and its connector the active one. The
    // headset has an active connector too, but stays not current because the card is the default.
    server.setDefault(QStringLiteral("card"));
    const QList<Output> expected{
        {QStringLiteral("card"), QStringLiteral("speaker"), QStringLiteral("Динамики"), false},
        {QStringLiteral("card"), QStringLiteral("headphones"), QStringLiteral("Наушники"), true},
        // One connector: listed once under the output's own name, without it.
        {QStringLiteral("headset"), std::nullopt, QStringLiteral("Гарнитура"), false},
        // A connector with nothing plugged in does not count.
        {QStringLiteral("box"), std::nullopt, QStringLiteral("Колонка"), false},
    };
    EXPECT_EQ(AudioOutputs::list(server), expected);
    // The id joins output and connector with a hyphen. The hyphen stays when there is no
    // connector, hence "headset-".
    EXPECT_EQ(expected[1].id(), QStringLiteral("card-headphones"));
    EXPECT_EQ(expected[2].id(), QStringLiteral("headset-"));
}

TEST_F(AudioOutputsTest, TheCurrentEntryFollowsTheDefaultOutputAndNamesFallBack)
{
    struct Case {
        const char* what;
        QString defaultOutput;
        QString activePort; // of the card
        // The ids expected to be current. A list rather than one id, so that two current entries
        // at once would fail as well.
        QStringList current;
    };
    // The card's connectors count only in combination with the default output: row one has an
    // active speaker on an output that is not the default, row two the default without an active
    // connector, row three an active speaker without any default.
    const Case cases[] = {
        {"an output that is not split is current as a whole", QStringLiteral("headset"), QStringLiteral("speaker"),
         {QStringLiteral("headset-")}},
        {"a split output without an active connector has no current entry", QStringLiteral("card"), {}, {}},
        {"without a default output nothing is current", {}, QStringLiteral("speaker"), {}},
    };
    for (const Case& c : cases) {
        // A new server for each row; otherwise the same outputs would pile up and the previous
        // row's default would remain.
        FakeSoundServer fresh;
        fresh.add(outputWithPorts(QStringLiteral("card"), QStringLiteral("Встроенное аудио"),
                                  {{QStringLiteral("speaker"), QStringLiteral("Динамики"), true},
                                   {QStringLiteral("headphones"), {}, true}},
                                  c.activePort));
        fresh.add(outputWithPorts(QStringLiteral("headset"), {}, {}));
        fresh.setDefault(c.defaultOutput);
        QStringList current;
        for (const Output& entry : AudioOutputs::list(fresh)) {
            if (entry.isCurrent)
                current.append(entry.id());
        }
        EXPECT_EQ(current, c.current) << c.what;
    }
    // Three names are expected from two outputs: the card is split into two entries, the headset
    // without ports still gives one. The technical names "card" and "headset" are not used as a
    // fallback.
    FakeSoundServer unnamed;
    unnamed.add(outputWithPorts(QStringLiteral("card"), {},
                                {{QStringLiteral("speaker"), {}, true}, {QStringLiteral("headphones"), {}, true}}));
    unnamed.add(outputWithPorts(QStringLiteral("headset"), {}, {}));
    QStringList names;
    for (const Output& entry : AudioOutputs::list(unnamed))
        names.append(entry.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Устройство"), QStringLiteral("Устройство"),
                                  QStringLiteral("Устройство")}))
        << "a connector without a name takes its output's, an output without one is a device";
}

TEST_F(AudioOutputsTest, SelectingSetsTheOutputThenItsConnectorAndLogsTheStatus)
{
    LogCapture log;
    // Entry 1, the card's headphones, is passed over below, so the two selections go to different
    // outputs.
    const QList<Output> entries = AudioOutputs::list(server);
    AudioOutputs::select(server, entries[0]); // the card's speakers
    AudioOutputs::select(server, entries[2]); // the headset, as a whole
    // An entry without a connector reaches the server as an empty connector name. QString compares
    // null and empty as equal, so either would pass.
    EXPECT_EQ(server.selected, (QList<QPair<QString, QString>>{{QStringLiteral("card"), QStringLiteral("speaker")},
                                                               {QStringLiteral("headset"), QString()}}));
    // This output was never added to the server. The log line still carries a name because it
    // comes from the entry passed in, not from a lookup, and the status is no longer 0.
    AudioOutputs::select(server, {QStringLiteral("gone"), std::nullopt, QStringLiteral("Старая колонка"), true});
    EXPECT_EQ(log.lines(QStringLiteral("audio")),
              (QStringList{QStringLiteral("выход: Динамики status 0"), QStringLiteral("выход: Гарнитура status 0"),
                           QStringLiteral("выход: Старая колонка status 5")}));
}

TEST_F(AudioOutputsTest, AServerThatDoesNotAnswerListsNothing)
{
    server.down = true;
    EXPECT_TRUE(AudioOutputs::list(server).isEmpty());
}

// The real client against a PulseAudio of the test's own with two null outputs.
TEST(AudioOutputsOnPulseAudio, ListsTheOutputsAndSwitchesTheDefault)
{
    // Null sinks accept sound without any hardware, so the result does not depend on the machine's
    // sound card. They have no connectors to choose from, which is why the entries below carry
    // std::nullopt.
    PrivatePulseServer pulse({QStringLiteral("module-null-sink sink_name=speakers "
                                             "sink_properties='device.description=Динамики'"),
                              QStringLiteral("module-null-sink sink_name=usb "
                                             "sink_properties='device.description=USB-колонка'")});
    // An empty address means there is no private server to talk to. The test is then skipped with
    // the reason instead of failing.
    if (pulse.address().isEmpty())
        GTEST_SKIP() << pulse.why().toStdString();
    // Fixes the starting point, since PulseAudio would otherwise choose a default itself. An empty
    // result is taken as success.
    ASSERT_EQ(pulse.pactl({QStringLiteral("set-default-sink"), QStringLiteral("speakers")}), QString());
    PulseSoundServer server(pulse.address());
    LogCapture log;
    const QList<Output> entries = AudioOutputs::list(server);
    // An assertion rather than an expectation, because entries[1] is read next and must exist.
    ASSERT_EQ(entries, (QList<Output>{{QStringLiteral("speakers"), std::nullopt, QStringLiteral("Динамики"), true},
                                      {QStringLiteral("usb"), std::nullopt, QStringLiteral("USB-колонка"), false}}));
    AudioOutputs::select(server, entries[1]);
    // Asks the server again: `entries` is a snapshot from before the switch and still shows the
    // old default.
    EXPECT_EQ(AudioOutputs::list(server)[1].isCurrent, true);
    EXPECT_EQ(log.lines(QStringLiteral("audio")), QStringList{QStringLiteral("выход: USB-колонка status 0")});
}

TEST(AudioOutputsOnPulseAudio, AServerThatDoesNotAnswerInTimeListsNothing)
{
    PrivatePulseServer pulse({QStringLiteral("module-null-sink sink_name=speakers")});
    if (pulse.address().isEmpty())
        GTEST_SKIP() << pulse.why().toStdString();
    PulseSoundServer server(pulse.address());
    // Proves that the client works before the server is stopped, so the empty list below can only
    // come from the silence.
    ASSERT_EQ(AudioOutputs::list(server).size(), 1);
    // SIGSTOP freezes the process but leaves its sockets open. The client therefore sees no answer
    // at all rather than a closed connection, and has to give up by its own time limit.
    pulse.signal(SIGSTOP);
    EXPECT_TRUE(AudioOutputs::list(server).isEmpty());
    pulse.signal(SIGCONT);
    EXPECT_EQ(AudioOutputs::list(server).size(), 1) << "the late answer is dropped, the next one read";
}

TEST(AudioOutputsWithoutServer, ListsNothingAndSaysSoOnce)
{
    LogCapture log;
    // No socket exists at this path, so connecting fails. No PulseAudio is needed, and the test
    // has no reason to skip.
    PulseSoundServer server("unix:/nonexistent/pulse/native");
    EXPECT_TRUE(AudioOutputs::list(server).isEmpty());
    EXPECT_TRUE(AudioOutputs::list(server).isEmpty());
    // Runs whatever the two calls left in the event queue, so that a line logged late would be
    // counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(log.lines(QStringLiteral("audio")).size(), 1);
}

} // namespace
