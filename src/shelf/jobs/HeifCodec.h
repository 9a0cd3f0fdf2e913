#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// HEIC and HEIF pictures through libheif (Qt has no plugin for them).
namespace HeifCodec {
// Whether the file starts like a HEIF file.
bool isHeif(const QString& path);
// The primary picture's size, upright; invalid when unreadable.
QSize size(const QString& path);
// Upright (the file's turns and mirrors applied), with alpha when it has
// one; null when it cannot be decoded or would take more memory than Qt's
// own limit for one picture allows.
QImage read(const QString& path);
// The picture as a HEIC file at `quality` (0–100), alpha kept; empty when
// it cannot be encoded.
QByteArray encode(const QImage& image, int quality);
} // namespace HeifCodec
