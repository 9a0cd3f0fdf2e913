/*
 * Builds a throwaway tree of desktop entries and a mimeapps.list in a temporary directory, then
 * asks a registry pointed at that tree which programs open a type and has it start one. The
 * fixture hands over the user folder before the system folder, and a user entry overrides the
 * system entry with the same id. Entries may still be written after the registry exists, since the
 * next question has to find them.
 */
#include "platform/linux/XdgApplicationRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class XdgApplications : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in order of declaration, and user and
    // system both read dir.path(). Its destructor removes the tree.
    QTemporaryDir dir;
    QString user = dir.path() + QStringLiteral("/user/applications");
    QString system = dir.path() + QStringLiteral("/system/applications");

    void write(const QString& path, const QByteArray& text) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // The assertion returns from write() alone, which must therefore stay void; the calling
        // test runs on with the failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // The name is pasted in raw, so it can carry further lines, as "Editor\nName[ru]=…" does; more
    // follows the MimeType line and brings its own line ends.
    void entry(const QString& folder, const char* id, const QByteArray& name, const QByteArray& types,
               const QByteArray& more = {}) const
    {
        write(folder + QLatin1Char('/') + QString::fromLatin1(id),
              "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true %F\nMimeType=" + types + "\n" + more);
    }

    XdgApplicationRegistry registry() const
    {
        return XdgApplicationRegistry({{user, system}, {dir.path() + QStringLiteral("/config/mimeapps.list")}, {}});
    }

    static QStringList ids(const QList<DesktopApplication>& apps)
    {
        QStringList list;
        for (const DesktopApplication& a : apps)
            list.append(a.id);
        return list;
    }
};

TEST_F(XdgApplications, TheUsersChoicesAndCopiesWinAndUnrunnableEntriesAreLeftOut)
{
    entry(system, "viewer.desktop", "Viewer", "image/png;");
    entry(system, "editor.desktop", "Editor\nName[ru]=Редактор", "image/png;text/plain;", "Icon=editor\n");
    entry(system, "texts.desktop", "Texts", "text/plain;");
    entry(system, "terminal.desktop", "Vim", "image/png;", "Terminal=true\n");
    entry(system, "missing.desktop", "Missing", "image/png;", "TryExec=/no/such/program\n");
    entry(system, "hidden.desktop", "Hidden", "image/png;");
    entry(user, "hidden.desktop", "Hidden", "image/png;", "Hidden=true\n");
    entry(system, "kde/only.desktop", "Only KDE", "image/png;", "OnlyShowIn=KDE;\n");
    // Three rules for image/png at once: gone.desktop has no entry, so the default falls through
    // to editor.desktop; texts.desktop is added though its entry names only text/plain;
    // viewer.desktop is removed though its entry names image/png.
    write(dir.path() + QStringLiteral("/config/mimeapps.list"),
          "[Default Applications]\nimage/png=gone.desktop;editor.desktop;\n"
          "[Added Associations]\nimage/png=texts.desktop;\n"
          "[Removed Associations]\nimage/png=viewer.desktop;\n");

    XdgApplicationRegistry apps = registry();
    const auto preferred = apps.defaultFor(QStringLiteral("image/png"));
    ASSERT_TRUE(preferred);
    EXPECT_EQ(*preferred, (DesktopApplication{"editor.desktop", QStringLiteral("Редактор"), "editor"}));
    EXPECT_EQ(ids(apps.applicationsFor(QStringLiteral("image/png"))), (QStringList{"texts.desktop", "editor.desktop"}));
    // A C source is a kind of plain text.
    EXPECT_EQ(ids(apps.applicationsFor(QStringLiteral("text/x-csrc"))), (QStringList{"editor.desktop", "texts.desktop"}));
    EXPECT_EQ(apps.defaultFor(QStringLiteral("text/x-csrc"))->id, QStringLiteral("editor.desktop"))
        << "no default chosen: the first that opens it";
    EXPECT_FALSE(apps.defaultFor(QStringLiteral("application/x-nothing-opens-this")));

    // A program installed later is found at the next question.
    QTest::qWait(20);
    entry(user, "new.desktop", "New", "image/png;");
    EXPECT_TRUE(ids(apps.applicationsFor(QStringLiteral("image/png"))).contains(QStringLiteral("new.desktop")));
}

TEST_F(XdgApplications, OpeningStartsTheProgramWithEveryFileAsOneArgument)
{
    const QString record = dir.path() + QStringLiteral("/arguments");
    const QString program = dir.path() + QStringLiteral("/record");
    // The shell's printf repeats its format for each argument, so three arguments give three lines
    // in record.out.
    write(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.out\"\n");
    QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    write(system + QStringLiteral("/record.desktop"),
          "[Desktop Entry]\nType=Application\nName=Record\nExec=\"" + program.toUtf8() + "\" --files %F\nMimeType=image/png;\n");
    XdgApplicationRegistry apps = registry();
    // A shell would split the first name at its space and run the command inside the second; both
    // must arrive unchanged.
    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/tmp/a b.png")),
                            QUrl::fromLocalFile(QStringLiteral("/tmp/$(touch pwned);.png"))};
    ASSERT_TRUE(apps.open(apps.applicationsFor(QStringLiteral("image/png")).first(), files));
    QFile out(program + QStringLiteral(".out"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.exists() && out.size() > 0; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.open(QIODevice::ReadOnly) && out.readAll().count('\n') == 3; }, 10000));
    // The wait has already read to the end, so the file is closed and opened again to read from
    // the start.
    out.close();
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(out.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"--files", "/tmp/a b.png", "/tmp/$(touch pwned);.png"}));
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + QStringLiteral("/pwned")));
    EXPECT_FALSE(apps.open({QStringLiteral("unknown.desktop"), {}, {}}, files));
}

} // namespace
