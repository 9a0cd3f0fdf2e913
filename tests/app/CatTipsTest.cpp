/*
 * Checks when CatTips speaks, which line it picks and how its progress is kept in two stored keys,
 * tips.next for the position of the next line and tips.day for the day of the last one. The
 * fixture gives it a permission flag and a recording list as canSay and say; start() begins the
 * schedule, and moving the virtual clock on by the interval makes each look happen. Tests steer it
 * by writing the stored keys before a look, then judge it by what was recorded and what is stored
 * afterwards.
 */
#include "app/CatTips.h"
#include "platform/input/KeyCodes.h"
#include "platform/storage/Defaults.h"
#include "support/FakeHotKeys.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The daily tips over their own schedule, in virtual time: ticks come every
// 600 s from the start, the first at 23:59 Moscow time.
class CatTipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        defaults->set(QStringLiteral("onboarded"), true);
        tips.canSay = [this] { return mayTalk; };
        tips.say = [this](const QString& tip) { said.append(tip); };
    }
    void tick() { time.advance(CatTips::interval); }
    std::optional<qint64> next() { return defaults->integer(QStringLiteral("tips.next")); }

    // The clock, the store and the hot keys are declared before the tips that are built on them,
    // so they also outlive the tips at teardown.
    ScopedDefaults defaults;
    // The first look falls at 23:59 and the second at 00:09 the next day. In UTC those are 20:59
    // and 21:09 of one day, so a schedule turning on the UTC day would miss the second tip.
    VirtualTime time{QDateTime(QDate(2026, 3, 2), QTime(23, 49), QTimeZone(QByteArrayLiteral("Europe/Moscow")))};
    FakeHotKeys hotKeys;
    CatTips tips{time, time, defaults.store(), hotKeys};
    bool mayTalk = true;
    QStringList said;
};

TEST_F(CatTipsTest, OneTipADayInOrderTheLocalDayTurningAtMidnight)
{
    tips.start();
    tips.start(); // once
    time.advance(CatTips::interval - 1);
    EXPECT_TRUE(said.isEmpty()) << "the first look is 600 s after the start";
    time.advance(1); // 23:59
    EXPECT_EQ(said, QStringList{QStringLiteral("меня можно зажать и сказать «сидеть»")});
    EXPECT_EQ(defaults->string(QStringLiteral("tips.day")), QStringLiteral("2026-03-02")) << "Moscow's day, not UTC's";
    EXPECT_EQ(next(), 1);
    tick(); // 00:09 the next day
    EXPECT_EQ(said.size(), 2);
    EXPECT_EQ(said.last(), QStringLiteral("правый клик по мне — трюки"));
    // Six looks an hour make 144 a day: 143 more after 00:09 end at 23:59, and the 144th, at
    // 00:09, opens the next day.
    for (int i = 0; i < 6 * 24 - 1; ++i)
        tick();
    EXPECT_EQ(said.size(), 2) << "nothing more that day, up to 23:59";
    tick();
    EXPECT_EQ(said.size(), 3);
}

TEST_F(CatTipsTest, ADueTipWaitsWhileTheCatMayNotSpeakAndIsGivenAtTheFirstTickAfter)
{
    mayTalk = false;
    tips.start();
    tick();
    tick();
    EXPECT_TRUE(said.isEmpty());
    EXPECT_FALSE(next()) << "not spent";
    mayTalk = true;
    // The two refused looks fell on different days, yet one tip is given, not two: missed days are
    // not made up.
    tick();
    EXPECT_EQ(said.size(), 1);
}

// The voice tip invites a command that needs a model file: while there is
// none it is passed over, and told on the first day after one is chosen.
TEST_F(CatTipsTest, TheVoiceTipWaitsUntilVoiceCanWork)
{
    bool voice = false;
    // The flag is captured by reference and the tips outlive it, so no look may happen after the
    // test body ends.
    tips.voiceWorks = [&voice] { return voice; };
    const QStringList all = CatTips::lines(QStringLiteral("ё"));
    tips.start();
    time.advance(CatTips::interval); // 23:59
    tick();                          // 00:09, the next day
    EXPECT_EQ(said, (QStringList{all[1], all[2]}));
    voice = true;
    for (int i = 0; i < 6 * 24; ++i)
        tick();
    for (int i = 0; i < 6 * 24; ++i)
        tick();
    EXPECT_EQ(said, (QStringList{all[1], all[2], all[0], all[3]})) << "told once, then the order goes on";
    EXPECT_EQ(next(), 4);
}

// X11 reports no sideways swipe: no tip teaches one.
TEST(CatTipsLines, NoTipPromisesASidewaysSwipe)
{
    // Up to three characters may stand between the two words, so "влево-вправо" and "влево и
    // вправо" both match.
    const QRegularExpression sideways(QStringLiteral("влево.{0,3}вправо"));
    for (const QString& tip : CatTips::lines(QStringLiteral("ё")))
        EXPECT_FALSE(tip.contains(sideways)) << tip.toStdString();
    EXPECT_EQ(CatTips::lines(QStringLiteral("ё"))[9], QStringLiteral("играет музыка? наверху полки — плеер, там и следующий трек"));
}

TEST_F(CatTipsTest, NothingBeforeTheOnboardingNorWithTipsOff)
{
    // Each round closes one gate and leaves the other open, so silence can be put down to that
    // gate.
    for (const auto& [key, value] : {std::pair{"onboarded", false}, std::pair{"setting.tips", false}}) {
        defaults->set(QStringLiteral("onboarded"), true);
        defaults->set(QString::fromLatin1(key), value);
        // With an old day stored a tip is due, so the day cannot be what keeps the cat silent;
        // finding it unchanged shows that no day was spent either.
        defaults->set(QStringLiteral("tips.day"), QStringLiteral("2026-01-01"));
        CatTips idle{time, time, defaults.store(), hotKeys};
        idle.canSay = [] { return true; };
        idle.say = [this](const QString& tip) { said.append(tip); };
        idle.start();
        tick();
        EXPECT_TRUE(said.isEmpty()) << key;
        EXPECT_FALSE(next()) << key;
        EXPECT_EQ(defaults->string(QStringLiteral("tips.day")), QStringLiteral("2026-01-01")) << key;
        defaults->remove(QStringLiteral("setting.tips"));
    }
}

TEST_F(CatTipsTest, StoredProgressIsReadSafely)
{
    // Position 11 is the last line, and 12 or more means that all were told. A negative number, a
    // fraction or a number stored as text starts again from the first line.
    const struct {
        Defaults::Value next;
        std::optional<QString> tip; // none: every tip was given
    } cases[] = {
        {qint64(11), QStringLiteral("чем больше играем, тем больше трюков я знаю")},
        {qint64(12), std::nullopt},
        {qint64(400), std::nullopt},
        {qint64(-3), QStringLiteral("меня можно зажать и сказать «сидеть»")},
        {2.5, QStringLiteral("меня можно зажать и сказать «сидеть»")},
        {QStringLiteral("7"), QStringLiteral("меня можно зажать и сказать «сидеть»")},
    };
    // One running instance serves every case, so the stored position has to be read afresh at each
    // look.
    tips.start();
    for (const auto& c : cases) {
        said.clear();
        defaults->set(QStringLiteral("tips.next"), c.next);
        // A day written in another form counts as another day.
        defaults->set(QStringLiteral("tips.day"), qint64(20260302));
        tick();
        if (c.tip)
            EXPECT_EQ(said, QStringList{*c.tip});
        else
            EXPECT_TRUE(said.isEmpty());
    }
}

TEST_F(CatTipsTest, TheNoteKeyIsTheLayoutsAsFoundAtTheFirstLook)
{
    defaults->set(QStringLiteral("tips.next"), qint64(3));
    EXPECT_EQ(CatTips::lines(QStringLiteral("ё")).at(3), QStringLiteral("Ctrl+ё — новая заметка из любого места"));
    EXPECT_EQ(CatTips::lines(QStringLiteral("ё")).size(), CatTips::count);
    hotKeys.characters[KeyCode::grave] = QStringLiteral("`");
    tips.start();
    tick();
    EXPECT_EQ(said, QStringList{QStringLiteral("Ctrl+` — новая заметка из любого места")});

    // A layout without the key says "ё".
    hotKeys.characters.clear();
    CatTips other{time, time, defaults.store(), hotKeys};
    other.canSay = [] { return true; };
    other.say = [this](const QString& tip) { said.append(tip); };
    // The tip just given moved the position on and marked the day as spent; both are put back to
    // make the same line due for the second instance.
    defaults->set(QStringLiteral("tips.next"), qint64(3));
    defaults->remove(QStringLiteral("tips.day"));
    other.start();
    // The first instance still runs on the same clock and store. Unless silenced, it could take
    // the line and spend the day before the other one looks.
    tips.canSay = [] { return false; };
    tick();
    EXPECT_EQ(said.last(), QStringLiteral("Ctrl+ё — новая заметка из любого места"));
}

} // namespace
