#include "shell/AlphaOutline.h"

#include <QColor>

AlphaOutline::Line AlphaOutline::read(const QImage& picture, int y)
{
    Line line;
    const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    const int width = picture.width();
    int x = 0;
    while (x < width) {
        while (x < width && qAlpha(pixels[x]) < threshold)
            ++x;
        const int from = x;
        while (x < width && qAlpha(pixels[x]) >= threshold)
            ++x;
        if (x > from)
            line.push_back({from, x});
    }
    return line;
}

bool AlphaOutline::update(const QImage& source, const QRegion& painted)
{
    const QImage picture = source.format() == QImage::Format_ARGB32_Premultiplied ||
                                   source.format() == QImage::Format_ARGB32
                               ? source
                               : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    bool changed = false;
    QRegion lines = painted;
    if (picture.size() != size_) {
        size_ = picture.size();
        lines_.assign(std::size_t(size_.height()), Line());
        lines = QRect(QPoint(), size_);
        changed = true;
    }
    std::vector<bool> done(lines_.size(), false);
    for (const QRect& rect : lines.intersected(QRect(QPoint(), size_)))
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            if (done[std::size_t(y)])
                continue;
            done[std::size_t(y)] = true;
            Line line = read(picture, y);
            if (line != lines_[std::size_t(y)]) {
                lines_[std::size_t(y)] = std::move(line);
                changed = true;
            }
        }
    if (changed)
        region_ = makeRegion();
    return changed;
}

void AlphaOutline::clear()
{
    size_ = QSize();
    lines_.clear();
    region_ = QRegion();
}

QRegion AlphaOutline::makeRegion() const
{
    // Equal lines in a row make one band: rectangles as tall as they can be,
    // sorted and apart as QRegion::setRects wants them.
    std::vector<QRect> rects;
    std::size_t y = 0;
    while (y < lines_.size()) {
        std::size_t end = y + 1;
        while (end < lines_.size() && lines_[end] == lines_[y])
            ++end;
        for (const Run& run : lines_[y])
            rects.emplace_back(run.from, int(y), run.to - run.from, int(end - y));
        y = end;
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}
