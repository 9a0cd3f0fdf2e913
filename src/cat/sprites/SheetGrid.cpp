/*
 * Turns a cell and a grid pixel into an address in the image's bytes, for reading and for
 * painting. Reads go through `block` or `line`, which answer null off the image, while painting
 * clips each block in `fill`. The canvas uses the grid's geometry and reaches its writable bytes
 * by the same offsets.
 */
#include "cat/sprites/SheetGrid.h"

#include <algorithm>
#include <cstring>

// At 512 pixels of width a cell is 64 image pixels and a grid pixel 2 x 2, so 32 grid pixels span
// the cell exactly.
SheetGrid::SheetGrid(const QImage& image, const uchar* bits)
    : m_bits(bits)
    , m_stride(image.bytesPerLine())
    , m_width(image.width())
    , m_height(image.height())
    , m_cell(image.width() / 8)
    , m_scale(image.width() < 256 ? 1 : image.width() / 256)
{
    Q_ASSERT(image.isNull() || image.format() == format);
}

const uchar* SheetGrid::block(int row, int col, int x, int y) const
{
    const int px = col * m_cell + m_scale * x;
    const int py = row * m_cell + m_scale * y;
    if (!onGrid(x, y) || px < 0 || py < 0 || px >= m_width || py >= m_height)
        return nullptr;
    return m_bits + py * m_stride + px * 4;
}

const uchar* SheetGrid::line(int row, int col, int y) const
{
    // `row + 1` demands the whole cell: with 64-pixel cells and 100 image lines, row 1 would need
    // 128 and gives null.
    if (row < 0 || col < 0 || col >= 8 || y < 0 || y >= m_cell || (row + 1) * m_cell > m_height)
        return nullptr;
    return m_bits + (row * m_cell + y) * m_stride + col * m_cell * 4;
}

std::uint8_t SheetGrid::alpha(int row, int col, int x, int y) const
{
    const uchar* p = block(row, col, x, y);
    return p ? p[3] : 0;
}

std::optional<std::uint32_t> SheetGrid::color(int row, int col, int x, int y) const
{
    const uchar* p = block(row, col, x, y);
    if (!p || p[3] != 255)
        return std::nullopt;
    return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

template <class Write> void SheetCanvas::fill(int row, int col, int x, int y, Write write)
{
    if (!onGrid(x, y))
        return;
    const int px = col * m_cell + m_scale * x;
    const int py = row * m_cell + m_scale * y;
    for (int by = std::max(py, 0); by < std::min(py + m_scale, m_height); ++by) {
        for (int bx = std::max(px, 0); bx < std::min(px + m_scale, m_width); ++bx)
            write(m_out + by * m_stride + bx * 4);
    }
}

void SheetCanvas::paint(int row, int col, int x, int y, std::uint32_t rgb)
{
    fill(row, col, x, y, [rgb](uchar* p) {
        const unsigned a = p[3];
        // Adding 127 rounds to the nearest instead of down: 201 at alpha 128 is 25728, and (25728
        // + 127) / 255 gives 101 where plain division gives 100.
        p[0] = uchar(((rgb >> 16 & 0xFF) * a + 127) / 255);
        p[1] = uchar(((rgb >> 8 & 0xFF) * a + 127) / 255);
        p[2] = uchar(((rgb & 0xFF) * a + 127) / 255);
    });
}

void SheetCanvas::put(int row, int col, int x, int y, std::uint32_t rgb)
{
    fill(row, col, x, y, [rgb](uchar* p) {
        p[0] = uchar(rgb >> 16);
        p[1] = uchar(rgb >> 8);
        p[2] = uchar(rgb);
        p[3] = 255;
    });
}

void SheetCanvas::copyCell(int fromRow, int fromCol, int toRow, int toCol, bool flip, int up)
{
    for (int y = 0; y + up < m_cell; ++y) {
        const uchar* from = line(fromRow, fromCol, flip ? m_cell - 1 - y : y + up);
        const uchar* to = line(toRow, toCol, y);
        if (from && to)
            std::memcpy(writable(to), from, std::size_t(m_cell) * 4);
    }
}
