#pragma once

#include "platform/desktop/Pasteboard.h"

#include <QMimeData>

#include <functional>
#include <memory>
#include <vector>

// A clipboard of the test's own; `writes` counts every setContents, `reads`
// every look at the contents (the reads of types, data and text among them),
// and `copyElsewhere` stands for another program's copy, `copySilently` for
// one whose owner never answers.
class FakePasteboard final : public Pasteboard {
public:
    const QMimeData* contents() const override
    {
        ++reads;
        return data_.get();
    }
    void setContents(QMimeData* data) override
    {
        ++writes;
        change(data, false);
    }
    qint64 changeCount() const override { return count_; }

    void copyElsewhere(QMimeData* data) { change(data, false); }
    // After its first `answered` reads, every read of this copy waits
    // (`unanswered` counts them) and gives up with nothing once the clipboard
    // changes again, as a reader whose owner hung does.
    void copySilently(QMimeData* data, int answered = 0)
    {
        change(data, true);
        answeredLeft_ = answered;
    }

    // The types are read as asked, and with `holdTypes` answered only by
    // `answerTypes`, so the clipboard can change between a copy's reads.
    void readTypes(const QObject* context, std::function<void(std::optional<Offer>)> done) override
    {
        if (waitsInVain(done))
            return;
        if (!holdTypes)
            return Pasteboard::readTypes(context, std::move(done));
        Pasteboard::readTypes(context, [this, done](std::optional<Offer> offer) {
            heldTypes_.push_back([done, offer] { done(offer); });
        });
    }
    void answerTypes() { answer(heldTypes_); }
    void readData(const Offer& offer, const QString& type, qsizetype limit, const QObject* context,
                  std::function<void(std::optional<QByteArray>)> done) override
    {
        if (!waitsInVain(done))
            Pasteboard::readData(offer, type, limit, context, std::move(done));
    }

    // A text is read as asked, and with `holdTexts` answered only by
    // `answerTexts`, as a reader on a thread of its own answers later.
    void readText(const Offer& offer, qsizetype limit, const QObject* context,
                  std::function<void(std::optional<Text>)> done) override
    {
        if (waitsInVain(done))
            return;
        std::optional<Text> text;
        Pasteboard::readText(offer, limit, context,
                             [&text](std::optional<Text> read) { text = std::move(read); });
        if (holdTexts)
            heldTexts_.push_back([done, text] { done(text); });
        else
            done(text);
    }
    void answerTexts() { answer(heldTexts_); }

    int writes = 0;
    mutable int reads = 0;
    bool holdTexts = false;
    bool holdTypes = false;
    // Reads the silent copies were asked and never answered.
    int unanswered = 0;

private:
    static void answer(std::vector<std::function<void()>>& held)
    {
        std::vector<std::function<void()>> answers;
        answers.swap(held);
        for (const auto& answer : answers)
            answer();
    }
    void change(QMimeData* data, bool silent)
    {
        data_.reset(data);
        ++count_;
        silent_ = silent;
        // The reads of the copy before give up: its owner no longer holds the clipboard.
        std::vector<std::function<void()>> waiting;
        waiting.swap(waiting_);
        for (const auto& giveUp : waiting)
            giveUp();
        Q_EMIT changed();
    }

    template <class T>
    bool waitsInVain(const std::function<void(std::optional<T>)>& done)
    {
        if (!silent_ || answeredLeft_-- > 0)
            return false;
        ++unanswered;
        waiting_.push_back([done] { done(std::nullopt); });
        return true;
    }

    std::unique_ptr<QMimeData> data_;
    std::vector<std::function<void()>> heldTexts_;
    std::vector<std::function<void()>> heldTypes_;
    std::vector<std::function<void()>> waiting_;
    bool silent_ = false;
    int answeredLeft_ = 0;
    qint64 count_ = 0;
};
