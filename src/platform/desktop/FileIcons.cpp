#include "platform/desktop/FileIcons.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

namespace {

QIcon themeIcon(const QString& path, bool folder)
{
    if (folder)
        return QIcon::fromTheme(QStringLiteral("folder"));
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    return {};
}

// A sheet with a folded corner, or a folder, in quiet greys.
QImage drawn(int pixels, bool folder)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = pixels / 16.0;
    p.setPen(QPen(QColor(0x8A, 0x8A, 0x8E), u * 0.5));
    if (folder) {
        QPainterPath tab;
        tab.addRoundedRect(QRectF(2 * u, 3 * u, 5 * u, 3 * u), u * 0.6, u * 0.6);
        p.setBrush(QColor(0x6C, 0xA8, 0xE0));
        p.drawPath(tab);
        p.setBrush(QColor(0x8C, 0xC4, 0xF2));
        p.drawRoundedRect(QRectF(1.5 * u, 4.5 * u, 13 * u, 9 * u), u * 0.8, u * 0.8);
        return image;
    }
    const qreal left = 3 * u, top = 1.5 * u, right = 13 * u, bottom = 14.5 * u, fold = 3.5 * u;
    QPainterPath sheet;
    sheet.moveTo(left, top);
    sheet.lineTo(right - fold, top);
    sheet.lineTo(right, top + fold);
    sheet.lineTo(right, bottom);
    sheet.lineTo(left, bottom);
    sheet.closeSubpath();
    p.setBrush(QColor(0xF4, 0xF4, 0xF6));
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    p.setBrush(QColor(0xD8, 0xD8, 0xDC));
    p.drawPath(corner);
    return image;
}

} // namespace

QImage FileIcons::image(const QString& path, int pixels)
{
    const bool folder = QFileInfo(path).isDir();
    const QIcon icon = themeIcon(path, folder);
    if (!icon.isNull()) {
        const QImage image = icon.pixmap(QSize(pixels, pixels), 1.0).toImage();
        if (!image.isNull())
            return image;
    }
    return drawn(pixels, folder);
}
