#pragma once

#include "games/kinds/GameKind.h"

#include <QScrollArea>

#include <functional>
#include <vector>

class Clock;
class GameCard;
class GameStats;
class Scheduler;

// The grid's columns: the cat window passes two, 14 points apart.
struct GameGridColumns {
    int count = 2;
    double spacing = 14;
};

// The cat window's games page: a header counting every medal earned and the
// coins they paid, a legend of what each medal pays, and a grid of cards, one
// per game the menus offer. It only reads the records and medals, and shows
// them anew whenever they change.
class GamesTab : public QScrollArea {
    Q_OBJECT
public:
    using Columns = GameGridColumns;

    // `play` starts a game; the cat window hands it on from the hub.
    GamesTab(GameStats& stats, Clock& clock, Scheduler& scheduler, std::function<void(GameKind)> play,
             Columns columns = {}, QWidget* parent = nullptr);

    const std::vector<GameCard*>& cards() const;
    // What the header says: "N из 105" and "получено монет: N".
    QString medalsLine() const;
    QString coinsLine() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Content;
    Content* content_;
};
