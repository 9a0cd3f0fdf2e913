#pragma once

#include "games/kinds/GameKind.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <vector>

#include <functional>

class Defaults;

// The best score and the medals earned per game kind, kept in the user
// defaults, and the rewards of every finished game: a record, new medals with
// their coins, training for the cat and a step of the daily play quest.
class GameStats : public QObject {
    Q_OBJECT
public:
    struct Submission {
        bool newRecord = false;
        std::vector<int> newMedals; // medal indices earned for the first time, increasing
    };

    explicit GameStats(Defaults& store, QObject* parent = nullptr);

    int record(GameKind kind) const;
    int medalCount(GameKind kind) const;
    const QHash<QString, int>& records() const { return records_; }
    const QHash<QString, int>& medals() const { return medals_; }

    // Stores a finished game's score. A level's record also raises the map
    // hub's medals to what the passed levels reach, paying their coins once.
    Submission submit(GameKind kind, int score);
    // How many of the four chapters' 28 levels have a record.
    int passedLevels() const;

    // Where rewards go; the hub connects the coin ledger and the cat's
    // training. A reward with nowhere to go is kept in the store and handed
    // over by handOverPending() once its receiver is connected.
    std::function<void(int coins, const QString& reason)> onMedalCoins;
    // Experience for the cat; the hub rolls the coin ledger's day over first.
    std::function<void(int points)> onTraining;
    // One step of today's play quest.
    std::function<void()> onPlayed;

    void handOverPending();

    static constexpr int trainingPerGame = 10;

Q_SIGNALS:
    // The records or the medals changed.
    void changed();

private:
    // Raises the kind's stored medals to `reached` and pays the new ones;
    // gives their indices.
    std::vector<int> award(GameKind kind, int reached);
    void payCoins(int coins, const QString& reason);
    void gainTraining(int points);

    Defaults& store_;
    QHash<QString, int> records_;
    QHash<QString, int> medals_;
};
