#pragma once

#include "platform/desktop/Workspace.h"
#include "platform/files/FileEvents.h"
#include "platform/storage/StoreNotices.h"
#include "platform/time/Scheduler.h"
#include "tabs/notes/CatNote.h"
#include "tabs/notes/NoteSpans.h"
#include "tabs/notes/NotesDisk.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Clock;
class SerialQueue;

// The user's plain-text notes, kept in notes.json of the app's data folder.
// The file is read when the store is made, and written whole 0.8 s after the
// last change, at once on save(), and at quit (flush()). Main thread only;
// the file itself is read and written on a thread of the store's own
// (NotesDisk), in order, so a file of a hundred thousand notes holds up
// neither the start nor typing.
//
// Another program may change the file meanwhile (a notes folder kept in step
// between machines, a hand edit). Its change is read and merged by one rule
// (NotesMerge) before anything is written over it: `lookDelay` after the
// watched folder says the file changed, and in any case before each save. A
// file another program is still writing is waited for, the notes kept
// meanwhile where the next start finds them (NotesDisk).
class NotesStore : public QObject {
    Q_OBJECT
public:
    static constexpr double saveDelay = 0.8;
    // A program writing the file may send several events: it is read once they stop.
    static constexpr double lookDelay = 0.5;
    // A file being written is looked at this often, heard of or not.
    static constexpr double lookAgainDelay = 1.0;

    // Starts reading `path` (the app's file() unless told otherwise), and
    // once it is read, watches it through `files` when given.
    NotesStore(Clock& clock, Scheduler& scheduler, Workspace& workspace, const QString& path = file(),
               std::unique_ptr<FileEvents> files = {}, QObject* parent = nullptr);
    // Writes a save still pending.
    ~NotesStore() override;

    // The file is still being read: the list holds only the notes made since
    // the start (the file's come before them once read), and saves wait.
    bool loading() const { return loading_; }
    // Waits until the file is read and every write under way has ended, and
    // takes their outcome (and that of a save it started); the quit does so
    // through flush().
    void settle();

    // $XDG_DATA_HOME/Kestrova/notes.json
    static QString file();
    const QString& path() const { return path_; }

    // Every note in store order: the file's, new ones at the end.
    const QList<CatNote>& notes() const { return notes_; }

    // A new note with `text`; for an empty text the first blank note is
    // reused instead, if there is one. Gives the note's identifier.
    QUuid create(const QString& text);
    // A copy of the note with `id`; nothing for none.
    std::optional<CatNote> note(const std::optional<QUuid>& id) const;
    // The notes whose text holds `query` (spaces at its ends ignored; any
    // case, accents count), pinned first, then the latest text change first.
    QList<CatNote> list(const QString& query) const;

    // Sets the text, even an unchanged one, and the time of the change.
    void update(const QUuid& id, const QString& text);
    // The same for a text of spans (a note of megabytes edited in part): it
    // is put together on the store's thread, and the note takes it, with the
    // time of this call, once it is; `done` gets it just before. Until then
    // the note keeps its older text, updates keep their order, and a change
    // from outside waits.
    void update(const QUuid& id, const NoteSpans& text, std::function<void(const QString& text)> done);
    // An update of spans is being put together (of the note `id`): a note's
    // text here may be older than its editor's.
    bool updating() const { return splicing_ > 0; }
    bool updating(const QUuid& id) const { return splicingNotes_.contains(id); }
    void togglePin(const QUuid& id);
    // Stores any value, also one no colour dot offers.
    void setColor(const QUuid& id, qint64 color);
    // Removes the note; saves even when no note had the identifier.
    void remove(const QUuid& id);
    // Removes every blank note; nothing happens when there is none.
    void dropEmpty();

    // Writes the file now, in place of a pending save: the notes as they are
    // now, on the store's thread (while the file is being read, once it is).
    void save();
    // Writes the file now if a save is pending, the last one failed or
    // waited for another program, and waits for it. What cannot be written
    // safely is kept in notes.json.unsaved, which the next start takes in.
    void flush();
    bool savePending() const { return saveWork_.isActive() || saveWanted_; }
    // A failed save is told here once (the notes stay in memory and
    // the next change, or the quit, tries again), a file the load set aside,
    // and a note whose text another program changed too, both kept.
    StoreNotices& notices() { return notices_; }

    // Saves the note as Markdown in the folder "Кот" of the documents and
    // opens it in the user's editor. Nothing at all for a missing or blank
    // note; otherwise `done` runs once, on a later turn of the event loop,
    // with nothing on success or the message to show; `opened`, once the
    // file was saved, as the workspace's outcome of its opening.
    void sendToAppleNotes(const QUuid& id, std::function<void(std::optional<QString> message)> done,
                          Workspace::Outcome opened = {});

Q_SIGNALS:
    // The list changed: a note was added, removed or edited.
    void notesChanged();

private:
    CatNote* find(const QUuid& id);
    // After every operation that may change the list: notifies when it did
    // (`real`) and schedules the save either way.
    void changed(bool real = true);
    // The note was changed here (not only saved): since their file was last
    // taken in, their copy may lack it.
    void changedHere(const QUuid& id);
    // What the store's thread read, merged into the notes; `seen`: the
    // changes made here when it was asked for.
    void adopt(const NotesDisk::Read& read, quint64 seen);
    void takeIn(const NotesDisk::Read& read, const QList<CatNote>& base, quint64 seen, bool first,
                bool& write);
    void setAside(const NotesDisk::Read& read, bool first);
    void watch();
    void fileEvent(const FileEvent& event);
    // Reads the file if another program changed it (`force`: whatever its stamp says).
    void look(bool force);
    // Runs `job` on the store's thread; what it gives back runs here then.
    void onThread(std::function<std::function<void()>()> job);

    Clock& clock_;
    Scheduler& scheduler_;
    Workspace& workspace_;
    QString path_;
    QList<CatNote> notes_;
    TimerHandle saveWork_;
    bool loading_ = true;
    // A save asked for while the file was being read.
    bool saveWanted_ = false;
    // False while something under the file's name that is no file could not
    // be moved out of the way, or whether there is a file cannot be told.
    bool mayWrite_ = true;
    StoreNotices notices_;
    // What the store's thread knows of the file; only its jobs touch it.
    std::shared_ptr<NotesDisk> disk_;
    // Which read of the file the notes took in last: a save made before the
    // latest was taken in is not written.
    int generation_ = 0;
    // Changes made here, counted; and each note changed since their file was
    // last taken in, with the count of its latest change.
    quint64 changes_ = 0;
    QHash<QUuid, quint64> changedSince_;
    // Jobs handed to the thread whose outcome has not come back; texts in
    // spans among them, and what was read meanwhile, taken in after them.
    int underWay_ = 0;
    int splicing_ = 0;
    QHash<QUuid, int> splicingNotes_;
    QList<std::pair<NotesDisk::Read, quint64>> deferred_;
    std::unique_ptr<FileEvents> fileEvents_;
    std::optional<int> watch_;
    TimerHandle lookWork_;
    bool forceLook_ = false;
    // Another program is writing the file: looked at again soon, and saved at the quit.
    bool waiting_ = false;
    bool quitting_ = false;
    // Reads the file, then writes it as often as asked, one job after the other.
    std::unique_ptr<SerialQueue> file_;
};
