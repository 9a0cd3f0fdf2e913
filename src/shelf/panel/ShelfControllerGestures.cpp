// The shelf panel's gestures outside it: a file carried towards the notch,
// and wheel steps and two-finger swipes over the notch.

#include "shelf/panel/ShelfController.h"

#include "platform/input/InputMonitor.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/panel/ShelfView.h"
#include "shell/CatSettings.h"

#include <cmath>

namespace {

// A wheel step counts as this many points of a touchpad.
constexpr double wheelStep = 10;
// A horizontal swipe must be this many times the vertical distance.
constexpr double musicDominance = 1.5;

} // namespace

bool ShelfController::swipesAllowed() const
{
    return !canSwipe || canSwipe();
}

void ShelfController::pressed()
{
    pressDragCount_ = input_.dragChangeCount();
    dragMissLogged_ = false;
    pressTimer_ = scheduler_.every(pressInterval, [this] { checkPress(); }, 0.02);
}

void ShelfController::checkPress()
{
    if (!(input_.pressedButtons() & Qt::LeftButton)) {
        pressTimer_.cancel();
        return;
    }
    if (isOpen())
        return;
    // Beside the tongue and below it, nothing above its top.
    const Rect zone{tongue_.x - dragSide, tongue_.y - dragBelow, tongue_.width + 2 * dragSide,
                    tongue_.height + dragBelow};
    if (!zone.contains(input_.pointerLocation()))
        return;
    const qint64 count = input_.dragChangeCount();
    if (count == pressDragCount_) {
        if (!dragMissLogged_) {
            dragMissLogged_ = true;
            DebugLog::write("shelf", "тащат к вырезу, но drag-буфер не менялся:", count, input_.dragTypeCount());
        }
        return;
    }
    DebugLog::write("shelf", "перетаскивание к вырезу, буфер", pressDragCount_, "→", count);
    open(ShelfMode::drag);
}

ShelfController::MusicSwipeRule ShelfController::musicSwipeRule(double swipeX, double swipeSum, bool swipeDone)
{
    const double across = std::abs(swipeX);
    const double down = std::abs(swipeSum);
    if (swipeDone || across <= musicDistance || across <= musicDominance * down)
        return {.acts = false, .takes = down < across};
    return {.acts = true, .takes = true};
}

bool ShelfController::musicSwipe(const ScrollEvent& event)
{
    const CatSettings::MusicSwipe setting = CatSettings::musicSwipe();
    if (setting == CatSettings::MusicSwipe::off || event.phase == ScrollEvent::Phase::none || !event.precise ||
        !music || !music->hasTrack || !music->hasTrack() || !swipesAllowed())
        return false;
    const Rect frame = shelfFrame();
    // Open: the band of the panel beside the tongue.
    const Rect zone = isOpen() ? Rect{frame.x, tongue_.minY(), frame.width, frame.maxY() - tongue_.minY()}
                               : tongue_.insetBy(-swipeZone, -swipeZone);
    if (!zone.contains(input_.pointerLocation()))
        return false;
    swipeX_ += event.inverted ? event.deltaX : -event.deltaX;
    const MusicSwipeRule rule = musicSwipeRule(swipeX_, swipeSum_, swipeDone_);
    if (!rule.acts)
        return rule.takes;
    swipeDone_ = true;
    const bool forward = swipeX_ < 0;
    DebugLog::write("shelf", "свайп музыки", forward ? "вперёд" : "назад", setting);
    if (setting == CatSettings::MusicSwipe::seek) {
        if (music->seek && music->position)
            music->seek(music->position() + (forward ? seekStep : -seekStep));
    } else if (const std::function<void()>& skip = forward ? music->next : music->previous) {
        skip();
    }
    haptic();
    return true;
}

void ShelfController::scrolled(const ScrollEvent& event)
{
    if (event.momentum)
        return;
    if (event.phase == ScrollEvent::Phase::began || event.phase == ScrollEvent::Phase::mayBegin) {
        swipeSum_ = 0;
        swipeX_ = 0;
        swipeDone_ = false;
    }
    if (musicSwipe(event))
        return;
    const Point location = input_.pointerLocation();
    const Rect frame = shelfFrame();
    const Rect zone = isOpen() ? frame.insetBy(-insideMargin, -insideMargin) : tongue_.insetBy(-swipeZone, -swipeZone);
    if (!zone.contains(location) || !CatSettings::on(CatSettings::Flag::swipe) || !swipesAllowed())
        return;
    // Below the tongue lies the page, whose lists, rows and wheels scroll
    // with the wheel: only the tongue and the panel's frame round the page
    // (the band beside the tongue, the side margins) close it. A gesture's
    // way across the page still counts against a sideways music swipe.
    const bool overPage = isOpen() && Rect{frame.x + ShelfView::padding, frame.y,
                                           frame.width - 2 * ShelfView::padding, tongue_.minY() - frame.y}
                                          .contains(location);
    const double delta = event.precise ? event.deltaY : event.deltaY * wheelStep;
    // Positive when the fingers (or the wheel) moved down.
    const double step = event.inverted ? delta : -delta;
    double acting = 0;
    if (event.phase != ScrollEvent::Phase::none) {
        swipeSum_ += step;
        if (overPage || swipeDone_ || std::abs(swipeSum_) <= swipeDistance || std::abs(swipeSum_) <= std::abs(swipeX_))
            return;
        swipeDone_ = true;
        acting = swipeSum_;
    } else {
        const double now = clock_.uptime();
        if (overPage || delta == 0 || now - lastWheel_ <= wheelPause)
            return;
        lastWheel_ = now;
        acting = step;
    }
    const bool down = acting > 0;
    DebugLog::write("shelf", "свайп", down ? "вниз" : "вверх", mode_);
    if (down) {
        if (!isOpen()) {
            haptic();
            open(ShelfMode::hover);
        }
    } else if (isOpen()) {
        close();
    }
}
