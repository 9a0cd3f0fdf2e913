#include "shell/AlphaOutline.h"

#include <algorithm>

#include <QColor>

AlphaOutline::Line AlphaOutline::read(const QImage& picture, int y, int from, int to)
{
    Line line;
    const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    int x = from;
    while (x < to) {
        while (x < to && qAlpha(pixels[x]) < threshold)
            ++x;
        const int start = x;
        while (x < to && qAlpha(pixels[x]) >= threshold)
            ++x;
        if (x > start)
            line.push_back({start, x});
    }
    return line;
}

AlphaOutline::Line AlphaOutline::splice(const Line& old, Line&& read, int from, int to)
{
    // What lies outside [from, to) stays as it was; a run that reaches an edge
    // of the span joins the one across it.
    Line line;
    line.reserve(old.size() + read.size());
    const auto add = [&](Run run) {
        if (run.to <= run.from)
            return;
        if (!line.empty() && line.back().to == run.from)
            line.back().to = run.to;
        else
            line.push_back(run);
    };
    for (const Run& run : old)
        add({run.from, std::min(run.to, from)});
    for (const Run& run : read)
        add(run);
    for (const Run& run : old)
        add({std::max(run.from, to), run.to});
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
    // Only the painted columns are read: the cat repaints a few dozen pixels
    // of a line many times wider, ten times a second.
    for (const QRect& rect : lines.intersected(QRect(QPoint(), size_)))
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            Line& was = lines_[std::size_t(y)];
            Line line = splice(was, read(picture, y, rect.left(), rect.right() + 1), rect.left(), rect.right() + 1);
            if (line != was) {
                was = std::move(line);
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
