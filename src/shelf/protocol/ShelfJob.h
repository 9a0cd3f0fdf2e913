#pragma once

#include "platform/core/NamedEnum.h"
#include "shelf/protocol/ImageFormat.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The shelf's image and PDF work runs out of the app's process, in the
// program kestrova-shelf-jobs: one process per job, so the heavy libraries
// never load into the app and a picture or PDF that crashes a decoder ends
// only that job. This is the one description of what goes between them.
//
// A job is the program's arguments, never a shell line:
//   kestrova-shelf-jobs KIND [OPTIONS] -- FILE...
// KIND is a `ShelfJobKind`; the options are those of `ShelfJob::arguments`.
//
// The answer is standard output: one compact JSON object per line, UTF-8,
// each a `ShelfJobEvent` named by its "event" key, in the order things
// happen. The program exits with 0 after its "done" line; any other end (an
// exit status, a signal) is a failed job. Standard error is the program's
// own chatter and is passed through.

NAMED_ENUM(ShelfJobKind,
           thumbnails, // shelf pictures: "picture" per file that gives one
           convert,    // into another format or smaller: "output" per file made
           compress,   // JPEG within a byte budget: "output" per file made
           cutout,     // the subject on a transparent ground: "output" per file made
           docphoto,   // document photos: "output" per file made, "noFace" per picture without a face
           makepdf,    // pictures and PDFs joined: one "output" with its page count
           pages,      // the PDF builder's pages: "picture" per page, in document order
           buildpdf,   // the PDF builder's document: one "output" with its page count
           look)       // Quick Look's page (the one --page) of a PDF: one "picture" with the page count

// One page of the builder's document: a file of the job, the page in it (none
// for a picture) and the turn to add, clockwise in degrees.
struct ShelfJobPage {
    int file = 0;
    std::optional<int> pdfIndex;
    int rotation = 0;

    bool operator==(const ShelfJobPage&) const = default;
};

struct ShelfJob {
    using Kind = ShelfJobKind;

    Kind kind = Kind::thumbnails;
    QStringList files;
    // Where the files made go (--folder).
    QString folder;
    // convert: the target format, none keeps the source's (--format).
    std::optional<ImageFormat> format;
    // convert: the longest side at most (--max-side), halved first (--half).
    std::optional<int> maxSide;
    bool half = false;
    // compress: the byte budget (--bytes) and its label for names (--label).
    qint64 bytes = 0;
    QString label;
    // docphoto: the `DocPhoto` id (--doc) and the white ground (--white).
    QString docPhoto;
    bool white = false;
    // thumbnails, pages, look: the pictures' longest side in pixels (--size).
    int size = 0;
    // buildpdf: the document's name as typed (--name) and its pages in order
    // (--page FILE:INDEX:TURN, INDEX "-" for a picture); look: the page drawn.
    QString name;
    QList<ShelfJobPage> pages;

    QStringList arguments() const;
    // Nothing for arguments this description does not allow.
    static std::optional<ShelfJob> fromArguments(const QStringList& arguments);

    bool operator==(const ShelfJob&) const = default;
};

NAMED_ENUM(ShelfJobEventKind,
           progress, // work on `source` begins
           reserved, // `path` is taken for a file about to be written
           output,   // `path` is written whole, from `source` (`pages`: its page count)
           noFace,   // `source` shows no face
           skipped,  // `source` gives nothing: unreadable, too large, or its work failed
           picture,  // `image` of `source` (`pdfIndex`: its page; `pages`, for a look: the PDF's page count)
           log,      // a line for the app's log: `tag` and `text`
           done)     // the job is over

struct ShelfJobEvent {
    using Kind = ShelfJobEventKind;

    Kind kind = Kind::done;
    // The index of the job's file concerned; -1 for none.
    int source = -1;
    QString path;
    int pages = 0;
    std::optional<int> pdfIndex;
    // A PNG on the wire.
    QImage image;
    QString tag;
    QString text;

    static ShelfJobEvent of(Kind kind, int source = -1)
    {
        ShelfJobEvent event;
        event.kind = kind;
        event.source = source;
        return event;
    }

    // One line, with its line feed.
    QByteArray toLine() const;
    // Nothing for a line that is no event.
    static std::optional<ShelfJobEvent> fromLine(QByteArrayView line);
};
