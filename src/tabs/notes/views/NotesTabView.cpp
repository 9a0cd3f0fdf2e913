#include "tabs/notes/views/NotesTabView.h"

#include "platform/desktop/Pasteboard.h"
#include "platform/input/HotKeys.h"
#include "platform/input/KeyCodes.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "shelf/panel/ShelfUI.h"
#include "shell/OpenTips.h"
#include "shell/PlainButton.h"
#include "tabs/notes/NoteText.h"
#include "tabs/notes/NotesStore.h"
#include "tabs/notes/views/EmptyNotePane.h"
#include "tabs/notes/views/NoteBar.h"
#include "tabs/notes/views/NoteEditor.h"
#include "tabs/notes/views/NoteEditorBox.h"
#include "tabs/notes/views/NoteListView.h"
#include "tabs/notes/views/NoteLook.h"
#include "tabs/notes/views/NoteSearchBox.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPromise>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTextCursor>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

constexpr double shortStatus = 2;
constexpr double failureStatus = 6;
constexpr double sendingStatus = 30;
constexpr double readingStatusDelay = 0.3;

} // namespace

NotesTabView::NotesTabView(NotesStore& notes, ShelfUI& ui, const Services& services, QWidget* parent)
    : QWidget(parent)
    , notes_(notes)
    , ui_(ui)
    , clock_(services.clock)
    , scheduler_(services.scheduler)
    , pasteboard_(services.pasteboard)
    , openTips_(new OpenTips(services.scheduler, this))
{
    setFixedHeight(pageHeight);
    const QString noteKey = NoteLook::noteKey(services.hotKeys.character(KeyCode::grave));
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(10);
    page->addWidget(makeListSide(noteKey));
    page->addWidget(makeEditorSide(noteKey), 1);

    connect(&notes_, &NotesStore::notesChanged, this, &NotesTabView::refresh);
    connect(&ui_, &ShelfUI::noteIDChanged, this, &NotesTabView::refresh);
    connect(&ui_, &ShelfUI::focusTickChanged, this, [this] {
        if (showsNote())
            editorBox_->editor()->setFocus(Qt::OtherFocusReason);
    });
    refresh();
}

QWidget* NotesTabView::makeListSide(const QString& noteKey)
{
    auto* side = new QWidget(this);
    side->setFixedWidth(listWidth);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    search_ = new NoteSearchBox(side);
    newNote_ = NoteLook::iconButton(QStringLiteral("plus"), QStringLiteral("Новая заметка (") + noteKey + u')', side);
    header->addWidget(search_, 1);
    header->addWidget(newNote_);
    column->addLayout(header);

    list_ = new NoteListView(side);
    column->addWidget(list_, 1);

    connect(search_->field(), &QLineEdit::textChanged, this, &NotesTabView::refreshList);
    connect(newNote_, &PlainButton::clicked, this, &NotesTabView::newNote);
    list_->onOpen = [this](const QUuid& id) { ui_.setNoteID(id); };
    list_->onTogglePin = [this](const QUuid& id) { notes_.togglePin(id); };
    list_->onCopy = [this](const QString& text) {
        auto* data = new QMimeData;
        data->setText(text);
        pasteboard_.setContents(data);
    };
    list_->onDelete = [this](const QUuid& id) { remove(id); };
    return side;
}

QWidget* NotesTabView::makeEditorSide(const QString& noteKey)
{
    editorSide_ = new QStackedWidget(this);

    notePane_ = new QWidget(editorSide_);
    auto* column = new QVBoxLayout(notePane_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    editorBox_ = new NoteEditorBox(notePane_);
    bar_ = new NoteBar(notePane_);
    column->addWidget(editorBox_, 1);
    column->addWidget(bar_);
    editorSide_->addWidget(notePane_);

    empty_ = new EmptyNotePane(noteKey, editorSide_);
    editorSide_->addWidget(empty_);

    connect(editorBox_->editor(), &QPlainTextEdit::textChanged, this, &NotesTabView::editorEdited);
    connect(editorBox_->editor(), &NoteEditor::replaced, this, &NotesTabView::editorEdited);
    connect(editorBox_->editor(), &NoteEditor::loaded, this, &NotesTabView::countOutsideIfChanged);
    outsideCount_ = new QFutureWatcher<OutsideCounts>(this);
    connect(outsideCount_, &QFutureWatcherBase::finished, this, [this] {
        if (outsideCount_->future().resultCount() == 0)
            return;
        outsideCounts_ = outsideCount_->result();
        showCounts();
    });
    connect(empty_->newNoteButton(), &PlainButton::clicked, this, &NotesTabView::newNote);
    // The bar acts on the note open when it is clicked.
    const auto onOpen = [this](auto action) {
        return [this, action] {
            if (const std::optional<QUuid> id = ui_.noteID())
                action(*id);
        };
    };
    bar_->onColor = [this](qint64 index) {
        if (const std::optional<QUuid> id = ui_.noteID())
            notes_.setColor(*id, index);
    };
    bar_->onPin = onOpen([this](const QUuid& id) { notes_.togglePin(id); });
    bar_->onFromClipboard = [this] { fromClipboard(); };
    bar_->onExport = onOpen([this](const QUuid& id) { sendApple(id); });
    bar_->onDelete = onOpen([this](const QUuid& id) { remove(id); });
    return editorSide_;
}

NotesTabView::~NotesTabView()
{
    const QScopedValueRollback<bool> switching(switching_, true);
    editorBox_->editor()->leave();
    finishEdits();
}

void NotesTabView::setAddToShelf(std::function<void(const QString&)> addText)
{
    list_->onShelve = std::move(addText);
}

void NotesTabView::newNote()
{
    setSearch(QString());
    ui_.setNoteID(notes_.create(QString()));
    ui_.countFocusTick();
}

void NotesTabView::remove(const QUuid& id)
{
    const QList<CatNote> shown = notes_.list(search());
    qsizetype position = 0;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown[i].id == id)
            position = i;
    // What was held back for the note (keys typed while a paste was waited
    // for) goes with it; what is still on its way lands nowhere.
    if (editorID_ == id)
        editorBox_->editor()->leave();
    const QScopedValueRollback<std::optional<QUuid>> removing(removing_, id);
    notes_.remove(id);
    if (ui_.noteID() != id)
        return;
    // The note that moves into the gap opens; after the last row, the new last row.
    const QList<CatNote> after = notes_.list(search());
    ui_.setNoteID(after.isEmpty() ? std::nullopt
                                  : std::optional<QUuid>(after[std::min(position, after.size() - 1)].id));
}

void NotesTabView::fromClipboard()
{
    if (readingClipboard_)
        return;
    readingClipboard_ = true;
    // Another program's copy comes when its owner answers: a while, for a
    // hung one; the bar says so meanwhile.
    const QString reading = QStringLiteral("читаю буфер…");
    scheduler_.post(readingStatusDelay, this, [this, reading] {
        if (readingClipboard_)
            setStatus(reading);
    });
    pasteboard_.readPaste(Pasteboard::Source::clipboard, clipboardLimit, this, [this, reading](Pasteboard::Paste paste) {
        readingClipboard_ = false;
        if (status_ == reading)
            setStatus(std::nullopt);
        const QString text = paste.text ? paste.text->text : QString();
        if (NoteText::isBlank(text)) {
            if (paste.unanswered)
                flash(QStringLiteral("буфер не ответил"), failureStatus);
            else
                flash(QStringLiteral("в буфере нет текста"), shortStatus);
            return;
        }
        setSearch(QString());
        ui_.setNoteID(notes_.create(text));
        flash(paste.text->cut ? QStringLiteral("из буфера, только начало") : QStringLiteral("из буфера"),
              shortStatus);
    });
}

void NotesTabView::sendApple(const QUuid& id)
{
    // The store saves no blank note: nothing is under way to announce.
    const std::optional<CatNote> note = notes_.note(id);
    if (!note || NoteText::isBlank(note->text))
        return;
    flash(QStringLiteral("отправляю…"), sendingStatus);
    notes_.sendToAppleNotes(
        id,
        [page = QPointer<NotesTabView>(this)](std::optional<QString> message) {
            if (!page)
                return;
            if (message)
                page->flash(*message, failureStatus);
            else
                page->flash(QStringLiteral("сохранено в «Кот» ✓"), shortStatus);
        },
        openTips_->beside(*bar_->exportButton(), OpenTips::noProgramLine()));
}

void NotesTabView::flash(const QString& text, double seconds)
{
    setStatus(text);
    scheduler_.post(seconds, this, [this, text] {
        if (status_ == text)
            setStatus(std::nullopt);
    });
}

QString NotesTabView::search() const
{
    return search_->field()->text();
}

void NotesTabView::setSearch(const QString& text)
{
    search_->field()->setText(text);
}

bool NotesTabView::showsNote() const
{
    return editorSide_->currentWidget() == notePane_;
}

void NotesTabView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        openFirstIfNoneOpen();
}

void NotesTabView::openFirstIfNoneOpen()
{
    if (notes_.note(ui_.noteID()))
        return;
    const QList<CatNote> all = notes_.list(QString());
    // Shown before the notes were read: the first opens once they are.
    openWhenRead_ = all.isEmpty() && notes_.loading();
    ui_.setNoteID(all.isEmpty() ? std::nullopt : std::optional<QUuid>(all.front().id));
}

void NotesTabView::refresh()
{
    if (openWhenRead_ && !notes_.loading()) {
        openWhenRead_ = false;
        const std::optional<QUuid> before = ui_.noteID();
        openFirstIfNoneOpen();
        if (ui_.noteID() != before)
            return; // the change redrew the page
    }
    refreshList();
    refreshEditor();
}

void NotesTabView::refreshList()
{
    list_->setNotes(notes_.list(search()), clock_.now(), clock_.timeZone());
    list_->setOpenID(ui_.noteID());
    list_->setEmptyText(search().isEmpty() ? QStringLiteral("Пока пусто") : QStringLiteral("Не нашлось"));
}

void NotesTabView::refreshEditor()
{
    // The editor is moving between notes: the page is redrawn once it has.
    if (switching_)
        return;
    // The keys held back for the note left (typed while a paste was waited
    // for) go into it first, before the editor stands for another.
    if (editorID_ && ui_.noteID() != editorID_) {
        const QScopedValueRollback<bool> switching(switching_, true);
        editorBox_->editor()->leave();
    }
    // The note to open has an edit of its own still being put together (it
    // was left a moment ago): waited for, so the editor never starts from an
    // older text. Taking it in may have refreshed the page already.
    if (const std::optional<QUuid> id = ui_.noteID(); id && id != editorID_ && notes_.updating(*id)) {
        notes_.settle();
        if (ui_.noteID() == editorID_)
            return;
    }
    const std::optional<CatNote> note = notes_.note(ui_.noteID());
    if (!note || editorID_ != note->id)
        finishEdits();
    if (!note) {
        // Removed elsewhere (by another program, or as a blank note when
        // the panel closed) while open: the editor, hidden, still stands
        // for it, so what the user sent it and is still on its way (a
        // paste, a drop, the keys held for a paste) lands in a note
        // (editorEdited). Removed here, or left: nothing lands.
        if (editorID_ && editorID_ == ui_.noteID() && editorID_ != removing_) {
            editorGone_ = true;
        } else if (editorID_) {
            editorID_.reset();
            editorGone_ = false;
            editorBox_->editor()->unload();
        }
        editorSide_->setCurrentWidget(empty_);
        return;
    }
    const bool otherNote = editorID_ != note->id;
    editorID_ = note->id;
    editorGone_ = false;
    // A note opens at its end, the cursor there; a note changed elsewhere
    // keeps the cursor where it was in it. While the store puts together an
    // edit, it may hold an older text: the editor is ahead.
    const NoteEditor* editor = editorBox_->editor();
    if (otherNote)
        loadEditor(note->text, note->text.size(), true);
    else if (!notes_.updating() && editorSource_ != note->text)
        loadEditor(note->text, editor->notePosition(editor->textCursor().position()), false);
    editorBox_->setTint(NoteLook::noteColor(note->color));
    bar_->setNote(*note);
    editorSide_->setCurrentWidget(notePane_);
}

void NotesTabView::loadEditor(const QString& text, qsizetype at, bool another)
{
    editorSource_ = text;
    edits_ = 0;
    if (another)
        editorBox_->editor()->load(text, at);
    else
        editorBox_->editor()->reload(text, at);
}

void NotesTabView::countOutsideIfChanged()
{
    // A note in part: the text before and after the window is counted anew
    // only when it changed.
    const NoteEditor* editor = editorBox_->editor();
    if (editor->head() == countedHead_ && editor->rest() == countedRest_) {
        showCounts();
        return;
    }
    countedHead_ = editor->head();
    countedRest_ = editor->rest();
    outsideCounts_.reset();
    if (countedHead_.isEmpty() && countedRest_.isEmpty()) {
        // A count still under way is of a text no longer beside the editor.
        outsideCount_->setFuture(QFuture<OutsideCounts>());
        outsideCounts_ = OutsideCounts{};
        showCounts();
        return;
    }
    // Counting millions of characters takes a while: done off the main
    // thread, the counter shows dots meanwhile. A newer count replaces it.
    auto promise = std::make_shared<QPromise<OutsideCounts>>();
    outsideCount_->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, head = countedHead_, rest = countedRest_] {
        promise->addResult(OutsideCounts{head.counts(), rest.counts()});
        promise->finish();
    });
    showCounts();
}

void NotesTabView::showCounts()
{
    if (!outsideCounts_) {
        bar_->setCounts(std::nullopt);
        return;
    }
    const NoteText::Counts shown = NoteText::counts(editorBox_->editor()->shown());
    bar_->setCounts(outsideCounts_->head + shown + outsideCounts_->rest);
}

void NotesTabView::editorEdited()
{
    const NoteEditor* editor = editorBox_->editor();
    if (editor->loading() || !editorID_)
        return;
    if (editorGone_) {
        if (editor->editedByUser())
            keepAsNew();
        return;
    }
    ++edits_;
    if (!editor->showsPart() && !splicing_) {
        // The whole note is in the editor: it goes to the store as it is.
        editorSource_ = editor->shown();
        notes_.update(*editorID_, editorSource_);
    } else {
        splice();
    }
    countOutsideIfChanged();
}

void NotesTabView::keepAsNew()
{
    // An edit beats a delete made on a copy that never had it, as the
    // store's merge has it: the note comes back, as a new one, with it,
    // and opens in its place.
    const QString text = editorBox_->editor()->note();
    const bool open = ui_.noteID() == editorID_;
    {
        const QScopedValueRollback<bool> switching(switching_, true);
        editorID_ = notes_.create(text);
    }
    editorGone_ = false;
    editorSource_ = text;
    edits_ = 0;
    spliceWanted_ = false;
    splicing_ = false;
    if (open)
        ui_.setNoteID(editorID_);
    countOutsideIfChanged();
    flash(keptAsNewLine(), failureStatus);
}

void NotesTabView::splice()
{
    // The store puts a note shown in part together on its thread, so no
    // keystroke waits for megabytes to be copied. One at a time: what is
    // typed meanwhile goes in with the next, once this one is in.
    if (splicing_) {
        spliceWanted_ = true;
        return;
    }
    splicing_ = true;
    notes_.update(*editorID_, editorBox_->editor()->spans(),
                  [page = QPointer<NotesTabView>(this), id = *editorID_, edit = edits_](const QString& text) {
                      if (page)
                          page->spliced(id, edit, text);
                  });
}

void NotesTabView::spliced(const QUuid& id, int edit, const QString& text)
{
    if (editorID_ != id)
        return;
    splicing_ = false;
    editorSource_ = text;
    if (std::exchange(spliceWanted_, false)) {
        splice();
        return;
    }
    // Nothing typed since: the editor's head and rest are kept in the text
    // the store now holds.
    if (edit == edits_)
        editorBox_->editor()->rebase(text);
}

void NotesTabView::finishEdits()
{
    // What was typed while the last edit was put together goes in before
    // the editor takes another note.
    if (std::exchange(spliceWanted_, false) && editorID_)
        notes_.update(*editorID_, editorBox_->editor()->spans(), {});
    splicing_ = false;
}

void NotesTabView::setStatus(std::optional<QString> status)
{
    status_ = std::move(status);
    bar_->setStatus(status_);
}
