/*
 * Checks how AlphaOutline turns a picture's nearly opaque pixels into a region and keeps that
 * region current across repaints. Test pictures are composed with block(), both() and picture(),
 * then passed to update() with the area that was repainted. Its return value tells whether the
 * outline changed, and region() gives the outline. State carries from one update() to the next, so
 * the partial repaints start from a whole picture read first.
 */
#include "shell/AlphaOutline.h"

#include "support/QtPrint.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QSize size(12, 8);

// The fill has to come before draw: a new QImage holds uninitialised pixels, and their stray alpha
// could end up in the outline.
QImage picture(const std::function<void(QImage&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    draw(image);
    return image;
}

// A rectangle of one colour, `alpha` opaque.
std::function<void(QImage&)> block(QRect rect, int alpha, QColor colour = Qt::black)
{
    return [=](QImage& image) {
        QColor c = colour;
        c.setAlpha(alpha);
        QPainter painter(&image);
        // Source mode overwrites pixels, alpha included, instead of blending. A block of alpha 0
        // can therefore cut a hole in one drawn earlier.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect, c);
    };
}

// Order matters: where the two overlap, b replaces what a painted.
std::function<void(QImage&)> both(std::function<void(QImage&)> a, std::function<void(QImage&)> b)
{
    return [=](QImage& image) {
        a(image);
        b(image);
    };
}

struct MaskCase {
    const char* name;
    std::function<void(QImage&)> draw;
    QRegion outline;
};

TEST(AlphaOutline, IsThePixelsDrawnAtLeastThreeQuartersOpaque)
{
    // Three quarters of 255 is 191.25, so 192 is the lowest alpha that counts; the shadow at 90
    // and the backdrop at 128 fall below it.
    const MaskCase cases[] = {
        {"a fully clear picture", [](QImage&) {}, QRegion()},
        {"an opaque body", block({2, 1, 3, 2}, 255), QRect(2, 1, 3, 2)},
        {"three quarters counts, less does not", both(block({1, 0, 1, 8}, 192), block({3, 0, 1, 8}, 191)),
         QRect(1, 0, 1, 8)},
        {"a soft shadow round a body is left out", both(block({0, 0, 12, 8}, 90), block({3, 2, 5, 4}, 255)),
         QRect(3, 2, 5, 4)},
        {"a dimmed backdrop at a half is left out", block({0, 0, 12, 8}, 128), QRegion()},
        {"an L", both(block({0, 0, 2, 8}, 255), block({0, 6, 12, 2}, 255)),
         QRegion(0, 0, 2, 8) + QRegion(0, 6, 12, 2)},
    };
    for (const MaskCase& c : cases) {
        AlphaOutline outline;
        const QImage image = picture(c.draw);
        outline.update(image, QRect(QPoint(), size));
        EXPECT_EQ(outline.region(), c.outline) << c.name;
    }
}

TEST(AlphaOutline, EqualLinesMakeOneBand)
{
    AlphaOutline outline;
    outline.update(picture(both(block({0, 0, 2, 8}, 255), block({0, 6, 12, 2}, 255))), QRect(QPoint(), size));
    EXPECT_EQ(outline.region().rectCount(), 2) << "the tall bar's six lines are one rectangle, the foot one more";
}

TEST(AlphaOutline, ChangesOnlyWhenTheOutlineDoes)
{
    const QRect all(QPoint(), size);
    AlphaOutline outline;
    EXPECT_TRUE(outline.update(picture(block({2, 2, 3, 3}, 255)), all)) << "the first picture";

    struct Step {
        const char* name;
        QImage picture;
        QRegion painted;
        bool changed;
        QRegion outline;
    };
    const Step steps[] = {
        {"the same picture again", picture(block({2, 2, 3, 3}, 255)), all, false, QRect(2, 2, 3, 3)},
        {"another frame of the same outline", picture(block({2, 2, 3, 3}, 255, Qt::red)), all, false,
         QRect(2, 2, 3, 3)},
        {"moved", picture(block({5, 2, 3, 3}, 255)), all, true, QRect(5, 2, 3, 3)},
        {"grown where it was painted", picture(block({5, 2, 3, 5}, 255)), QRect(0, 4, 12, 4), true,
         QRect(5, 2, 3, 5)},
        // Lines the repaint did not touch are not read again.
        {"changed only where nothing was painted", picture(block({0, 0, 12, 8}, 255)), QRegion(), false,
         QRect(5, 2, 3, 5)},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(outline.update(step.picture, step.painted), step.changed) << step.name;
        EXPECT_EQ(outline.region(), step.outline) << step.name;
    }

    QImage larger(QSize(20, 8), QImage::Format_ARGB32_Premultiplied);
    larger.fill(Qt::transparent);
    // The painted region is empty, so only the change of size can make this call drop the old
    // outline.
    EXPECT_TRUE(outline.update(larger, QRegion())) << "a new size reads the whole picture";
    EXPECT_TRUE(outline.region().isEmpty());

    outline.clear();
    EXPECT_TRUE(outline.update(picture(block({1, 1, 2, 2}, 255)), QRegion())) << "cleared, it reads all again";
    EXPECT_EQ(outline.region(), QRect(1, 1, 2, 2));
}

// A repaint reads only its own columns; the runs it finds join the ones kept
// beside it, so the outline is the one a whole read would give.
TEST(AlphaOutline, ARepaintReadsItsColumnsOnlyAndJoinsTheRunsBesideIt)
{
    // In the first case columns 4 to 7 are read and give runs at 4 and at 7. These join the kept 0
    // to 3 and 8 to 11, leaving two runs of five pixels: 0 to 4 and 7 to 11.
    const struct {
        const char* name;
        std::function<void(QImage&)> before, after;
        QRect painted;
        QRegion outline;
    } cases[] = {
        {"a hole cut in the middle of a bar", block({0, 3, 12, 1}, 255),
         both(block({0, 3, 12, 1}, 255), block({5, 3, 2, 1}, 0)), QRect(4, 3, 4, 1),
         QRegion(0, 3, 5, 1) + QRegion(7, 3, 5, 1)},
        {"a bar grown across the repaint's left edge", block({0, 3, 4, 1}, 255), block({0, 3, 8, 1}, 255),
         QRect(4, 0, 4, 8), QRect(0, 3, 8, 1)},
        {"a bar shrunk out of the repaint", block({2, 3, 8, 1}, 255), block({2, 3, 3, 1}, 255), QRect(5, 2, 7, 3),
         QRect(2, 3, 3, 1)},
        {"a bar drawn beyond the repaint is read only inside it", [](QImage&) {}, block({0, 3, 12, 1}, 255),
         QRect(4, 3, 2, 1), QRect(4, 3, 2, 1)},
    };
    for (const auto& c : cases) {
        AlphaOutline outline;
        outline.update(picture(c.before), QRect(QPoint(), size));
        outline.update(picture(c.after), c.painted);
        EXPECT_EQ(outline.region(), c.outline) << c.name;
    }
}

} // namespace
