/*
 * Checks the tray icon at two levels. The picture and state tests call MenuIcon's static functions
 * and compare exact pixels, sizes and texts, on small drawn frames or the built-in paws. The
 * fixture at the end runs a MenuIcon over a CatBrain on virtual time and collects what it sends
 * through its two callbacks, one for icons and one for tooltips. There a test changes the brain,
 * runs the due tasks, and then counts the icons received.
 */
#include "app/MenuIcon.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <QPixmap>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Fully opaque, so the premultiplied format stores it unchanged and pixels can be compared with it
// exactly.
constexpr QRgb fur = 0xFFC08040;

// A clear frame with an opaque block, and a half-transparent one beside it
// that must not count as visible.
QImage frame(int side, const QRect& block)
{
    // An empty block draws nothing, as its bottom lies above its top; only the faint pixel is left
    // then.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x)
            image.setPixel(x, y, fur);
    // Alpha 127 is just under half. Were it counted, the bounds of the block {10, 20, 4, 10} would
    // stretch to {0, 0, 14, 30} and the crop would show it.
    image.setPixel(0, 0, qPremultiply(qRgba(255, 255, 255, 127)));
    return image;
}

// Nothing visible gives an empty rectangle, so a comparison fails plainly instead of reading an
// empty optional.
QRect visible(const QImage& image)
{
    return MenuIcon::opaqueBounds(image).value_or(QRect());
}

TEST(MenuIconPicture, CropsScalesAndPlacesTheCat)
{
    struct Case {
        const char* what;
        int side;
        QRect block;
        bool dragon;
        std::optional<MenuIcon::Extra> extra;
        QSize size;
        QRect cat; // where the cat's pixels land, the mark aside
    };
    // The cat stands on the bottom row of a picture 18 high and at least 18 wide. A block 4 by 10
    // is centred at (18 - 4) / 2 = 7, with its top at 18 - 10 = 8. With a mark it moves to the
    // left edge, and 4 + 7 still fits in 18, while 20 + 7 widens the picture to 27. The tall block
    // loses height only, 30 to 18, and keeps its width of 6. The dragon's 40 by 30 is halved to 20
    // by 15.
    const Case cases[]{
        {"narrow, no mark: centred", 32, {10, 20, 4, 10}, false, std::nullopt, {18, 18}, {7, 8, 4, 10}},
        {"narrow with a mark: left",
         32,
         {10, 20, 4, 10},
         false,
         MenuIcon::Extra::heart,
         {18, 18},
         {0, 8, 4, 10}},
        {"wide with a mark: 7 more",
         32,
         {2, 20, 20, 12},
         false,
         MenuIcon::Extra::snore,
         {27, 18},
         {0, 6, 20, 12}},
        {"tall: squeezed to 18", 32, {13, 1, 6, 30}, false, std::nullopt, {18, 18}, {6, 0, 6, 18}},
        {"a dragon at half size", 64, {10, 20, 40, 30}, true, std::nullopt, {20, 18}, {0, 3, 20, 15}},
    };
    for (const Case& c : cases) {
        const QImage picture = MenuIcon::cat(frame(c.side, c.block), c.dragon, c.extra);
        EXPECT_EQ(picture.size(), c.size) << c.what;
        // A mark and its outline take the last 7 columns.
        QImage cat = picture.copy(0, 0, c.size.width() - (c.extra ? 7 : 0), 18);
        EXPECT_EQ(visible(cat), c.cat) << c.what;
        // A corner shows smoothing first: blended with the clear pixels round it, the colour would
        // no longer be exact, above all where the cat was squeezed or halved.
        EXPECT_EQ(picture.pixel(c.cat.left(), c.cat.bottom()), fur) << c.what << ": no smoothing";
    }
    // A null picture is the answer both to a frame with only the faint pixel and to no frame at
    // all, so a caller has one thing to check.
    EXPECT_TRUE(MenuIcon::cat(frame(32, {}), false, std::nullopt).isNull()) << "nothing visible";
    EXPECT_TRUE(MenuIcon::cat(QImage(), false, std::nullopt).isNull());
}

TEST(MenuIconPicture, TheMarksSitInTheTopRightCornerOutlinedAsThePawsAre)
{
    constexpr QRgb outline = 0xFF26221E;
    const QImage heart = MenuIcon::cat(frame(32, {10, 20, 4, 10}), false, MenuIcon::Extra::heart);
    // ".X.X." from x = 12 on row 1, "XXXXX" below it, "..X.." on row 5; one pixel of outline round it.
    EXPECT_EQ(heart.pixel(13, 1), qRgb(255, 89, 128));
    EXPECT_EQ(heart.pixel(12, 2), qRgb(255, 89, 128));
    EXPECT_EQ(heart.pixel(14, 5), qRgb(255, 89, 128));
    EXPECT_EQ(heart.pixel(13, 5), outline);
    EXPECT_EQ(heart.pixel(13, 0), outline) << "above it";
    EXPECT_EQ(heart.pixel(17, 3), outline) << "on its right, the picture's last column";
    // The heart's tip is on row 5 and its outline ends on row 6, so row 7 must be clear: the
    // outline is one pixel thick.
    EXPECT_EQ(qAlpha(heart.pixel(15, 7)), 0);

    const QImage snore = MenuIcon::cat(frame(32, {10, 20, 4, 10}), false, MenuIcon::Extra::snore);
    // "XXXX", "..X.", ".X..", "XXXX" from x = 13, light as the paws, outlined.
    EXPECT_EQ(snore.pixel(13, 1), 0xFFF4F1EA);
    EXPECT_EQ(snore.pixel(15, 2), 0xFFF4F1EA);
    EXPECT_EQ(snore.pixel(14, 3), 0xFFF4F1EA);
    EXPECT_EQ(snore.pixel(16, 4), 0xFFF4F1EA);
    // A gap within the mark: it touches the bar on row 1 from below, so it is filled with outline
    // and does not stay clear.
    EXPECT_EQ(snore.pixel(13, 2), outline);
    EXPECT_EQ(snore.pixel(17, 1), outline);
    EXPECT_EQ(snore.pixel(14, 0), outline);
}

// The outline adds one pixel on every side of the prints, so rows 4 to 14 grow to rows 3 to 15.
// Columns 1 to 20 are used, which leaves a clear column at either edge of the 22.
TEST(MenuIconPicture, ThePawsAreLightWithADarkOutline)
{
    const QImage paws = MenuIcon::paws();
    EXPECT_EQ(paws.size(), QSize(22, 18));
    // The first print's top row ".X.X." lies 6 up from the bottom: row 11.
    EXPECT_EQ(paws.pixel(3, 11), 0xFFF4F1EA);
    EXPECT_EQ(paws.pixel(5, 11), 0xFFF4F1EA);
    EXPECT_EQ(paws.pixel(4, 11), 0xFF26221E) << "between the toes";
    EXPECT_EQ(paws.pixel(3, 10), 0xFF26221E) << "above them";
    EXPECT_EQ(qAlpha(paws.pixel(0, 0)), 0);
    // The three prints: the highest one's top at row 4, the lowest's bottom at row 14.
    EXPECT_EQ(visible(paws), QRect(1, 3, 20, 13));
}

TEST(MenuIconPicture, TheTrayGetsASharpPictureAtTheSizeItAsksFor)
{
    const QImage paws = MenuIcon::paws();
    const QIcon icon = MenuIcon::trayIcon(paws);
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{22, 22}, {44, 44}, {66, 66}}));
    const QImage big = icon.pixmap(QSize(44, 44)).toImage();
    // Centred: four rows above the 36 of the paws; (3, 11) doubled without smoothing.
    EXPECT_EQ(big.pixel(6, 4 + 22), 0xFFF4F1EA);
    EXPECT_EQ(big.pixel(7, 4 + 23), 0xFFF4F1EA);
    // Column 8 is the doubled column 4, the dark gap between the toes; column 3 ends at 7. A
    // smoothed enlargement would mix the two here.
    EXPECT_EQ(big.pixel(8, 4 + 22), 0xFF26221E);
    // Sizes between the offered ones come drawn for them, only in the picture's own colours.
    QSet<QRgb> own;
    // The clear pixels go into the set too, so the margins round the centred picture are not
    // counted as foreign.
    for (int y = 0; y < paws.height(); ++y)
        for (int x = 0; x < paws.width(); ++x)
            own.insert(paws.pixel(x, y));
    // 16 is smaller than the picture itself, so shrinking must pick existing pixels as well, not
    // average them.
    for (const int side : {16, 22, 24, 32, 48}) {
        SCOPED_TRACE(side);
        // The pixmap's image may come in another format; the set compares raw values, so it is
        // brought to a known one first.
        const QImage shown = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(shown.size(), QSize(side, side));
        int foreign = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                foreign += own.contains(shown.pixel(x, y)) ? 0 : 1;
        EXPECT_EQ(foreign, 0) << "no smoothed pixel";
    }
    // The margins are half of what is left over: (24 - 22) / 2 = 1 and (24 - 18) / 2 = 3. At 48
    // the picture is doubled to 44 by 36, which leaves 2 and 6.
    EXPECT_EQ(MenuIcon::sharp(paws, {24, 24}).pixel(1 + 3, 3 + 11), 0xFFF4F1EA) << "centred, one to one";
    EXPECT_EQ(MenuIcon::sharp(paws, {48, 48}).pixel(2 + 6, 6 + 22), 0xFFF4F1EA) << "centred, doubled";
}

TEST(MenuIconState, PlaceAndMoodGiveTheState)
{
    // Goes through all moods, so one added later is expected to count as awake until this test
    // says otherwise.
    for (const CatMood mood : allCases<CatMood>()) {
        EXPECT_EQ(MenuIcon::stateFor(CatPlace::out, mood), MenuIcon::State::away) << "paws whatever the mood";
        const MenuIcon::State home = mood == CatMood::asleep    ? MenuIcon::State::sleep
                                     : mood == CatMood::purring ? MenuIcon::State::purr
                                                                : MenuIcon::State::awake;
        EXPECT_EQ(MenuIcon::stateFor(CatPlace::home, mood), home) << rawValue(mood).toStdString();
    }
}

TEST(MenuIconState, TheTooltipNamesTheCatAndWhatItDoes)
{
    struct Case {
        QString name;
        MenuIcon::State state;
        QString tip;
    };
    // A name that looks like markup is escaped and wrapped as rich text, so the tooltip shows its
    // brackets literally. An ampersand alone does not make a text rich, so that name stays plain;
    // escaped, it would show the entity.
    const Case cases[]{
        {QStringLiteral("Кот"), MenuIcon::State::awake, QStringLiteral("Кот дома")},
        {QStringLiteral("Мурзик"), MenuIcon::State::sleep, QStringLiteral("Мурзик спит")},
        {QStringLiteral("Мурзик"), MenuIcon::State::purr, QStringLiteral("Мурзик мурчит")},
        {QStringLiteral("Том & Ко"), MenuIcon::State::away, QStringLiteral("Том & Ко гуляет")},
        {QStringLiteral("<b>Том</b>"), MenuIcon::State::awake,
         QStringLiteral("<qt>&lt;b&gt;Том&lt;/b&gt; дома</qt>")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuIcon::tooltip(c.name, c.state), c.tip) << c.name.toStdString();
}

// The order of the members matters: the brain is built from the time and the random source, so
// both are declared before it and outlive it.
class MenuIconTest : public ::testing::Test {
protected:
    LogCapture log;
    ScopedDefaults defaults;
    VirtualTime time;
    ScriptedRandom random;
    CatBrain brain{time, time, random};
    std::unique_ptr<CatSpriteSheet> sprites = CatSpriteSheet::load();
    QList<QIcon> icons;
    QStringList tips;

    // The sheet is lent as a bare pointer and stays owned by the fixture; it is null after a
    // reset, which the icon has to accept.
    std::unique_ptr<MenuIcon> make()
    {
        return std::make_unique<MenuIcon>(brain, sprites.get(), time,
                                          MenuIcon::Button{[this](const QIcon& icon) { icons.append(icon); },
                                                           [this](const QString& tip) { tips.append(tip); }});
    }
    void hold(CatStep step)
    {
        // So many loops that the step does not run out while a test advances the time, and its
        // mood holds.
        step.loops = 100000;
        brain.run({step}, Activity::idle);
    }
    static qint64 key(const QIcon& icon) { return icon.pixmap(QSize(18, 18)).toImage().cacheKey(); }
};

TEST_F(MenuIconTest, TheTrayIsToldOnlyWhenTheStateOrTheCoatChanges)
{
    ASSERT_NE(sprites, nullptr);
    const auto icon = make();
    ASSERT_EQ(icons.size(), 1) << "the first pass always shows a picture";
    EXPECT_EQ(tips, QStringList{QStringLiteral("Кот дома")});

    int changes = 0;
    QObject::connect(&brain, &CatBrain::changed, [&changes] { ++changes; });
    // A minute of walking to and fro, awake all along.
    for (int leg = 0; leg < 12; ++leg) {
        // Twelve legs of 50 steps of 0.1 s make the minute; the goal alternates between 300 and
        // 100, so the cat keeps turning.
        hold({.anim = CatAnim::walk, .moveTo = leg % 2 ? 100.0 : 300.0, .speed = 5});
        for (int i = 0; i < 50; ++i)
            time.advance(0.1);
    }
    // Proves that the brain did signal all along, so the single icon below is due to the icon's
    // own restraint.
    EXPECT_GT(changes, 30) << "a busy minute";
    EXPECT_EQ(icons.size(), 1) << "the state held: " << tips.join(QStringLiteral(", ")).toStdString();
    // A frame is no reason to wake the app again for the icon.
    const int pending = time.pendingTasks();
    // A new step in the same state must not queue a task for the icon, so the number of pending
    // tasks stays as it was.
    hold({.anim = CatAnim::sitTail});
    EXPECT_EQ(time.pendingTasks(), pending) << "the frame timer only";

    hold({.anim = CatAnim::sleep, .mood = CatMood::asleep});
    // Carries out what the change of state has queued, so that the new icon has arrived before it
    // is counted.
    time.runDue();
    ASSERT_EQ(icons.size(), 2);
    EXPECT_EQ(tips.last(), QStringLiteral("Кот спит"));
    const QImage asleep = icons.last().pixmap(QSize(26, 26)).toImage();

    // The mood is still asleep, so the difference between the two pictures can come only from the
    // coat.
    brain.setSkin(CatSkin::gray);
    time.runDue();
    ASSERT_EQ(icons.size(), 3) << "a new coat redraws though the state holds";
    EXPECT_NE(icons.last().pixmap(QSize(26, 26)).toImage(), asleep);

    hold({.anim = CatAnim::sit, .mood = CatMood::purring});
    time.runDue();
    EXPECT_EQ(tips.last(), QStringLiteral("Кот мурчит"));
    EXPECT_EQ(icons.size(), 4);
}

TEST_F(MenuIconTest, WithoutTheSheetTheHeadStandsIn)
{
    sprites.reset();
    const auto icon = make();
    ASSERT_EQ(icons.size(), 1);
    // Icons have no equality operator, so the sizes on offer are compared instead.
    EXPECT_EQ(icons[0].availableSizes(), MenuIcon::head().availableSizes());
}

} // namespace
