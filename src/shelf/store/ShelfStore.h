#pragma once

#include "platform/desktop/Workspace.h"
#include "platform/storage/StoreNotices.h"
#include "shelf/protocol/DocPhoto.h"
#include "shelf/protocol/ImageFormat.h"
#include "shelf/store/ShelfArchiver.h"
#include "shelf/store/ShelfItem.h"
#include "shelf/store/ShelfThumbnails.h"
#include "shelf/store/ShelfWorker.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

class Clock;
class Defaults;
class Pasteboard;
class QMimeData;
class Random;
class Scheduler;

// The shelf's model: the entries in display order (pinned ones on top, at
// most 50 unless all are pinned), the file entries whose file cannot be
// found, and a small picture of each file. Every change of the list is
// written to "shelf.json" at once. Main thread only.
class ShelfStore : public QObject {
    Q_OBJECT
public:
    static constexpr int limit = 50;

    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        Random& random;
        Workspace& workspace;
        Pasteboard& pasteboard;
        Defaults& defaults;
        // The worker program that makes pictures and runs the image and PDF
        // actions (`ShelfWorker::installedProgram()` in the app).
        QString worker;
    };

    struct Knocked {
        ShelfItem item;
        int index = 0;
    };

    // Whether a drag holds what a drop target of the shelf takes: file URLs
    // and other URLs as a URI list, or plain text.
    static bool takes(const QMimeData& data);

    // Loads "shelf.json" and checks every file entry.
    explicit ShelfStore(const Services& services, QObject* parent = nullptr);

    const QList<ShelfItem>& items() const { return items_; }
    const QSet<QUuid>& missing() const { return missing_; }
    const QHash<QUuid, QImage>& thumbs() const { return thumbs_; }

    // --- Putting things on the shelf

    // A drop: file URLs go on as files, other URLs as their address, plain
    // text as text, as if put on one by one in the drop's order. True when
    // the drop held any of these.
    bool add(const QMimeData& drop);
    // `owned`: the app made the file in one of its own folders, and it goes to
    // the Trash with its entry. `silent`: no add reactions (no `onAdd`, no
    // coin event).
    void addFile(const QUrl& url, bool owned = false, bool silent = false);
    // Files put on as if one by one, in this order (the last on top), with
    // one change of the list and one save whatever their number: only those
    // that stay on the shelf get an entry, a picture and a coin event (a
    // drop of 100,000 files made and pushed out again 99,950 of them, a
    // save and a picture each: half an hour of the main thread); `onAdd`
    // runs once.
    void addFiles(const QList<QUrl>& urls, bool owned = false, bool silent = false);
    // Trimmed; nothing for a blank text.
    void addText(const QString& text);

    // --- Taking things off

    void remove(const QUuid& id);
    // Takes these entries off at once: one change and one save however many
    // go; unknown identities are passed over.
    void remove(const QSet<QUuid>& ids);
    // Takes every unpinned entry off.
    void clear();
    // Takes off the unpinned entries added more than `seconds` ago.
    void cleanup(double seconds);
    void togglePin(const QUuid& id);

    // --- The cat's knock-off prank

    // Takes a random entry that is not pinned, not owned and not a cat photo
    // off the shelf; nothing when none qualifies. Until `putBack` or
    // `leaveOff` settles it, the entry is still saved at its place, so a quit
    // in between loses nothing.
    std::optional<Knocked> knockOff();
    // Back at `index` (at the end when the shelf got shorter); nothing when an
    // entry with its identity is on the shelf again. Taken by value: the
    // entry may be the store's own record in `knocked()`, which this drops.
    void putBack(ShelfItem item, int index);
    // The entry stays off for good.
    void leaveOff(const QUuid& id);
    // Knocked off and not settled yet, in knock order.
    const QList<Knocked>& knocked() const { return knocked_; }

    // --- Files behind entries

    // Checks every file entry: fills `missing`, follows renamed files, and
    // starts a picture for a found file that has none.
    void refresh();
    // The file of a file entry, following a rename (the store's own entry
    // with that identity then takes the new path and name, and is saved);
    // nothing for a text or a file found nowhere.
    std::optional<QUrl> url(const ShelfItem& item);
    // The files of these entries, in the given order; unknown identities and
    // files found nowhere left out.
    QList<QUrl> urls(const QList<QUuid>& ids);

    // --- File actions

    // With the desktop's application for the file; a missing file is marked.
    // `outcome` as the workspace's: heard once, unless the file was missing.
    void open(const ShelfItem& item, Workspace::Outcome outcome = {});
    // In the file manager; a missing file is marked. `outcome` as open's.
    void reveal(const ShelfItem& item, Workspace::Outcome outcome = {});
    // Onto the clipboard: files as a URI list, texts as plain text joined by
    // a blank line.
    void copy(const ShelfItem& item);
    void copy(const QList<ShelfItem>& items);
    // Packs the entries' files into an archive in "Archives", which comes onto
    // the shelf as an owned file when it is made.
    void zip(const QList<ShelfItem>& items);
    // A text entry written as a ".txt" file into a private folder, for handing
    // to other applications; nothing for anything else or on failure.
    std::optional<QUrl> noteFile(const ShelfItem& item);
    // Puts the clipboard on the shelf: its files, else its image (as a PNG in
    // "Clips"), else its text. True when something went on.
    bool addFromClipboard();

    // Copies the files' paths, one a line, onto the clipboard as plain text;
    // the clipboard stays as it was when no entry has a file.
    void copyPaths(const QList<ShelfItem>& items);

    // --- Image and PDF actions
    //
    // Each picks the pictures (and PDFs) among the entries by their names'
    // extensions, has the worker program do the work, and puts what it made
    // on the shelf as owned files ("Images", "PDF"), in the entries' order,
    // with one log line. Entries without such a file are left out; with none
    // left nothing happens at all.

    // An image by its name's extension; never a text.
    static bool isImage(const ShelfItem& item);
    static bool isPdf(const ShelfItem& item);

    // Into `format` (none keeps the source's own), the longest side halved
    // and/or at most `maxSide` pixels.
    void convert(const QList<ShelfItem>& items, std::optional<ImageFormat> format, std::optional<int> maxSide,
                 bool half);
    // Into a JPEG of at most `bytes`; `label` ("300 КБ") names it.
    void compress(const QList<ShelfItem>& items, qint64 bytes, const QString& label);
    // The subject on a transparent ground; `done` gets the count made.
    void removeBackground(const QList<ShelfItem>& items, std::function<void(int made)> done = {});
    // Document photos of `format`, on white with "shelf.docWhite"; `done` gets
    // the count made and the count of pictures without a face.
    void docPhoto(const QList<ShelfItem>& items, const DocPhoto& format,
                  std::function<void(int made, int noFace)> done = {});
    // Whether document photos are made on white ("shelf.docWhite", off when absent).
    bool docWhite() const;
    void setDocWhite(bool on);
    // The pictures and PDFs joined into one PDF.
    void makePDF(const QList<ShelfItem>& items);

    // A failed save is told here once (the shelf stays in memory and
    // the next change, or the quit (`flush`), tries again), and a file the load set aside.
    StoreNotices& notices() { return notices_; }
    // On quit: writes the shelf when the last save failed.
    void flush();

    // Runs a job of the worker program for the caller (the PDF builder).
    ShelfWorker& worker() { return worker_; }

    // The shelf's own folder of this name in the data folder ("Clips",
    // "Archives", "Images", "PDF"), made at each call.
    static QString ownDir(const QString& name);
    // The folder where `noteFile` writes; empty without a runtime folder.
    static QString notesDir();

    // After every entry put on the shelf unless silent, with its kind.
    std::function<void(ShelfItem::Kind)> onAdd;
    // The coin ledger's "item put on the shelf", when an entry went on
    // unless silent.
    std::function<void()> onCoinEvent;

Q_SIGNALS:
    void itemsChanged();
    void missingChanged();
    void thumbsChanged();

private:
    // A file's path or a text, on its way onto the shelf.
    struct Arrival {
        ShelfItem::Kind kind;
        QString value;
    };
    static Arrival fileArrival(const QUrl& url);
    // A line of a URI list: a file's as its file, another's as its address.
    static Arrival lineArrival(QByteArrayView line);
    // The arrivals of a drop's URI list that `putOn` would keep, in the
    // list's order, read from its end: the newest `limit` that take no
    // pinned entry's place, and every one that does (the lines further back
    // read only while anything is pinned). Parsing every line and putting
    // every arrival on held the main thread up to 2 s for 100,000 files, of
    // which 99,950 went again at once.
    QList<Arrival> arrivalsOf(const QByteArray& list) const;
    // Puts the arrivals on as `addFiles` does: each below the pinned entries,
    // in place of an entry that holds the same (keeping its pin), the shelf
    // then trimmed to `limit`; `owned` applies to the files.
    void putOn(const QList<Arrival>& arrivals, bool owned, bool silent);
    // What happens to every entry that leaves the shelf: its picture and
    // missing mark go, and an owned file in the shelf's own folders goes to
    // the Trash.
    void drop(const ShelfItem& item);
    void loadThumb(const ShelfItem& item);
    // The index of the entry with this identity; -1 when none has it.
    qsizetype indexOf(const QUuid& id) const;

    void setItems(QList<ShelfItem> items);
    void setMissing(QSet<QUuid> missing);
    void setThumb(const QUuid& id, const QImage& image);
    void removeThumb(const QUuid& id);
    void save();
    void archived(const std::optional<QString>& archive);
    // The files of the entries that `wanted` keeps, in order.
    QStringList filesOf(const QList<ShelfItem>& items, const std::function<bool(const ShelfItem&)>& wanted);
    struct Made;
    // Runs a job that makes files, puts them on the shelf once it ends and
    // hands what it made to `finished`.
    void runMaking(const ShelfJob& job, std::function<void(const Made&)> finished);

    Clock& clock_;
    Random& random_;
    Workspace& workspace_;
    Pasteboard& pasteboard_;
    Defaults& defaults_;

    QList<ShelfItem> items_;
    QSet<QUuid> missing_;
    QHash<QUuid, QImage> thumbs_;
    // Knocked off and not settled yet, in knock order.
    QList<Knocked> knocked_;
    // False while shelf.json holds what was not read and could not be kept aside.
    bool mayWrite_ = true;
    StoreNotices notices_;

    // Before the thumbnails, which run their batches on it.
    ShelfWorker worker_;
    ShelfThumbnails thumbnails_;
    ShelfArchiver archiver_;
};
