#pragma once

#include "cat/brain/Trick.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>

class Clock;
class Defaults;

// The cat's training: experience from time spent with it (at most 150
// points a day) raises its level from 1 to 10, and each level unlocks
// tricks. The hub makes the one the app uses and hands it to whoever gains
// or reads; every gain is saved at once. Main thread only.
class Training : public QObject {
    Q_OBJECT
public:
    static constexpr int dailyCap = 150;
    static constexpr int topLevel = 10;

    // Reads "training.xp", "training.today" (only when "training.day" is
    // today) and "training.since", which is written when missing.
    Training(Clock& clock, Defaults& defaults, QObject* parent = nullptr);

    // Published: `changed` follows every real change of these.
    qint64 xp() const { return xp_; }
    // Points gained on the day of the last gain.
    int today() const { return today_; }
    // When training started.
    QDateTime since() const { return since_; }

    int level() const { return levelFor(xp_); }
    // How far into the current level, 0 to 1; 1 at the top level.
    double progress() const;
    // Points to the next level; 0 at the top level.
    qint64 toNext() const;
    // Local days since training started, counting the first: at least 1.
    int days() const;

    // Adds points within what is left of today's cap; a new day starts
    // lazily, on its first gain. Logs the gain and reports a level-up.
    void gain(int points);

    // The new level and the tricks it unlocked, in menu order.
    std::function<void(int level, const QList<Trick>& tricks)> onLevelUp;

    static int levelFor(qint64 xp);
    // The total at which `level` starts.
    static qint64 levelStart(int level);

Q_SIGNALS:
    void changed();

private:
    QString dayText() const;

    Clock& clock_;
    Defaults& defaults_;
    qint64 xp_ = 0;
    int today_ = 0;
    QDateTime since_;
};
