/*
 * Checks how a photo of the cat is cut from its strip, captioned, framed and saved. The crop and
 * caption tests feed tables of cases to functions that need only their arguments. The others share
 * a fixture with a cat, its sprites and a clock set to a known second, and follow one path: render
 * draws the scene, card puts it on paper with a caption, and take does the whole job, writes a PNG
 * and logs the outcome.
 */
#include "expression/photo/CatPhoto.h"

#include "cat/brain/CatBrain.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "platform/core/Random.h"
#include "platform/storage/AppPaths.h"
#include "shell/CatSettings.h"
#include "support/LogCapture.h"
#include "support/QtPrint.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(CatPhotoCropTest, TheSliceKeepsTheCatAndANearbyBallInItsMiddleWithinTheStrip)
{
    struct Case {
        double cat;
        std::optional<double> ball;
        double width;
        double crop;
    };
    // The slice is 120 wide, so a lone cat at 300 gives 300 - 60 = 240. A ball at 380 moves the
    // middle to 340 and the crop to 280, while one 100 away is left out. A cat at 580 would give
    // 520, held to 600 - 120 = 480. A strip narrower than the slice starts at 0, and 241.3 comes
    // out as the whole number 241.
    const Case cases[] = {
        {30, std::nullopt, 600, 0},   {580, std::nullopt, 600, 480}, {300, std::nullopt, 600, 240},
        {300, 380, 600, 280},         {300, 400, 600, 240},          {300, 220, 600, 200},
        {50, std::nullopt, 100, 0},   {301.3, std::nullopt, 600, 241},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatPhoto::cropX(c.cat, c.ball, c.width), c.crop) << "cat at " << c.cat << ", strip " << c.width;
}

TEST(CatPhotoCaptionTest, TheDateInRussianAfterTheNameWhenThereIsOne)
{
    const QDate day(2026, 12, 13);
    EXPECT_EQ(CatPhoto::caption(day, {}), QStringLiteral("13 декабря 2026"));
    EXPECT_EQ(CatPhoto::caption(day, QStringLiteral("Мурка")), QStringLiteral("Мурка, 13 декабря 2026"));
    EXPECT_EQ(CatPhoto::caption(QDate(2027, 3, 1), {}), QStringLiteral("1 марта 2027"));
}

// A long name gives way on the card's one line: its start stays, cut with an
// ellipsis, and the date stays whole; a name that overrides the direction or
// heaps marks on a letter leaves the date as written and its ink on the
// card, between the margins and inside the strip below the picture.
TEST(CatPhotoCaptionTest, ALongNameIsCutAndTheDateKeptWhole)
{
    const QDate day(2026, 12, 13);
    const QString date = QStringLiteral(", 13 декабря 2026");
    const struct {
        const char* name;
        QString catName;
        QString starts; // empty: not looked at
        // True when the caption must hold an ellipsis. The heap of marks has to shrink below the
        // size limit without one, so its 300 accents are thinned out and not counted as a cut
        // name.
        bool cut;
    } cases[]{
        {"a name that fits", QStringLiteral("Мурка"), QStringLiteral("Мурка"), false},
        {"a name and patronymic", QStringLiteral("Барсик Мурлыкович Пушистохвостов"), QStringLiteral("Барсик"), true},
        {"a pasted page", QStringLiteral("Пушистохвостов ").repeated(2200), QStringLiteral("Пушист"), true},
        {"an override", QChar(0x202E) + QStringLiteral("Барсик Мурлыкович Пушистохвостов"), {}, true},
        {"a heap of marks", QStringLiteral("Му") + QString(300, QChar(0x0301)) + QStringLiteral("рка"), {}, false},
    };
    QImage picture(480, 320, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkCyan);
    // The same picture with an empty caption is the baseline; the picture must not change between
    // the two cards, or its pixels would count as ink.
    const QImage blank = CatPhoto::card(picture, {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString caption = CatPhoto::caption(day, c.catName);
        EXPECT_TRUE(caption.endsWith(date)) << caption.left(80).toStdString();
        EXPECT_TRUE(caption.startsWith(c.starts)) << caption.left(80).toStdString();
        EXPECT_EQ(caption.contains(QChar(0x2026)), c.cut) << caption.left(80).toStdString();
        // The pasted page is 15 × 2200 = 33,000 characters long, so this also shows that the
        // caption's size does not grow with the name.
        EXPECT_LT(caption.size(), 120);
        // The caption's ink: where the card differs from one without it.
        const QImage card = CatPhoto::card(picture, caption);
        // Starts null, and a null rectangle united with a pixel gives that pixel, so this grows
        // into the box round all the ink.
        QRect ink;
        for (int y = 0; y < card.height(); ++y)
            for (int x = 0; x < card.width(); ++x)
                if (card.pixel(x, y) != blank.pixel(x, y))
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        // The picture starts 28 pixels in and ends at 28 + 320 = 348 down. The strip below it
        // takes the remaining 460 - 348 = 112 rows, and the side margins leave 480 columns.
        EXPECT_TRUE(QRect(28, 348, 480, 112).contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "×" << ink.height();
    }
}

struct CatPhotoTest : ::testing::Test {
    ScopedDefaults defaults;
    LogCapture log;
    // The file names expected below, with 15.04.05 in them, come from this moment in this time
    // zone.
    VirtualTime time{QDateTime(QDate(2026, 12, 13), QTime(15, 4, 5), QTimeZone(QByteArrayLiteral("Europe/Moscow")))};
    SeededRandom random{3};
    CatBrain brain{time, time, random};
    std::unique_ptr<CatSpriteSheet> sheet = CatSpriteSheet::load();

    QString photoFolder() const { return AppPaths::picturesFolder() + QStringLiteral("/Kestrova"); }

    // One test leaves a plain file where the folder belongs. Removing the folder does nothing to a
    // file, so both removals are needed for the next test to start without either.
    void TearDown() override
    {
        QDir(photoFolder()).removeRecursively();
        QFile::remove(photoFolder());
    }
};

TEST_F(CatPhotoTest, TheSceneIsFramedOnACardWithTheCaptionBelow)
{
    const QImage picture = CatPhoto::render(brain, sheet.get(), CatPhoto::Scene::outside(true));
    ASSERT_EQ(picture.size(), QSize(480, 320));
    const QImage card = CatPhoto::card(picture, QStringLiteral("13 декабря 2026"));
    // 28 + 480 + 28 across, and 28 + 320 + 112 down.
    ASSERT_EQ(card.size(), QSize(536, 460));
    EXPECT_EQ(card.pixelColor(28 + 100, 28 + 10), picture.pixelColor(100, 10)) << "the picture 28 pixels in";
    const QRgb edge = QColor::fromRgbF(0.82f, 0.82f, 0.82f).rgb();
    const QRgb paper = QColor::fromRgbF(0.97f, 0.96f, 0.93f).rgb();
    for (const QPoint at : {QPoint(0, 0), QPoint(1, 200), QPoint(535, 459), QPoint(300, 458)})
        EXPECT_EQ(card.pixel(at), edge) << "the card's edge, 2 pixels wide, at " << at.x() << ", " << at.y();
    EXPECT_EQ(card.pixel(2, 200), paper) << "the card itself";
    EXPECT_EQ(card.pixel(10, 440), paper);
    // A faint dark line 2 pixels wide right round the picture.
    for (const QPoint at : {QPoint(26, 100), QPoint(27, 100), QPoint(508, 100), QPoint(200, 349)})
        EXPECT_LT(qGray(card.pixel(at)), qGray(paper)) << "outline at " << at.x() << ", " << at.y();
    // The outline takes columns 26 and 27 on the left, 508 and 509 on the right, so 25 and 510 are
    // the first pixels of bare paper beyond it.
    EXPECT_EQ(card.pixel(25, 100), paper);
    EXPECT_EQ(card.pixel(510, 100), paper);
    int ink = 0;
    // Row 404 is 348 + 112 / 2, halfway down the strip.
    for (int x = 0; x < card.width(); ++x)
        ink += card.pixelColor(x, 404).lightnessF() < 0.5f;
    EXPECT_GT(ink, 10) << "the caption is written across the middle of the strip below";
}

TEST_F(CatPhotoTest, TheHomeSceneShowsTheCatInTheMiddleOfItsSlice)
{
    brain.setAreaWidth(600); // the cat in the middle, at 300
    // The slice runs from 240 to 360 and is drawn four times larger, so the cat at 300 lands on
    // column (300 - 240) × 4 = 240, the centre of the columns counted below.
    const QImage picture = CatPhoto::render(brain, sheet.get(), CatPhoto::Scene::home(600));
    ASSERT_EQ(picture.size(), QSize(480, 320));
    int cat = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 140; x < 340; ++x)
            cat += picture.pixelColor(x, y) != QColor(Qt::black);
    EXPECT_GT(cat, 2000) << "the cat's pixels around the middle of the slice";
}

TEST_F(CatPhotoTest, ThePhotoIsWrittenIntoAFolderOfThePicturesMadeForIt)
{
    CatSettings::setCatName(QStringLiteral("Мурка"));
    // Without this the test could pass on a folder left from before, and not show that take makes
    // it.
    ASSERT_FALSE(QDir(photoFolder()).exists());
    const std::optional<QString> path = CatPhoto::take(brain, sheet.get(), CatPhoto::Scene::home(600), time);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, photoFolder() + QStringLiteral("/Фото кота 2026-12-13 15.04.05.png"));
    const QImage written(*path);
    EXPECT_EQ(written.size(), QSize(536, 460));
    EXPECT_EQ(written.pixelColor(28 + 240, 28 + 20), QColor(Qt::black)) << "the notch behind the cat at home";
    EXPECT_EQ(log.lines(QStringLiteral("photo")), QStringList{QStringLiteral("снято: Фото кота 2026-12-13 15.04.05.png")});

    // Another photo in the same second replaces the first.
    time.advance(0.5);
    // Half a second on is still 15:04:05, and the name goes no finer than seconds, so both photos
    // get the same path.
    ASSERT_TRUE(CatPhoto::take(brain, sheet.get(), CatPhoto::Scene::outside(false), time));
    EXPECT_EQ(QDir(photoFolder()).entryList(QDir::Files), QStringList{QStringLiteral("Фото кота 2026-12-13 15.04.05.png")});
    EXPECT_NE(QImage(*path).pixelColor(28 + 240, 28 + 20), QColor(Qt::black)) << "now the sky outside";
}

TEST_F(CatPhotoTest, APhotoThatCannotBeWrittenIsNoPhoto)
{
    // A file where the folder should be: not even root can write into it.
    QDir().mkpath(AppPaths::picturesFolder());
    // The parent folder has to exist first, or this file could not be made and the test would stop
    // at the assertion.
    QFile blocker(photoFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(CatPhoto::take(brain, sheet.get(), CatPhoto::Scene::home(600), time));
    EXPECT_EQ(log.lines(QStringLiteral("photo")),
              QStringList{QStringLiteral("не записалось: Фото кота 2026-12-13 15.04.05.png")});
}

} // namespace
