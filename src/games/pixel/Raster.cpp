/*
 * Draws into the frame buffer by direct writes to pixel words, each operation first cutting its
 * range down to the frame. Sprites are either tested pixel by pixel in blit or copied as whole
 * runs by blitWrap and blitSpans, which share copyRun. The lighting operations work on packed
 * channels with shifts and masks, and image copies out the finished frame.
 */
#include "games/pixel/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

void Raster::rect(int x, int y, int width, int height, PixelWord colour)
{
    Pixel::fill(buf.data(), w, h, x, y, width, height, colour);
}

void Raster::pixel(int x, int y, PixelWord colour)
{
    if (x >= 0 && x < w && y >= 0 && y < h)
        buf[std::size_t(y) * w + std::size_t(x)] = colour;
}

void Raster::blit(const PixelSprite& sprite, int x, int y, bool flip, std::optional<PixelWord> tint)
{
    const int x0 = std::max(x, 0), x1 = std::min(x + sprite.w, w);
    const int y0 = std::max(y, 0), y1 = std::min(y + sprite.h, h);
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int row = y0; row < y1; ++row) {
        // Subtracting the unclipped y keeps the right source row when the sprite's top is cut off:
        // at y = -5, frame row 0 reads sprite row 5.
        const PixelWord* source = sprite.data.data() + std::ptrdiff_t(row - y) * sprite.w;
        PixelWord* line = buf.data() + std::ptrdiff_t(row) * w;
        for (int col = x0; col < x1; ++col) {
            // Mirrors inside the sprite's own width: in a sprite 8 wide, the leftmost frame column
            // reads source column 7.
            const int sx = flip ? sprite.w - 1 - (col - x) : col - x;
            const PixelWord p = source[sx];
            if (p != 0)
                line[col] = tint ? *tint : p;
        }
    }
}

// The caller must pass a row inside the frame and a run inside the source row; only the columns
// are clipped here. A run 5 ..< 15 placed at x = -3 fills columns 0 ..< 7 from source column 8 on.
void Raster::copyRun(const PixelWord* source, int start, int end, int row, int x)
{
    // Source columns start ..< end land on frame columns x ..< x + (end - start).
    const int left = std::max(x, 0);
    const int right = std::min(x + (end - start), w);
    if (left >= right)
        return;
    std::memcpy(buf.data() + std::ptrdiff_t(row) * w + left, source + start + (left - x),
                std::size_t(right - left) * sizeof(PixelWord));
}

void Raster::blitWrap(const PixelSprite& sprite, const PixelSpans& spans, int offset)
{
    if (sprite.w <= 0)
        return;
    // Brings a negative offset into 0 ..< sprite.w too, as % keeps the sign: -1 with width 100
    // becomes 99.
    const int o = ((offset % sprite.w) + sprite.w) % sprite.w;
    const int rows = std::min({sprite.h, h, int(spans.size())});
    for (int row = 0; row < rows; ++row) {
        const PixelWord* source = sprite.data.data() + std::ptrdiff_t(row) * sprite.w;
        const std::vector<int>& runs = spans[std::size_t(row)];
        for (std::size_t i = 0; i + 1 < runs.size(); i += 2) {
            const int s = runs[i], e = runs[i + 1];
            int x = s - o;
            // Steps back to the last copy starting at or left of column 0, so a run cut by the
            // left edge is still drawn. A run at 10 with offset 99 and width 100 lands at -89, 11,
            // 111 and so on.
            while (x > 0)
                x -= sprite.w;
            for (; x < w; x += sprite.w)
                copyRun(source, s, e, row, x);
        }
    }
}

// The spans must come from this sprite, since their columns are used as source positions without a
// check against its width.
void Raster::blitSpans(const PixelSprite& sprite, const PixelSpans& spans, int x, int y)
{
    const int rows = std::min(sprite.h, int(spans.size()));
    for (int i = 0; i < rows; ++i) {
        const int row = y + i;
        if (row < 0 || row >= h)
            continue;
        const PixelWord* source = sprite.data.data() + std::ptrdiff_t(i) * sprite.w;
        const std::vector<int>& runs = spans[std::size_t(i)];
        for (std::size_t k = 0; k + 1 < runs.size(); k += 2)
            copyRun(source, runs[k], runs[k + 1], row, x + runs[k]);
    }
}

void Raster::line(int x0, int y0, int x1, int y1, PixelWord colour)
{
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int e = dx - dy;
    int x = x0, y = y0;
    // Points outside the frame are dropped by pixel but still count towards the limit, so a line
    // that starts far outside may end before it gets in.
    for (int points = 0; points < 2000; ++points) {
        pixel(x, y, colour);
        if (x == x1 && y == y1)
            return;
        const int e2 = 2 * e;
        // Both tests use the e2 taken before either step, so one pass can move diagonally. From
        // (0, 0) to (2, 1) the points are (0, 0), (1, 1), (2, 1).
        if (e2 >= -dy) {
            e -= dy;
            x += sx;
        }
        if (e2 <= dx) {
            e += dx;
            y += sy;
        }
    }
}

void Raster::lighten(int y, int x0, int x1, PixelWord colour)
{
    if (y < 0 || y >= h)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, w - 1);
    if (x0 > x1)
        return;
    PixelWord* line = buf.data() + std::ptrdiff_t(y) * w;
    // The mask removes the bit each channel's shift pushes into its neighbour. A channel of 200
    // with 40 added becomes 140. Channels of colour should not exceed 0x80, or the sum can carry
    // into the next channel.
    for (int x = x0; x <= x1; ++x)
        line[x] = (colour + ((line[x] >> 1) & 0x7F7F7Fu)) | 0xFF000000u;
}

void Raster::night(const std::vector<int>& xs, const std::vector<int>& ys, const std::vector<int>& radii,
                   int n, std::vector<PixelWord>& scratch, bool deep)
{
    const std::size_t count = std::size_t(w * h);
    // With too small a scratch the frame is left undarkened.
    if (scratch.size() < count)
        return;
    // The lights below read the undarkened frame from this copy, so it must be taken before the
    // loop that darkens buf.
    std::copy(buf.begin(), buf.end(), scratch.begin());
    const int shift = deep ? 4 : 3;
    // The mask clears bits shifted in from the neighbouring channel. A channel of 200 becomes 25,
    // or 12 when deep; in the ring it becomes 50, or 25 when deep.
    const PixelWord mask = deep ? 0x0F0F0Fu : 0x1F1F1Fu;
    for (PixelWord& p : buf)
        p = ((p >> shift) & mask) | 0xFF000000u;

    const int ringShift = deep ? 3 : 2;
    const PixelWord ringMask = deep ? 0x1F1F1Fu : 0x3F3F3Fu;
    const int lights = std::min({n, int(xs.size()), int(ys.size()), int(radii.size())});
    // Half the width of a light's disc of radius r on a row dy away, or -1 off it.
    const auto halfWidth = [](int r, int dy) {
        // For radius 10 and dy 6 this gives 8, so 17 pixels are lit. Rows exactly r away are off
        // the disc, so a radius of zero lights nothing.
        return -r < dy && dy < r ? int(std::sqrt(double(r * r - dy * dy))) : -1;
    };
    for (int row = 0; row < h; ++row) {
        PixelWord* line = buf.data() + std::ptrdiff_t(row) * w;
        const PixelWord* lit = scratch.data() + std::ptrdiff_t(row) * w;
        for (int j = 0; j < lights; ++j) {
            const int half = halfWidth(radii[std::size_t(j)], row - ys[std::size_t(j)]);
            if (half < 0)
                continue;
            const int cx = xs[std::size_t(j)];
            for (int x = std::max(cx - half, 0); x <= std::min(cx + half, w - 1); ++x)
                line[x] = ((lit[x] >> ringShift) & ringMask) | 0xFF000000u;
        }
        // Cores go in a second pass after all rings of the row, so that one light's ring cannot
        // dim another's core. A light of radius 40 has a core of radius 24.
        for (int j = 0; j < lights; ++j) {
            const int half = halfWidth(radii[std::size_t(j)] * 3 / 5, row - ys[std::size_t(j)]);
            if (half < 0)
                continue;
            const int cx = xs[std::size_t(j)];
            const int left = std::max(cx - half, 0), right = std::min(cx + half, w - 1);
            if (left <= right)
                std::memcpy(line + left, lit + left, std::size_t(right - left + 1) * sizeof(PixelWord));
        }
    }
}

QImage Raster::image() const
{
    QImage frame(w, h, QImage::Format_RGBX8888);
    if (frame.isNull())
        return {};
    // The pixel word's byte order is the image's channel order.
    for (int row = 0; row < h; ++row)
        std::memcpy(frame.scanLine(row), buf.data() + std::ptrdiff_t(row) * w,
                    std::size_t(w) * sizeof(PixelWord));
    return frame;
}
