/*
 * Loads the installed libpulse and libpulse-simple into a table of function pointers and checks
 * both outcomes: a full table, or a null one with a single log line. No running sound server is
 * needed.
 */
#include "platform/linux/PulseLibrary.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(PulseLibraryTest, EveryFunctionIsFoundInTheInstalledLibraries)
{
    const std::unique_ptr<PulseLibrary> library = PulseLibrary::open({});
    ASSERT_NE(library, nullptr);
// The function lists apply this macro to their own entries, so a function added to a list is
// checked here with no edit, and a null one is named in the failure.
#define KESTROVA_PULSE_EXPECT(name) EXPECT_NE(library->name, nullptr) << #name;
    KESTROVA_PULSE_FUNCTIONS(KESTROVA_PULSE_EXPECT)
    KESTROVA_PULSE_SIMPLE_FUNCTIONS(KESTROVA_PULSE_EXPECT)
#undef KESTROVA_PULSE_EXPECT
    EXPECT_STREQ(library->pa_strerror(PA_ERR_TIMEOUT), "Timeout");
    EXPECT_NE(PulseLibrary::get(), nullptr);
}

TEST(PulseLibraryTest, AMissingLibraryIsNoTableAndTheLogSaysWhy)
{
    struct Case {
        const char* what;
        PulseLibrary::Files files;
    };
    // Each case replaces one file name and leaves the other at its default.
    const Case cases[] = {
        {"libpulse", {.pulse = "libkestrova-no-such-pulse.so.0"}},
        {"libpulse-simple", {.simple = "libkestrova-no-such-pulse-simple.so.0"}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(PulseLibrary::open(c.files), nullptr) << c.what;
        const QStringList lines = log.lines(QStringLiteral("audio"));
        ASSERT_EQ(lines.size(), 1) << c.what;
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("библиотека звукового сервера недоступна"))) << c.what;
        EXPECT_TRUE(lines[0].contains(QStringLiteral("libkestrova-no-such-pulse"))) << c.what;
    }
}

} // namespace
