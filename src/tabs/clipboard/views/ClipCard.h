#pragma once

#include "platform/time/Scheduler.h"
#include "tabs/clipboard/ClipEntry.h"

#include <QImage>
#include <QWidget>

#include <optional>

class ClipboardHistory;
class Clock;
class PlainButton;
class QMimeData;
class ShelfStore;

// One entry of the clipboard page: its text, picture or files on a small
// rounded card. A click copies it back (and shows "Скопировано" for a
// second); while the pointer is over it, buttons pin it, put it on the shelf
// or remove it; dragging it drags its content out.
class ClipCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 72;
    static constexpr int cardHeight = 84;
    static constexpr double copiedSeconds = 1.0;

    struct Services {
        ClipboardHistory& history;
        ShelfStore& store;
        Clock& clock;
        Scheduler& scheduler;
    };

    ClipCard(const ClipEntry& entry, const Services& services, QWidget* parent = nullptr);

    const ClipEntry& entry() const { return entry_; }
    void setEntry(const ClipEntry& entry);
    // The digit that picks the card in the panel's keyboard choice (1 to 9).
    std::optional<int> number() const { return number_; }
    void setNumber(std::optional<int> number);
    // The keyboard choice's current card.
    bool chosen() const { return chosen_; }
    void setChosen(bool chosen);
    bool hover() const { return hover_; }
    bool copied() const { return copied_; }

    // What a drag of the card carries: the text, the stored PNG, or the first
    // file (the others stay behind).
    QMimeData* dragData() const;
    // Under a files entry: the file's name, or how many there are ("3 файла").
    static QString filesCaption(const QList<QUrl>& files);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHover(bool hover);
    void click();
    void paintContent(QPainter& painter) const;
    void paintCorner(QPainter& painter) const;

    ClipEntry entry_;
    Services services_;
    std::optional<int> number_;
    bool chosen_ = false;
    bool hover_ = false;
    bool copied_ = false;
    // The first click's wait ends the mark: a second click does not lengthen it.
    TimerHandle copiedWait_;
    QImage fileIcon_;
    PlainButton* pin_ = nullptr;
    PlainButton* shelf_ = nullptr;
    PlainButton* remove_ = nullptr;
    std::optional<QPoint> pressedAt_;
};
