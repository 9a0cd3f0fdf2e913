#pragma once

#include "shelf/cards/CardHooks.h"
#include "shelf/cards/RubberBand.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class Clock;
class OpenTips;
class QPainter;
class QScrollArea;
class Scheduler;
class ShelfCard;
class ShelfStore;
class ShelfUI;

// The shelf page: the entries as one horizontal row of cards that scrolls
// (or a dashed field to drop onto while the shelf is empty), a hint line
// under it, the highlight of a drag about to be dropped, and the rubber band
// that selects the cards it touches. A tap on its empty parts is the panel's
// background tap.
class ShelfArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardsHeight = 88;
    static constexpr int cardSpacing = 8;
    static constexpr int hintGap = 10;
    static constexpr int hintHeight = 28;
    static constexpr double bandDistance = 4;

    // `noteKey` names the notes hot key as the panel writes it ("Ctrl+ё").
    ShelfArea(ShelfStore& store, ShelfUI& ui, Clock& clock, Scheduler& scheduler, CardHooks hooks,
              QString noteKey, QWidget* parent = nullptr);

    // A drag of something the shelf takes is over the panel.
    bool targeted() const { return targeted_; }
    void setTargeted(bool on);

    const QList<ShelfCard*>& cards() const { return cards_; }
    ShelfCard* card(const QUuid& id) const;
    // Where each card lies, in this page's coordinates.
    QHash<QUuid, QRectF> cardFrames() const;
    const std::optional<QRectF>& band() const { return band_.rect(); }
    QScrollArea& scroller() const { return *scroll_; }

    QString hintLine() const;
    // What the clipboard page draws alike: the dashed edge of a drop field,
    // inside `box`, and the one-line hint under the row, cut short to its width.
    static void paintDashedField(QPainter& painter, const QRectF& box, const QColor& color);
    static void paintHintLine(QPainter& painter, const QRectF& line, const QString& text);
    // The empty field's words; empty while the shelf has entries.
    QString fieldText() const;
    QRectF cardsRect() const;
    // What a card says beside itself when what it opened found no program.
    OpenTips& openTips() const { return *openTips_; }

    QSize sizeHint() const override { return {472, cardsHeight + hintGap + hintHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Overlay;

    void rebuild();
    void layOutRow();

    ShelfStore& store_;
    ShelfUI& ui_;
    Clock& clock_;
    Scheduler& scheduler_;
    OpenTips* openTips_;
    CardHooks hooks_;
    QString noteKey_;
    QScrollArea* scroll_;
    QWidget* row_;
    Overlay* overlay_;
    QList<ShelfCard*> cards_;
    RubberBand band_;
    std::optional<QPointF> down_;
    bool targeted_ = false;
};
