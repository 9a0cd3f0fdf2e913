#pragma once

#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/PasteboardData.h"
#include "platform/storage/StoreNotices.h"
#include "platform/time/Scheduler.h"
#include "tabs/clipboard/ClipEntry.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <optional>

class Clock;
class QMimeData;

// A short history of what the user copied: texts, local files and pictures,
// newest first. It looks at the clipboard after the clipboard says it changed,
// at the next of the 0.6 s ticks since the start (changes between two ticks
// are one copy), and never at rest; what a
// password manager or another program marks as private is never recorded, and
// the history's own copies back are not recorded again.
// What another program copied is read off the main thread, one read at a
// time (Pasteboard's reads): its types, then, only from the owner of those
// types, its files (a URI list, else GNOME's list), text (only as far as it
// is kept, `textLimit`), the text of its HTML, or picture; an owner that
// does not answer is not asked again until the clipboard changes. A copied
// picture is made into PNG bytes and a thumbnail, and an HTML into its text,
// on a worker thread (a screenshot takes a good part of a second). Looking
// waits for all of it, so copies are recorded in the order they were made.
// The thumbnails of the pictures loaded at the start are made on the worker
// too.
// Pinned entries survive trimming, the age clean-up, clearing and restarts;
// with "setting.clipboardPersist" the whole history is kept on disk.
//
// Settings, read afresh at every use: "setting.clipboard" (on), "setting.clipLimit"
// (10 unpinned entries), "setting.clipCleanup" (an hour), "setting.clipboardPersist" (off).
class ClipboardHistory : public QObject {
    Q_OBJECT
public:
    using Entry = ClipEntry;

    // The looks at the clipboard keep to ticks this far apart.
    static constexpr double lookDelay = 0.6;
    static constexpr double lookTolerance = 0.3;
    // Changes within this time of each other are written once.
    static constexpr double saveDelay = 1.0;
    // The age clean-up comes this often while running.
    static constexpr double cleanInterval = 60;
    static constexpr double cleanTolerance = 10;
    // At most this many unpinned pictures are kept.
    static constexpr int imageLimit = 3;
    static constexpr int thumbPixels = 160;
    // The most of one copied text kept, in bytes of UTF-8: a longer one keeps
    // its start, marked cut, and that start is what is copied back.
    static constexpr qsizetype textLimit = 1024 * 1024;
    // The most of a list of copied files and of a copied picture read: more
    // than tens of thousands of paths or an 8K screenshot, and read no further.
    static constexpr qsizetype listLimit = 16 * 1024 * 1024;
    static constexpr qsizetype pictureLimit = 128 * 1024 * 1024;
    // The most of a copied HTML read when no plain text comes with it: its
    // marks and styles run to a few times its text.
    static constexpr qsizetype htmlLimit = 4 * textLimit;

    // One row of history.json.
    struct Stored {
        QUuid id;
        QDateTime date;
        bool pinned = false;
        std::optional<QString> text;
        std::optional<bool> cut;          // the text is the start of a longer copy
        std::optional<QStringList> files; // paths
        std::optional<bool> image;        // the picture is <ID>.png beside the file
        QJsonObject unread;               // members this build does not know, after the others

        bool operator==(const Stored& other) const = default;

        // All or nothing: a file that is no array of valid rows gives nothing.
        static std::optional<QList<Stored>> parse(const QByteArray& json);
        // Compact JSON, the keys in the order above.
        static QByteArray encode(const QList<Stored>& rows);
    };

    // The history's folder: $XDG_DATA_HOME/Kestrova/ClipHistory.
    static QString standardFolder();
    // The clipboard types that mark a copy as private: never recorded.
    static const QStringList& secret();
    // "setting.clipboard".
    static bool enabled();
    // The thumbnail of a picture's bytes (turned as the picture says); nothing
    // when the bytes are no picture Qt can read.
    static std::optional<QImage> thumb(const QByteArray& bytes);
    // A text as the history keeps it: whole when it fits in `limit` bytes of
    // UTF-8, else its start, cut between characters, marked cut.
    static ClipText kept(QString text, qsizetype limit = textLimit);

    ClipboardHistory(Clock& clock, Scheduler& scheduler, Pasteboard& pasteboard,
                     QString folder = standardFolder(), QObject* parent = nullptr);
    // Waits for a picture under way; it is not recorded.
    ~ClipboardHistory() override;

    const QList<Entry>& entries() const { return entries_; }
    // Pinned entries first, then the others, each group in list order.
    QList<Entry> ordered() const;
    bool running() const { return cleaning_.isActive(); }
    // A copy is being read or its picture made ready off the main thread;
    // looking waits for it.
    bool copyUnderWay() const { return copyPending_; }
    QString folder() const { return folder_; }

    // Starts looking at the clipboard, when switched on and not yet running;
    // the first start reads the stored history and cleans it up.
    void start();
    // On: start. Off: stops and empties the history, pinned entries and
    // stored files too.
    void setEnabled(bool on);
    // Puts the entry back on the clipboard (done when this returns) and moves
    // it to the front, keeping its id, date and pin.
    void copy(const Entry& entry);
    void remove(const QUuid& id);
    // Removes every unpinned entry.
    void clear();
    void togglePin(const QUuid& id);
    // Removes unpinned entries older than the clean-up age, then trims.
    void cleanOld();
    // Writes the file and the pictures now.
    void saveNow();
    // Writes now what waits for its delayed save, or what the last save
    // failed to write; on quit, so the last second's changes are kept.
    void flush();
    // A failed save is told here once (the history stays in memory and
    // the next change, or the quit, tries again), and a file the load set aside.
    StoreNotices& notices() { return notices_; }

Q_SIGNALS:
    void entriesChanged();

private:
    void load();
    // Moves an unreadable history and its pictures aside, so the next save
    // neither overwrites it nor deletes the pictures it names.
    void setAside(const QString& why);
    // A history that could not be read nor set aside is never saved over in
    // this run (saving could delete its pictures); the person is told once.
    void keepUnsaved(const QString& why);
    // An entry of a stored row; a picture's thumbnail is left to makeThumbs.
    std::optional<Entry> entryOf(const Stored& row) const;
    // The loaded pictures' thumbnails, made on the worker (a few screenshots
    // would hold up the launch); a picture that gives none leaves the history.
    void makeThumbs();
    // One copy of another program's as it is read: which change of the
    // clipboard it is, when it was made, what it offers.
    struct Copy {
        qint64 count = 0;
        QDateTime date;
        quint64 generation = 0;
        Pasteboard::Offer offer;
    };
    // Looks at the next tick, when running and the clipboard changed since the last look.
    void lookSoon();
    // Reads the types of a new copy, then its files, else its text, else the
    // text of its HTML, else its picture: each step on the answer of the one
    // before.
    void look();
    // From the file list `list` of `fileLists` on.
    void readFiles(Copy copy, std::size_t list = 0);
    void readText(Copy copy);
    void readHtml(Copy copy);
    void readPicture(Copy copy);
    // The copy's entry made by `make` on the worker, recorded with the time
    // it was copied; when `make` gives none, `otherwise` reads on.
    void record(Copy copy, std::function<std::optional<Entry::Kind>()> make,
                std::function<void(Copy)> otherwise);
    // The copy is done with: the next look may come.
    void settle();
    // Whether the copy is still what the clipboard holds; else it is done with.
    bool goesOn(const Copy& copy);
    void add(Entry::Kind kind, const QDateTime& date);
    // Drops unpinned entries past the limits.
    static void trim(QList<Entry>& entries);
    void setEntries(QList<Entry> entries);
    // Saves `saveDelay` after the last change.
    void changed();
    QString filePath() const;

    // The local files among copied addresses; nothing when there are none.
    static std::optional<QList<QUrl>> localFiles(QList<QUrl> urls);
    static QMimeData* dataOf(const Entry::Kind& kind);

    Clock& clock_;
    Scheduler& scheduler_;
    Pasteboard& pasteboard_;
    QString folder_;
    QList<Entry> entries_;
    TimerHandle cleaning_;
    TimerHandle looking_;
    TimerHandle saveWork_;
    qint64 lastCount_;
    // The uptime of the start, where the ticks count from.
    double startedAt_ = 0;
    qint64 ownCount_ = -1;
    bool loaded_ = false;
    // Makes the pictures' PNG bytes and thumbnails, and the HTML's texts.
    QThreadPool worker_;
    bool copyPending_ = false;
    // Counts the switch-offs: a copy read before one is not recorded after it.
    quint64 generation_ = 0;
    bool frozen_ = false; // see keepUnsaved
    // The stored history held unpinned entries: it was kept whole.
    bool keptWhole_ = false;
    StoreNotices notices_;
};
