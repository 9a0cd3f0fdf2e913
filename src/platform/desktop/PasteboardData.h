#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class QMimeData;

// What the app puts on the clipboard, in the forms other programs paste.
namespace PasteboardData {
// Files as a URI list (what file managers paste), as GNOME's copied-files
// list, and their paths as the plain text, unless `text` is given.
QMimeData* files(const QList<QUrl>& files, const std::optional<QString>& text = std::nullopt);
QMimeData* text(const QString& text);
// A picture as the PNG bytes it is stored in.
QMimeData* png(const QByteArray& png);
} // namespace PasteboardData
