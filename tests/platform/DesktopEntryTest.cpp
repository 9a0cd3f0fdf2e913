/*
 * Feeds desktop entry texts to DesktopEntry::parse and checks the fields of what comes back, or
 * that nothing does. A text can fail in two ways: a well-formed entry that is not for display
 * still parses and answers false from isShownApplication, while a malformed one yields no entry at
 * all. The tables name each case, and that name is printed when its check fails.
 */
#include "platform/desktop/DesktopEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntry, AShownProgramIsReadWithItsRussianNameAndWhatItRuns)
{
    // The doubled backslash puts the two characters \s into the text, which parse turns into the
    // blank of "Фу Бар". The last line has no '=' and is still accepted, because it stands in a
    // later group; the same kind of line inside [Desktop Entry] makes parse refuse the text.
    const auto entry = DesktopEntry::parse(
        "# made by an installer\n"
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Foo Bar\n"
        "Name[de]=Fu Bar\n"
        "Name[ru]=Фу\\sБар\n"
        "Exec=env GDK_BACKEND=x11 \"/home/u/Загрузки/Foo Bar.AppImage\" %U\n"
        "TryExec=/opt/foo/bin/foo\n"
        "\n"
        "[Desktop Action new]\n"
        "this line belongs to another group\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, QStringLiteral("Фу Бар"));
    EXPECT_TRUE(entry->isShownApplication());
    // From Exec only the program itself is kept: env, its GDK_BACKEND assignment and %U are left
    // out. The TryExec path follows it.
    EXPECT_EQ(entry->programs,
              (QStringList{QStringLiteral("/home/u/Загрузки/Foo Bar.AppImage"), QStringLiteral("/opt/foo/bin/foo")}));
}

// Blanks around the '=' belong to neither side; a key may carry a locale.
TEST(DesktopEntry, KeyLinesWithBlanksAndLocales)
{
    const auto entry = DesktopEntry::parse("[Desktop Entry]\n"
                                           "Type =\tApplication\n"
                                           "Name\t= Foo = Bar \n"
                                           "Name[ru_RU]  =  Фу\r\n"
                                           "X-Vendor-Key[x@y.z]=1\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, QStringLiteral("Application"));
    EXPECT_EQ(entry->name, QStringLiteral("Фу"));
    // The Russian name hid the plain one above, so this parse has none. The first '=' splits the
    // line: " Foo = Bar " loses its outer blanks and keeps the second '='.
    EXPECT_EQ(DesktopEntry::parse("[Desktop Entry]\nType=Application\nName= Foo = Bar \n")->name,
              QStringLiteral("Foo = Bar"));
}

TEST(DesktopEntry, WhatIsNoShownProgram)
{
    struct Case {
        const char* what;
        QByteArray text;
    };
    const Case cases[] = {
        {"a link", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n"},
        {"hidden from menus", "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\n"},
        {"deleted by the user", "[Desktop Entry]\nType=Application\nName=Old\nHidden=true\n"},
    };
    for (const Case& c : cases) {
        const auto entry = DesktopEntry::parse(c.text);
        // Each of these must parse first; a refused text would leave nothing to ask
        // isShownApplication.
        ASSERT_TRUE(entry) << c.what;
        EXPECT_FALSE(entry->isShownApplication()) << c.what;
    }
}

TEST(DesktopEntry, TextThatIsNoDesktopEntryIsRefused)
{
    struct Case {
        const char* what;
        QByteArray text;
    };
    // Order counts too: the second text holds a complete [Desktop Entry] group, yet is refused
    // because [Other] comes before it.
    const Case cases[] = {
        {"empty", ""},
        {"another group first", "[Other]\nType=Application\n[Desktop Entry]\nType=Application\nName=A\n"},
        {"a key before any group", "Name=A\n[Desktop Entry]\nType=Application\n"},
        {"a line that is no key", "[Desktop Entry]\nType=Application\nName=A\njust words\n"},
        {"a key with a blank in it", "[Desktop Entry]\nType=Application\nNa me=A\n"},
        {"no key before the '='", "[Desktop Entry]\nType=Application\nName=A\n=B\n"},
        {"an empty locale", "[Desktop Entry]\nType=Application\nName=A\nName[]=B\n"},
        {"a locale left open", "[Desktop Entry]\nType=Application\nName=A\nName[ru=B\n"},
        {"words after the locale", "[Desktop Entry]\nType=Application\nName=A\nName[r]u=B\n"},
        {"no name", "[Desktop Entry]\nType=Application\nExec=/bin/true\n"},
        {"no type", "[Desktop Entry]\nName=A\n"},
        {"not UTF-8", "[Desktop Entry]\nType=Application\nName=\xff\xfe\n"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DesktopEntry::parse(c.text)) << c.what;
}

} // namespace
