#pragma once

#include "platform/desktop/Pasteboard.h"

#include <QMimeData>

#include <memory>

// A clipboard of the test's own; `writes` counts every setContents.
class FakePasteboard final : public Pasteboard {
public:
    const QMimeData* contents() const override { return data_.get(); }
    void setContents(QMimeData* data) override
    {
        data_.reset(data);
        ++writes;
    }

    int writes = 0;

private:
    std::unique_ptr<QMimeData> data_;
};
