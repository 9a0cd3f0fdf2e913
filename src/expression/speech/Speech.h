#pragma once

#include "expression/speech/BubbleStyle.h"
#include "expression/speech/SpeechTopic.h"
#include "platform/core/Geometry.h"
#include "platform/time/Scheduler.h"
#include "shell/OpacityFade.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CatBrain;
class Clock;
class InputIdle;
class NotchPanel;
class Random;
class Screens;
class SpeechUI;

// Decides when the cat says something and puts it on screen in the bubble
// panel it owns: under the notch panel while the cat is at home, under the
// cat while it roams. Others ask for a line of a topic (`say`), a text of
// their own (`announce`) or a question with buttons (`offer`); on its own it
// notices the user leaving and coming back, reminds of breaks, grumbles at
// night and says good morning once a day. An open offer keeps the bubble
// until it is answered or its time runs out: what is asked for meanwhile
// waits its turn and is shown after it, one bubble at a time. What the user
// must see (`tell`) is never lost: while the cat cannot speak it waits, and it
// comes as soon as it can. Main thread only; every delay dies with it.
class Speech : public QObject {
    Q_OBJECT
public:
    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        Random& random;
        Screens& screens;
        InputIdle& idle;
    };

    // Seconds.
    static constexpr double gap = 4;
    static constexpr double revealRetry = 0.35;
    static constexpr double shownFor = 3;
    static constexpr double shoutShownFor = 4.5;
    static constexpr double offerWait = 20;
    static constexpr double fadeIn = 0.15;
    // A bubble fully in this much later than its fade's end was held up.
    static constexpr double lateShown = 0.1;
    static constexpr double fadeOut = 0.3;
    static constexpr double minute = 60;
    static constexpr double greetingDelay = 5;
    static constexpr double awayAfter = 600;
    static constexpr double pauseAfter = 300;
    static constexpr double workHour = 3600;
    static constexpr double nightEvery = 3600;
    static constexpr double lockForReturn = 600;
    static constexpr double returnDelay = 1;
    static constexpr double waveDelay = 1.2;
    // What waits for the cat to be able to speak looks again this often,
    // where nothing says that it may.
    static constexpr double lookAgain = 2;
    // Points.
    static constexpr double minWidth = 70;
    static constexpr double maxWidth = 340;
    static constexpr double offerMinWidth = 200;
    static constexpr double offerAllowance = 32;
    static constexpr double offerHeight = 72;
    static constexpr double screenMargin = 4;
    // At most this many bubbles wait; one more is not kept (an offer is
    // answered none).
    static constexpr int waitingLimit = 8;

    // The start of the last day the cat said good morning, seconds since 1970.
    static QString morningKey() { return QStringLiteral("speechMorningDay"); }

    // Makes the bubble panel; starts nothing. `home` is the notch panel,
    // held weakly.
    Speech(CatBrain& brain, NotchPanel* home, Services services, QObject* parent = nullptr);
    ~Speech() override;

    // The minute check, and the morning greeting 5 s later; once.
    void start();
    // Halts the minute check and takes the bubble away at once, as `cutShort`.
    void stop();
    // Something now hides the bubble (a full-screen window, a game, the
    // shelf panel): it goes at once. A line that must be seen and had not
    // had its time goes back to the head of the line, told again once the
    // cat can be seen; every offer is answered none, and its asker decides
    // whether to ask again; the other waiting bubbles are forgotten.
    void cutShort();
    // The screens sleep or the session is no longer in front, and back.
    void locked();
    void unlocked();
    // Any pointer move: the user is back when they were away.
    void cursorMoved();

    // A random line of a topic, only while the cat is at home. Unforced,
    // the poke topic speaks only half of the times.
    void say(SpeechTopic topic, bool force);
    // A random line of a topic wherever the cat is: beside it outside, as
    // `say` at home.
    void sayAtCat(SpeechTopic topic);
    // A text of the caller's own; skips the gap and shows under a roaming cat too.
    void announce(const QString& text, BubbleStyle style);
    // What the user must see (a timer's end, a meeting, a notice that
    // something was not saved): as `announce`, but while the cat cannot speak
    // (the shelf panel open, a game, a full-screen window or a video in
    // front, the screens asleep) it waits its turn and shows once the cat
    // can, a tucked tongue brought out for it. On screen it
    // keeps its place for its time: other bubbles wait behind it, and an
    // offer that takes its place gives it back afterwards.
    void tell(const QString& text, BubbleStyle style);
    // A line of a bubble.
    struct Line {
        QString text;
        BubbleStyle style;
    };
    // What must be seen that names things of one kind (the timers that
    // ended), told so: while a bubble of that `kind` waits, new names join
    // it, so that however many come one bubble names them all. `wording`
    // makes its line of all the names it holds, as it is told.
    void tell(const QString& kind, const QStringList& names, std::function<Line(const QStringList&)> wording);
    // What must be seen in words that hold only as they are told (a
    // meeting's minutes): `words` makes them each time it comes to show,
    // however long it waited; none, and it is dropped.
    void tell(std::function<std::optional<Line>()> words);
    // `lead`, then as many of `names` as a bubble in `style` shows whole,
    // joined by commas, and " и ещё N" for the rest: «дзынь! Чай, Кофе и ещё 3».
    // A name that comes again is named once with its count («дзынь! 5 мин ×2»);
    // N counts every name left out. A name too long for the bubble alone is
    // cut, the count kept.
    static QString naming(const QString& lead, const QStringList& names, BubbleStyle style);
    // A random line of a topic, with the cat's name and a dragon's growl; none when no line fits.
    std::optional<QString> line(SpeechTopic topic);
    // A question with buttons, shown whatever the speech switch says, in
    // place of a plain bubble on screen, which comes back after it. Asked
    // while another offer is open, it waits for that one. `onChoice` is
    // called exactly once: with the pressed button's index, or with none when
    // the offer cannot show (the screens asleep too), times out or is stopped.
    void offer(const QString& text, const QStringList& buttons,
               std::function<void(std::optional<int>)> onChoice);

    // Ends a held bubble, once: it goes, or `then` takes its place.
    using Release = std::function<void(std::optional<Line> then)>;
    // A bubble for an answer that takes a moment (opening a link): shown at
    // once in place of the bubble on screen, whatever the switch and the gap,
    // it stays until released or for `limit` seconds, and other bubbles wait
    // behind it as behind an offer. Where the cat cannot speak, or while an
    // offer is open, nothing shows, and a line it is released with comes as
    // any bubble would.
    Release hold(const QString& text, double limit);

    // Runs `look` once, when what kept the cat silent may have ended: at
    // `gateOpened`, else within `lookAgain`; while the screens sleep, as they wake.
    void whenOpen(std::function<void()> look);
    // What kept the cat silent has ended (the shelf panel closed): the looks
    // run, then what waits comes.
    void gateOpened();

    // May a bubble show now at all; true until the hub sets it.
    std::function<bool()> canSpeak = [] { return true; };
    // The cat is kept silent by more than a tucked tongue (the shelf panel
    // open, a game, the tongue hidden, a video in front): what must be seen
    // waits while it holds. False until the hub sets it.
    std::function<bool()> hushed = [] { return false; };
    // Brings the tongue out; true when it already was out.
    std::function<bool()> reveal = [] { return true; };
    // The bubble has left the screen (after its fade).
    std::function<void()> onGone;
    // A bubble is on screen, fading out included.
    bool shown() const;

    double lastSaid() const { return lastSaid_; }
    bool away() const { return away_; }
    const std::optional<QDateTime>& lockedAt() const { return lockedAt_; }
    bool running() const { return running_; }
    SpeechUI& ui() const { return *ui_; }
    NotchPanel& panel() const { return *panel_; }

    // Widths of a plain bubble and of an offer for a text.
    static double plainWidth(const QString& text, BubbleStyle style);
    static double offerWidth(const QString& text);
    // A bubble's left edge: centred on the cat, 4 points inside the screen,
    // the right edge winning on a screen too narrow. No screen, no limit.
    static double bubbleX(double catX, double width, const std::optional<Rect>& screen);

private:
    // The bubble others wait behind: an offer, or a held bubble.
    struct Turn {
        std::function<void(std::optional<int>)> onChoice;
        bool answered = false;
    };
    // A plain bubble: beside a roaming cat too (`outside`), and never lost (`mustSee`).
    struct Bubble {
        QString text;
        BubbleStyle style = BubbleStyle::normal;
        bool outside = false;
        bool mustSee = false;
        // What it names, told with a kind: names of its kind join it while it waits.
        QString kind{};
        QStringList names{};
        // Its words, made of its names each time it comes to show: they
        // replace `text` and `style`; none drops it.
        std::function<std::optional<Line>(const QStringList&)> wording{};
    };
    // A bubble that waits its turn: a plain one, or an offer (with its `onChoice`).
    struct Waiting {
        Bubble bubble;
        QStringList buttons;
        std::function<void(std::optional<int>)> onChoice;
    };

    double now() const;
    // The gate every plain bubble passes. `turn`: it comes from the waiting
    // line (as the offer below), whose next one follows when this one cannot show.
    void show(Bubble bubble, bool turn = false);
    // A bubble that cannot show now: one that must be seen waits for the cat
    // to be able to speak, any other is dropped.
    void cannotShow(const Bubble& bubble, bool turn);
    void offer(const QString& text, const QStringList& buttons,
               std::function<void(std::optional<int>)> onChoice, bool turn);
    void present(const Bubble& bubble, Point anchor, const std::optional<Rect>& screen);
    // True, with the bubble put in the waiting line, while another holds the
    // screen or bubbles wait before it. An offer waits only for another turn.
    bool waits(Waiting waiting, bool turn);
    // Puts a bubble at the end of the waiting line, when it is not full.
    void keep(Waiting waiting);
    // An offer or a held bubble takes the screen: the plain bubble still in
    // its time goes back to the head of the waiting line.
    void putBack();
    // The next waiting bubble, once no turn is open.
    void next();
    // The waiting line looks again within `lookAgain`.
    void armLook();
    void hide(bool animated);
    // Takes the panel off screen and tells `onGone`.
    void gone();
    // Puts the text (and an offer's buttons) in the bubble and fades the
    // panel in, `size` large, hanging from `anchor` (the cat's x) within
    // `screen`; `inFull` runs once it is in (not if another bubble came first).
    void appear(const QString& text, BubbleStyle style, const QStringList& buttons, Point anchor, Size size,
                const std::optional<Rect>& screen, std::function<void()> inFull = {});
    // Ends a turn, once: false when it had ended already.
    bool close(const std::shared_ptr<Turn>& turn);
    // Ends a turn with the answer, then the next waiting bubble comes.
    void answer(const std::shared_ptr<Turn>& turn, std::optional<int> choice);
    // Answers none to the open offer and every waiting one, and forgets the
    // waiting bubbles but those that must be seen.
    void endTurns();
    std::optional<Rect> screenContaining(Point point) const;
    // The screen the notch panel lies on: the one holding most of it.
    std::optional<Rect> homeScreen() const;

    void minuteCheck();
    void cameBack();
    bool greetIfMorning();

    CatBrain& brain_;
    QPointer<NotchPanel> home_;
    Clock& clock_;
    Scheduler& scheduler_;
    Random& random_;
    Screens& screens_;
    InputIdle& idle_;
    std::unique_ptr<SpeechUI> ui_;
    std::unique_ptr<NotchPanel> panel_;

    TimerHandle hideWork_;
    // A new fade replaces the one under way, so a fade-out never takes the next bubble with it.
    OpacityFade fade_;
    std::shared_ptr<Turn> turn_;
    // The plain bubble on screen, until its time is up.
    std::optional<Bubble> current_;
    std::deque<Waiting> waiting_;
    std::vector<std::function<void()>> looks_;
    TimerHandle lookWork_;
    double lastSaid_ = -100;
    double lastNight_ = -10000;
    double workStart_;
    bool away_ = false;
    std::optional<QDateTime> lockedAt_;
    TimerHandle timer_;
    bool running_ = false;
};
