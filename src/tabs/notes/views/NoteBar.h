#pragma once

#include "tabs/notes/CatNote.h"
#include "tabs/notes/NoteText.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class NoteColorDot;
class PlainButton;

// The line under the open note: the colour dots, the counter (or a short
// status in its place) and the note's four buttons.
class NoteBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 20;

    explicit NoteBar(QWidget* parent = nullptr);

    // The dots and the buttons for the note.
    void setNote(const CatNote& note);
    // The counter's figures; nothing while they are being counted.
    void setCounts(const std::optional<NoteText::Counts>& counts);
    void setStatus(const std::optional<QString>& status);
    // What stands between the dots and the buttons: the status, else the counter.
    QString shownText() const;

    // "12 симв. · 3 сл.": user-perceived characters and words; "… симв. · … сл."
    // while they are being counted.
    static QString counter(const std::optional<NoteText::Counts>& counts);

    const std::array<NoteColorDot*, 7>& dots() const { return dots_; }
    PlainButton* pinButton() const { return pin_; }
    PlainButton* clipboardButton() const { return fromClipboard_; }
    PlainButton* exportButton() const { return export_; }
    PlainButton* deleteButton() const { return delete_; }

    std::function<void(qint64 index)> onColor;
    std::function<void()> onPin;
    std::function<void()> onFromClipboard;
    std::function<void()> onExport;
    std::function<void()> onDelete;

private:
    class Readout;

    std::array<NoteColorDot*, 7> dots_{};
    Readout* readout_;
    PlainButton* pin_;
    PlainButton* fromClipboard_;
    PlainButton* export_;
    PlainButton* delete_;
    QString counter_;
    std::optional<QString> status_;
};
