#pragma once

#include "cat/brain/CatBrain.h"
#include "shell/WardrobeCases.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QRect>

#include <functional>
#include <optional>

class CatSpriteSheet;
class Scheduler;

// The tray's picture of the cat: sitting in its coat at home, asleep with a
// "Z", purring with a heart, three paw prints while it roams. The brain
// changes many times a second; the tray is told only when the state or the
// coat changes, and each picture is drawn once per coat.
class MenuIcon final : public QObject {
    Q_OBJECT
public:
    enum class State { awake, sleep, purr, away };
    // The small mark in the picture's top-right corner.
    enum class Extra { snore, heart };

    // Where the picture and the tooltip go (the tray icon's setters).
    struct Button {
        std::function<void(const QIcon&)> setIcon;
        std::function<void(const QString&)> setToolTip;
    };

    // `sprites` may be null: the cat's head then stands in for the cat.
    MenuIcon(CatBrain& brain, CatSpriteSheet* sprites, Scheduler& scheduler, Button button,
             QObject* parent = nullptr);

    std::optional<State> state() const { return state_; }
    // The name with what the cat is doing; runs again after a rename.
    void updateTooltip();

    static State stateFor(CatPlace place, CatMood mood);
    static QString tooltip(const QString& name, State state);

    // The pictures, in points (one pixel each) with the bottom edge at the
    // bottom: a frame cropped to its visible pixels, W × 18.
    static QImage cat(const QImage& frame, bool dragon, std::optional<Extra> extra);
    static QImage paws();
    // The visible pixels' bounds (alpha 128 or more); none when none is.
    static std::optional<QRect> opaqueBounds(const QImage& image);
    // The picture for a tray: drawn afresh at whatever size the tray asks for
    // (`sharp`), offering 1×, 2× and 3× squares.
    static QIcon trayIcon(const QImage& picture);
    // `picture` in a transparent `size`, centred, grown by whole pixels.
    static QImage sharp(const QImage& picture, QSize size);
    // The cat's head, outlined so it reads on light and dark trays alike.
    static QIcon head();

    static constexpr int height = 18;

private:
    void scheduleTrack();
    void track();
    // Whether the icon shows another coat or state than the cat's now.
    bool stale() const;
    QIcon icon(State state);

    CatBrain& brain_;
    CatSpriteSheet* sprites_;
    Scheduler& scheduler_;
    Button button_;
    std::optional<State> state_;
    QHash<int, QIcon> cache_;
    std::optional<CatSkin> skin_;
    bool pending_ = false;
};
