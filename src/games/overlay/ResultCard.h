#pragma once

#include "games/engine/GameSession.h"
#include "games/kinds/GameKind.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

// What the result card says once a game is over: the cup, the title, the
// game's summary, the score, the record, the medals this game earned and the
// buttons that go on.
struct ResultCard {
    enum class Action { again, next, map, exit };

    struct Button {
        QString label;
        double minimumWidth = 0;
        Action action = Action::again;
        bool isDefault = false; // what Space and Return do
        friend bool operator==(const Button&, const Button&) = default;
    };

    struct MedalRow {
        int index = 0;
        QString text;  // "Серебро: 20"
        QString coins; // "+10 монет"
        friend bool operator==(const MedalRow&, const MedalRow&) = default;
    };

    int cup = 0; // 1 to 3 shows the cup in bronze, silver or gold
    QString cupName;
    QColor cupColor;
    QString title;
    QStringList summary;
    QString score;
    QString recordLine; // "Новый рекорд!" or "Рекорд: …"
    bool newRecord = false;
    std::vector<MedalRow> medals;
    std::vector<Button> buttons;
    double buttonSpacing = 12;

    static ResultCard make(GameKind kind, const GameBase& game, const GameSession::Result& result, int cup);
};
