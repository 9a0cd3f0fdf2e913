#pragma once

#include "tabs/clipboard/views/ClipCard.h"

#include <QHash>
#include <QUuid>
#include <QWidget>

class Paster;
class QHBoxLayout;
class QPropertyAnimation;
class QScrollArea;

// The clipboard page of the shelf panel: the history as a row of cards,
// pinned ones first, and a line of hints below. The panel handles the
// keyboard; the page shows its choice (numbers on the first nine cards, the
// chosen card's border, the row scrolled to it) through `setChoice`.
class ClipboardTabView : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardAreaHeight = 88;
    static constexpr int hintGap = 10;
    static constexpr int hintHeight = 28;
    static constexpr int cardSpacing = 8;
    static constexpr int scrollMilliseconds = 150;

    struct Services {
        ClipboardHistory& history;
        ShelfStore& store;
        // Whether Enter pastes or only copies in the keyboard choice.
        const Paster& paster;
        Clock& clock;
        Scheduler& scheduler;
    };

    explicit ClipboardTabView(const Services& services, QWidget* parent = nullptr);

    // The panel's keyboard choice: on or off, and the position in
    // `ClipboardHistory::ordered` of the chosen card. While the choice is on,
    // a new position (or the choice coming on) scrolls that card into view;
    // one past the list scrolls nothing.
    void setChoice(bool keys, int index);

    // The cards in the order shown; none while a placeholder shows.
    QList<ClipCard*> cards() const;
    // The placeholder's text; empty while cards show.
    QString placeholder() const;
    QString hint() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void scrollToChoice();

    Services services_;
    QScrollArea* scroll_ = nullptr;
    QWidget* row_ = nullptr;
    QHBoxLayout* rowLayout_ = nullptr;
    QPropertyAnimation* scrolling_ = nullptr;
    // By entry id: a card keeps its hover and copied mark while its entry stays.
    QHash<QUuid, ClipCard*> cards_;
    QList<ClipCard*> shown_;
    bool keys_ = false;
    int index_ = 0;
};
