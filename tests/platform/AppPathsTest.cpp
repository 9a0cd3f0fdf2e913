#include "platform/storage/AppPaths.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// HOME and the XDG folders as a test sets them, as they were afterwards.
class HomeFolder : public ::testing::Test {
protected:
    const char* const variables[4] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};
    std::optional<QByteArray> previous[4];

    HomeFolder()
    {
        for (int i = 0; i < 4; ++i)
            if (qEnvironmentVariableIsSet(variables[i]))
                previous[i] = qgetenv(variables[i]);
        for (int i = 1; i < 4; ++i)
            qunsetenv(variables[i]);
    }
    ~HomeFolder() override
    {
        for (int i = 0; i < 4; ++i)
            previous[i] ? qputenv(variables[i], *previous[i]) : qunsetenv(variables[i]);
    }
};

// Without a HOME that names a folder (as a session started by hand, a cron job
// or a service manager may leave it) the password database's home takes its
// place and every folder lies in it; without that either, nothing does, and
// the start stops. Either way standard error says why in one line.
TEST_F(HomeFolder, AMissingHomeIsTakenFromTheAccountOrTheStartStops)
{
    const QString account = QStringLiteral("/home/барсик");
    const struct {
        const char* what;
        std::optional<QByteArray> home;
        std::optional<QString> fromAccount;
        std::optional<QString> settled; // HOME afterwards; none: the start stops
        const char* said;
    } cases[] = {
        {"HOME set", QByteArray("/srv/home"), account, QStringLiteral("/srv/home"), ""},
        {"HOME unset", std::nullopt, account, account,
         "kestrova: HOME не задан — домашняя папка взята из учётной записи: /home/барсик\n"},
        {"HOME empty", QByteArray(), account, account,
         "kestrova: HOME не задан — домашняя папка взята из учётной записи: /home/барсик\n"},
        {"HOME a relative path", QByteArray("home"), account, account,
         "kestrova: HOME не полный путь (home) — домашняя папка взята из учётной записи: /home/барсик\n"},
        {"no home anywhere", std::nullopt, std::nullopt, std::nullopt,
         "kestrova: HOME не задан, и у учётной записи нет домашней папки — негде хранить настройки и данные\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.home ? qputenv("HOME", *c.home) : qunsetenv("HOME");
        ::testing::internal::CaptureStderr();
        const bool settled = AppPaths::settleHome(c.fromAccount);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(settled, c.settled.has_value());
        if (!c.settled)
            continue;
        EXPECT_EQ(qEnvironmentVariable("HOME"), *c.settled);
        EXPECT_EQ(QDir::homePath(), *c.settled) << "Qt's own folders follow";
        EXPECT_EQ(AppPaths::configFolder(), *c.settled + QStringLiteral("/.config/Kestrova"));
        EXPECT_EQ(AppPaths::dataFolder(), *c.settled + QStringLiteral("/.local/share/Kestrova"));
        EXPECT_EQ(AppPaths::stateFolder(), *c.settled + QStringLiteral("/.local/state/Kestrova"));
    }
}

// An account's home is one only when files can be kept in it: service
// accounts name a folder that does not exist (nobody's /nonexistent), and
// with that taken for HOME every store failed at every start, said as
// privacy and disk lines that never named the missing home.
TEST_F(HomeFolder, AnAccountsHomeIsAFolderThatExistsBelowTheRootFolder)
{
    const QTemporaryDir existing;
    ASSERT_TRUE(existing.isValid());
    QFile file(existing.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const struct {
        const char* what;
        QString given;
        std::optional<QString> home;
    } cases[] = {
        {"an existing folder", existing.path() + QStringLiteral("/"), QDir::cleanPath(existing.path())},
        {"a folder that does not exist", QStringLiteral("/nonexistent-kestrova-test"), std::nullopt},
        {"a file", file.fileName(), std::nullopt},
        {"the root folder", QStringLiteral("/"), std::nullopt},
        {"a relative path", QStringLiteral("home"), std::nullopt},
        {"nothing", QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AppPaths::usableHome(c.given), c.home);
    }
}

// The password database's home of the user running the tests: a full path,
// never the root folder.
TEST_F(HomeFolder, TheAccountsHomeIsAFullPathBelowTheRootFolder)
{
    qunsetenv("HOME");
    ASSERT_TRUE(AppPaths::settleHome());
    const QString home = qEnvironmentVariable("HOME");
    EXPECT_EQ(std::optional(home), AppPaths::accountHome());
    EXPECT_FALSE(QDir::isRelativePath(home));
    EXPECT_NE(QDir::cleanPath(home), QDir::rootPath());
    EXPECT_TRUE(AppPaths::dataFolder().startsWith(home + QLatin1Char('/')));
}

} // namespace
