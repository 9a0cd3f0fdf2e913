/*
 * Checks how DesktopExec turns an Exec line and a list of files into commands, each a list of
 * whole arguments with the program first. The same two files go through every line of the table,
 * so the rows differ only by their field codes. An empty result means that there is nothing to
 * run.
 */
#include "platform/desktop/DesktopExec.h"

#include <gtest/gtest.h>

namespace {

// Blanks, Cyrillic letters and shell characters in the names would show up as split or changed
// arguments if a name were ever parsed again.
const QList<QUrl> two{QUrl::fromLocalFile(QStringLiteral("/home/u/мой отчёт.pdf")),
                      QUrl::fromLocalFile(QStringLiteral("/home/u/$(rm -rf ~);.png"))};

TEST(DesktopExec, FieldCodesBecomeWholeArgumentsAndNoShellReadsThem)
{
    struct Case {
        const char* exec;
        QList<QStringList> commands;
    };
    // %F puts both files into one command, while %f makes one command per file. %U passes URLs, so
    // blanks and Cyrillic letters are percent-encoded. %i grows into two arguments, "--icon" and
    // "app-icon", but %c stays one, "My App", despite its blank. A line without a file code, such
    // as "settings", gives a single command without the files.
    const Case cases[] = {
        {"viewer %F", {{"viewer", "/home/u/мой отчёт.pdf", "/home/u/$(rm -rf ~);.png"}}},
        {"viewer %f", {{"viewer", "/home/u/мой отчёт.pdf"}, {"viewer", "/home/u/$(rm -rf ~);.png"}}},
        {"browser --new %U",
         {{"browser", "--new", "file:///home/u/%D0%BC%D0%BE%D0%B9%20%D0%BE%D1%82%D1%87%D1%91%D1%82.pdf",
           "file:///home/u/$(rm%20-rf%20~);.png"}}},
        {"\"/opt/My App/run\" --file=%f %i %c",
         {{"/opt/My App/run", "--file=/home/u/мой отчёт.pdf", "--icon", "app-icon", "My App"},
          {"/opt/My App/run", "--file=/home/u/$(rm -rf ~);.png", "--icon", "app-icon", "My App"}}},
        {"editor %% %d %D %n %N %v %m -- %F", {{"editor", "%", "--", "/home/u/мой отчёт.pdf", "/home/u/$(rm -rf ~);.png"}}},
        {"settings", {{"settings"}}},
        {"", {}},
        // A code where the program goes would run a file, or nothing.
        {"%f --view", {}},
        {"%F", {}},
        {"%i", {}},
        {"\"%k\" %F", {}},
        {"\"\" %F", {}},
    };
    for (const Case& c : cases) {
        QList<QStringList> expected;
        for (const QStringList& line : c.commands) {
            QStringList converted;
            for (const QString& word : line)
                converted.append(word);
            expected.append(converted);
        }
        EXPECT_EQ(DesktopExec::commands(QString::fromUtf8(c.exec), two, QStringLiteral("My App"),
                                        QStringLiteral("app-icon")),
                  expected)
            << c.exec;
    }
}

TEST(DesktopExec, QuotedWordsKeepTheirBlanksAndEscapes)
{
    // The raw string hands the backslashes over as written. The two blanks before "say produce no
    // empty word between them.
    EXPECT_EQ(DesktopExec::words(QStringLiteral(R"(env A=1 "/a b/c"  "say \"hi\"")")),
              (QStringList{"env", "A=1", "/a b/c", "say \"hi\""}));
}

} // namespace
