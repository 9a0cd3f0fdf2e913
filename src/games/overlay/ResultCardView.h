#pragma once

#include "games/overlay/ResultCard.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <vector>

class PlainButton;

// What the card's buttons do; the controller fills them.
struct OverlayActions {
    std::function<void()> onAgain;
    std::function<void()> onNext;
    std::function<void()> onMap;
    std::function<void()> onExit;
};

// The result card: a translucent rounded card with a soft shadow, its lines
// stacked in the middle and a row of real buttons under them. The buttons
// never take the keyboard: Space, Return and Escape are the controller's, so
// one press acts once.
class ResultCardView : public QWidget {
    Q_OBJECT
public:
    // Room round the card for its shadow.
    static constexpr int shadowRoom = 24;

    explicit ResultCardView(OverlayActions actions, QWidget* parent = nullptr);

    void setCard(const ResultCard& card);
    const ResultCard& card() const { return card_; }
    // The card itself inside this widget.
    QRectF cardRect() const;
    QList<PlainButton*> buttons() const { return buttons_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One line of the stack: a text (or the cup, or the medals, or the buttons).
    struct Row {
        enum class Kind { cup, text, medals, buttons };
        Kind kind = Kind::text;
        QString text;
        QFont font;
        QColor ink;
        double width = 0;
        double height = 0;
    };

    void layOut();
    // The shadow and the translucent face, at `ratio` pixels a point.
    QImage makeBackground(double ratio) const;
    std::function<void()> actionFor(ResultCard::Action action) const;

    OverlayActions actions_;
    ResultCard card_;
    std::vector<Row> rows_;
    QList<PlainButton*> buttons_;
    QSizeF cardSize_;
    QImage background_;
};
