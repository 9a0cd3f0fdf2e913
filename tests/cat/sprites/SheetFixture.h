#pragma once

// Synthetic sheets for the sprite tests, in the cat sheet's geometry: 256
// pixels wide, eight 32-pixel cells per row, drawn in the sheet colours.

#include "cat/sprites/OverlayTable.h"

#include <QColor>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

namespace fixture {

constexpr int cell = 32;

// A transparent sheet of `rows` rows of cells.
inline QImage sheet(int rows = 51, int width = 256)
{
    QImage image(width, rows * width / 8, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    return image;
}

inline void set(QImage& image, int row, int col, int x, int y, std::uint32_t rgb, int alpha = 255)
{
    QColor color = QColor::fromRgb(rgb);
    color.setAlpha(alpha);
    image.setPixelColor(col * cell + x, row * cell + y, color);
}

inline void fillCell(QImage& image, int row, int col, std::uint32_t rgb)
{
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x)
            set(image, row, col, x, y, rgb);
    }
}

// A pixel of a sheet or frame: its colour and alpha, unpremultiplied.
struct Pixel {
    std::uint32_t rgb = 0;
    int alpha = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

inline Pixel at(const QImage& image, int x, int y)
{
    const QColor color = image.pixelColor(x, y);
    return {color.rgb() & 0xFFFFFFu, color.alpha()};
}

inline Pixel at(const QImage& image, int row, int col, int x, int y)
{
    return at(image, col * cell + x, row * cell + y);
}

// Whether two colours differ by at most 2 in each channel: a colour kept
// premultiplied by a partial alpha comes back rounded.
inline bool near(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 2)
            return false;
    }
    return true;
}

// The colour of a fully opaque pixel, or no value.
inline std::optional<std::uint32_t> color(const QImage& image, int row, int col, int x, int y)
{
    const Pixel pixel = at(image, row, col, x, y);
    return pixel.alpha == 255 ? std::optional(pixel.rgb) : std::nullopt;
}

// An overlay table of a test's own, keyed by frame key.
class Table {
public:
    explicit Table(const std::map<int, std::vector<OverlayPixel>>& entries)
    {
        const int keys = entries.empty() ? 0 : entries.rbegin()->first + 1;
        m_starts.push_back(0);
        for (int key = 0; key < keys; ++key) {
            if (const auto entry = entries.find(key); entry != entries.end())
                m_pixels.insert(m_pixels.end(), entry->second.begin(), entry->second.end());
            m_starts.push_back(std::uint32_t(m_pixels.size()));
        }
        m_table = OverlayTable(m_pixels, m_starts);
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const OverlayTable* get() const { return &m_table; }

private:
    std::vector<OverlayPixel> m_pixels;
    std::vector<std::uint32_t> m_starts;
    OverlayTable m_table;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& pixel)
{
    return out << QStringLiteral("#%1 alpha %2")
                      .arg(pixel.rgb, 6, 16, QLatin1Char('0'))
                      .arg(pixel.alpha)
                      .toStdString();
}

} // namespace fixture
