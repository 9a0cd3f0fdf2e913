#include "expression/speech/Speech.h"

#include "cat/brain/CatBrain.h"
#include "cat/sprites/Wardrobe.h"
#include "expression/speech/SpeechBubbleView.h"
#include "expression/speech/SpeechUI.h"
#include "platform/core/Random.h"
#include "platform/desktop/InputIdle.h"
#include "platform/desktop/Screens.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/CatHostingView.h"
#include "shell/CatSettings.h"
#include "shell/NotchPanel.h"
#include "shell/UiFont.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString tag = QStringLiteral("speech");

} // namespace

Speech::Speech(CatBrain& brain, NotchPanel* home, Services services, QObject* parent)
    : QObject(parent)
    , brain_(brain)
    , home_(home)
    , clock_(services.clock)
    , scheduler_(services.scheduler)
    , random_(services.random)
    , screens_(services.screens)
    , idle_(services.idle)
    , ui_(std::make_unique<SpeechUI>())
    , panel_(std::make_unique<NotchPanel>(Rect{0, 0, 10, 10}))
    , fade_(*panel_, services.scheduler, services.clock)
    , workStart_(clock_.uptime())
{
    // One level below the notch panel; clicks pass through until an offer shows.
    panel_->setLevel(WindowLevel::floating);
    panel_->setContentView(new CatHostingView(new SpeechBubbleView(*ui_)));
}

Speech::~Speech() = default;

double Speech::now() const
{
    return clock_.uptime();
}

// The minute check.

void Speech::start()
{
    if (running_)
        return;
    running_ = true;
    timer_ = scheduler_.every(
        minute, [this] { minuteCheck(); }, 10);
    scheduler_.post(greetingDelay, this, [this] { greetIfMorning(); });
}

void Speech::stop()
{
    if (!running_)
        return;
    running_ = false;
    timer_.cancel();
    cutShort();
}

void Speech::cutShort()
{
    // A line that must be seen and had not had its time comes again later.
    if (current_ && current_->mustSee)
        waiting_.push_front({*current_, {}, {}});
    hide(false);
    // Whoever asked still waits for an answer; nothing else waits past it.
    endTurns();
}

void Speech::locked()
{
    lockedAt_ = clock_.now();
    stop();
}

void Speech::unlocked()
{
    start();
    if (lockedAt_ && lockedAt_->secsTo(clock_.now()) >= lockForReturn)
        scheduler_.post(returnDelay, this, [this] { cameBack(); });
    lockedAt_.reset();
    // What had to wait through the lock.
    gateOpened();
}

void Speech::cursorMoved()
{
    if (away_)
        cameBack();
}

void Speech::minuteCheck()
{
    const double idle = idle_.secondsSinceInput();
    if (idle >= awayAfter && CatSettings::on(CatSettings::Flag::away)) {
        if (away_)
            return;
        away_ = true;
        DebugLog::write(tag, QStringLiteral("ушёл — кот засыпает"));
        brain_.send(CatEvent::plain(CatEventKind::sleep));
        return;
    }
    if (away_) {
        cameBack();
        return;
    }
    if (idle >= pauseAfter)
        workStart_ = now();
    if (now() - workStart_ >= workHour) {
        workStart_ = now();
        say(SpeechTopic::takeBreak, true);
        return;
    }
    if (clock_.localNow().time().hour() <= 4 && now() - lastNight_ >= nightEvery) {
        lastNight_ = now();
        say(SpeechTopic::night, true);
    }
}

void Speech::cameBack()
{
    away_ = false;
    if (!CatSettings::on(CatSettings::Flag::away))
        return;
    workStart_ = now();
    DebugLog::write(tag, QStringLiteral("вернулся"));
    if (!canSpeak()) {
        brain_.send(CatEvent::plain(CatEventKind::wake));
        return;
    }
    reveal();
    brain_.send(CatEvent::plain(CatEventKind::wake));
    scheduler_.post(waveDelay, this, [this] {
        if (brain_.place() == CatPlace::home)
            brain_.send(CatEvent::plain(CatEventKind::wave));
        if (!greetIfMorning())
            say(SpeechTopic::welcomeBack, true);
    });
}

bool Speech::greetIfMorning()
{
    const QDateTime local = clock_.localNow();
    const int hour = local.time().hour();
    if (hour < 5 || hour > 11)
        return false;
    const double day = double(local.date().startOfDay(clock_.timeZone()).toSecsSinceEpoch());
    Defaults& defaults = Defaults::standard();
    if (defaults.real(morningKey()).value_or(0) == day)
        return false;
    // The day counts as greeted even when the line cannot show.
    defaults.set(morningKey(), day);
    say(SpeechTopic::morning, true);
    return true;
}

// Bubbles.

void Speech::say(SpeechTopic topic, bool force)
{
    if (!CatSettings::on(CatSettings::Flag::speech))
        return;
    if (!force && topic == SpeechTopic::poke && random_.unit() >= 0.5)
        return;
    if (const std::optional<QString> said = line(topic))
        show({*said, style(topic)});
}

void Speech::sayAtCat(SpeechTopic topic)
{
    if (!CatSettings::on(CatSettings::Flag::speech))
        return;
    if (const std::optional<QString> said = line(topic))
        show({*said, style(topic), true});
}

std::optional<QString> Speech::line(SpeechTopic topic)
{
    const QStringList lines = candidates(topic, CatSettings::catName());
    if (lines.isEmpty())
        return std::nullopt;
    QString line = lines[random_.integer(0, int(lines.size()) - 1)];
    if (isDragon(CatSettings::skin()))
        line = growled(line);
    return line;
}

void Speech::announce(const QString& text, BubbleStyle style)
{
    if (!CatSettings::on(CatSettings::Flag::speech))
        return;
    lastSaid_ = -100;
    show({text, style, true});
}

void Speech::tell(const QString& text, BubbleStyle style)
{
    if (CatSettings::on(CatSettings::Flag::speech))
        show({text, style, true, true});
}

void Speech::tell(const QString& kind, const QStringList& names, std::function<Line(const QStringList&)> wording)
{
    if (!CatSettings::on(CatSettings::Flag::speech) || names.isEmpty())
        return;
    // Ten timers that end while the panel is open are one bubble, not ten
    // in a line that holds eight.
    for (Waiting& waiting : waiting_) {
        Bubble& bubble = waiting.bubble;
        if (waiting.onChoice || !bubble.wording || bubble.kind != kind)
            continue;
        bubble.names += names;
        return;
    }
    show({{}, BubbleStyle::normal, true, true, kind, names, std::move(wording)});
}

void Speech::tell(std::function<std::optional<Line>()> words)
{
    if (CatSettings::on(CatSettings::Flag::speech))
        show({{}, BubbleStyle::normal, true, true, {}, {}, [words = std::move(words)](const QStringList&) {
                  return words();
              }});
}

QString Speech::naming(const QString& lead, const QStringList& names, BubbleStyle style)
{
    // Equal names are named once and counted: two timers nobody named that
    // end together are «5 мин ×2», not «5 мин, 5 мин».
    struct Named {
        QString name;
        qsizetype times = 1;
        QString counted() const { return times > 1 ? QStringLiteral(" ×%1").arg(times) : QString(); }
    };
    std::vector<Named> named;
    QHash<QString, size_t> seen;
    for (const QString& name : names) {
        if (const auto same = seen.constFind(name); same != seen.cend()) {
            ++named[*same].times;
            continue;
        }
        seen.insert(name, named.size());
        named.push_back({name});
    }
    QStringList said;
    for (const Named& n : named)
        said.append(n.name + n.counted());

    const double room = maxWidth - look(style).widthAllowance;
    const QString comma = QStringLiteral(", ");
    if (const QString all = lead + said.join(comma); said.isEmpty() || textWidth(all, style) <= room)
        return all;
    // The count is of the names left out, each repeat among them too.
    const auto more = [&named](size_t shown) {
        qsizetype rest = 0;
        for (size_t i = shown; i < named.size(); ++i)
            rest += named[i].times;
        return rest > 0 ? QStringLiteral(" и ещё %1").arg(rest) : QString();
    };
    // Name after name while they fit: a bubble shows a handful, however many ended.
    QString listed = lead + said.first();
    QString fitting;
    for (qsizetype shown = 2; shown < said.size(); ++shown) {
        listed += comma + said[shown - 1];
        const QString text = listed + more(size_t(shown));
        if (textWidth(text, style) > room)
            break;
        fitting = text;
    }
    if (!fitting.isEmpty())
        return fitting;
    const Named& first = named.front();
    const QString after = first.counted() + more(1);
    return lead + UiFont::elided(bubbleFont(style), first.name, room - textWidth(lead + after, style)) + after;
}

void Speech::show(Bubble bubble, bool turn)
{
    if (bubble.wording) {
        const std::optional<Line> line = bubble.wording(bubble.names);
        if (!line) {
            if (turn)
                next();
            return;
        }
        bubble.text = line->text;
        bubble.style = line->style;
    }
    // What must be seen is past the gap whenever it comes, and nothing shows
    // while the screens sleep.
    const bool early = !bubble.mustSee && now() - lastSaid_ < gap;
    if (bubble.outside && brain_.place() == CatPlace::out) {
        const Point anchor = brain_.screenPoint();
        if (early || lockedAt_ || !canSpeak())
            return cannotShow(bubble, turn);
        if (waits({bubble, {}, {}}, turn))
            return;
        std::optional<Rect> screen = screenContaining(anchor);
        if (!screen)
            screen = homeScreen();
        present(bubble, anchor, screen);
        return;
    }
    // A line that must be seen brings a tucked tongue out: it waits only
    // for what the tongue coming out would not end.
    const bool silent = bubble.mustSee ? hushed() : !canSpeak();
    if (early || brain_.place() != CatPlace::home || lockedAt_ || silent)
        return cannotShow(bubble, turn);
    if (waits({bubble, {}, {}}, turn))
        return;
    if (!reveal()) {
        // The tongue is coming out: try the whole gate again shortly.
        scheduler_.post(revealRetry, this, [this, bubble, turn] { show(bubble, turn); });
        return;
    }
    if (bubble.mustSee && !canSpeak())
        return cannotShow(bubble, turn);
    if (!home_) {
        if (turn)
            next();
        return;
    }
    const Rect frame = home_->frame();
    present(bubble, {frame.minX() + brain_.x(), frame.minY()}, homeScreen().value_or(frame));
}

void Speech::cannotShow(const Bubble& bubble, bool turn)
{
    if (!bubble.mustSee) {
        // Dropped: the next waiting one has its turn.
        if (turn)
            next();
        return;
    }
    if (turn)
        waiting_.push_front({bubble, {}, {}});
    else
        keep({bubble, {}, {}});
    // Waking says so itself.
    if (!lockedAt_)
        armLook();
}

void Speech::present(const Bubble& bubble, Point anchor, const std::optional<Rect>& screen)
{
    lastSaid_ = now();
    DebugLog::write(tag, QStringLiteral("«") + bubble.text + QStringLiteral("»"));
    ui_->onButton = nullptr;
    const double asked = now();
    const double shown = bubble.style == BubbleStyle::shout ? shoutShownFor : shownFor;
    const auto over = [this] {
        hide(true);
        next();
    };
    appear(bubble.text, bubble.style, {}, anchor,
           {plainWidth(bubble.text, bubble.style), look(bubble.style).panelHeight}, screen,
           [this, asked, shown, over] {
               // A main thread held up elsewhere (a loaded machine) shows the
               // bubble late: its time counts from then, so it can be read.
               if (now() - asked > fadeIn + lateShown)
                   hideWork_ = scheduler_.after(shown - fadeIn, over);
           });
    current_ = bubble;
    hideWork_ = scheduler_.after(shown, over);
}

void Speech::offer(const QString& text, const QStringList& buttons,
                   std::function<void(std::optional<int>)> onChoice)
{
    if (!onChoice)
        onChoice = [](std::optional<int>) {};
    offer(text, buttons, std::move(onChoice), false);
}

void Speech::offer(const QString& text, const QStringList& buttons,
                   std::function<void(std::optional<int>)> onChoice, bool turn)
{
    // Nor on a sleeping screen: a tongue still coming out when it fell asleep.
    if (lockedAt_ || !canSpeak() || brain_.place() != CatPlace::home) {
        onChoice(std::nullopt);
        if (turn)
            next();
        return;
    }
    if (waits({{text}, buttons, onChoice}, turn))
        return;
    if (!reveal()) {
        scheduler_.post(revealRetry, this,
                        [this, text, buttons, onChoice = std::move(onChoice), turn]() mutable {
                            offer(text, buttons, std::move(onChoice), turn);
                        });
        return;
    }
    if (!home_) {
        onChoice(std::nullopt);
        if (turn)
            next();
        return;
    }
    lastSaid_ = now();
    DebugLog::write(tag, QStringLiteral("предложение «") + text + QStringLiteral("»"));
    putBack();

    auto open = std::make_shared<Turn>(Turn{std::move(onChoice)});
    turn_ = open;
    std::weak_ptr<Turn> weak = open;
    ui_->onButton = [this, weak](int index) {
        const std::shared_ptr<Turn> offer = weak.lock();
        if (!offer || offer->answered)
            return;
        hide(true);
        // The next bubble may follow at once.
        lastSaid_ = -100;
        answer(offer, index);
    };

    const Rect frame = home_->frame();
    appear(text, BubbleStyle::normal, buttons, {frame.minX() + brain_.x(), frame.minY()},
           {offerWidth(text), offerHeight}, homeScreen().value_or(frame));
    hideWork_ = scheduler_.after(offerWait, [this, weak] {
        const std::shared_ptr<Turn> offer = weak.lock();
        if (!offer || offer->answered)
            return;
        hide(true);
        answer(offer, std::nullopt);
    });
}

Speech::Release Speech::hold(const QString& text, double limit)
{
    const QPointer<Speech> self(this);
    // A line for a bubble that did not show, or went by itself, comes as any
    // bubble would, past the gap.
    const Release later = [self](std::optional<Line> then) {
        if (self && then) {
            self->lastSaid_ = -100;
            self->show({then->text, then->style, true});
        }
    };
    if (turn_ || !canSpeak() || brain_.place() != CatPlace::home || !home_)
        return later;
    lastSaid_ = now();
    DebugLog::write(tag, QStringLiteral("«") + text + QStringLiteral("»"));
    putBack();
    const auto held = std::make_shared<Turn>();
    turn_ = held;
    ui_->onButton = nullptr;
    const Rect frame = home_->frame();
    appear(text, BubbleStyle::normal, {}, {frame.minX() + brain_.x(), frame.minY()},
           {plainWidth(text, BubbleStyle::normal), look(BubbleStyle::normal).panelHeight},
           homeScreen().value_or(frame));
    const std::weak_ptr<Turn> weak = held;
    hideWork_ = scheduler_.after(limit, [this, weak] {
        if (const std::shared_ptr<Turn> turn = weak.lock(); turn && !turn->answered) {
            hide(true);
            answer(turn, std::nullopt);
        }
    });
    return [self, weak, later, released = std::make_shared<bool>(false)](std::optional<Line> then) {
        if (std::exchange(*released, true))
            return;
        const std::shared_ptr<Turn> turn = weak.lock();
        if (!self || !turn || !self->close(turn))
            return later(then);
        if (!then) {
            self->hide(true);
            self->next();
            return;
        }
        self->lastSaid_ = -100;
        self->show({then->text, then->style, true}, true);
    };
}

bool Speech::waits(Waiting waiting, bool turn)
{
    // An offer takes the place of a plain bubble; what must be seen keeps it from other plain ones.
    const bool held = turn_ || (!waiting.onChoice && current_ && current_->mustSee);
    if (turn) {
        if (!held)
            return false;
        // Its turn came while another took the screen: it is the first again.
        waiting_.push_front(std::move(waiting));
        return true;
    }
    if (!held && (waiting.onChoice || waiting_.empty()))
        return false;
    keep(std::move(waiting));
    return true;
}

void Speech::keep(Waiting waiting)
{
    if (int(waiting_.size()) < waitingLimit) {
        waiting_.push_back(std::move(waiting));
    } else if (waiting.onChoice) {
        waiting.onChoice(std::nullopt);
    } else if (waiting.bubble.mustSee) {
        DebugLog::write(tag, QStringLiteral("не сказал «") + waiting.bubble.text +
                                 QStringLiteral("»: ждут уже %1").arg(waitingLimit));
    }
}

void Speech::putBack()
{
    // Seen again after, for its whole time.
    if (current_)
        waiting_.push_front({*std::exchange(current_, std::nullopt), {}, {}});
}

void Speech::next()
{
    if (turn_ || waiting_.empty())
        return;
    Waiting waiting = std::move(waiting_.front());
    waiting_.pop_front();
    if (waiting.onChoice) {
        offer(waiting.bubble.text, waiting.buttons, std::move(waiting.onChoice), true);
        return;
    }
    // It passed the gap when it was asked for.
    lastSaid_ = -100;
    show(waiting.bubble, true);
}

void Speech::whenOpen(std::function<void()> look)
{
    looks_.push_back(std::move(look));
    // Waking says so itself.
    if (!lockedAt_)
        armLook();
}

void Speech::gateOpened()
{
    lookWork_.cancel();
    // A look that finds the cat still silent asks again, for the next opening.
    for (const std::function<void()>& look : std::exchange(looks_, {}))
        look();
    // A bubble on screen or an open turn moves the line on at its end.
    if (!turn_ && !current_)
        next();
}

void Speech::armLook()
{
    if (!lookWork_.isActive())
        lookWork_ = scheduler_.after(lookAgain, [this] { gateOpened(); });
}

bool Speech::close(const std::shared_ptr<Turn>& turn)
{
    if (!turn || turn->answered)
        return false;
    turn->answered = true;
    if (turn_ == turn)
        turn_.reset();
    return true;
}

void Speech::answer(const std::shared_ptr<Turn>& turn, std::optional<int> choice)
{
    if (!close(turn))
        return;
    // The answer first: it may put a bubble of its own in this one's place.
    if (turn->onChoice)
        turn->onChoice(choice);
    next();
}

void Speech::endTurns()
{
    // An answer may ask for another offer; that one is answered too.
    for (;;) {
        if (const std::shared_ptr<Turn> open = std::exchange(turn_, nullptr)) {
            if (!open->answered) {
                open->answered = true;
                if (open->onChoice)
                    open->onChoice(std::nullopt);
            }
            continue;
        }
        const auto forgotten = std::find_if(waiting_.begin(), waiting_.end(),
                                            [](const Waiting& w) { return !w.bubble.mustSee; });
        if (forgotten == waiting_.end())
            return;
        Waiting waiting = std::move(*forgotten);
        waiting_.erase(forgotten);
        if (waiting.onChoice)
            waiting.onChoice(std::nullopt);
    }
}

void Speech::hide(bool animated)
{
    hideWork_.cancel();
    current_.reset();
    if (!animated)
        fade_.cancel();
    if (!panel_->isVisible())
        return;
    if (animated) {
        fade_.to(0, fadeOut, [this] { gone(); });
    } else {
        gone();
    }
}

void Speech::gone()
{
    panel_->hide();
    if (onGone)
        onGone();
}

bool Speech::shown() const { return panel_->isVisible(); }

void Speech::appear(const QString& text, BubbleStyle style, const QStringList& buttons, Point anchor,
                    Size size, const std::optional<Rect>& screen, std::function<void()> inFull)
{
    const double x = bubbleX(anchor.x, size.width, screen);
    ui_->setText(text);
    ui_->setStyle(style);
    ui_->setButtons(buttons);
    ui_->setTailX(anchor.x - x);
    hideWork_.cancel();
    // Only an offer's buttons take clicks.
    panel_->setIgnoresMouseEvents(buttons.isEmpty());
    // The top edge 2 points above the anchor; the bubble hangs below it.
    panel_->setFrame({std::round(x), anchor.y - size.height + 2, size.width, size.height});
    panel_->setWindowOpacity(0);
    panel_->orderFrontRegardless();
    fade_.to(1, fadeIn, std::move(inFull));
}

// Placement.

double Speech::plainWidth(const QString& text, BubbleStyle style)
{
    return std::clamp(textWidth(text, style) + look(style).widthAllowance, minWidth, maxWidth);
}

double Speech::offerWidth(const QString& text)
{
    return std::clamp(textWidth(text, BubbleStyle::normal) + offerAllowance, offerMinWidth, maxWidth);
}

double Speech::bubbleX(double catX, double width, const std::optional<Rect>& screen)
{
    double x = catX - width / 2;
    if (!screen)
        return x;
    if (x < screen->minX() + screenMargin)
        x = screen->minX() + screenMargin;
    if (x > screen->maxX() - width - screenMargin)
        x = screen->maxX() - width - screenMargin;
    return x;
}

std::optional<Rect> Speech::screenContaining(Point point) const
{
    for (const ScreenInfo& screen : screens_.screens()) {
        if (screen.frame.contains(point))
            return screen.frame;
    }
    return std::nullopt;
}

std::optional<Rect> Speech::homeScreen() const
{
    if (!home_)
        return std::nullopt;
    const std::optional<ScreenInfo> screen = screens_.holding(home_->frame());
    return screen ? std::optional<Rect>(screen->frame) : std::nullopt;
}
