/*
 * Holds the animation table to a copy written out here: the name, the enum position and the cells,
 * in order. parseFrames() expands a short text such as "7:0-1 8:0-2" into the list of cells that
 * frames() has to return, so a changed, added or reordered animation fails with its name in the
 * trace. The other tests settle which sheet rows go unused, how a name is matched, and that
 * SpriteFrame can serve as a hash key.
 */
#include "cat/sprites/CatAnim.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

// GoogleTest finds this by argument-dependent lookup, so it stands beside SpriteFrame in the
// global namespace; in the unnamed one below it would not be found.
void PrintTo(SpriteFrame frame, std::ostream* out) { *out << "(" << frame.row << "," << frame.col << ")"; }

namespace {

// "r:a-b" is the cells (r, a) to (r, b); "r:c*n" the cell (r, c) n times.
std::vector<SpriteFrame> parseFrames(const QString& text)
{
    std::vector<SpriteFrame> frames;
    for (const QString& item : text.split(u' ')) {
        const QStringList rowAndCols = item.split(u':');
        const int row = rowAndCols[0].toInt();
        if (rowAndCols[1].contains(u'-')) {
            const QStringList range = rowAndCols[1].split(u'-');
            // The range includes its last column: "8:0-2" gives (8, 0), (8, 1) and (8, 2).
            for (int col = range[0].toInt(); col <= range[1].toInt(); ++col)
                frames.push_back({row, col});
        } else {
            const QStringList repeat = rowAndCols[1].split(u'*');
            // Without a star the split leaves one part and the cell comes once; "56:3*3" gives
            // (56, 3) three times.
            for (int i = 0; i < (repeat.size() > 1 ? repeat[1].toInt() : 1); ++i)
                frames.push_back({row, repeat[0].toInt()});
        }
    }
    return frames;
}

TEST(CatAnim, EveryAnimationShowsItsCellsInDeclarationOrder)
{
    const struct {
        const char16_t* name;
        const char16_t* frames;
    } expected[] = {
        {u"sit", u"0:0-7"},
        {u"sitTail", u"1:0-7"},
        {u"stand", u"2:0-7"},
        {u"standTail", u"3:0-7"},
        {u"walk", u"4:0-7"},
        {u"run", u"7:0-1 8:0-2"},
        {u"stop", u"16:0-3"},
        {u"standUp", u"14:0-3"},
        {u"sitDown", u"15:0-3"},
        {u"lieDown", u"9:0-3"},
        {u"lying", u"10:0-7"},
        {u"sleep", u"11:0-7"},
        {u"stretchSit", u"21:0-3"},
        {u"stretchSitBack", u"22:0-3"},
        {u"stretchStand", u"23:0-3"},
        {u"stretchStandBack", u"24:0-3"},
        {u"faceIn", u"25:0-3"},
        {u"faceLoop", u"26:0-3"},
        {u"faceOut", u"27:0-3"},
        {u"backIn", u"28:0-3"},
        {u"backLoop", u"29:0-3"},
        {u"backOut", u"30:0-3"},
        {u"crouch", u"12:0-3"},
        {u"crawl", u"13:0-3"},
        {u"jump", u"18:0-7"},
        {u"jumpUp", u"19:0-3"},
        {u"jumpDown", u"20:0-3"},
        {u"swipe", u"38:0-3"},
        {u"swipeHigh", u"39:0-3"},
        {u"hurt", u"33:0-1"},
        {u"hiss", u"17:0-7"},
        {u"riseOnHind", u"46:0-7"},
        {u"pawsUp", u"48:0-7"},
        {u"dropFromHind", u"47:0-7"},
        {u"dig", u"43:0-3"},
        {u"digCover", u"44:0-3"},
        {u"hang", u"51:0-7"},
        {u"fly", u"52:0-1"},
        {u"hangSwipe", u"53:0-2"},
        {u"broom", u"54:0-7"},
        {u"glide", u"55:0-1"},
        {u"coverIn", u"56:0 56:1"},
        {u"coverLoop", u"56:2*8 56:3*3 56:2*5"},
        {u"coverOut", u"56:1 56:0"},
    };
    ASSERT_EQ(std::size(expected), allCases<CatAnim>().size());
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const QString name = QString::fromUtf16(expected[i].name);
        SCOPED_TRACE(name.toStdString());
        const std::optional<CatAnim> anim = fromRawValue<CatAnim>(name);
        // Stops on an unknown name, since reading an empty optional below would be undefined.
        ASSERT_TRUE(anim);
        // Ties the order of the rows above to the enum: stretchStandBack is at index 15 in both.
        EXPECT_EQ(static_cast<std::size_t>(*anim), i);
        const auto cells = frames(*anim);
        EXPECT_EQ(std::vector<SpriteFrame>(cells.begin(), cells.end()),
                  parseFrames(QString::fromUtf16(expected[i].frames)));
    }
}

TEST(CatAnim, SomeSheetRowsBelongToNoAnimation)
{
    std::set<int> used;
    for (CatAnim anim : allCases<CatAnim>()) {
        for (SpriteFrame frame : frames(anim))
            used.insert(frame.row);
    }
    const std::set<int> unused{5, 6, 31, 32, 34, 35, 36, 37, 40, 41, 42, 45, 49, 50};
    // A count in a set is 0 or 1, so the two differ just when the row is in exactly one of the
    // sets: row 5 gives 0 and 1, row 4 gives 1 and 0.
    for (int row = 0; row <= 56; ++row)
        EXPECT_NE(used.count(row), unused.count(row)) << "row " << row;
    // The loop ends at 56, so a row beyond it would slip through without this.
    EXPECT_EQ(*used.rbegin(), 56);
}

TEST(CatAnim, ParsingIsByExactCaseName)
{
    EXPECT_EQ(fromRawValue<CatAnim>(u"stretchStandBack"), CatAnim::stretchStandBack);
    EXPECT_EQ(static_cast<int>(CatAnim::stretchStandBack), 15);
    EXPECT_EQ(rawValue(CatAnim::coverLoop), QStringLiteral("coverLoop"));
    for (const char16_t* text : {u"Sit", u"", u"cover loop"})
        EXPECT_EQ(fromRawValue<CatAnim>(text), std::nullopt);
}

TEST(SpriteFrame, ComparesAndHashesByRowAndColumn)
{
    EXPECT_EQ((SpriteFrame{3, 4}), (SpriteFrame{3, 4}));
    EXPECT_EQ(qHash(SpriteFrame{3, 4}), qHash(SpriteFrame{3, 4}));
    EXPECT_NE((SpriteFrame{1, 0}), (SpriteFrame{0, 1}));

    // The two keys are each other's swap and must stay apart even if their hashes were to collide.
    QHash<SpriteFrame, int> byFrame{{{1, 0}, 10}, {{0, 1}, 1}};
    EXPECT_EQ(byFrame.value({1, 0}), 10);
    EXPECT_EQ(byFrame.value({0, 1}), 1);
}

} // namespace
