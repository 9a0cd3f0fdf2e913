/*
 * Checks the settings page that shows the version, three buttons and the credits. Pages are built
 * on a fake workspace, which records what would be revealed or opened, and their content is read
 * back from their labels. The credits table is also tested apart from the page, by parsing a text
 * made here.
 */
#include "settings/about/AboutTab.h"

#include "settings/about/Credits.h"
#include "support/FakeWorkspace.h"
#include "support/VirtualTime.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList labelTexts(const QWidget& page)
{
    // findChildren goes through nested widgets as well, so a label is found however deep the
    // layout puts it.
    QStringList texts;
    for (const QLabel* label : page.findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

TEST(AboutTabTest, TheVersionIsTheProjectsOrADash)
{
    EXPECT_EQ(AboutTab::versionText(QString()), QStringLiteral("Версия —"));
    EXPECT_EQ(AboutTab::versionText(QStringLiteral("0.1.0")), QStringLiteral("Версия 0.1.0"));
    FakeWorkspace workspace;
    VirtualTime time;
    const AboutTab page({}, workspace, time, {QString(), QString()});
    EXPECT_TRUE(labelTexts(page).contains(QStringLiteral("Версия —")));
    const AboutTab built({}, workspace, time, AboutTab::Build::current());
    // An empty version would show the dash, so the build has to supply one.
    EXPECT_FALSE(AboutTab::Build::current().version.isEmpty()) << "the build names its version";
    EXPECT_TRUE(labelTexts(built).contains(QStringLiteral("Версия ") + AboutTab::Build::current().version));
}

TEST(AboutTabTest, TheButtonsReplayTheIntroductionRevealTheLogAndOpenTheLicencesOnlyWhenThere)
{
    QTemporaryDir folder;
    FakeWorkspace workspace;
    VirtualTime time;
    int replays = 0;
    SettingsActions actions;
    actions.onboarding = [&] { ++replays; };
    AboutTab page(actions, workspace, time, {QStringLiteral("1.2"), folder.path()});
    QTest::mouseClick(page.replayButton(), Qt::LeftButton);
    EXPECT_EQ(replays, 1);

    // Only the ending of the log's path is checked; the folder it lies in is left open.
    QTest::mouseClick(page.logButton(), Qt::LeftButton);
    ASSERT_EQ(workspace.revealed.size(), 1);
    EXPECT_TRUE(workspace.revealed.front().endsWith(QStringLiteral(".log")));

    QTest::mouseClick(page.licencesButton(), Qt::LeftButton);
    EXPECT_TRUE(workspace.opened.isEmpty()) << "no licence file: nothing opens";
    // The page already exists when this folder appears, and the next click must still tell a
    // folder from a file.
    QDir(folder.path()).mkdir(QStringLiteral("ThirdPartyLicenses.txt"));
    QTest::mouseClick(page.licencesButton(), Qt::LeftButton);
    EXPECT_TRUE(workspace.opened.isEmpty()) << "a folder of that name is no licence file";

    const QString installed = folder.filePath(QStringLiteral("share/kestrova/ThirdPartyLicenses.txt"));
    QDir(folder.path()).mkpath(QStringLiteral("share/kestrova"));
    QFile file(installed);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The second page is given the bin folder, and the file lies in the share folder beside it. An
    // empty file is enough to be opened.
    AboutTab inBin(actions, workspace, time, {QStringLiteral("1.2"), folder.filePath(QStringLiteral("bin"))});
    QDir(folder.path()).mkdir(QStringLiteral("bin"));
    QTest::mouseClick(inBin.licencesButton(), Qt::LeftButton);
    // Both pages share the workspace, so a single entry also shows that the earlier clicks opened
    // nothing.
    EXPECT_EQ(workspace.opened, QList<QUrl>{QUrl::fromLocalFile(installed)}) << "installed: share/kestrova";
}

TEST(AboutTabTest, TheCreditsNameOurOwnWorkAndEachLinkedLibraryWithItsLicence)
{
    const QList<Credits::Library> libraries = Credits::libraries();
    QStringList lines;
    for (const Credits::Library& library : libraries)
        lines.append(Credits::line(library));
    for (const char* expected : {"Qt 6 — LGPL-3.0", "libxcb — MIT", "xkbcommon — MIT", "libpulse — LGPL-2.1+"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(lines.filter(QStringLiteral("now-playing"), Qt::CaseInsensitive).isEmpty());
    FakeWorkspace workspace;
    VirtualTime time;
    // The page is a temporary, gone after this statement; the texts are copies and outlive it.
    // They are joined because the search below is for parts of a text, not whole labels.
    const QString shown = labelTexts(AboutTab({}, workspace, time, {})).join(QLatin1Char('\n'));
    for (const QString& line : Credits::ownWork() + lines)
        EXPECT_TRUE(shown.contains(line)) << line.toStdString();
}

TEST(AboutTabTest, TheTableSkipsCommentsAndMalformedLines)
{
    // A line counts only with three tab-separated fields and a name. Here the comment, the blank
    // line, the one without tabs, the nameless one and the one with four fields are dropped.
    // Packages are split at spaces, and "-" stands for none.
    const QList<Credits::Library> parsed = Credits::parse(QStringLiteral(
        "# name\tlicence\tpackages\n\nQt 6\tLGPL-3.0\tlibqt6core6 libqt6gui6\nbroken line\n"
        "whisper.cpp\tMIT\t-\n\tMIT\tpkg\nfour\tMIT\ta\tb\n"));
    ASSERT_EQ(parsed.size(), 2);
    EXPECT_EQ(parsed[0].packages, (QStringList{QStringLiteral("libqt6core6"), QStringLiteral("libqt6gui6")}));
    EXPECT_EQ(parsed[1].name, QStringLiteral("whisper.cpp"));
    EXPECT_TRUE(parsed[1].packages.isEmpty());
}

} // namespace
