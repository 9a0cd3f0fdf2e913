#pragma once

#include "platform/desktop/Pasteboard.h"

#include <QMimeData>

#include <functional>
#include <memory>
#include <vector>

// A clipboard of the test's own; `writes` counts every setContents, `reads`
// every look at the contents (the reads of types, data and text among them),
// and `copyElsewhere` stands for another program's copy, `copySilently` for
// one whose owner never answers (until `timeOut`, as the real reader gives
// up; the history's reads of that copy then answer at once, as the real
// ones ask an owner given up on nothing more, while a paste asks it again
// and waits anew; `wake` has it answer from then on). `select` and
// `selectSilently` do the same for the selection (X11's PRIMARY), which only
// a paste reads.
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

    // The clipboard's paste goes through the reads above, and is told of a
    // silent owner that timed out; the selection's is answered as the
    // clipboard's text is (held with `holdTexts`).
    void readPaste(Source source, qsizetype limit, const QObject* context, std::function<void(Paste)> done) override
    {
        ++pastes;
        if (source == Source::clipboard) {
            if (silent_ && answeredLeft_ <= 0) {
                ++unanswered;
                // Unanswered, whether given up or left for a later copy.
                waiting_.push_back([done] { done(Paste{std::nullopt, true}); });
                return;
            }
            return Pasteboard::readPaste(source, limit, context, std::move(done));
        }
        if (selectionSilent_) {
            ++unanswered;
            selectionWaiting_.push_back([done] { done(Paste{std::nullopt, true}); });
            return;
        }
        Paste paste;
        if (selection_ && selection_->hasText())
            paste.text = startOf(selection_->text(), limit);
        if (holdTexts)
            heldTexts_.push_back([done, paste] { done(paste); });
        else
            done(paste);
    }
    void select(QMimeData* data) { changeSelection(data, false); }
    void selectSilently(QMimeData* data) { changeSelection(data, true); }
    // The silent owners' reads give up, as the real reader's do after its time.
    void timeOut()
    {
        givenUp_ = silent_;
        giveUp(waiting_);
        giveUp(selectionWaiting_);
    }
    // The silent copy's owner answers the reads asked from now on, as one
    // that was only busy.
    void wake() { silent_ = givenUp_ = false; }

    int writes = 0;
    mutable int reads = 0;
    bool holdTexts = false;
    bool holdTypes = false;
    // Reads the silent copies were asked and never answered.
    int unanswered = 0;
    // Pastes read, of either source.
    int pastes = 0;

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
        givenUp_ = false;
        // The reads of the copy before give up: its owner no longer holds the clipboard.
        giveUp(waiting_);
        Q_EMIT changed();
    }
    void changeSelection(QMimeData* data, bool silent)
    {
        selection_.reset(data);
        selectionSilent_ = silent;
        giveUp(selectionWaiting_);
    }
    static void giveUp(std::vector<std::function<void()>>& waiting)
    {
        std::vector<std::function<void()>> given;
        given.swap(waiting);
        for (const auto& read : given)
            read();
    }

    template <class T>
    bool waitsInVain(const std::function<void(std::optional<T>)>& done)
    {
        if (!silent_ || answeredLeft_-- > 0)
            return false;
        if (givenUp_) {
            done(std::nullopt);
            return true;
        }
        ++unanswered;
        waiting_.push_back([done] { done(std::nullopt); });
        return true;
    }

    std::unique_ptr<QMimeData> data_;
    std::vector<std::function<void()>> heldTexts_;
    std::vector<std::function<void()>> heldTypes_;
    std::vector<std::function<void()>> waiting_;
    std::vector<std::function<void()>> selectionWaiting_;
    std::unique_ptr<QMimeData> selection_;
    bool silent_ = false;
    // The silent copy's reads were given up: the history's later ones answer at once.
    bool givenUp_ = false;
    bool selectionSilent_ = false;
    int answeredLeft_ = 0;
    qint64 count_ = 0;
};
