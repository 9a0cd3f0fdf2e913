#include "PlayedGame.h"

#include "games/play/TypingGame.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

struct Typing : PlayedGame<TypingGame> {
    Typing()
    {
        random.pushInteger(3, 0, 57); // "лапа", the fourth word of the first tier
        start();
    }

    void type(const QString& chars)
    {
        GameInput input;
        input.chars = chars;
        tick(input);
    }

    // The word to type, set by hand.
    void show(const QString& word)
    {
        game.word = word;
        game.typed = 0;
    }
};

} // namespace

TEST(TypingGame, TheFirstWordGivesTheCatTwoAndAHalfLettersASecond)
{
    Typing t;
    EXPECT_EQ(t.game.word, QStringLiteral("лапа"));
    EXPECT_DOUBLE_EQ(t.game.duration, 4 / 2.5 + 1);
    EXPECT_EQ(t.game.lives, 3);
    EXPECT_EQ(t.game.f, QRectF(416, 126, 680, 190));
    // The word and the hint.
    ASSERT_EQ(t.game.texts.size(), 2u);
    EXPECT_EQ(t.game.texts[1].parts[0].first, QStringLiteral("Печатай слово — раскладка не важна"));
}

TEST(TypingGame, LettersCountInEitherLayoutAndCase)
{
    struct Case {
        QString word;
        QString typed;
        int letters; // typed before the word ends
    };
    const std::vector<Case> cases{
        {QStringLiteral("привет"), QStringLiteral("ghbdt"), 5}, // the Latin keys of the same letters
        {QStringLiteral("дом"), QStringLiteral("Д"), 1},
        {QStringLiteral("мёд"), QStringLiteral("ме"), 2},  // е stands for ё
        {QStringLiteral("мёд"), QStringLiteral("мё"), 2},
        {QStringLiteral("мёд"), QStringLiteral("v`"), 2},  // ` is the key of ё
        {QStringLiteral("лес"), QStringLiteral("лё"), 1},  // but ё never stands for е
    };
    for (const Case& c : cases) {
        Typing t;
        t.show(c.word);
        t.type(c.typed);
        EXPECT_EQ(t.game.typed, c.letters) << qPrintable(c.word + u' ' + c.typed);
        EXPECT_EQ(t.game.score, 0);
    }

    Typing done;
    done.show(QStringLiteral("привет"));
    done.type(QStringLiteral("ghbdtn"));
    EXPECT_EQ(done.game.score, 1);
    EXPECT_GT(done.game.happy, 0);
    EXPECT_LE(done.game.miss, 0);
    EXPECT_EQ(done.game.typed, 0); // on to the next word
}

TEST(TypingGame, OnlyAWrongLetterFlashes)
{
    for (const QString& wrong : {QStringLiteral("1"), QStringLiteral(" "), QStringLiteral("!")}) {
        Typing t;
        t.show(QStringLiteral("кот"));
        t.type(wrong);
        EXPECT_LE(t.game.miss, 0) << qPrintable(wrong);
        EXPECT_EQ(t.game.typed, 0);
    }
    Typing t;
    t.show(QStringLiteral("кот"));
    t.type(QStringLiteral("кж"));
    EXPECT_EQ(t.game.typed, 1);
    EXPECT_NEAR(t.game.miss, 0.25 - 1.0 / 60, 1e-12);
    // The rest of the word shows red.
    EXPECT_EQ(t.game.texts[0].parts[1].second, QColor::fromRgbF(1, 0.5f, 0.5f));
    // Letters after the word is done, in the same tick, are wrong ones.
    Typing after;
    after.show(QStringLiteral("кот"));
    after.type(QStringLiteral("котк"));
    EXPECT_EQ(after.game.score, 1);
    EXPECT_GT(after.game.miss, 0);
}

TEST(TypingGame, TheCatArrivingCostsALife)
{
    Typing t;
    const double duration = t.game.duration; // 2.6 s: 156 ticks
    int ticks = 0;
    while (t.game.lives == 3 && ticks < 1000) {
        t.tick();
        ++ticks;
    }
    EXPECT_NEAR(ticks / 60.0, duration, 1.0 / 60);
    EXPECT_EQ(t.game.lives, 2);
    EXPECT_EQ(t.haptics.performed, (QList<HapticPattern>{HapticPattern::levelChange}));
    EXPECT_EQ(t.game.progress, 0); // a new word
    t.game.lives = 1;
    t.game.progress = 1;
    t.tick();
    EXPECT_TRUE(t.game.over);
}

TEST(TypingGame, ATiersWordsRepeatOnlyOnceAllWereShown)
{
    Typing t;
    const QStringList& first = TypingGame::tier(0);
    ASSERT_EQ(first.size(), 58);
    EXPECT_EQ(TypingGame::tier(1).size(), 94);
    EXPECT_EQ(TypingGame::tier(2).size(), 105);
    EXPECT_EQ(TypingGame::tier(3).size(), 32);
    // All but the last shown: whatever the draw, the last comes.
    t.game.used = QSet<QString>(first.begin(), first.end() - 1);
    t.game.next();
    EXPECT_EQ(t.game.word, first.back());
    // Then the whole tier again.
    t.random.pushInteger(10, 0, 57);
    t.game.next();
    EXPECT_EQ(t.game.word, first[10]);
}

TEST(TypingGame, LongerWordsAndAFasterCatWithTheScore)
{
    struct Case {
        int score;
        std::vector<double> draws; // the tier's ¼ chance, then the pick
        int tier;
    };
    const std::vector<Case> cases{
        {5, {0.0}, 0}, {6, {0.3, 0.0}, 1}, {6, {0.2, 0.0}, 0}, {12, {0.3, 0.0}, 2}, {18, {0.3, 0.0}, 3}, {18, {0.2, 0.0}, 2},
    };
    for (const Case& c : cases) {
        Typing t;
        t.game.score = c.score;
        for (const double draw : c.draws)
            t.random.push(draw);
        t.game.next();
        EXPECT_EQ(t.game.word, TypingGame::tier(c.tier)[0]) << c.score;
        const double perSecond = std::min(2.5 + 0.13 * c.score, 6.0);
        EXPECT_DOUBLE_EQ(t.game.duration, double(t.game.word.size()) / perSecond + 1) << c.score;
    }
}
