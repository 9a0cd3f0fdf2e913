#pragma once

#include "platform/core/NamedEnum.h"

#include <QString>

#include <optional>

// The formats the shelf's image actions write, in the card menu's order.
NAMED_ENUM(ImageFormat, png, jpeg, heic, tiff)

// The menu's title: "PNG", "JPEG", "HEIC", "TIFF".
QString title(ImageFormat format);
// The extension a new file of the format takes: "png", "jpeg", "heic", "tiff".
QString extension(ImageFormat format);
// The format a file with this extension holds (any case; "jpg", "tif" and
// "heif" included); nothing for other formats.
std::optional<ImageFormat> formatOfExtension(const QString& extension);
