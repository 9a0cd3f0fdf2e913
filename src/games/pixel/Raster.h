#pragma once

#include "games/pixel/PixelSprite.h"

#include <QImage>

#include <optional>
#include <vector>

// The platformer's software frame: 400 × 240 pixel words in one flat buffer,
// every pixel opaque black at first. Every operation clips to the frame.
class Raster {
public:
    static constexpr int w = 400;
    static constexpr int h = 240;

    std::vector<PixelWord> buf = std::vector<PixelWord>(std::size_t(w * h), 0xFF000000u);

    // Fills columns max(x, 0) ..< min(x + width, 400), rows likewise.
    void rect(int x, int y, int width, int height, PixelWord colour);
    void pixel(int x, int y, PixelWord colour);
    // The sprite's top-left corner at (x, y); transparent source pixels leave
    // the frame alone; a tint writes itself in place of every opaque one.
    void blit(const PixelSprite& sprite, int x, int y, bool flip = false, std::optional<PixelWord> tint = {});
    // The sprite's rows on the same frame rows, repeated every sprite width and
    // scrolled left by `offset`.
    void blitWrap(const PixelSprite& sprite, const PixelSpans& spans, int offset);
    void blitSpans(const PixelSprite& sprite, const PixelSpans& spans, int x, int y);
    // Bresenham from (x0, y0) to (x1, y1), both ends included; at most 2000 points.
    void line(int x0, int y0, int x1, int y1, PixelWord colour);
    // Pixels x0 ... x1 of row y at half brightness plus `colour`, by one addition.
    void lighten(int y, int x0, int x1, PixelWord colour);
    // Darkens the frame to an eighth (a sixteenth when deep), with round pools
    // of light: a dim ring at a quarter (an eighth) and a core left as it was.
    // `scratch` must hold at least 96,000 words; it is overwritten.
    void night(const std::vector<int>& xs, const std::vector<int>& ys, const std::vector<int>& radii, int n,
               std::vector<PixelWord>& scratch, bool deep);

    // A copy of the frame as an opaque image (null when it cannot be made).
    QImage image() const;

private:
    void copyRun(const PixelWord* source, int start, int end, int row, int x);
};
