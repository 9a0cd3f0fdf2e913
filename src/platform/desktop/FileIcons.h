#pragma once

#include <QImage>
#include <QString>

// The picture a file manager shows for a file: the icon theme's icon for the
// file's type, or a plain drawn page (a folder for folders) when the theme has
// none. Main thread only (icon themes are not thread-safe).
namespace FileIcons {
QImage image(const QString& path, int pixels);
}
