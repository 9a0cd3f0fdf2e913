/*
 * Launches the hub over fake services and a hand-moved clock, then checks when the introduction
 * appears and what the hub does as it is skipped or its callbacks run. The tests start through the
 * fixture's launch(), which sets the tongue mode and the screen before the hub starts, and look at
 * the window through intro(), null while none is up. The weather watcher is the second sign: it
 * waits while an introduction is due and runs once it is skipped or calls onWeather.
 */
#include "HubFixture.h"

#include "app/HubCommands.h"
#include "app/HubOnboarding.h"
#include "settings/onboarding/Onboarding.h"
#include "settings/onboarding/OnboardingView.h"
#include "settings/window/SettingsActions.h"
#include "settings/window/SettingsWindow.h"
#include "system/weather/WeatherWatcher.h"

#include <QPushButton>
#include <QTest>

namespace {

// The introduction in the hub: shown a second after a new user's launch,
// its callbacks carried out by the hub.
class HubOnboardingTest : public AppDelegateTest {
protected:
    void launch()
    {
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        screens.set({external});
        // The class name is needed: an unqualified call would recurse into this function.
        AppDelegateTest::launch();
    }
    QWidget* intro() const { return hub->onboarding().window(); }
};

TEST_F(HubOnboardingTest, ANewUserSeesTheIntroductionASecondAfterLaunchAndAReturningOneNever)
{
    // An empty optional leaves the key unset. The text "true" is not a boolean, so that user still
    // gets the introduction.
    const struct {
        const char* name;
        std::optional<Defaults::Value> onboarded;
        bool shown;
    } cases[]{{"new", std::nullopt, true},
              {"false", false, true},
              {"a text reads as absent", QStringLiteral("true"), true},
              {"returning", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh hub for each case, so no window or running weather is carried over from the one
        // before.
        hub = std::make_unique<AppDelegate>(servicesAt(time));
        // The defaults outlive the hub, so an earlier case's value is dropped first.
        defaults->remove(QStringLiteral("onboarded"));
        if (c.onboarded)
            defaults->set(QStringLiteral("onboarded"), *c.onboarded);
        launch();
        time.advance(HubOnboarding::showDelay - 0.05);
        EXPECT_EQ(intro(), nullptr);
        // This look falls 0.05 s past the delay, the one above 0.05 s before it.
        time.advance(0.1);
        EXPECT_EQ(intro() != nullptr && intro()->isVisible(), c.shown);
        EXPECT_EQ(hub->weatherWatcher().running(), !c.shown) << "the weather waits for the introduction";
    }
}

TEST_F(HubOnboardingTest, SkippingStartsTheWeatherAndOpensTheCatWindowOnItsHomePage)
{
    launch();
    time.advance(HubOnboarding::showDelay);
    ASSERT_NE(intro(), nullptr);
    QTest::mouseClick(hub->onboarding().view()->leadingButton(), Qt::LeftButton);
    EXPECT_EQ(intro(), nullptr);
    EXPECT_EQ(defaults->boolean(QStringLiteral("onboarded")), true);
    EXPECT_EQ(defaults->string(QStringLiteral("setting.scarf")), QStringLiteral("never"));
    EXPECT_TRUE(hub->weatherWatcher().running()) << "ended without the place: the watcher starts once";
    ASSERT_NE(hub->settingsWindow(), nullptr);
    EXPECT_TRUE(hub->settingsWindow()->window()->isVisible());
    EXPECT_EQ(hub->settingsWindow()->model().page(), CatPage::home);
}

TEST_F(HubOnboardingTest, TheCallbacksStartTheWeatherOnceRenameAndTheCatWindowReplaysIt)
{
    launch();
    Onboarding& onboarding = hub->onboarding();
    onboarding.onWeather();
    EXPECT_TRUE(hub->weatherWatcher().running());
    EXPECT_EQ(location.requests, 1);
    onboarding.onWeather();
    EXPECT_EQ(location.requests, 2) << "later calls refresh the running watcher";

    hub->showCat(CatPage::wardrobe);
    defaults->set(QStringLiteral("setting.catName"), QStringLiteral("Рыжик"));
    // The window was opened before the name changed, so its title has to follow the callback.
    onboarding.onName();
    EXPECT_EQ(hub->settingsWindow()->window()->windowTitle(), QStringLiteral("Рыжик"));

    time.advance(HubOnboarding::showDelay);
    QWidget* first = intro();
    ASSERT_NE(first, nullptr);
    HubCommands::settingsActions(*hub).onboarding();
    EXPECT_EQ(intro(), first) << "the window up stays as it is";
}

} // namespace
