#include "tabs/calendar/CatCalendar.h"
#include "tabs/calendar/LinkDetector.h"

#include <gtest/gtest.h>

namespace {

CalendarEvent event(const char* url, const char* location, const char* notes)
{
    CalendarEvent e;
    e.url = QUrl(QString::fromUtf8(url));
    e.location = QString::fromUtf8(location);
    e.notes = QString::fromUtf8(notes);
    return e;
}

} // namespace

TEST(MeetingLink, CallLinksAreFoundOnlyOnConferencingHosts)
{
    const struct {
        const char* url;
        const char* location;
        const char* notes;
        const char* found; // empty: none
    } cases[] = {
        // The event's own web link wins, whatever it names.
        {"https://example.com/agenda", "https://zoom.us/j/1", "", "https://example.com/agenda"},
        {"http://intranet.local/room", "", "", "http://intranet.local/room"},
        // Own links of other schemes do not count; the text is searched.
        {"ftp://zoom.us/j/1", "", "https://meet.google.com/abc-defg-hij", "https://meet.google.com/abc-defg-hij"},
        {"javascript:alert(1)", "", "", ""},
        // An ordinary link in the location, a call link in the notes.
        {"", "https://example.com/office", "Ссылка: https://us02web.zoom.us/j/8512?pwd=x", "https://us02web.zoom.us/j/8512?pwd=x"},
        // Location before notes, earlier before later.
        {"", "teams.microsoft.com/l/meetup-join/1", "https://zoom.us/j/2", "http://teams.microsoft.com/l/meetup-join/1"},
        {"", "", "www.zoom.us/j/3 или https://meet.jit.si/Room", "http://www.zoom.us/j/3"},
        // Sentence punctuation and brackets around the link stay outside.
        {"", "", "(созвон: https://meet.jit.si/Кот.)", "https://meet.jit.si/Кот"},
        {"", "", "«https://zoom.us/j/4»,", "https://zoom.us/j/4"},
        {"", "", "https://vk.com/call/join/abc", "https://vk.com/call/join/abc"},
        // Rejected: the name appears, but the host is another.
        {"", "", "https://zoom.us.evil.example/j/1", ""},
        {"", "", "https://evil.example/?next=https://zoom.us/j/1", ""},
        {"", "", "https://evil.example/zoom.us/j/1", ""},
        {"", "", "https://notzoom.us/j/1", ""},
        {"", "", "https://zoom.us@evil.example/j/1", ""},
        {"", "", "https://vk.com/feed", ""},
        {"", "", "ftp://zoom.us/j/1 javascript://zoom.us/%0aalert(1)", ""},
        {"", "", "write to user@zoom.us/j/1", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const std::optional<QUrl> found = CatCalendar::meetingURL(event(c.url, c.location, c.notes));
        EXPECT_EQ(found.value_or(QUrl()).toString(), QString::fromUtf8(c.found)) << c.url << " | " << c.location << " | " << c.notes;
    }
}

TEST(MeetingLink, LinksAreReadInTextOrder)
{
    const QList<QUrl> links = LinkDetector::links(QString::fromUtf8(
        "см. www.example.com/a, затем docs.example.org/b;\nи mailto:a@b.c, наконец https://x.example/c?d=1."));
    QStringList texts;
    for (const QUrl& l : links)
        texts << l.toString();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("http://www.example.com/a"), QStringLiteral("http://docs.example.org/b"),
                                  QStringLiteral("https://x.example/c?d=1")}));
}
