#pragma once

#include "platform/time/Scheduler.h"
#include "settings/coins/CoinEntry.h"
#include "settings/coins/CoinEvent.h"
#include "settings/coins/Quest.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class Clock;
class Defaults;
class InputIdle;
class KeyCounter;
class Random;
class Training;

// The coin economy: the balance, the coins earned today under the daily cap,
// today's three quests, the items bought in the wardrobe shop and the
// history of coin movements, all kept under "coins." keys of the user
// defaults and written at every change. Coins come from the day's first
// visit, finished quests and finding the cat (all capped at 35 a day) and
// from game medals (not capped); they go only to purchases. The hub makes
// the one the app uses; the pages and the games call it directly. Main
// thread only.
class Coins final : public QObject {
    Q_OBJECT
public:
    static constexpr int dailyCap = 35;
    static constexpr int historyLimit = 200;
    static constexpr double pollInterval = 30;
    // Idle this long sets a break going; input again within `breakReturn` ends it.
    static constexpr double breakIdle = 300;
    static constexpr double breakReturn = 60;

    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        Random& random;
        Defaults& defaults;
        Training& training;
        KeyCounter& keys;
        InputIdle& idle;
    };

    // Loads what is stored; writes nothing but the readable part of a damaged
    // list, once a copy of the damaged one is kept.
    explicit Coins(Services services, QObject* parent = nullptr);

    // Published: each has its signal, which fires only on a real change.
    qint64 balance() const { return saved_; }
    int earnedToday() const { return earnedToday_; }
    const QList<Quest>& quests() const { return quests_; }
    const QList<CoinEntry>& history() const { return history_; }
    bool owns(const QString& key) const { return owned_.contains(key); }

    // Once at launch, after validateSelections() and after the callbacks are
    // set: the welcome gift the first time, the day's rollover and the poll.
    void start();
    // Once at launch, before the cat is dressed: puts back every worn item
    // that is priced and not owned.
    void validateSelections();
    // One counted user event.
    void track(CoinEvent event);
    // A game played to its end, whose training the games pay themselves
    // (they keep it while nothing receives it): the day's rollover and the
    // play quest's step of `track(CoinEvent::game)`.
    void played();
    // Coins outside the daily cap (game medals); nothing below 1. The balance
    // stops at `CoinLists::mostCoins`: what it takes is what is told and kept.
    void award(qint64 amount, const QString& text);
    // A purchase: true when the item may be worn (bought now, owned before,
    // or free), false when the balance is too small.
    bool buy(const QString& key, qint64 price, const QString& title);

    // A quest's task line with the note key of the current layout.
    QString title(const Quest& quest) const;

    // Each credit, with the amount and "+3 монеты"; (0, "подарок: клубок!")
    // for the welcome gift.
    std::function<void(qint64 amount, const QString& text)> onEarn;
    // Whether a hide-and-seek quest may be drawn; asked when a day's quests are.
    std::function<bool()> hideEnabled = [] { return true; };
    // The character of the key left of 1 in the current layout, for the note
    // quest's line; "ё" without one.
    std::function<std::optional<QString>()> noteKey;

    // The yarn ball's item key.
    static inline const QString yarnKey = QStringLiteral("toy.yarn");

Q_SIGNALS:
    void balanceChanged();
    void earnedTodayChanged();
    void questsChanged();
    void historyChanged();
    void ownedChanged();

private:
    void newDayIfNeeded();
    // Whether the once-a-day payment kept under `key` is due on `day`, a day
    // key; when it is, the day is marked paid. However the clock moves, a
    // day is paid once.
    bool firstTimeOn(const QString& key, const QString& day);
    void poll();
    void advance(Quest::Kind kind, int by);
    void earn(qint64 amount, const QString& text);
    void log(qint64 amount, const QString& text);
    void saveQuests();
    void setBalance(qint64 balance);
    void setEarnedToday(int earned);
    void setQuests(QList<Quest> quests);
    QList<Quest> makeQuests(bool hide);
    QString today() const;
    void loadLists();
    // Keeps a copy of a stored list that could not be read whole, since the
    // next movement writes over it; true when the copy was written.
    bool setAside(const QString& key, const QByteArray& stored, int dropped);

    Clock& clock_;
    Scheduler& scheduler_;
    Random& random_;
    Defaults& d_;
    Training& training_;
    KeyCounter& keys_;
    InputIdle& idle_;

    QList<Quest> quests_;
    int earnedToday_ = 0;
    QList<CoinEntry> history_;
    qint64 saved_ = 0;
    QSet<QString> owned_;
    TimerHandle timer_;
    std::uint32_t lastKeyCount_ = 0;
    // An idle stretch of at least `breakIdle` was seen; memory only.
    bool breakPending_ = false;
};
