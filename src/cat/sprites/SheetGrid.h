#pragma once

#include <QImage>

#include <cstdint>
#include <optional>

// A sheet's pixels as R, G, B, A bytes with premultiplied alpha, addressed by
// cell and by pixel of the cell's 32 x 32 grid (y from the top). A grid pixel
// is an s x s block of the image: s = 1 below 256 pixels of width, else
// width / 256; a cell is width / 8 pixels square. Reads off the grid or the
// image find a transparent pixel and writes there are dropped, so painting
// never spills into a neighbouring cell and a malformed sheet is never read
// or written out of bounds.
class SheetGrid {
public:
    static constexpr QImage::Format format = QImage::Format_RGBA8888_Premultiplied;

    // Reads the image without detaching it; it must be in `format` and
    // outlive the grid.
    explicit SheetGrid(const QImage& image)
        : SheetGrid(image, image.constBits())
    {
    }

    int cell() const { return m_cell; }
    // Image pixels across a grid pixel.
    int scale() const { return m_scale; }
    // Whole rows of cells.
    int rows() const { return m_cell > 0 ? m_height / m_cell : 0; }

    std::uint8_t alpha(int row, int col, int x, int y) const;
    bool isOpaque(int row, int col, int x, int y) const { return alpha(row, col, x, y) == 255; }
    // The grid pixel's 0xRRGGBB, or no value when it is not fully opaque.
    std::optional<std::uint32_t> color(int row, int col, int x, int y) const;

protected:
    SheetGrid(const QImage& image, const uchar* bits);

    static bool onGrid(int x, int y) { return x >= 0 && x < 32 && y >= 0 && y < 32; }
    // The image pixel at the top-left of a grid pixel's block, or null.
    const uchar* block(int row, int col, int x, int y) const;
    // Line y of a cell lying wholly in the image, or null.
    const uchar* line(int row, int col, int y) const;

    const uchar* m_bits;
    qsizetype m_stride;
    int m_width;
    int m_height;
    int m_cell;
    int m_scale;
};

// A sheet being painted: the grid over an image it writes to.
class SheetCanvas : public SheetGrid {
public:
    // Detaches the image, which must be in `format` and outlive the canvas.
    explicit SheetCanvas(QImage& image)
        : SheetGrid(image, image.bits())
        , m_out(image.bits())
    {
    }

    // Writes the colour (0xRRGGBB) and keeps the alpha; the colour is stored
    // premultiplied by it, so a clear pixel stays clear.
    void paint(int row, int col, int x, int y, std::uint32_t rgb);
    // Writes the colour fully opaque.
    void put(int row, int col, int x, int y, std::uint32_t rgb);

    // Copies a whole cell's image pixels, upside down when `flip`, or moved up
    // by `up` image lines (the lines it leaves at the bottom stay as they
    // were). Nothing is copied from or to a cell outside the image.
    void copyCell(int fromRow, int fromCol, int toRow, int toCol, bool flip = false, int up = 0);

private:
    uchar* writable(const uchar* p) const { return m_out + (p - m_bits); }
    template <class Write> void fill(int row, int col, int x, int y, Write write);

    uchar* m_out;
};
