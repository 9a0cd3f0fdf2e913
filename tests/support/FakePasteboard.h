#pragma once

#include "platform/desktop/Pasteboard.h"

#include <QMimeData>

#include <memory>

// A clipboard of the test's own; `writes` counts every setContents, `reads`
// every look at the contents, and `copyElsewhere` stands for another
// program's copy.
class FakePasteboard final : public Pasteboard {
public:
    const QMimeData* contents() const override
    {
        ++reads;
        return data_.get();
    }
    void setContents(QMimeData* data) override
    {
        data_.reset(data);
        ++writes;
        ++count_;
        Q_EMIT changed();
    }
    qint64 changeCount() const override { return count_; }

    void copyElsewhere(QMimeData* data)
    {
        data_.reset(data);
        ++count_;
        Q_EMIT changed();
    }

    int writes = 0;
    mutable int reads = 0;

private:
    std::unique_ptr<QMimeData> data_;
    qint64 count_ = 0;
};
