#pragma once

#include "cat/brain/Trick.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CatBrain;
class CatSpriteSheet;
class CatTimer;
class Clock;
class Scheduler;
class HomeCatLayer;
class QMenu;
class QMimeData;
class TongueShape;
class TongueState;

// The notch panel's root view: the black tongue below the notch with the
// cat's bed, yarn ball, the timers' clock and the cat on it, sliding with the
// tongue's state.
// A click pokes the cat, plays with its ball, silences a ringing timer or
// goes to `onClick`; files and text dropped on it go to `onDrop`; its context
// menu offers the tricks. It tells the cat how wide its home strip is.
class NotchTongueView : public QWidget {
    Q_OBJECT
public:
    // Kept clear at the strip's left end while the timer clock shows: the
    // clock's 11 squares of 2 points, plus 6.
    static constexpr double clockReserve = 28;
    // The cat at home, which follows the music.
    HomeCatLayer* homeLayer() const { return home_; }

    // The timer engine and the time its clock is drawn at.
    struct Timers {
        CatTimer& engine;
        Clock& clock;
        Scheduler& scheduler;
    };

    // `sheet` may be null (the cat is drawn as a stand-in), and `timers`
    // absent while there is no timer engine.
    NotchTongueView(CatBrain& brain, TongueState& tongue, CatSpriteSheet* sheet, std::optional<Timers> timers,
                    QWidget* parent = nullptr);
    ~NotchTongueView() override;

    // A click that is neither a poke, a ball play nor a timer silence.
    std::function<void()> onClick;
    // What was dropped on the tongue; answers whether it was taken. While
    // unset every drop is refused, visibly.
    std::function<bool(const QMimeData&)> onDrop;
    // A trick picked in the context menu.
    std::function<void(Trick)> onTrick;
    // The click is the end of a grab of the cat: ignored. Unset: never.
    std::function<bool()> justLetGo;
    // Runs once, just after the tongue's first paint: what the first look at
    // the app does not need waits for it.
    std::function<void()> onFirstPaint;
    // The cat's training level; the context menu shows only once it is set.
    std::function<int()> trainingLevel;

    // The context menu as it opens now; none without a training level.
    std::unique_ptr<QMenu> trickMenu();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void click(QPointF point);
    // Layers shown and the slide's offset, from the cat and the tongue.
    void refresh();
    // The cat's home strip is as wide as the tongue, less the clock's corner.
    void layOutStrip();
    bool acceptsKind(const QMimeData& data) const;

    CatBrain& brain_;
    TongueState& tongue_;
    CatSpriteSheet* sheet_;
    // As refresh() last saw the tongue: the sheet is let go as it tucks.
    bool tucked_ = false;
    CatTimer* timers_;
    TongueShape* shape_;
    QWidget* things_;
    HomeCatLayer* home_;
};
