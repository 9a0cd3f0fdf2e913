/*
 * Connects a length picker, one large timer and a scrolling list of timers and presets to the
 * timer engine. A user's action changes the engine, the view's own selected_ and picking_, or
 * both, and refresh() then rebuilds what is shown from the two together. The engine's signals also
 * lead to refresh(), but it knows nothing of the view's fields, so code that changes those must
 * call refresh() itself. Context menus are built on request and act on the engine directly.
 */
#include "tabs/timers/views/TimerTabView.h"

#include "tabs/timers/CatTimer.h"
#include "tabs/timers/views/BigTimerView.h"
#include "tabs/timers/views/TimeWheel.h"
#include "tabs/timers/views/TimerListColumn.h"
#include "tabs/timers/views/TimerPickArea.h"

#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>

namespace {

// The typed name without the spaces and tabs at its ends.
QString trimmedName(const QString& name)
{
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype from = 0;
    qsizetype to = name.size();
    // The bounds keep a name of blanks alone in range: for two spaces, from stops at 2, the second
    // loop does not run and the result is empty.
    while (from < to && blank(name[from]))
        ++from;
    while (to > from && blank(name[to - 1]))
        --to;
    return name.mid(from, to - from);
}

QString favoriteTitle(bool favorite)
{
    return favorite ? QStringLiteral("Убрать из избранного") : QStringLiteral("В избранное");
}

} // namespace

TimerTabView::TimerTabView(CatTimer& timer, Clock& clock, Scheduler& scheduler, Haptics& haptics,
                           QWidget* parent)
    : QWidget(parent)
    , timer_(timer)
    , pick_(new TimerPickArea(clock, scheduler, haptics, this))
    , big_(new BigTimerView(timer, clock, scheduler, this))
    , scroll_(new QScrollArea(this))
    , list_(new TimerListColumn(timer, clock, scheduler))
{
    setFixedHeight(int(pageHeight));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With resizing off the area leaves the column's size alone, so layOutList() has to set it.
    scroll_->setWidgetResizable(false);
    scroll_->viewport()->setAutoFillBackground(false);
    // The area takes ownership of the column, which was made without a parent. This call also
    // turns the column's background fill on, so the fill can only be cleared after it.
    scroll_->setWidget(list_);
    // The area fills the column it hosts; the page shows through it.
    list_->setAutoFillBackground(false);
    // Opened on the last length started, as on every showing.
    pick_->showLength(timer.lastSeconds());

    connect(pick_, &TimerPickArea::startAsked, this, &TimerTabView::start);
    connect(pick_, &TimerPickArea::backAsked, this, [this] {
        picking_ = false;
        refresh();
    });
    connect(big_, &BigTimerView::moreAsked, this, [this] {
        picking_ = true;
        refresh();
    });
    // The id is read when the menu is asked for, so the menu belongs to the timer that is large at
    // that moment.
    connect(big_, &BigTimerView::colorMenuAsked, this,
            [this](QPoint at) { popUp(colorMenu(big_->timer().id), at); });
    connect(list_, &TimerListColumn::rowChosen, this, [this](const QUuid& id) {
        selected_ = id;
        picking_ = false;
        refresh();
    });
    connect(list_, &TimerListColumn::rowMenuAsked, this,
            [this](const QUuid& id, QPoint at) { popUp(colorMenu(id), at); });
    connect(list_, &TimerListColumn::chipChosen, this, &TimerTabView::startPreset);
    connect(list_, &TimerListColumn::chipMenuAsked, this,
            [this](const TimerPreset& preset, QPoint at) { popUp(chipMenu(preset), at); });

    for (auto signal : {&CatTimer::timersChanged, &CatTimer::favoritesChanged, &CatTimer::recentChanged,
                        &CatTimer::lastSecondsChanged})
        connect(&timer, signal, this, &TimerTabView::refresh);
    refresh();
}

TimerTabView::~TimerTabView() = default;

// The selection is a wish, not a guarantee: selected_ may be empty or name a timer that has ended,
// and then the last timer in the engine's list is shown. Nothing has to clear selected_ when a
// timer goes.
std::optional<QUuid> TimerTabView::current() const
{
    if (picking_ || timer_.timers().isEmpty())
        return std::nullopt;
    for (const RunningTimer& t : timer_.timers())
        if (selected_ && t.id == *selected_)
            return t.id;
    return timer_.timers().last().id;
}

QList<TimerPreset> TimerTabView::chips() const
{
    QList<TimerPreset> chips = timer_.favorites();
    for (const TimerPreset& preset : timer_.recent())
        if (!timer_.favorites().contains(preset))
            chips.append(preset);
    return chips;
}

void TimerTabView::refresh()
{
    // Resolved once, so the large view and the list agree: the timer shown large is left out of
    // the list, and while the user is picking there is none, so the list holds every timer.
    const std::optional<QUuid> shown = current();
    QList<RunningTimer> listed;
    for (const RunningTimer& t : timer_.timers()) {
        if (shown && t.id == *shown)
            big_->setTimer(t);
        else
            listed.append(t);
    }
    big_->setVisible(shown.has_value());
    pick_->setVisible(!shown);
    // Going back needs a timer to go back to; with none the picker shows whatever picking_ says.
    pick_->setBackShown(picking_ && !timer_.timers().isEmpty());

    QList<std::pair<TimerPreset, bool>> chipList;
    for (const TimerPreset& preset : chips())
        chipList.append({preset, timer_.favorites().contains(preset)});
    // The last argument is true only when there is neither a chip nor a timer, counting the one
    // shown large, which is missing from listed.
    list_->setContent(listed, chipList, chipList.isEmpty() && timer_.timers().isEmpty());
    layOutList();
}

// refresh() does not touch the wheels, so an engine change while the page is open leaves the
// length being set as it is.
void TimerTabView::showEvent(QShowEvent* event)
{
    // Each showing opens the wheels on the last length started.
    pick_->showLength(timer_.lastSeconds());
    QWidget::showEvent(event);
}

void TimerTabView::resizeEvent(QResizeEvent* event)
{
    const QRect left(0, 0, int(leftWidth), int(pageHeight));
    pick_->setGeometry(left);
    big_->setGeometry(left);
    const int rightX = int(leftWidth + columnGap);
    // The right part starts at 196 + 12 = 208: a page 500 wide leaves 292 for the list, and one
    // narrower than 208 gives width 0 instead of a negative one.
    scroll_->setGeometry(rightX, 0, std::max(0, width() - rightX), height());
    layOutList();
    QWidget::resizeEvent(event);
}

// The column's height depends on both its content and its width, so refresh() and resizeEvent()
// each end up here.
void TimerTabView::layOutList()
{
    // No frame and no scroll bars: the viewport is as wide as the area.
    const int w = scroll_->width();
    list_->resize(w, list_->heightFor(w));
}

void TimerTabView::start()
{
    const qint64 total = pick_->total();
    if (total < 1)
        return;
    const QString typed = trimmedName(pick_->nameField().text());
    timer_.setLastSeconds(total);
    // A blank name falls back to the label of the length, so the timer is not started with an
    // empty one.
    const QString name = typed.isEmpty() ? CatTimer::label(total) : typed;
    // Engine signals sent during this call reach refresh() while selected_ still holds the old
    // choice; the refresh() at the end shows the new timer. If no id comes back, selected_ is
    // emptied and current() falls back to the last timer.
    const std::optional<QUuid> id = timer_.start({name, total, timer_.nextColor()});
    selected_ = id;
    picking_ = false;
    pick_->nameField().clear();
    refresh();
}

void TimerTabView::startPreset(const TimerPreset& preset)
{
    selected_ = timer_.start(preset);
    picking_ = false;
    refresh();
}

std::unique_ptr<QMenu> TimerTabView::colorMenu(const QUuid& id) const
{
    const auto found = std::find_if(timer_.timers().begin(), timer_.timers().end(),
                                    [&id](const RunningTimer& t) { return t.id == id; });
    if (found == timer_.timers().end())
        return nullptr;
    const RunningTimer& t = *found;
    // The actions capture the engine, the id and a copy of the preset, not t: t refers into the
    // engine's list, which may change while the menu is open.
    CatTimer& engine = timer_;
    auto menu = std::make_unique<QMenu>();
    QMenu* colors = menu->addMenu(QStringLiteral("Цвет"));
    // An action group is exclusive by default, so one colour at a time carries the tick.
    auto* group = new QActionGroup(colors);
    for (qint64 i = 0; i < CatTimer::colorNames().size(); ++i) {
        QAction* action = colors->addAction(CatTimer::colorNames()[i], colors,
                                            [&engine, id, i] { engine.setColor(id, i); });
        action->setCheckable(true);
        // Only the low three bits of the colour are compared, so a stored 9 ticks entry 1.
        action->setChecked((t.color & 7) == i);
        group->addAction(action);
    }
    const TimerPreset preset{t.name, t.seconds, t.color};
    menu->addAction(favoriteTitle(timer_.favorites().contains(preset)), menu.get(),
                    [&engine, preset] { engine.toggleFavorite(preset); });
    return menu;
}

std::unique_ptr<QMenu> TimerTabView::chipMenu(const TimerPreset& preset) const
{
    CatTimer& engine = timer_;
    const bool favorite = timer_.favorites().contains(preset);
    auto menu = std::make_unique<QMenu>();
    menu->addAction(favoriteTitle(favorite), menu.get(),
                    [&engine, preset] { engine.toggleFavorite(preset); });
    // A favourite stays among the chips even when it is dropped from the recent ones, so removal
    // is offered only for a preset that is no favourite.
    if (!favorite)
        menu->addAction(QStringLiteral("Убрать из недавних"), menu.get(),
                        [&engine, preset] { engine.forget(preset); });
    return menu;
}

void TimerTabView::popUp(std::unique_ptr<QMenu> menu, QPoint at)
{
    // exec() returns once the menu has closed, so the menu outlives its use and is destroyed on
    // return. A null menu, from a timer that has gone, opens nothing.
    if (menu)
        menu->exec(at);
}
