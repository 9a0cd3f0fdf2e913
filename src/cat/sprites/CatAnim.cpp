/*
 * Builds a table of sheet cells for each cat animation at compile time and hands out one
 * animation's cells as a view into it. Small helpers make the frame lists, and a compile-time
 * check proves that each entry sits at its enum case's number. The lookup depends on that check,
 * because it indexes the table directly without comparing the case.
 */
#include "cat/sprites/CatAnim.h"

#include <array>
#include <initializer_list>
#include <iterator>

namespace {

// Only the first `count` cells are in use. The table is a constant expression, so a seventeenth
// cell stops the build instead of writing past the array.
struct FrameList {
    std::array<SpriteFrame, 16> cells{};
    int count = 0;

    // `list` is a copy, so neither operand changes. In coverLoop, 8 + 3 cells make 11 and the last
    // 5 take slots 11 to 15, filling the array exactly.
    friend constexpr FrameList operator+(FrameList list, const FrameList& more)
    {
        for (int i = 0; i < more.count; ++i)
            list.cells[list.count++] = more.cells[i];
        return list;
    }
};

// The first `count` cells of a sheet row, left to right.
constexpr FrameList row(int row, int count)
{
    FrameList list;
    for (int col = 0; col < count; ++col)
        list.cells[list.count++] = {row, col};
    return list;
}

constexpr FrameList cells(std::initializer_list<SpriteFrame> frames)
{
    FrameList list;
    for (SpriteFrame frame : frames)
        list.cells[list.count++] = frame;
    return list;
}

// A pause costs one slot per tick; zero ticks gives an empty list, which the table check refuses.
constexpr FrameList held(SpriteFrame frame, int ticks)
{
    FrameList list;
    while (list.count < ticks)
        list.cells[list.count++] = frame;
    return list;
}

struct Animation {
    CatAnim anim;
    FrameList frames;
};

// Declaration order, which is not the order of the sheet rows.
constexpr Animation animations[] = {
    {CatAnim::sit, row(0, 8)},
    {CatAnim::sitTail, row(1, 8)},
    {CatAnim::stand, row(2, 8)},
    {CatAnim::standTail, row(3, 8)},
    {CatAnim::walk, row(4, 8)},
    {CatAnim::run, cells({{7, 0}, {7, 1}, {8, 0}, {8, 1}, {8, 2}})},
    {CatAnim::stop, row(16, 4)},
    {CatAnim::standUp, row(14, 4)},
    {CatAnim::sitDown, row(15, 4)},
    {CatAnim::lieDown, row(9, 4)},
    {CatAnim::lying, row(10, 8)},
    {CatAnim::sleep, row(11, 8)},
    {CatAnim::stretchSit, row(21, 4)},
    {CatAnim::stretchSitBack, row(22, 4)},
    {CatAnim::stretchStand, row(23, 4)},
    {CatAnim::stretchStandBack, row(24, 4)},
    {CatAnim::faceIn, row(25, 4)},
    {CatAnim::faceLoop, row(26, 4)},
    {CatAnim::faceOut, row(27, 4)},
    {CatAnim::backIn, row(28, 4)},
    {CatAnim::backLoop, row(29, 4)},
    {CatAnim::backOut, row(30, 4)},
    {CatAnim::crouch, row(12, 4)},
    {CatAnim::crawl, row(13, 4)},
    {CatAnim::jump, row(18, 8)},
    {CatAnim::jumpUp, row(19, 4)},
    {CatAnim::jumpDown, row(20, 4)},
    {CatAnim::swipe, row(38, 4)},
    {CatAnim::swipeHigh, row(39, 4)},
    {CatAnim::hurt, row(33, 2)},
    {CatAnim::hiss, row(17, 8)},
    {CatAnim::riseOnHind, row(46, 8)},
    {CatAnim::pawsUp, row(48, 8)},
    {CatAnim::dropFromHind, row(47, 8)},
    {CatAnim::dig, row(43, 4)},
    {CatAnim::digCover, row(44, 4)},
    {CatAnim::hang, row(51, 8)},
    {CatAnim::fly, row(52, 2)},
    {CatAnim::hangSwipe, row(53, 3)},
    {CatAnim::broom, row(54, 8)},
    {CatAnim::glide, row(55, 2)},
    {CatAnim::coverIn, cells({{56, 0}, {56, 1}})},
    // Paws over the face, a peek between them, paws again.
    {CatAnim::coverLoop, held({56, 2}, 8) + held({56, 3}, 3) + held({56, 2}, 5)},
    {CatAnim::coverOut, cells({{56, 1}, {56, 0}})},
};

constexpr bool inDeclarationOrder()
{
    for (std::size_t i = 0; i < std::size(animations); ++i) {
        if (animations[i].anim != static_cast<CatAnim>(i) || animations[i].frames.count == 0)
            return false;
    }
    // The loop sees only entries that exist, so a case left out at the end shows up only in this
    // count.
    return std::size(animations) == caseCount<CatAnim>();
}
static_assert(inDeclarationOrder());

} // namespace

std::span<const SpriteFrame> frames(CatAnim anim)
{
    // Taken by reference because the returned span points into the static table; a local copy
    // would leave it dangling.
    const FrameList& list = animations[static_cast<std::size_t>(anim)].frames;
    return {list.cells.data(), std::size_t(list.count)};
}
