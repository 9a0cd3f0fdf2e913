/*
 * Checks how the small page pictures become images: the size of a cell at a given scale, where a
 * picture sits in its square, and the colours of its cells. Places are worked out in cells and
 * multiplied by the pixels in a cell, 2 at scale 1, to read the image. The last test checks the
 * pages' titles and sections.
 */
#include "settings/window/PixelIcon.h"

#include <gtest/gtest.h>

namespace {

// The picture's top-left filled cell, read back from the image, in cells.
QPoint firstCell(const QImage& image, int cell)
{
    // -1 means not found yet. It keeps the outer loops going and is also the answer for an image
    // with nothing drawn.
    QPoint first(-1, -1);
    for (int y = 0; y < image.height() && first.y() < 0; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                first.setY(y / cell);
                break;
            }
    // Searched apart from the row, since the leftmost filled pixel may lie lower down. The result
    // is thus the corner of the filled area and need not be a filled cell itself.
    for (int x = 0; x < image.width() && first.x() < 0; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 0) {
                first.setX(x / cell);
                break;
            }
    return first;
}

TEST(PixelIcon, CellsAreWholeDevicePixels)
{
    EXPECT_EQ(PixelIcon::cellPixels(1), 2);
    EXPECT_EQ(PixelIcon::cellPixels(2), 3);
    // A side is twelve cells: 12 × 2 = 24 points at scale 1, and 12 × 3 = 36 pixels, or 18 points,
    // at scale 2.
    EXPECT_EQ(PixelIcon::side(1), 24);
    EXPECT_EQ(PixelIcon::side(2), 18) << "the design's 18 points where 1.5 points are whole pixels";
}

TEST(PixelIcon, PicturesAreCentredInWholeCells)
{
    struct Case {
        CatPage page;
        QPoint origin; // cells
    };
    // Widths 12, 11 and 8; heights 12, 11, 10, 9 and 8.
    const Case cases[] = {
        {CatPage::coins, {0, 0}},    {CatPage::home, {0, 1}},  {CatPage::tricks, {0, 1}},
        {CatPage::character, {1, 2}}, {CatPage::guide, {1, 0}}, {CatPage::controls, {2, 0}},
        {CatPage::games, {0, 2}},    {CatPage::wardrobe, {0, 2}},
    };
    for (const Case& c : cases) {
        // The margin is half of what the twelve cells leave, with a half rounded up: a width of 11
        // starts at 1, a width of 8 at 2.
        EXPECT_EQ(PixelIcon::origin(CatPages::picture(c.page)), c.origin) << rawValue(c.page).toStdString();
        // The image agrees, where the picture's first column and row are filled somewhere.
        const QImage image = PixelIcon::image(CatPages::picture(c.page), false, Qt::black, 1);
        ASSERT_EQ(image.size(), QSize(24, 24));
        if (c.page == CatPage::coins || c.page == CatPage::guide || c.page == CatPage::controls) {
            EXPECT_EQ(firstCell(image, 2), c.origin) << rawValue(c.page).toStdString();
        }
    }
    EXPECT_EQ(PixelIcon::origin(PixelPicture{}), QPoint(6, 6)) << "no rows: nothing to place";
    EXPECT_EQ(firstCell(PixelIcon::image(PixelPicture{}, false, Qt::black, 1), 2), QPoint(-1, -1)) << "nothing drawn";
}

TEST(PixelIcon, AccentCellsTakeThePageColourUnlessSelected)
{
    // The home picture's accent cells (row 6, columns 3 and 4) on a one-cell top margin.
    const PixelPicture home = CatPages::picture(CatPage::home);
    const QImage plain = PixelIcon::image(home, false, Qt::black, 1);
    // Image cells count from 0, so (2, 6) is the picture's third column and, below the margin, its
    // sixth row.
    EXPECT_EQ(plain.pixelColor(2 * 2, 6 * 2), QColor(0x7FD36B));
    EXPECT_EQ(plain.pixelColor(0, 5 * 2), QColor(Qt::black)) << "a body cell";
    EXPECT_EQ(qAlpha(plain.pixel(0, 0)), 0);
    const QImage selected = PixelIcon::image(home, true, Qt::white, 1);
    EXPECT_EQ(selected.pixelColor(2 * 2, 6 * 2), QColor(Qt::white));
    // No accent: the foreground.
    const PixelPicture tricks = CatPages::picture(CatPage::tricks);
    EXPECT_FALSE(tricks.accent);
    const PixelPicture withO{tricks.rows, std::nullopt};
    // This picture has a one-cell top margin too, so cell (3, 1) is the fourth of its first row.
    EXPECT_EQ(PixelIcon::image(withO, false, Qt::blue, 1).pixelColor(3 * 2, 1 * 2), QColor(Qt::blue));
}

TEST(CatPage, TitlesAndSections)
{
    EXPECT_EQ(CatPages::title(CatPage::wardrobe), QStringLiteral("Гардероб"));
    EXPECT_EQ(CatPages::title(CatPage::sound), QStringLiteral("Звук и вибрация"));
    EXPECT_EQ(CatPages::section(CatPage::coins), QStringLiteral("Кот"));
    EXPECT_EQ(CatPages::section(CatPage::permissions), QStringLiteral("Настройки"));
    EXPECT_EQ(CatPages::section(CatPage::about), QStringLiteral("Справка"));
    // A name that matches no page gives nothing, not a default page.
    EXPECT_FALSE(fromRawValue<CatPage>(QStringLiteral("shop")));
}

} // namespace
