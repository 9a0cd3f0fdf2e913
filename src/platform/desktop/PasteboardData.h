#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QMimeData;

// What the app puts on the clipboard, in the forms other programs paste, and
// the picture it reads from it.
namespace PasteboardData {
// Files as a URI list (what file managers paste), as GNOME's copied-files
// list, and their paths as the plain text, unless `text` is given.
QMimeData* files(const QList<QUrl>& files, const std::optional<QString>& text = std::nullopt);
QMimeData* text(const QString& text);
// A picture as the PNG bytes it is stored in.
QMimeData* png(const QByteArray& png);

// The type Qt gives a picture it holds decoded (no other program offers it).
inline const QString decodedPicture = QStringLiteral("application/x-qt-image");
// Files as file managers give them: a URI list, and GNOME's list of copied
// files ("copy" or "cut", then one URI a line).
inline const QString uriList = QStringLiteral("text/uri-list");
inline const QString copiedFiles = QStringLiteral("x-special/gnome-copied-files");
inline const QString html = QStringLiteral("text/html");

// The types that mark a copy as private: what the desktop's password
// managers set beside a secret they copy, and the markers some programs
// carry over from elsewhere.
const QStringList& secretTypes();
// Every type a copy is read by or declined for: the files, text and picture
// types above and the secret markers; a reader that cannot name every type
// an owner offers finds these wherever they stand.
const QStringList& knownTypes();

// A picture on the clipboard as taken from it, without decoding it: the bytes
// of a format Qt reads, or a picture the clipboard already holds decoded.
struct Picture {
    QByteArray encoded;
    QImage decoded;

    // As PNG bytes: PNG bytes as they are, anything else encoded (which takes
    // long for a big picture; any thread may do it); nothing when the bytes
    // are no picture.
    std::optional<QByteArray> png() const;
};

// The type a picture is taken in, of the types offered: "image/png" first,
// then any other picture type Qt reads (JPEG, BMP, …), then a decoded
// picture; nothing when none is offered.
std::optional<QString> pictureType(const QStringList& types);
// The clipboard's picture, in that type; nothing when it holds none.
std::optional<Picture> picture(const QMimeData& data);
// A picture as PNG bytes; nothing when it cannot be written.
std::optional<QByteArray> encodedPng(const QImage& image);
// The lines of a "text/uri-list" that hold an address, trimmed, from the
// last to the first (blank lines and comments left out), each handed to
// `line` until it returns false: of a drop of 100,000 files only the end
// the shelf keeps need be read.
void uriLinesFromEnd(QByteArrayView list, const std::function<bool(QByteArrayView line)>& line);
// The addresses of a "text/uri-list": those lines, parsed, in order.
QList<QUrl> urlsOf(const QByteArray& list);
// Addresses as the text file managers give beside them, one a line: a
// local file's path, another address as written.
QString textOf(const QList<QUrl>& urls);
// What a line of a "text/uri-list" names, as that text has it: a local
// file's path (`file`), else the address as written.
struct Address {
    QString text;
    bool file = false;
};
Address addressOf(QByteArrayView line);
// The lines of a "text/uri-list" as that text, in order.
QString textOfList(QByteArrayView list);
// The addresses of GNOME's list of copied files; none when it is not one.
QList<QUrl> copiedFilesOf(const QByteArray& list);
} // namespace PasteboardData
