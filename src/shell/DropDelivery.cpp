#include "shell/DropDelivery.h"

#include "platform/desktop/PasteboardData.h"
#include "platform/log/DebugLog.h"
#include "shell/DroppedData.h"
#include "shell/FieldPaste.h"
#include "shell/TextHolder.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QScopedValueRollback>
#include <QWidget>

DropDelivery::DropDelivery(Drops& drops, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , drops_(drops)
    , scheduler_(scheduler)
    , tips_(scheduler)
{
    drops_.onDrop = [this](const Drops::Drop& drop) { return take(drop); };
    qApp->installEventFilter(this);
}

DropDelivery::~DropDelivery()
{
    drops_.onDrop = nullptr;
    if (qApp)
        qApp->removeEventFilter(this);
}

bool DropDelivery::eventFilter(QObject* watched, QEvent* event)
{
    tips_.look(watched, event);
    switch (event->type()) {
    case QEvent::DragMove: {
        const auto* move = static_cast<QDragMoveEvent*>(event);
        // A drag of the app's own is Qt's to deliver: it holds the data.
        if (replaying_ || !watched->isWidgetType() || move->source())
            return false;
        over_ = Over{static_cast<QWidget*>(watched),
                     move->position(),
                     move->possibleActions(),
                     move->buttons(),
                     move->modifiers(),
                     move->mimeData()};
        return false;
    }
    case QEvent::DragLeave:
    case QEvent::Drop:
        if (!replaying_)
            over_.reset();
        return false;
    default:
        return false;
    }
}

bool DropDelivery::take(const Drops::Drop& drop)
{
    // Dropped where nothing took the drag, or offering nothing the app
    // reads: Qt refuses it, asking the program for nothing.
    if (!over_ || !over_->widget || !over_->data)
        return false;
    const QStringList types = over_->data->formats();
    if (!types.contains(PasteboardData::uriList) && !types.contains(QStringLiteral("text/plain")))
        return false;
    const Over over = *std::exchange(over_, std::nullopt);
    // What went wrong with the drop before is no news about this one.
    tips_.hide();
    // A text field takes as much of a drop as of a paste.
    const QWidget* field = FieldPaste::fieldOf(over.widget);
    std::optional<quint64> held;
    if (const auto* holder = dynamic_cast<const TextHolder*>(field))
        held = holder->heldText();
    waitingFor_ = drop.id;
    waiting_ = scheduler_.after(FieldPaste::waitingDelay, [this, over] {
        say(over, waitingLine(), true);
        waitingSaid_ = true;
    });
    drops_.read(
        drop, types, field ? FieldPaste::limitOf(field) : limit, this,
        [this, drop, over, held](const Drops::Contents& contents) { deliver(drop, over, held, contents); });
    return true;
}

void DropDelivery::deliver(const Drops::Drop& drop, const Over& over, std::optional<quint64> held,
                           const Drops::Contents& contents)
{
    if (drop.id == waitingFor_) {
        waitingFor_ = 0;
        waiting_.cancel();
        if (waitingSaid_)
            tips_.hide();
    }
    QWidget* field = over.widget ? FieldPaste::fieldOf(over.widget) : nullptr;
    // Files read as their paths in a field, whatever else their program offers.
    const DroppedData data(contents, field != nullptr);
    if (data.formats().isEmpty()) {
        drops_.finish(drop, Qt::IgnoreAction);
        say(over, contents.slow ? slowLine() : contents.unanswered ? unansweredLine() : notGivenLine());
        return;
    }
    // Aimed at a text the field no longer holds.
    if (const auto* holder = dynamic_cast<const TextHolder*>(field);
        holder && held && holder->heldText() != *held) {
        drops_.finish(drop, Qt::IgnoreAction);
        say(over, holder->anotherTextLine());
        return;
    }
    const Qt::DropAction action = over.widget ? replay(over, data) : Qt::IgnoreAction;
    drops_.finish(drop, action);
    if (action != Qt::IgnoreAction && field && contents.text && contents.text->cut)
        say(over, FieldPaste::cutLine());
}

Qt::DropAction DropDelivery::replay(const Over& over, const QMimeData& data)
{
    const QScopedValueRollback<bool> replaying(replaying_, true);
    const QPoint at = over.position.toPoint();
    // Sent where Qt sent the moves; Qt passes each on to the widget that
    // takes the drag, as it does a drag of its own.
    QDragEnterEvent enter(at, over.actions, &data, over.buttons, over.modifiers);
    QApplication::sendEvent(over.widget, &enter);
    if (!enter.isAccepted() || !over.widget)
        return Qt::IgnoreAction;
    QDragMoveEvent move(at, over.actions, &data, over.buttons, over.modifiers);
    QApplication::sendEvent(over.widget, &move);
    if (!over.widget)
        return Qt::IgnoreAction;
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(over.widget, &leave);
        return Qt::IgnoreAction;
    }
    QDropEvent dropped(over.position, over.actions, &data, over.buttons, over.modifiers);
    QApplication::sendEvent(over.widget, &dropped);
    return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
}

void DropDelivery::say(const Over& over, const QString& line, bool untilHidden)
{
    waitingSaid_ = false;
    lastSaid_ = line;
    DebugLog::write("drop", line);
    if (!over.widget)
        return;
    // A text edit's own, not its viewport's, which takes its drags.
    QWidget* field = FieldPaste::fieldOf(over.widget);
    tips_.say(field ? *field : *over.widget, line, untilHidden);
}
