#pragma once

#include "platform/desktop/Drops.h"
#include "platform/time/Scheduler.h"
#include "shell/FieldTips.h"

#include <QMimeData>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

// Every drop from another program onto the app's windows (the shelf panel, a
// note, a text field), delivered once its data is in. Qt reads a drop's data
// on the main thread as it delivers it, and waited there 5 s a type for a
// program that stopped answering. One filter on the application follows
// where such a drag is (the widget that took it, as Qt hands it the drag's
// moves, and where); the drop, taken through Drops before Qt sees it, is
// read elsewhere and then played to that widget again with the data in hand
// (its entering, a move and the drop, as Qt delivers them), so each widget
// takes it its own way, and the program hears whether it was taken. A drop
// slow to come is said to be coming, and when nothing could be read a tip
// beside where it was dropped says why, as a paste's does. A text field
// takes a drop as it takes a paste: as much of it (FieldPaste::limitOf, the
// start said), files as their paths, and into the text it was aimed at only
// (TextHolder).
class DropDelivery : public QObject {
    Q_OBJECT
public:
    // The most of a drop's URI list, and of its text, that is read elsewhere
    // than into a text field: about a million files.
    static constexpr qsizetype limit = 64 * 1024 * 1024;

    // Takes the drops `drops` hears from now on; one at a time.
    DropDelivery(Drops& drops, Scheduler& scheduler, QObject* parent = nullptr);
    ~DropDelivery() override;

    // What the tip beside the drop says while its program is handing it
    // over, from `FieldPaste::waitingDelay` after the drop until it ends.
    static QString waitingLine() { return QStringLiteral("Жду, что перетащили…"); }
    // What the tip says of a drop that brought nothing.
    static QString unansweredLine()
    {
        return QStringLiteral("Перетащенное не дошло: программа, откуда тащили, не отвечает");
    }
    static QString slowLine()
    {
        return QStringLiteral("Перетащенное не дошло: программа, откуда тащили, передаёт слишком медленно");
    }
    static QString notGivenLine()
    {
        return QStringLiteral("Перетащенное не дошло: программа, откуда тащили, его не отдала");
    }

    // The line said last, for a look in tests.
    QString lastSaid() const { return lastSaid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where a drag from another program is: the widget that took it (Qt
    // hands the drag's moves to that one alone), in its coordinates, with
    // what the drag offers; its data is Qt's, looked at only for its types.
    struct Over {
        QPointer<QWidget> widget;
        QPointF position;
        Qt::DropActions actions;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        QPointer<const QMimeData> data;
    };

    bool take(const Drops::Drop& drop);
    // `held`: what the field held at the drop, for a field that holds one text after another.
    void deliver(const Drops::Drop& drop, const Over& over, std::optional<quint64> held,
                 const Drops::Contents& contents);
    // Plays the drag to the widget again with `data`; the action it took, or
    // Qt::IgnoreAction when it refused.
    Qt::DropAction replay(const Over& over, const QMimeData& data);
    // Shows `line` beside where it was dropped, for `FieldTips::seconds`
    // unless it is to stay until hidden.
    void say(const Over& over, const QString& line, bool untilHidden = false);

    Drops& drops_;
    Scheduler& scheduler_;
    FieldTips tips_;
    std::optional<Over> over_;
    bool replaying_ = false;
    QString lastSaid_;
    // The last drop taken while it is read, the wait before it is said to be
    // coming, and whether the tip says so now.
    quint64 waitingFor_ = 0;
    TimerHandle waiting_;
    bool waitingSaid_ = false;
};
