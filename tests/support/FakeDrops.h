#pragma once

#include "platform/desktop/Drops.h"

#include <QList>
#include <QMimeData>
#include <QPointer>

#include <utility>

// Drops of the test's own: `drop` stands for another program's drop arriving
// (and says whether it was taken), `answer` for that program's answer to the
// read under way; `asked` holds the types each read asked for, `limits` how
// much of them, `finished` how each drop ended. `DragData` is a drag's data as Qt holds another
// program's: its types known, each read of its content counted, and nothing
// in it (the program is not asked).
class FakeDrops final : public Drops {
public:
    class DragData final : public QMimeData {
    public:
        explicit DragData(QStringList types)
            : types_(std::move(types))
        {
        }
        QStringList formats() const override { return types_; }
        bool hasFormat(const QString& type) const override { return types_.contains(type); }
        mutable int reads = 0;

    protected:
        QVariant retrieveData(const QString&, QMetaType) const override
        {
            ++reads;
            return {};
        }

    private:
        QStringList types_;
    };

    bool drop()
    {
        const Drop arrived{++lastId_};
        return onDrop && onDrop(arrived);
    }

    void read(const Drop&, const QStringList& types, qsizetype limit, const QObject* context,
              std::function<void(Contents)> done) override
    {
        asked.append(types);
        limits.append(limit);
        reading_ = context;
        done_ = std::move(done);
    }

    void answer(const Contents& contents)
    {
        if (const std::function<void(Contents)> done = std::exchange(done_, {}); done && reading_)
            done(contents);
    }

    void finish(const Drop& drop, Qt::DropAction action) override { finished.append({drop.id, action}); }

    QList<QStringList> asked;
    QList<qsizetype> limits;
    QList<std::pair<quint64, Qt::DropAction>> finished;

private:
    quint64 lastId_ = 0;
    QPointer<const QObject> reading_;
    std::function<void(Contents)> done_;
};
