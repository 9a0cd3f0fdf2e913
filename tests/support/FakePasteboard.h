#pragma once

#include "platform/desktop/Pasteboard.h"

#include <QMimeData>

#include <functional>
#include <memory>
#include <vector>

// A clipboard of the test's own; `writes` counts every setContents, `reads`
// every look at the contents (a text read among them), and `copyElsewhere`
// stands for another program's copy.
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

    // A text is read as asked, and with `holdTexts` answered only by
    // `answerTexts`, as a reader on a thread of its own answers later.
    void readText(qsizetype limit, const QObject* context,
                  std::function<void(std::optional<Text>)> done) override
    {
        std::optional<Text> text;
        Pasteboard::readText(limit, context, [&text](std::optional<Text> read) { text = std::move(read); });
        if (holdTexts)
            heldTexts_.push_back([done, text] { done(text); });
        else
            done(text);
    }
    void answerTexts()
    {
        std::vector<std::function<void()>> held;
        held.swap(heldTexts_);
        for (const auto& answer : held)
            answer();
    }

    int writes = 0;
    mutable int reads = 0;
    bool holdTexts = false;

private:
    std::unique_ptr<QMimeData> data_;
    std::vector<std::function<void()>> heldTexts_;
    qint64 count_ = 0;
};
