// Reading a calendar file as far as it is safe to: the kind of file, its
// size, how deep its components nest, and the lines libical's parser gets.

#include "tabs/calendar/IcsReader.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

using Why = UnreadCalendar::Why;

// An event nested `levels` deeper than VCALENDAR and VEVENT, in lines of
// the given opening and closing.
QByteArray nested(int levels, const QByteArray& begin, const QByteArray& end)
{
    QByteArray text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:deep\r\nDTSTART:20260327T120000Z\r\n";
    text.reserve(text.size() + levels * (begin.size() + end.size()) + 100);
    for (int i = 0; i < levels; ++i)
        text += begin;
    for (int i = 0; i < levels; ++i)
        text += end;
    return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

int events(const IcsReader::Read& read)
{
    return read.calendar ? icalcomponent_count_components(read.calendar.get(), ICAL_VEVENT_COMPONENT) : 0;
}

// A file nobody may read, whoever runs the test: a kernel switch that can
// only be written, else one of ours closed to all.
bool closedFile(const QString& at)
{
    const QString writeOnly = QStringLiteral("/proc/sys/vm/compact_memory");
    if (::access(QFile::encodeName(writeOnly).constData(), F_OK) == 0)
        return QFile::link(writeOnly, at);
    QFile file(at);
    return file.open(QIODevice::WriteOnly) && file.setPermissions({}) && ::getuid() != 0;
}

} // namespace

// Each level of nesting is a call of libical's (and of the walk over the
// components) that frees, copies or writes it: 100,000 levels ran the app
// out of stack at every start. The depth is counted as the parser nests.
TEST(IcsReader, ComponentsNestedPastTheLimitAreRefusedBeforeLibicalSeesThem)
{
    const int inEvent = IcsReader::depthLimit - 2;
    const struct {
        const char* what;
        QByteArray text;
        bool read;
    } cases[] = {
        {"at the limit", nested(inEvent, "BEGIN:X-NEST\r\n", "END:X-NEST\r\n"), true},
        {"one past it", nested(inEvent + 1, "BEGIN:X-NEST\r\n", "END:X-NEST\r\n"), false},
        {"folded, in small letters", nested(inEvent + 1, "be\r\n gin:x-nest\r\n", "END;X-P=1:X-NEST\r\n"),
         false},
        {"100,000 deep", nested(100000, "BEGIN:X-NEST\r\n", "END:X-NEST\r\n"), false},
        {"never closed", nested(100000, "BEGIN:X-NEST\n", ""), false},
        {"old Mac lines", nested(inEvent, "BEGIN:X-NEST\r", "END:X-NEST\r").replace("\r\n", "\r"), true},
        {"old Mac lines, deep", nested(100000, "BEGIN:X-NEST\r", "END:X-NEST\r").replace("\r\n", "\r"),
         false},
        // Past its first NUL the parser reads nothing: no depth counts there.
        {"deep after a NUL",
         nested(inEvent, "BEGIN:X-NEST\r\n", "END:X-NEST\r\n") + '\0' +
             nested(100000, "BEGIN:X-NEST\r\n", "END:X-NEST\r\n"),
         true},
    };
    for (const auto& c : cases) {
        const IcsReader::Read read = IcsReader::text(c.text);
        EXPECT_EQ(events(read), c.read ? 1 : 0) << c.what;
        EXPECT_EQ(read.refused, c.read ? std::nullopt : std::optional(Why::tooDeep)) << c.what;
        if (!c.read) {
            EXPECT_EQ(read.problem(), QStringLiteral("компоненты вложены глубже 64 уровней, файл не читаю"))
                << c.what;
        }
    }
}

TEST(IcsReader, ATextWithoutCalendarIsRefusedForItsReaderToSay)
{
    for (const QByteArray& text :
         {QByteArray("no calendar at all\n"), QByteArray("BEGIN:VEVENT\nEND:VEVENT\n"), QByteArray()}) {
        const IcsReader::Read read = IcsReader::text(text);
        EXPECT_FALSE(read.calendar) << text.toStdString();
        EXPECT_EQ(read.refused, Why::notCalendar) << text.toStdString();
        EXPECT_TRUE(read.problem().isEmpty());
    }
}

TEST(IcsReader, OnlyARegularFileWithinTheLimitIsReadNothingIsWaitedOn)
{
    QTemporaryDir root;
    const auto at = [&](const char* name) { return root.filePath(QString::fromLatin1(name)); };
    const auto written = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    const QByteArray calendar =
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260327T120000Z\nEND:VEVENT\nEND:VCALENDAR\n";
    QByteArray atLimit = "BEGIN:VCALENDAR\nVERSION:2.0\nX-PAD:";
    atLimit.append(IcsReader::sizeLimit - atLimit.size() - 15, 'x').append("\nEND:VCALENDAR\n");
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        std::optional<Why> refused; // nothing: read, when `read`
        bool read;
        const char* said;
    } cases[] = {
        {"plain.ics", [&](const QString& p) { return written(p, calendar); }, std::nullopt, true, ""},
        {"limit.ics", [&](const QString& p) { return written(p, atLimit); }, std::nullopt, true, ""},
        {"big.ics",
         [&](const QString& p) {
             QFile file(p);
             return file.open(QIODevice::WriteOnly) && file.resize(IcsReader::sizeLimit + 1);
         },
         Why::tooLarge, false, "больше 8 МБ, не читаю"},
        {"zero.ics", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); },
         Why::notFile, false, "не обычный файл, не читаю"},
        // A pipe no program writes into: opened without waiting, never read.
        {"pipe.ics", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         Why::notFile, false, "не обычный файл, не читаю"},
        {"folder.ics", [](const QString& p) { return QDir().mkdir(p); }, Why::notFile, false,
         "не обычный файл, не читаю"},
        {"closed.ics", closedFile, Why::closed, false, "не открывается (Permission denied), не читаю"},
        {"broken.ics", [&](const QString& p) { return written(p, "no calendar\n"); }, Why::notCalendar, false,
         ""},
        {"gone.ics", [](const QString&) { return true; }, std::nullopt, false, ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.make(at(c.name))) << c.name;
        const IcsReader::Read read = IcsReader::file(at(c.name));
        EXPECT_EQ(bool(read.calendar), c.read) << c.name;
        EXPECT_EQ(read.refused, c.refused) << c.name;
        EXPECT_EQ(read.problem(), QString::fromUtf8(c.said)) << c.name;
    }

    // The stamp of the file read: a change of its text changes it.
    const IcsReader::Read before = IcsReader::file(at("plain.ics"));
    ASSERT_TRUE(written(at("plain.ics"), calendar + "\n"));
    EXPECT_NE(IcsReader::file(at("plain.ics")).stamp, before.stamp);
    EXPECT_EQ(IcsReader::file(at("plain.ics")).stamp, IcsReader::file(at("plain.ics")).stamp);
    // And so does a change of who may open it, which leaves its text and time.
    const IcsReader::Stamp shut = IcsReader::file(at("plain.ics")).stamp;
    ASSERT_TRUE(QFile::setPermissions(at("plain.ics"), QFile::ReadOwner));
    EXPECT_NE(IcsReader::file(at("plain.ics")).stamp, shut);
}
