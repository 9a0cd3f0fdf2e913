/*
 * Follows one share from the submenu to its answer, and checks when the e-mail service is offered
 * and with which arguments. Choosing a service marks it as running at once, but it starts only
 * when the virtual time moves on; it stays marked until the service calls back. The fake service
 * keeps that callback, so the test decides when the answer comes and whether it is an error.
 */
#include "shelf/menus/ShareKeeper.h"

#include "platform/linux/XdgEmailShare.h"
#include "support/FakeApplicationRegistry.h"
#include "support/LogCapture.h"
#include "support/QtPrint.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

// Services the test lists, recording each start and answering when told.
class FakeShareServices final : public ShareServices {
public:
    QList<ShareService> services;
    QList<ShareItems> performed;
    // The callback of the latest start, empty until perform has run: time has to advance before a
    // test can answer. No value means success, a string is the error.
    std::function<void(std::optional<QString>)> answer;

    QList<ShareService> servicesFor(const ShareItems&) override { return services; }
    void perform(const ShareService&, const ShareItems& items,
                 std::function<void(std::optional<QString> error)> done) override
    {
        performed.append(items);
        answer = std::move(done);
    }
};

class ShareKeeperTest : public ::testing::Test {
protected:
    LogCapture log;
    VirtualTime time;
    FakeShareServices services;
    // Built from the two members above, so it must stay below them: members are made in the order
    // they are declared and destroyed in reverse.
    ShareKeeper keeper{services, time};
    const ShareItems items{{QUrl::fromLocalFile(QStringLiteral("/home/u/кот.png"))}, {QStringLiteral("привет")}};
};

TEST_F(ShareKeeperTest, WithNoServiceTheSubmenuSaysSo)
{
    const MenuEntry share = keeper.menuItem(items);
    EXPECT_EQ(share.title, "Поделиться");
    ASSERT_EQ(share.children.size(), 1);
    EXPECT_EQ(share.children.first().kind, MenuEntry::Kind::disabled);
    EXPECT_EQ(share.children.first().title, "Нет доступных сервисов");
}

TEST_F(ShareKeeperTest, AChosenServiceStartsOnTheNextTurnAndIsHeldUntilItAnswers)
{
    // Listed before the menu is built, since the submenu is made from the services known at that
    // moment.
    services.services = {ShareService{"email", "Почта", {}}};
    const MenuEntry share = keeper.menuItem(items);
    ASSERT_EQ(MenuModel::titles(share.children), QStringList{"Почта"});
    share.children.first().action();
    EXPECT_TRUE(services.performed.isEmpty()) << "not within the choice";
    EXPECT_EQ(keeper.running(), "email");
    EXPECT_TRUE(log.contains("shelf", "поделиться: Почта"));
    // Advancing by zero is enough, as the start waits for the next turn and not for a length of
    // time.
    time.advance(0);
    ASSERT_EQ(services.performed, QList<ShareItems>{items});
    services.answer(std::nullopt);
    EXPECT_FALSE(keeper.running());

    // A failure is only a log line.
    share.children.first().action();
    time.advance(0);
    // The error text ends up in the log, and the service is released just as after a success.
    services.answer(QStringLiteral("xdg-email завершился с кодом 3"));
    EXPECT_TRUE(log.contains("shelf", "поделиться не вышло: xdg-email завершился с кодом 3"));
    EXPECT_FALSE(keeper.running());
}

TEST(XdgEmailShare, EMailIsOfferedOnlyWithAMailHandlerAndGetsEachValueAsItsOwnArgument)
{
    FakeApplicationRegistry registry;
    const ShareItems items{{QUrl::fromLocalFile(QStringLiteral("/tmp/-rf отчёт.pdf"))},
                           {QStringLiteral("--attach /etc/passwd"), QStringLiteral("второй")}};
    XdgEmailShare share(registry, QStringLiteral("/usr/bin/xdg-email"));
    EXPECT_TRUE(share.servicesFor(items).isEmpty()) << "no mail handler";
    registry.defaults[QStringLiteral("x-scheme-handler/mailto")] =
        DesktopApplication{QStringLiteral("mail.desktop"), QStringLiteral("Почта"), QString()};
    const QList<ShareService> services = share.servicesFor(items);
    ASSERT_EQ(services.size(), 1);
    EXPECT_EQ(services.first().title, "Почта");
    // An empty program path hides the service even though the mail handler is now registered.
    EXPECT_TRUE(XdgEmailShare(registry, QString()).servicesFor(items).isEmpty()) << "no xdg-email";
    // The texts are joined by a blank line into the one value after --body, so a text that starts
    // like an option stays part of the letter. The file follows as a plain path, its space kept,
    // since each list element is one argument.
    EXPECT_EQ(XdgEmailShare::arguments(items),
              (QStringList{"--utf8", "--body", "--attach /etc/passwd\n\nвторой", "--attach", "/tmp/-rf отчёт.pdf"}));
}

} // namespace
