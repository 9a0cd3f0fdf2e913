/*
 * Turns a job's steps into events handed to one callback, and ties the output files to them. A
 * name is reserved first, which creates the file, and then either written or released. The output
 * event follows a successful write, so a listener can take its path as finished.
 */
#include "shelf/jobs/JobReport.h"

#include "platform/storage/AtomicFile.h"
#include "shelf/protocol/OutputName.h"

#include <QFile>

using Kind = ShelfJobEvent::Kind;

void JobReport::progress(int source) { send(ShelfJobEvent::of(Kind::progress, source)); }

QString JobReport::reserve(const QString& folder, const QString& stem, const QString& extension)
{
    const QString path = OutputName::reserve(folder, stem, extension);
    // A failed reservation sends no event; the caller sees the empty path and must not go on to
    // write.
    if (!path.isEmpty()) {
        ShelfJobEvent event = ShelfJobEvent::of(Kind::reserved);
        event.path = path;
        send(event);
    }
    return path;
}

bool JobReport::write(int source, const QString& path, const QByteArray& bytes, int pages)
{
    // Names of the files made come from the user's files: the log says "•••".
    if (bytes.isEmpty() || !AtomicFile::write(path, bytes, QStringLiteral("•••"))) {
        // The reservation is an existing empty file, so it has to be deleted. No event is sent
        // here: telling the source as skipped is left to the caller.
        release(path);
        return false;
    }
    ShelfJobEvent event = ShelfJobEvent::of(Kind::output, source);
    event.path = path;
    event.pages = pages;
    send(event);
    return true;
}

void JobReport::release(const QString& path) { QFile::remove(path); }

void JobReport::noFace(int source) { send(ShelfJobEvent::of(Kind::noFace, source)); }

void JobReport::skipped(int source) { send(ShelfJobEvent::of(Kind::skipped, source)); }

void JobReport::picture(int source, const QImage& image, std::optional<int> pdfIndex, int pages)
{
    ShelfJobEvent event = ShelfJobEvent::of(Kind::picture, source);
    event.pdfIndex = pdfIndex;
    event.pages = pages;
    event.image = image;
    send(event);
}
