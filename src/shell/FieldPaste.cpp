#include "shell/FieldPaste.h"

#include "platform/log/DebugLog.h"
#include "shell/TextHolder.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// Qt's own paste hands the text to the field's insertFromMimeData, which a
// field of the app may take its own way (the note editor does); it is
// protected, so it is reached through a member pointer named here.
struct PlainInsert : QPlainTextEdit {
    using QPlainTextEdit::insertFromMimeData;
};
struct RichInsert : QTextEdit {
    using QTextEdit::insertFromMimeData;
};

// The text edit `widget` is the viewport of, if any.
QWidget* textEditOfViewport(QObject* widget)
{
    QObject* parent = widget->parent();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(parent); plain && plain->viewport() == widget)
        return plain;
    if (auto* rich = qobject_cast<QTextEdit*>(parent); rich && rich->viewport() == widget)
        return rich;
    return nullptr;
}

bool editable(const QWidget* field)
{
    if (!field || !field->isEnabled())
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(field))
        return !rich->isReadOnly();
    return false;
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// A one-line field takes a text's lines side by side; the break that ends
// a copied line is no part of it (it became a trailing blank: a name saved
// as "Мурзик ", a time "12:30" refused).
QString oneLine(QString text)
{
    while (!text.isEmpty() && isLineBreak(text.back()))
        text.chop(1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : text)
        if (isLineBreak(c))
            c = u' ';
    return text;
}

// Qt's own paste into a line edit is an undo step of its own; QLineEdit's
// insert joins the text to the typing before it. A move of the cursor
// closes a step: the cursor steps aside and back, the selection as it was.
void closeUndoStep(QLineEdit* line)
{
    if (line->text().isEmpty() || !line->inputMask().isEmpty())
        return;
    const int cursor = line->cursorPosition();
    const int start = line->selectionStart();
    const int length = int(line->selectedText().size());
    line->setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
    line->setCursorPosition(cursor);
    if (length > 0)
        line->setSelection(cursor == start ? start + length : start, cursor == start ? -length : length);
}

// What the text edits' menus act on, for either kind.
struct TextActions {
    bool undo = false, redo = false, selection = false, empty = true;
    std::function<void()> doUndo, doRedo, cut, copy, remove, selectAll;
};

// `act` done to the field, if it still lives when the menu's choice comes.
template <class Field, class Act>
std::function<void()> onField(Field* field, Act act)
{
    return [target = QPointer<Field>(field), act] {
        if (target)
            act(target.data());
    };
}

template <class Edit>
TextActions actionsOf(Edit* edit)
{
    TextActions actions;
    if (const auto* holder = dynamic_cast<const TextHolder*>(edit)) {
        actions.undo = holder->canUndo();
        actions.redo = holder->canRedo();
        actions.doUndo = onField(edit, [](Edit* e) { dynamic_cast<TextHolder*>(e)->undoEdit(); });
        actions.doRedo = onField(edit, [](Edit* e) { dynamic_cast<TextHolder*>(e)->redoEdit(); });
    } else {
        actions.undo = edit->document()->isUndoAvailable();
        actions.redo = edit->document()->isRedoAvailable();
        actions.doUndo = onField(edit, [](Edit* e) { e->undo(); });
        actions.doRedo = onField(edit, [](Edit* e) { e->redo(); });
    }
    actions.selection = edit->textCursor().hasSelection();
    actions.empty = edit->document()->isEmpty();
    actions.cut = onField(edit, [](Edit* e) { e->cut(); });
    actions.copy = onField(edit, [](Edit* e) { e->copy(); });
    actions.remove = onField(edit, [](Edit* e) { e->textCursor().removeSelectedText(); });
    actions.selectAll = onField(edit, [](Edit* e) { e->selectAll(); });
    return actions;
}

QString withKeys(const QString& title, QKeySequence::StandardKey key)
{
    const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
    return keys.isEmpty() ? title : title + u'\t' + keys;
}

} // namespace

FieldPaste::FieldPaste(Pasteboard& pasteboard, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , pasteboard_(pasteboard)
    , scheduler_(scheduler)
    , tips_(scheduler)
{
    qApp->installEventFilter(this);
}

FieldPaste::~FieldPaste()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QWidget* FieldPaste::fieldOf(QObject* widget)
{
    if (!widget || !widget->isWidgetType())
        return nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line;
    if (qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget))
        return static_cast<QWidget*>(widget);
    if (QWidget* edit = textEditOfViewport(widget))
        return edit;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        return spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    return nullptr;
}

qsizetype FieldPaste::limitOf(const QWidget* field)
{
    const auto* line = qobject_cast<const QLineEdit*>(field);
    return line ? qsizetype(line->maxLength()) * 4 : editorLimit;
}

bool FieldPaste::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == TextHolder::anotherTextComing()) {
        // Pastes pressed among the keys let in are asked for this text
        // too, and the keys after them go in with them.
        const QWidget* field = fieldOf(watched);
        for (Pending& pending : pending_)
            if (field && pending.field == field)
                letIn(pending);
        return true;
    }
    if (hold(watched, event))
        return true;
    if (!replaying_)
        tips_.look(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
            return false;
        QWidget* field = fieldOf(watched);
        if (!editable(field))
            return false;
        paste(field, Pasteboard::Source::clipboard);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton)
            return false;
        // Where the text shows: a line edit, a text edit's viewport.
        QWidget* field = qobject_cast<QLineEdit*>(watched) ? static_cast<QWidget*>(watched)
                                                           : textEditOfViewport(watched);
        if (!editable(field))
            return false;
        if (event->type() != QEvent::MouseButtonRelease)
            return true;
        // The selection goes in where the click was, as Qt puts it.
        const QPoint at = mouse->position().toPoint();
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            line->deselect();
            line->setCursorPosition(line->cursorPositionAt(at));
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
            plain->setTextCursor(plain->cursorForPosition(at));
        } else if (auto* rich = qobject_cast<QTextEdit*>(field)) {
            rich->setTextCursor(rich->cursorForPosition(at));
        }
        field->setFocus(Qt::MouseFocusReason);
        paste(field, Pasteboard::Source::selection);
        return true;
    }
    case QEvent::ContextMenu: {
        if (!watched->isWidgetType())
            return false;
        QWidget* field = fieldOf(watched);
        if (!editable(field))
            return false;
        // A field whose menu is the app's own, or none, keeps it; a viewport's is its text edit's.
        const QWidget* asked = textEditOfViewport(watched) ? field : static_cast<QWidget*>(watched);
        if (asked->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        showMenu(field, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    default:
        return false;
    }
}

void FieldPaste::paste(QWidget* field, Pasteboard::Source source)
{
    if (replaying_ && unanswered_ == source)
        return;
    if (Pending* before = pendingFor(field); before && before->holding) {
        before->after.append([self = QPointer<FieldPaste>(this), target = QPointer<QWidget>(field), source] {
            if (self && target)
                self->paste(target, source);
        });
        return;
    }
    Pending& pending = pending_.emplace_back();
    pending.asked = ++asked_;
    pending.field = field;
    pending.source = source;
    if (const auto* holder = dynamic_cast<const TextHolder*>(field))
        pending.held = holder->heldText();
    pending.waiting = scheduler_.after(waitingDelay, [this, target = QPointer<QWidget>(field)] {
        if (target)
            say(target, waitingLine(), true);
    });
    // May be answered at once: `pending` is not looked at after.
    pasteboard_.readPaste(
        source, limitOf(field), this,
        [self = QPointer<FieldPaste>(this), asked = pending.asked](const Pasteboard::Paste& read) {
            if (self)
                self->answered(asked, read);
        });
}

FieldPaste::Pending* FieldPaste::pendingFor(const QWidget* field)
{
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
        if (field && it->field == field)
            return &*it;
    return nullptr;
}

bool FieldPaste::hold(QObject* watched, QEvent* event)
{
    if (pending_.empty())
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        // A click ends the holds: what was typed goes in now, where it was.
        for (Pending& pending : pending_)
            letIn(pending);
        return false;
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::InputMethod) ||
        !watched->isWidgetType())
        return false;
    const QWidget* field = fieldOf(watched);
    const auto pending = std::find_if(pending_.rbegin(), pending_.rend(),
                                      [field](const Pending& p) { return field && p.field == field; });
    if (pending == pending_.rend())
        return false;
    // The Escape that gives the wait up is taken by it: it goes on to
    // nothing else (the panel it is in would close on it).
    if (type == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        callOff(std::prev(pending.base()));
        return true;
    }
    if (!pending->holding)
        return false;
    pending->after.append([target = QPointer<QObject>(watched), held = std::shared_ptr<QEvent>(event->clone())] {
        if (target)
            QCoreApplication::sendEvent(target, held.get());
    });
    return true;
}

void FieldPaste::letIn(Pending& pending)
{
    pending.holding = false;
    replay(std::exchange(pending.after, {}));
}

void FieldPaste::answered(quint64 asked, const Pasteboard::Paste& read)
{
    const auto it =
        std::find_if(pending_.begin(), pending_.end(), [asked](const Pending& p) { return p.asked == asked; });
    // Given up on meanwhile.
    if (it == pending_.end())
        return;
    const Pending done = std::move(*it);
    pending_.erase(it);
    tips_.hide();
    if (!done.field)
        return;
    // The field holds another text now: the paste goes nowhere. The keys
    // typed after it for the text it was aimed at went in before that text
    // left; any held since were typed for the one it holds now.
    if (const auto* holder = dynamic_cast<const TextHolder*>(done.field.data());
        holder && done.held && holder->heldText() != *done.held)
        say(done.field, holder->anotherTextLine());
    else
        insert(done.field, read);
    const QScopedValueRollback<std::optional<Pasteboard::Source>> unanswered(
        unanswered_, read.unanswered ? std::optional(done.source) : std::nullopt);
    replay(done.after);
}

void FieldPaste::callOff(std::list<Pending>::iterator pending)
{
    const QList<std::function<void()>> held = std::move(pending->after);
    pending_.erase(pending);
    tips_.hide();
    DebugLog::write("paste", "вставка отменена");
    replay(held);
}

void FieldPaste::replay(const QList<std::function<void()>>& held)
{
    const QScopedValueRollback<bool> replaying(replaying_, true);
    for (const std::function<void()>& act : held)
        act();
}

void FieldPaste::insert(QWidget* field, const Pasteboard::Paste& read)
{
    if (!editable(field))
        return;
    auto* line = qobject_cast<QLineEdit*>(field);
    const QString text = read.text ? (line ? oneLine(read.text->text) : read.text->text) : QString();
    if (text.isEmpty()) {
        say(field, read.unanswered ? unansweredLine() : nothingLine());
        return;
    }
    bool cut = read.text->cut;
    if (line) {
        const QString before = line->text();
        const QString replaced = line->selectedText();
        const qsizetype room = line->maxLength() - (before.size() - replaced.size());
        closeUndoStep(line);
        // Through insert: the field's length and validator have their say.
        line->insert(text);
        closeUndoStep(line);
        if (line->text() == before && text != replaced) {
            say(field, room <= 0 ? cutLine() : refusedLine());
            return;
        }
        cut = cut || text.size() > room;
        DebugLog::write("paste", "вставлено символов:", std::min(text.size(), room));
    } else {
        QMimeData data;
        data.setText(text);
        if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
            void (QPlainTextEdit::*insertFrom)(const QMimeData*) = &PlainInsert::insertFromMimeData;
            (plain->*insertFrom)(&data);
        } else if (auto* rich = qobject_cast<QTextEdit*>(field)) {
            void (QTextEdit::*insertFrom)(const QMimeData*) = &RichInsert::insertFromMimeData;
            (rich->*insertFrom)(&data);
        }
        DebugLog::write("paste", "вставлено символов:", text.size());
    }
    if (cut)
        say(field, cutLine());
}

QMenu* FieldPaste::showMenu(QWidget* field, const QPoint& globalPos)
{
    auto* menu = new QMenu(field);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    TextActions actions;
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        // A hidden text is neither cut nor copied, as Qt's menu has it.
        const bool shown = line->echoMode() == QLineEdit::Normal;
        actions.undo = line->isUndoAvailable();
        actions.redo = line->isRedoAvailable();
        actions.selection = line->hasSelectedText() && shown;
        actions.empty = line->text().isEmpty();
        actions.doUndo = onField(line, [](QLineEdit* l) { l->undo(); });
        actions.doRedo = onField(line, [](QLineEdit* l) { l->redo(); });
        actions.cut = onField(line, [](QLineEdit* l) { l->cut(); });
        actions.copy = onField(line, [](QLineEdit* l) { l->copy(); });
        actions.remove = onField(line, [](QLineEdit* l) { l->del(); });
        actions.selectAll = onField(line, [](QLineEdit* l) { l->selectAll(); });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        actions = actionsOf(plain);
    } else if (auto* rich = qobject_cast<QTextEdit*>(field)) {
        actions = actionsOf(rich);
    }
    const auto add = [menu](const QString& title, QKeySequence::StandardKey key, bool enabled,
                            std::function<void()> act) {
        QAction* action = menu->addAction(withKeys(title, key));
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, menu, std::move(act));
    };
    add(QStringLiteral("Отменить"), QKeySequence::Undo, actions.undo, actions.doUndo);
    add(QStringLiteral("Повторить"), QKeySequence::Redo, actions.redo, actions.doRedo);
    menu->addSeparator();
    add(QStringLiteral("Вырезать"), QKeySequence::Cut, actions.selection, actions.cut);
    add(QStringLiteral("Копировать"), QKeySequence::Copy, actions.selection, actions.copy);
    // Always offered: whether the clipboard holds a text is known only once it is read.
    add(QStringLiteral("Вставить"), QKeySequence::Paste, true,
        [self = QPointer<FieldPaste>(this), target = QPointer<QWidget>(field)] {
            if (self && target)
                self->paste(target, Pasteboard::Source::clipboard);
        });
    add(QStringLiteral("Удалить"), QKeySequence::UnknownKey, actions.selection, actions.remove);
    menu->addSeparator();
    add(QStringLiteral("Выделить всё"), QKeySequence::SelectAll, !actions.empty, actions.selectAll);
    menu->popup(globalPos);
    return menu;
}

void FieldPaste::say(QWidget* field, const QString& line, bool untilAnswered)
{
    lastSaid_ = line;
    DebugLog::write("paste", line);
    tips_.say(*field, line, untilAnswered);
}
