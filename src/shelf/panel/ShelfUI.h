#pragma once

#include "platform/core/Geometry.h"
#include "shelf/panel/ShelfMetrics.h"
#include "shelf/panel/ShelfPage.h"

#include <QObject>
#include <QSet>
#include <QUuid>

#include <optional>

// The shelf panel's one UI state, shared by the controller, its keys, the
// tab bar, the root view and the pages that take it (the notes' open note
// and focus, the clipboard's keyboard choice). Each field has its signal,
// fired only on a real change; nothing of it is stored. Main thread only.
class ShelfUI : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The notch panel that carries the tongue, as the controller was given it.
    Size tongue() const { return tongue_; }
    void setTongue(Size tongue);

    // Each count up asks the notes page to put the keyboard in its editor.
    int focusTick() const { return focusTick_; }
    void countFocusTick();

    const QSet<QUuid>& selected() const { return selected_; }
    void setSelected(QSet<QUuid> selected);
    // Where a range selection starts.
    std::optional<QUuid> anchor() const { return anchor_; }
    void setAnchor(std::optional<QUuid> anchor);
    // The uptime of the last press on a card; nothing is told of its changes.
    double cardPressAt() const { return cardPressAt_; }
    void setCardPressAt(double uptime) { cardPressAt_ = uptime; }
    // The entry whose card is under the pointer.
    std::optional<QUuid> hovered() const { return hovered_; }
    void setHovered(std::optional<QUuid> hovered);

    ShelfPage tab() const { return tab_; }
    // Every assignment sets the page's extra height, even to the page shown.
    void setTab(ShelfPage tab);

    // The note open on the notes page.
    std::optional<QUuid> noteID() const { return noteID_; }
    void setNoteID(std::optional<QUuid> id);

    // The clipboard page numbers its entries and marks the one at `clipIndex`.
    bool clipKeys() const { return clipKeys_; }
    void setClipKeys(bool on);
    int clipIndex() const { return clipIndex_; }
    void setClipIndex(int index);

    const ShelfMetrics& metrics() const { return metrics_; }
    void setWidth(double width) { metrics_.width = width; }
    void setHintRoom(double room);

Q_SIGNALS:
    void tongueChanged();
    void focusTickChanged();
    void selectedChanged();
    void anchorChanged();
    void hoveredChanged();
    void tabChanged();
    void noteIDChanged();
    void clipKeysChanged();
    void clipIndexChanged();
    void hintRoomChanged();

private:
    Size tongue_;
    int focusTick_ = 0;
    QSet<QUuid> selected_;
    std::optional<QUuid> anchor_;
    double cardPressAt_ = 0;
    std::optional<QUuid> hovered_;
    ShelfPage tab_ = ShelfPage::shelf;
    std::optional<QUuid> noteID_;
    bool clipKeys_ = false;
    int clipIndex_ = 0;
    ShelfMetrics metrics_;
};
