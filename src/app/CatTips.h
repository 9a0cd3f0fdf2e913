#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>
#include <QStringList>

#include <functional>

class Clock;
class Defaults;
class HotKeys;

// Once the onboarding is done, the cat teaches its features one at a time:
// at most one tip a day, each once, in a fixed order, while the hub says the
// cat may speak. Progress lives in "tips.next" and "tips.day" (the local
// day by the clock, "yyyy-MM-dd"), so it survives restarts.
class CatTips final : public QObject {
public:
    CatTips(Clock& clock, Scheduler& scheduler, Defaults& defaults, HotKeys& hotKeys, QObject* parent = nullptr);

    // Asked before a tip is spent: a tip the cat cannot say now stays due.
    std::function<bool()> canSay;
    std::function<void(const QString& tip)> say;
    // Whether voice commands can work now (a model is there); until then the
    // tip about them is held back and the others go on. Yes when unset.
    std::function<bool()> voiceWorks;

    // The first look comes one interval from now, then one every interval; once.
    void start();

    // The tips in order, the new note's key as the keyboard layout types it.
    static QStringList lines(const QString& noteKey);

    static constexpr double interval = 600;
    static constexpr double tolerance = 60;
    static constexpr int count = 12;
    // The tip that teaches the voice.
    static constexpr int voiceTip = 0;

private:
    void check();
    // The index of the next tip: 0 for anything but a whole number from 0.
    qint64 next() const;

    Clock& clock_;
    Scheduler& scheduler_;
    Defaults& defaults_;
    HotKeys& hotKeys_;
    // Made at the first look, with the layout of that moment.
    QStringList lines_;
    TimerHandle timer_;
};
