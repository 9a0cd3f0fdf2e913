#pragma once

#include "platform/core/Geometry.h"
#include "platform/time/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

class CatBrain;
class Clock;
class InputMonitor;
class NotchPanel;
class Random;
class SoundPlayer;
class Speech;

// A shelf card the cat knocked off, as the prankster sees it: the shelf
// comes later in the chain, so the hub hands it over through closures.
struct KnockedCard {
    enum class Kind { file, text };

    QUuid id;
    Kind kind = Kind::text;
    // A text card's words.
    QString text;
    // A file card's file name.
    QString fileName;
    // Where it stood on the shelf.
    int index = 0;
};

// With pranks switched on ("setting.prank"), the calm cat now and then plays
// a trick: it shoves the focused window aside, swats a pointer resting just
// under the notch so the pointer really jumps, or knocks a card off the
// shelf and asks whether to put it back. A prank is due 10 to 20 minutes
// after the start and after each prank, and 1 to 2 minutes after a due
// moment in which none could play. Main thread only; its timer and delays
// die with it.
class Prankster : public QObject {
    Q_OBJECT
public:
    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        Random& random;
        InputMonitor& input;
        SoundPlayer& sounds;
    };

    // Seconds.
    static constexpr double tickEvery = 20;
    static constexpr double tickTolerance = 5;
    static constexpr double afterPrankMin = 600;
    static constexpr double afterPrankMax = 1200;
    static constexpr double afterNoneMin = 60;
    static constexpr double afterNoneMax = 120;
    static constexpr double restFor = 1.5;
    static constexpr double knockPointerAfter = 0.35;
    static constexpr double swatLineAfter = 0.6;
    static constexpr double offerAfter = 0.5;
    // Points: the swat's band under the notch panel and the pointer's jump.
    static constexpr double zoneBelow = 140;
    static constexpr double zoneBeside = 60;
    static constexpr double jumpSideways = 70;
    static constexpr double jumpDown = 35;
    static constexpr double pawReach = 20;
    // A card's name is shown whole up to this many characters.
    static constexpr int nameLength = 18;

    static const QStringList& swatLines();
    static QString returnButton() { return QStringLiteral("Верни!"); }
    static QString leaveButton() { return QStringLiteral("Пусть лежит"); }

    // `home` is the notch panel, held weakly; `speech` must outlive the prankster.
    Prankster(CatBrain& brain, NotchPanel* home, Speech& speech, Services services,
              QObject* parent = nullptr);
    ~Prankster() override;

    // Arms the pranks for the whole run; once.
    void start();
    // One look at whether a prank is due and may play; the 20 s timer runs it.
    void tick();
    // Every pointer position the cursor tracker reports, in model coordinates.
    void cursorMoved(Point point);

    // The name a knocked card is asked about by: a text's words on one line,
    // a file's name without its extension, cut to 18 characters and "…".
    static QString cardName(const KnockedCard& card);

    // May the cat act now; true until the hub sets it.
    std::function<bool()> canRun = [] { return true; };
    // Tries the window shove; true when the cat went to do it.
    std::function<bool()> shoveWindow = [] { return false; };
    // Takes a card that may be knocked off off the shelf; none when no card may.
    std::function<std::optional<KnockedCard>()> knockOff = [] { return std::nullopt; };
    // Settles a knocked card: back at its place, or off the shelf for good.
    std::function<void(const KnockedCard&)> putBack = [](const KnockedCard&) {};
    std::function<void(const KnockedCard&)> leaveOff = [](const KnockedCard&) {};

    double due() const { return due_; }
    bool knocked() const { return knocked_; }

private:
    struct Move {
        Point point;
        double time = 0;
    };

    double now() const;
    bool swatCursor();
    // The pointer swatted from the cat's screen x, unless it moved since `seenAt`.
    void knockPointer(double seenAt, double catX);
    bool knockCard();
    void answer(const KnockedCard& card, std::optional<int> choice);

    CatBrain& brain_;
    QPointer<NotchPanel> home_;
    Speech& speech_;
    Clock& clock_;
    Scheduler& scheduler_;
    Random& random_;
    InputMonitor& input_;
    SoundPlayer& sounds_;
    TimerHandle timer_;
    double due_ = 0;
    std::optional<Move> lastMove_;
    bool knocked_ = false;
};
