#pragma once

#include "platform/core/Geometry.h"
#include "platform/input/HotKeys.h"
#include "platform/input/ScrollEvent.h"
#include "platform/time/Scheduler.h"
#include "shelf/panel/ShelfHooks.h"
#include "shelf/panel/ShelfKey.h"
#include "shelf/panel/ShelfMode.h"
#include "shelf/store/ShelfItem.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class CatBrain;
class Clock;
class Haptics;
class InputMonitor;
class Paster;
class PDFBuilder;
class QMimeData;
class ShelfKeyFilter;
class ShelfPanel;
class ShelfView;
class ShelfStore;
class ShelfUI;

// The shelf panel that drops down around the tongue: when it opens and in
// which mode, when it closes, where it sits; a file carried towards the
// notch, and wheel and two-finger swipes over it; the keys of the page
// shown, the three hot keys and the file preview; what happens when
// something lands on the shelf, and the shelf's clean-up. It owns the shelf
// and the panel's UI state for the whole run. Main thread only; every timer
// and delayed step dies with it.
class ShelfController : public QObject {
    Q_OBJECT
public:
    static constexpr double pollInterval = 0.1;
    static constexpr double pressInterval = 0.1;
    static constexpr double cleanInterval = 900;
    // How far round the panel the pointer still counts as inside, and how
    // far a drag may wander before the panel closes.
    static constexpr double insideMargin = 6;
    static constexpr double dragMargin = 70;
    // How long a hovered panel waits for the pointer to come back.
    static constexpr double hoverGrace = 0.5;
    // The zone beside and below the tongue where a carried file opens the panel.
    static constexpr double dragSide = 80;
    static constexpr double dragBelow = 70;
    // Swipes: the zone round the closed tongue, the vertical and horizontal
    // distances that act, the pause between wheel steps, the seek.
    static constexpr double swipeZone = 12;
    static constexpr double swipeDistance = 24;
    static constexpr double musicDistance = 40;
    static constexpr double wheelPause = 0.4;
    static constexpr double seekStep = 10;
    // A finished note closes the panel after this, unless the pointer is on it.
    static constexpr double noteCloseDelay = 0.7;
    // Items put on the shelf closer together get one reaction.
    static constexpr double reactionGap = 1;

    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        InputMonitor& input;
        HotKeys& hotKeys;
        Haptics& haptics;
        Paster& paster;
    };

    // What a horizontal swipe does with the distances gathered so far.
    struct MusicSwipeRule {
        bool acts = false;
        // The event goes no further (to the vertical swipe).
        bool takes = false;
    };
    static MusicSwipeRule musicSwipeRule(double swipeX, double swipeSum, bool swipeDone);

    // Takes the shelf over, builds the panel and its root view, and takes the
    // hot keys (the colour picker's only with a picker).
    ShelfController(std::unique_ptr<ShelfStore> store, CatBrain& brain, const Services& services,
                    ShelfHooks hooks, QObject* parent = nullptr);
    ~ShelfController() override;

    ShelfStore& store() const { return *store_; }
    ShelfUI& ui() const { return *ui_; }
    ShelfPanel& panel() const { return *panel_; }
    ShelfView& rootView() const { return *root_; }

    ShelfMode mode() const { return mode_; }
    bool isOpen() const { return mode_ != ShelfMode::closed; }
    bool running() const { return running_; }
    bool menuOpen() const { return menuOpen_; }
    // The frame of the notch panel that carries the tongue, in model coordinates.
    Rect tongue() const { return tongue_; }
    // Where the open panel lies: as wide as the metrics say, its top level
    // with the tongue's, hanging down around it by the page's height and the
    // music row's.
    Rect shelfFrame() const;
    double musicRowHeight() const;

    // --- Driven by the hub
    // Closes the panel and lays it out round the tongue's new frame.
    void setTongue(const Rect& rect);
    // Watches presses and scrolls and cleans the shelf up on a schedule.
    void start();
    // Stops watching and closes the panel; the clean-up timer stays.
    void stop();
    void open(ShelfMode mode);
    // Opens the panel on `page` to stay, holding the keyboard (the status menu's items).
    void showPage(ShelfPage page);
    // Something dropped on the tongue: onto the shelf, shown there while the
    // panel is open (`ShelfView::take`).
    bool drop(const QMimeData& data);
    void close();
    void tongueClicked();
    // Fits the open panel's frame again (the music row changed).
    void refit();

    // --- What the root view and its cards call
    void quickLook(const QList<QUuid>& ids);
    void cardHovered();
    // The music row's buttons: -1 previous, 1 next, 2 hide the row, 3 the
    // lyrics, 4 bring the row back, anything else play or pause.
    void musicCommand(int code);
    void seek(double seconds);

    // --- Keys (the application's key presses, before any view sees them)
    // True when the panel used the key.
    bool keyDown(const ShelfKey& key);
    void finishNote();
    bool clipKey(const ShelfKey& key);
    bool cardKey(const ShelfKey& key);
    void pickClip(int index);

    // The panel lost the keyboard.
    void resignKey();
    // A menu of the app opened or closed.
    void menuBegan();
    void menuEnded();

    // --- Set by the hub
    // Swipes act only while this says so; always while unset.
    std::function<bool()> canSwipe;
    // When the panel opens from closed, and when it closes.
    std::function<void()> onOpen;
    std::function<void()> onClose;
    std::optional<ShelfMusic> music;

    // The panel's timers, for tests and benchmarks: the poll runs while the
    // panel is open, the press check while a button is held after a press.
    bool polling() const { return pollTimer_.isActive(); }
    bool checkingPress() const { return pressTimer_.isActive(); }

private:
    void added(ShelfItem::Kind kind);
    void poll();
    void pressed();
    void checkPress();
    void scrolled(const ScrollEvent& event);
    bool musicSwipe(const ScrollEvent& event);
    void cleanUp();
    void makeKey();
    void haptic();
    bool quickLookShown() const;
    bool swipesAllowed() const;
    void registerHotKeys();
    void hotKeyNotes();
    void hotKeyClipboard();
    std::optional<QUuid> hoveredOrSelected() const;

    Clock& clock_;
    Scheduler& scheduler_;
    InputMonitor& input_;
    HotKeys& hotKeys_;
    Haptics& haptics_;
    Paster& paster_;
    std::unique_ptr<ShelfStore> store_;
    std::unique_ptr<ShelfUI> ui_;
    CatBrain& brain_;
    ShelfHooks hooks_;
    std::unique_ptr<ShelfPanel> panel_;
    ShelfView* root_ = nullptr;
    std::unique_ptr<ShelfKeyFilter> keys_;
    // The card menu's "Собрать в PDF…" window.
    std::unique_ptr<PDFBuilder> pdfBuilder_;

    Rect tongue_;
    ShelfMode mode_ = ShelfMode::closed;
    QList<QMetaObject::Connection> monitors_;
    TimerHandle pollTimer_;
    TimerHandle pressTimer_;
    qint64 pressDragCount_ = 0;
    bool dragMissLogged_ = false;
    double lastInside_ = 0;
    double lastReaction_ = -10;
    TimerHandle closeWork_;
    std::optional<HotKey> hotKey_;
    std::optional<HotKey> clipHotKey_;
    std::optional<HotKey> colorHotKey_;
    TimerHandle cleanTimer_;
    bool menuOpen_ = false;
    bool running_ = false;
    double swipeSum_ = 0;
    double swipeX_ = 0;
    bool swipeDone_ = false;
    double lastWheel_ = 0;
    // The text each note was last rewarded for: Return on an unchanged note pays nothing again.
    QHash<QUuid, QString> rewarded_;
};
