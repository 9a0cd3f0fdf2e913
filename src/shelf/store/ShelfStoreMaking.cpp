// The shelf's image and PDF actions: the entries are picked here, the work
// runs in the worker program, and what it made comes onto the shelf.

#include "shelf/store/ShelfStore.h"

#include "platform/desktop/Pasteboard.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"

#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>

#include <algorithm>

namespace {

// The type a file's name gives, as the file manager would show it: by its
// extension, never by reading the file.
QMimeType typeOfName(const ShelfItem& item)
{
    if (item.kind != ShelfItem::Kind::file)
        return {};
    // The saved path comes before the entry's name, which serves only without one. Cut to its last
    // part, "/a/b/cat.png" is looked up as "cat.png", so the file need not exist.
    const QString name = QFileInfo(item.path.value_or(item.name)).fileName();
    return QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
}

bool isImageType(const QMimeType& type)
{
    // A text entry arrives with an invalid type and an unknown extension with the default one;
    // neither counts as a picture.
    if (!type.isValid() || type.isDefault())
        return false;
    // The ancestors are searched too, so a format whose own type name is not under "image/" still
    // counts when it derives from one that is.
    const QStringList names = QStringList{type.name()} + type.allAncestors();
    return std::any_of(names.cbegin(), names.cend(), [](const QString& n) { return n.startsWith(QLatin1String("image/")); });
}

} // namespace

struct ShelfStore::Made {
    // In the order of the job's files.
    QStringList files;
    // The files handed to the worker. Entries whose file was not found are already left out, so
    // the totals in the log can be lower than the number of entries picked.
    int tried = 0;
    int noFace = 0;
    int skipped = 0;
    int pages = 0;
    ShelfWorker::End end;
};

bool ShelfStore::isImage(const ShelfItem& item) { return isImageType(typeOfName(item)); }

bool ShelfStore::isPdf(const ShelfItem& item) { return typeOfName(item).inherits(QStringLiteral("application/pdf")); }

// The order matters beyond looks: the worker's events name a file by its index in this list, and
// `runMaking` sorts by that index.
QStringList ShelfStore::filesOf(const QList<ShelfItem>& items, const std::function<bool(const ShelfItem&)>& wanted)
{
    QStringList files;
    for (const ShelfItem& item : items) {
        // Tested before `url`, which may rewrite and save a renamed entry, so entries that are not
        // wanted stay untouched.
        if (!wanted(item))
            continue;
        if (const auto file = url(item))
            files.append(file->toLocalFile());
    }
    return files;
}

// Gathers what the worker reports, puts the files on the shelf when the job ends, and only then
// calls `finished`. A failed job ends here too, so files it reported before a crash are kept. If
// the store goes away first, the worker's destructor drops the job without calling the end
// callback, so the captured `this` is not used afterwards.
void ShelfStore::runMaking(const ShelfJob& job, std::function<void(const Made&)> finished)
{
    // Shared, since both callbacks can run after this function has returned, and the second reads
    // what the first has filled.
    auto made = std::make_shared<Made>();
    made->tried = int(job.files.size());
    // Source index → file, put in order at the end.
    auto outputs = std::make_shared<QMap<int, QStringList>>();
    worker_.run(
        job,
        [made, outputs](const ShelfJobEvent& event) {
            if (event.kind == ShelfJobEvent::Kind::output) {
                (*outputs)[event.source].append(event.path);
                made->pages += event.pages;
            } else if (event.kind == ShelfJobEvent::Kind::noFace) {
                ++made->noFace;
            } else if (event.kind == ShelfJobEvent::Kind::skipped) {
                ++made->skipped;
            }
        },
        [this, made, outputs, finished = std::move(finished)](const ShelfWorker::End& end) {
            made->end = end;
            // A QMap is walked in ascending key order: files reported for sources 2, 0, 1 go on as
            // 0, 1, 2, which leaves that of 2 highest.
            for (const QStringList& files : std::as_const(*outputs))
                made->files += files;
            for (const QString& file : std::as_const(made->files))
                addFile(QUrl::fromLocalFile(file), true, false);
            finished(*made);
        });
}

void ShelfStore::convert(const QList<ShelfItem>& items, std::optional<ImageFormat> format, std::optional<int> maxSide,
                         bool half)
{
    ShelfJob job;
    job.kind = ShelfJob::Kind::convert;
    job.files = filesOf(items, isImage);
    // Checked before `ownDir`, so a choice without pictures makes no folder and starts no worker.
    if (job.files.isEmpty())
        return;
    job.folder = ownDir(QStringLiteral("Images"));
    job.format = format;
    job.maxSide = maxSide;
    job.half = half;
    runMaking(job, [](const Made& made) {
        DebugLog::write("shelf", "конвертировано", made.files.size(), "из", made.tried);
    });
}

void ShelfStore::compress(const QList<ShelfItem>& items, qint64 bytes, const QString& label)
{
    ShelfJob job;
    job.kind = ShelfJob::Kind::compress;
    job.files = filesOf(items, isImage);
    if (job.files.isEmpty() || bytes <= 0)
        return;
    job.folder = ownDir(QStringLiteral("Images"));
    job.bytes = bytes;
    job.label = label;
    runMaking(job, [label](const Made& made) {
        DebugLog::write("shelf", "сжато до", label, made.files.size(), "из", made.tried);
    });
}

void ShelfStore::removeBackground(const QList<ShelfItem>& items, std::function<void(int)> done)
{
    ShelfJob job;
    job.kind = ShelfJob::Kind::cutout;
    job.files = filesOf(items, isImage);
    // `done` is not called on this way out. Once a job has started it is called even if the job
    // fails, with the count made until then.
    if (job.files.isEmpty())
        return;
    job.folder = ownDir(QStringLiteral("Images"));
    runMaking(job, [done = std::move(done)](const Made& made) {
        DebugLog::write("shelf", "без фона", made.files.size(), "из", made.tried);
        if (done)
            done(int(made.files.size()));
    });
}

bool ShelfStore::docWhite() const
{
    return defaults_.boolean(QStringLiteral("shelf.docWhite")).value_or(false);
}

void ShelfStore::setDocWhite(bool on)
{
    defaults_.set(QStringLiteral("shelf.docWhite"), on);
}

void ShelfStore::docPhoto(const QList<ShelfItem>& items, const DocPhoto& format, std::function<void(int, int)> done)
{
    ShelfJob job;
    job.kind = ShelfJob::Kind::docphoto;
    job.files = filesOf(items, isImage);
    if (job.files.isEmpty())
        return;
    job.folder = ownDir(QStringLiteral("Images"));
    job.docPhoto = format.id;
    // Read once while the job is set up: a switch made during the run counts only for later jobs.
    job.white = docWhite();
    // The id is copied because `format` is a reference that may be gone when the job ends.
    runMaking(job, [id = format.id, done = std::move(done)](const Made& made) {
        DebugLog::write("shelf", "фото на документы", id, "сделано", made.files.size(), "без лица", made.noFace);
        if (done)
            done(int(made.files.size()), made.noFace);
    });
}

void ShelfStore::makePDF(const QList<ShelfItem>& items)
{
    ShelfJob job;
    job.kind = ShelfJob::Kind::makepdf;
    job.files = filesOf(items, [](const ShelfItem& item) { return isImage(item) || isPdf(item); });
    if (job.files.isEmpty())
        return;
    job.folder = ownDir(QStringLiteral("PDF"));
    // With one PDF written and 2 of 5 sources skipped, the second line is logged, with its pages;
    // with no file written, the first, whatever the reason.
    runMaking(job, [](const Made& made) {
        // Only a document written and on the shelf is told as made.
        if (made.files.isEmpty())
            DebugLog::write("shelf", "PDF не вышел: пропущено", made.skipped, "из", made.tried);
        else if (made.skipped > 0)
            DebugLog::write("shelf", "PDF:", "•••", made.pages, "стр.", "пропущено", made.skipped);
        else
            DebugLog::write("shelf", "PDF:", "•••", made.pages, "стр.");
    });
}

void ShelfStore::copyPaths(const QList<ShelfItem>& items)
{
    // Everything is wanted here, as `url` itself gives nothing for a text.
    const QStringList paths = filesOf(items, [](const ShelfItem&) { return true; });
    if (paths.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setText(paths.join(QLatin1Char('\n')));
    pasteboard_.setContents(data);
}
