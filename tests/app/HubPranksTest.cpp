#include "HubFixture.h"

#include "expression/pranks/Prankster.h"
#include "expression/speech/Speech.h"
#include "expression/speech/SpeechUI.h"
#include "platform/storage/AppPaths.h"
#include "shelf/store/ShelfFile.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/store/ShelfStore.h"
#include "shell/NotchPanel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

namespace {

class HubPranks : public AppDelegateTest {
protected:
    HubPranks()
    {
        QDir(AppPaths::dataFolder()).removeRecursively();
        defaults->set(QStringLiteral("setting.prank"), true);
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        screens.set({external});
    }
    ~HubPranks() override { QDir(AppPaths::dataFolder()).removeRecursively(); }

    // Runs tick by tick until `done`, for at most three hours, with the user
    // at the computer (an idle user puts the cat to sleep, and a sleeping cat
    // plays no pranks).
    bool advanceUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 540 && !done(); ++i) {
            idle.touch();
            time.advance(Prankster::tickEvery);
        }
        return done();
    }
    int knocks() const
    {
        return int(log.lines(QStringLiteral("prank")).count(QStringLiteral("сбросил с полки: •••")));
    }
    static QStringList storedTexts()
    {
        QFile file(ShelfFile::path());
        QStringList texts;
        if (file.open(QIODevice::ReadOnly))
            for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array())
                texts.append(entry[QStringLiteral("text")].toString());
        return texts;
    }
    QString bubble() const
    {
        return hub->speech()->panel().isVisible() ? hub->speech()->ui().text() : QString();
    }
};

// The whole road of a knocked card through the hub, the speech controller
// and the shelf store: the screens go to sleep while the offer shows, the
// offer is answered none, the card goes back and later pranks still come.
TEST_F(HubPranks, ACardKnockedOffJustBeforeTheScreensSleepIsBackOnTheShelfAndPranksGoOn)
{
    launch();
    ASSERT_NE(hub->prankster(), nullptr);
    hub->shelf()->store().addText(QStringLiteral("купить корм"));

    ASSERT_TRUE(advanceUntil([&] { return knocks() == 1; }));
    EXPECT_TRUE(hub->shelf()->store().items().isEmpty());
    EXPECT_EQ(storedTexts(), QStringList{QStringLiteral("купить корм")}) << "kept in the file until settled";
    time.advance(Prankster::offerAfter);
    EXPECT_EQ(bubble(), QStringLiteral("Уронил «купить корм»"));

    Q_EMIT session.screensDidSleep();
    EXPECT_FALSE(hub->prankster()->knocked());
    ASSERT_EQ(hub->shelf()->store().items().size(), 1);
    EXPECT_EQ(hub->shelf()->store().items().first().text, QStringLiteral("купить корм"));
    EXPECT_EQ(storedTexts(), QStringList{QStringLiteral("купить корм")}) << "once";

    // No prank while the screens sleep, however long.
    time.advance(3 * 3600);
    EXPECT_EQ(knocks(), 1);

    Q_EMIT session.screensDidWake();
    ASSERT_TRUE(advanceUntil([&] { return knocks() == 2; }));
    time.advance(Prankster::offerAfter);
    hub->speech()->ui().onButton(1);
    EXPECT_TRUE(hub->shelf()->store().items().isEmpty());
    EXPECT_EQ(storedTexts(), QStringList()) << "«Пусть лежит» takes it off for good";
}

// The cursor tracker hands every position to the prankster, which swats a
// pointer resting under the notch; the pointer moves through the desktop.
TEST_F(HubPranks, APointerRestingUnderTheNotchIsSwattedAway)
{
    launch();
    const Rect panel = hub->panel()->frame();
    const Point resting{panel.minX() - 20, panel.minY() - 60};
    input.move(resting);

    ASSERT_TRUE(advanceUntil([&] { return !input.pointerMoves().isEmpty(); }));
    const Point to = input.pointerMoves().first();
    EXPECT_EQ(std::abs(to.x - resting.x), 70);
    EXPECT_EQ(to.y, resting.y - 35);
    EXPECT_TRUE(log.contains(QStringLiteral("prank"), QStringLiteral("отбил курсор")));
}

} // namespace
