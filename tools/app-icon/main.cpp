// Draws the application icon from the cat's own sprite sheet: the ginger cat
// sitting, cut to its outline and enlarged by whole pixels, at every size of
// the hicolor theme the install puts in place.
// Usage: app-icon <output folder>   (writes <folder>/<n>x<n>/apps/kestrova.png)

#include "shell/WardrobeCases.h"
#include "cat/sprites/CatAnim.h"
#include "cat/sprites/CatSpriteSheet.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int sizes[] = {32, 48, 64, 128, 256};

// The smallest rectangle holding every pixel that is not fully clear.
QRect outline(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: app-icon <output folder>\n");
        return 1;
    }
    const auto sprites = CatSpriteSheet::load();
    if (!sprites) {
        std::fprintf(stderr, "app-icon: no cat sheet\n");
        return 1;
    }
    const QImage cell = sprites->image(frames(CatAnim::sit).front(), CatSkin::ginger, CatHat::none);
    const QRect box = outline(cell);
    if (box.isEmpty()) {
        std::fprintf(stderr, "app-icon: the sitting cat is empty\n");
        return 1;
    }
    const QImage cat = cell.copy(box);
    const int side = std::max(box.width(), box.height());
    for (const int size : sizes) {
        // Whole pixels only, so the art stays sharp; centred with a clear margin.
        const int scale = std::max(1, (size - size / 16) / side);
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        const QRect target((size - cat.width() * scale) / 2, (size - cat.height() * scale) / 2,
                           cat.width() * scale, cat.height() * scale);
        painter.drawImage(target, cat);
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(folder) || !icon.save(folder + QStringLiteral("/kestrova.png"))) {
            std::fprintf(stderr, "app-icon: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
