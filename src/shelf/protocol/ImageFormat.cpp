/*
 * Derives a format's title and extension from its enum name, and finds the format for an extension
 * through a table with several spellings per format.
 */
#include "shelf/protocol/ImageFormat.h"

#include <QHash>

QString title(ImageFormat format) { return rawValue(format).toUpper(); }

QString extension(ImageFormat format) { return rawValue(format); }

std::optional<ImageFormat> formatOfExtension(const QString& extension)
{
    static const QHash<QString, ImageFormat> formats{
        {QStringLiteral("png"), ImageFormat::png},   {QStringLiteral("jpeg"), ImageFormat::jpeg},
        {QStringLiteral("jpg"), ImageFormat::jpeg},  {QStringLiteral("jpe"), ImageFormat::jpeg},
        {QStringLiteral("heic"), ImageFormat::heic}, {QStringLiteral("heif"), ImageFormat::heic},
        {QStringLiteral("tiff"), ImageFormat::tiff}, {QStringLiteral("tif"), ImageFormat::tiff},
    };
    // The keys are lower case, so "JPG" is found as "jpg"; ".png" with its dot is not.
    const auto it = formats.constFind(extension.toLower());
    return it == formats.cend() ? std::nullopt : std::optional(*it);
}
