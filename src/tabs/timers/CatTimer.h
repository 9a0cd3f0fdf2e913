#pragma once

#include "platform/storage/StoreNotices.h"
#include "platform/time/Scheduler.h"
#include "tabs/timers/RunningTimer.h"
#include "tabs/timers/TimerPreset.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class Clock;
class Defaults;

// The timer engine: any number of named, coloured countdowns, favourite and
// recent presets, and the ring when timers end. One end timer is armed at the
// earliest end of all running timers and re-armed after every change; the
// lists are saved to the user defaults after every change of them.
class CatTimer : public QObject {
    Q_OBJECT
public:
    // What "timer.state" holds.
    struct Saved {
        QList<RunningTimer> timers;
        QList<TimerPreset> favorites;
        QList<TimerPreset> recent;

        // Compact UTF-8 JSON.
        QByteArray toJson() const;
    };
    // What reading "timer.state" gives: every entry that reads, and how many
    // were left out (a missing or mistyped field, a number beyond any timer,
    // a list that is missing or no list, text that is no JSON).
    struct SavedRead {
        Saved saved;
        int skipped = 0;
    };
    // Nothing when the text holds none of the three lists: no JSON object at all.
    static std::optional<SavedRead> readSaved(const QByteArray& json);

    struct Sound {
        QString name; // what `sound` stores and the player looks up; empty for none
        QString title;
    };

    static constexpr int maxRecent = 6;
    static constexpr double ringPeriod = 1.6;
    static constexpr double ringLimit = 30;

    // The eight palette entries, 0xRRGGBB, shared by timers and notes.
    static constexpr std::array<quint32, 8> rgb{0xFF9F0A, 0xFF453A, 0xFF5FA2, 0xBF5AF2,
                                                 0x0A84FF, 0x40C8E0, 0x32D74B, 0xFFD60A};
    // The opaque colour of a palette index, taken modulo 8 (so -1 is entry 7).
    static QColor color(qint64 index);
    // The palette's colour names, by index.
    static const QStringList& colorNames();
    // Clock text of a remaining time: "4:05", "1:02:05"; a started second counts whole.
    static QString text(double seconds);
    // Worded length: "1 ч 2 мин 5 с"; the name of a timer nobody named.
    static QString label(qint64 seconds);
    // The ring sounds in menu order; the last one, with the empty name, is silence.
    static const QList<Sound>& sounds();

    // Restores the saved lists; timers that ended while the app was not
    // running are taken out and handed to `onMissed` once the hub had its
    // turn to set it (on the scheduler's next run).
    CatTimer(Clock& clock, Scheduler& scheduler, Defaults& defaults, QObject* parent = nullptr);
    // Lets go of the Space key if it holds it.
    ~CatTimer() override;

    // Starts a countdown from the preset; nothing for a length under 1 s.
    std::optional<QUuid> start(const TimerPreset& preset);
    void pause(const QUuid& id);
    void resume(const QUuid& id);
    // Lengthens a running or paused timer.
    void add(const QUuid& id, qint64 seconds);
    // Removes the timer without ringing; a ring that goes on goes on.
    void stop(const QUuid& id);
    void setColor(const QUuid& id, qint64 color);
    void toggleFavorite(const TimerPreset& preset);
    void forget(const TimerPreset& preset);
    // Ends the ring; nothing when nothing rings.
    void silence();

    const QList<RunningTimer>& timers() const { return timers_; }
    const QList<TimerPreset>& favorites() const { return favorites_; }
    const QList<TimerPreset>& recent() const { return recent_; }
    // The palette index of the timer that rings; present exactly while ringing.
    std::optional<qint64> ringColor() const { return ringColor_; }

    // The lowest palette index no timer uses; when all are taken, the count modulo 8.
    qint64 nextColor() const;
    // The running timer that ends first, else the first (paused) timer.
    std::optional<RunningTimer> nearest() const;
    // A ring goes on or any timer exists.
    bool showsClock() const { return ringColor_ || !timers_.isEmpty(); }

    QString sound() const { return sound_; }
    // Stored under "timer.sound" on every assignment; the next ring uses it.
    void setSound(const QString& name);
    qint64 lastSeconds() const { return lastSeconds_; }
    // Stored under "timer.last" on every assignment.
    void setLastSeconds(qint64 seconds);

    // Called on the main thread after the ring began, with every timer that
    // ended in that look, in list order: timers ending together are all told.
    std::function<void(const QList<RunningTimer>&)> onFinish;
    // Timers whose end passed while the app was not running, in list order.
    std::function<void(const QList<RunningTimer>&)> onMissed;
    // Plays the named alert sound once from its start; set by the hub. While
    // unset the ring is silent and says so once in the log.
    std::function<void(const QString& name)> playSound;
    // Takes the global Space key while a ring goes on: `pressed` is to run on
    // every press. Answers false when the key could not be taken; the ring then
    // ends by its limit or another silencer.
    std::function<bool(std::function<void()> pressed)> holdSpaceKey;
    // Gives the Space key back.
    std::function<void()> releaseSpaceKey;

    // What the restore had to set aside, told once to a person.
    StoreNotices& notices() { return notices_; }

Q_SIGNALS:
    void timersChanged();
    void favoritesChanged();
    void recentChanged();
    void ringColorChanged();
    void soundChanged();
    void lastSecondsChanged();
    void showsClockChanged(bool shows);

private:
    // Applies `change` to the timer with this id; false (and no change) when none has it.
    bool changeTimer(const QUuid& id, const std::function<void(RunningTimer&)>& change);
    void setTimers(QList<RunningTimer> timers);
    void setFavorites(QList<TimerPreset> favorites);
    void setRecent(QList<TimerPreset> recent);
    void setRingColor(std::optional<qint64> color);
    void notifyShowsClock(bool before);

    void restore();
    // Keeps the stored value in a file beside the data; its path once it is there.
    std::optional<QString> keepAside(const QByteArray& stored, const QString& what);
    void save();
    void schedule();
    void finishDue();
    void ring(qint64 color);
    void ringTick();
    void play();

    Clock& clock_;
    Scheduler& scheduler_;
    Defaults& defaults_;

    QList<RunningTimer> timers_;
    QList<TimerPreset> favorites_;
    QList<TimerPreset> recent_;
    std::optional<qint64> ringColor_;
    QString sound_;
    qint64 lastSeconds_ = 300;

    TimerHandle fire_;
    TimerHandle ringLoop_;
    double ringStarted_ = 0;
    bool holdsSpace_ = false;
    bool toldNoSound_ = false;
    StoreNotices notices_;
};
