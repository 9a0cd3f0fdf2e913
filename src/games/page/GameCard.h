#pragma once

#include "games/kinds/GameKind.h"
#include "games/page/GamesPageModel.h"
#include "platform/time/Scheduler.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class Clock;
class PlainButton;

// One game on the games page: a gradient card with the game's pixel icon,
// title, best result, a short description, its three medal goals and a play
// button. Under the pointer it grows to 1.02 with a deeper shadow, over 0.15 s.
// The widget leaves room round the card for the shadow and the growth.
class GameCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int room = 16;
    static constexpr double hoverSeconds = 0.15;
    static constexpr double hoverScale = 1.02;

    // `icon` is null when the kind's icon could not be made: no icon tile then.
    GameCard(GameKind kind, const QImage& icon, Clock& clock, Scheduler& scheduler, QWidget* parent = nullptr);

    GameKind kind() const { return kind_; }
    bool hasIconTile() const { return !icon_.isNull(); }
    void setValues(const GamesPageModel::Card& values);
    const GamesPageModel::Card& values() const { return values_; }
    PlainButton* playButton() const { return play_; }

    // The widget's height for a column `width` wide (the card plus its room).
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    // 0 at rest, 1 fully lifted; eases out while the pointer comes or goes.
    double lift() const { return lift_; }
    // The card's own rectangle inside the widget, before it grows.
    QRectF cardRect() const;

    // Pressing the play button.
    std::function<void(GameKind)> onPlay;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Layout {
        double header = 0; // the icon tile and the two lines beside it
        double about = 0;
        double strip = 0;
        double button = 0;
        double height() const;
    };
    Layout layout(double contentWidth) const;
    void hover(bool on);
    void step();
    void placeButton();

    GameKind kind_;
    QImage icon_;
    std::array<QColor, 2> colors_;
    Clock& clock_;
    Scheduler& scheduler_;
    GamesPageModel::Card values_;
    PlainButton* play_;

    double lift_ = 0;
    double from_ = 0;
    double target_ = 0;
    double startedAt_ = 0;
    TimerHandle animation_;
    // Made when first drawn; none until then, and again after a resize.
    QImage restShadow_;
    QImage hoverShadow_;
};
