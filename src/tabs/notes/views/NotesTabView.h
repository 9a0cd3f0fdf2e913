#pragma once

#include "tabs/notes/NoteSpans.h"
#include "tabs/notes/NoteText.h"

#include <QFutureWatcher>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class Clock;
class EmptyNotePane;
class HotKeys;
class NoteBar;
class NoteEditorBox;
class NoteListView;
class NoteSearchBox;
class NotesStore;
class OpenTips;
class Pasteboard;
class PlainButton;
class QStackedWidget;
class Scheduler;
class ShelfUI;

// The notes page of the shelf panel: a narrow list column (search, a
// new-note button, one row per note) beside the open note's editor and its
// bar. Every change goes to the store; which note is open is the panel's
// (ShelfUI), so the panel's keys and this page speak of the same note. Made
// afresh each time the panel shows the page, with an empty search.
class NotesTabView : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageHeight = 196;
    static constexpr int listWidth = 150;
    // The most of a clipboard's text a new note takes, in bytes of UTF-8.
    static constexpr qsizetype clipboardLimit = 32 * 1024 * 1024;

    // What the page takes from the desktop besides the store.
    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        HotKeys& hotKeys; // what the note key types
        Pasteboard& pasteboard;
    };

    NotesTabView(NotesStore& notes, ShelfUI& ui, const Services& services, QWidget* parent = nullptr);
    // Hands an edit still waiting to the store.
    ~NotesTabView() override;

    // The shelf's "put this text on the shelf"; while unset the row menu greys
    // its "На полку".
    void setAddToShelf(std::function<void(const QString&)> addText);

    // What the page does, as its controls do it.
    void newNote();
    void remove(const QUuid& id);
    // A new note of the clipboard's text, once it is read; a click while it
    // is read makes no second note.
    void fromClipboard();
    void sendApple(const QUuid& id);
    // Shows `text` in the bar in place of the counter for `seconds`; a newer
    // status set meanwhile stays for its own time.
    void flash(const QString& text, double seconds);
    // What the bar says when what the user sent to a note removed elsewhere
    // meanwhile brought it back as a new note.
    static QString keptAsNewLine() { return QStringLiteral("восстановлена"); }

    QString search() const;
    void setSearch(const QString& text);
    std::optional<QString> status() const { return status_; }

    NoteSearchBox* searchBox() const { return search_; }
    PlainButton* newNoteButton() const { return newNote_; }
    NoteListView* list() const { return list_; }
    NoteEditorBox* editorBox() const { return editorBox_; }
    NoteBar* bar() const { return bar_; }
    OpenTips& openTips() const { return *openTips_; }
    EmptyNotePane* emptyPane() const { return empty_; }
    // Whether the editor side shows an open note (else the empty state).
    bool showsNote() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeListSide(const QString& noteKey);
    QWidget* makeEditorSide(const QString& noteKey);
    // Opens the first note of the whole list when the open one is gone.
    void openFirstIfNoneOpen();
    void refresh();
    void refreshList();
    void refreshEditor();
    // Puts the note's `text` in the editor (a window of it, for a huge note),
    // the cursor at its position `at`: `another` note, or the open one as
    // changed elsewhere.
    void loadEditor(const QString& text, qsizetype at, bool another);
    void countOutsideIfChanged();
    void showCounts();
    void editorEdited();
    // The note the editor stands for, removed elsewhere, made again of what
    // the editor holds, with the user's edit.
    void keepAsNew();
    // The edit of a note shown in part handed to the store, and back once in.
    void splice();
    void spliced(const QUuid& id, int edit, const QString& text);
    void finishEdits();
    void setStatus(std::optional<QString> status);

    NotesStore& notes_;
    ShelfUI& ui_;
    Clock& clock_;
    Scheduler& scheduler_;
    Pasteboard& pasteboard_;
    // The editor that opened nothing is said beside the export button.
    OpenTips* openTips_;
    std::function<void(const QString&)> addToShelf_;
    std::optional<QString> status_;
    // The note the editor holds and the stored text its content stands for:
    // the editor writes some characters its own way (a carriage return as a
    // line feed), so its content is compared with the store through this.
    std::optional<QUuid> editorID_;
    QString editorSource_;
    // That note was removed elsewhere while open; the editor, hidden, still holds it.
    bool editorGone_ = false;
    // The note the page itself is removing.
    std::optional<QUuid> removing_;
    // The editor is moving between notes: redraws of the editor side wait.
    bool switching_ = false;
    // Edits of the open note since the editor was filled; an edit handed to
    // the store and not yet back, and whether more were made meanwhile.
    int edits_ = 0;
    bool splicing_ = false;
    bool spliceWanted_ = false;
    // The text of a huge note before and after the editor's window whose
    // counts are counted, and those counts once counted.
    struct OutsideCounts {
        NoteText::Counts head;
        NoteText::Counts rest;
    };
    NoteSpans countedHead_;
    NoteSpans countedRest_;
    std::optional<OutsideCounts> outsideCounts_ = OutsideCounts{};
    QFutureWatcher<OutsideCounts>* outsideCount_ = nullptr;
    // The page came into view while the notes were still being read.
    bool openWhenRead_ = false;
    // The clipboard is being read for a new note.
    bool readingClipboard_ = false;

    NoteSearchBox* search_ = nullptr;
    PlainButton* newNote_ = nullptr;
    NoteListView* list_ = nullptr;
    QStackedWidget* editorSide_ = nullptr;
    QWidget* notePane_ = nullptr;
    NoteEditorBox* editorBox_ = nullptr;
    NoteBar* bar_ = nullptr;
    EmptyNotePane* empty_ = nullptr;
};
