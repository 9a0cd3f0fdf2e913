/*
 * Runs a game from opening to clean-up. play() builds the game, its session and its panel, then
 * starts a timer whose ticks pass through countdown, playing and over. Between ticks the event
 * filter gathers keys and clicks in input_; a playing tick hands them to the game's update(),
 * consumes them, renders and picks a cue by comparing score and lives with the previous tick.
 * restart() swaps the game inside the same panel and session, while stop() takes both down and
 * posts a delayed clean-up. Code that can lead to restart() or stop() must not touch the old game
 * or session afterwards.
 */
#include "games/engine/GameController.h"

#include "expression/sound/GameAudio.h"
#include "games/engine/GamePanel.h"
#include "games/engine/GameSession.h"
#include "games/engine/GameWardrobe.h"
#include "games/kinds/GameStats.h"
#include "games/overlay/GameOverlayView.h"
#include "platform/core/Random.h"
#include "platform/desktop/Compositor.h"
#include "platform/desktop/Screens.h"
#include "platform/input/KeyCodes.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "shell/NotchGeometry.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The key's character without modifiers, lower-cased, as far as Qt tells it.
QString unmodifiedText(const QKeyEvent& event)
{
    const int key = event.key();
    // Qt's codes for printable keys are their Unicode characters, so 0x41 gives "a" whatever the
    // modifiers. Qt's special keys start at 0x01000000, past the Unicode range, and fall through
    // to the event's text.
    if (key >= 0x20 && key < 0x110000 && key != Qt::Key_unknown) {
        const char32_t character = char32_t(key);
        return QString::fromUcs4(&character, 1).toLower();
    }
    return event.text().toLower();
}

// Sixty steps of 1/60 s make a second only up to rounding: the countdown's
// whole seconds fall on the tick that reaches them.
constexpr double roundingSlack = 1e-9;

// Numbers the arrows clockwise from up, the order GameInput::dirs uses; any other code, -1
// included, gives none.
std::optional<int> direction(int code)
{
    switch (code) {
    case KeyCode::upArrow:
        return 0;
    case KeyCode::rightArrow:
        return 1;
    case KeyCode::downArrow:
        return 2;
    case KeyCode::leftArrow:
        return 3;
    default:
        return std::nullopt;
    }
}

// The snake's letters: the Latin and the Russian letter of the same key.
std::optional<int> snakeDirection(QChar letter)
{
    // The caller passes text already lower-cased, so capitals need no cases here.
    switch (letter.unicode()) {
    case u'w':
    case u'ц':
        return 0;
    case u'd':
    case u'в':
        return 1;
    case u's':
    case u'ы':
        return 2;
    case u'a':
    case u'ф':
        return 3;
    default:
        return std::nullopt;
    }
}

// When a kind's own track is missing, the first kind's track that exists.
const QStringList& musicFallbacks()
{
    // Built on the first call and kept, in the order the kinds are declared.
    static const QStringList names = [] {
        QStringList list;
        for (const GameKind kind : allCases<GameKind>())
            list.append(QStringLiteral("music_") + rawValue(kind));
        return list;
    }();
    return names;
}

} // namespace

GameController::GameController(Clock& clock, Scheduler& scheduler, Random& random, Screens& screens,
                               GameStats& stats, GameAudio& audio, Haptics& haptics, Compositor& compositor,
                               QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , scheduler_(scheduler)
    , random_(random)
    , screens_(screens)
    , stats_(stats)
    , audio_(audio)
    , haptics_(haptics)
    , compositor_(compositor)
{
    // The platformer's maker is passed empty here; the owner replaces makeGame to supply a real
    // one.
    makeGame = [](GameKind kind) { return GameBase::make(kind, {}); };
    connect(&compositor, &Compositor::runningChanged, this, [this](bool running) {
        if (panel_)
            panel_->overlay()->setComposited(running);
    });
}

GameController::~GameController()
{
    // Closing with the owner: no callbacks into a hub that is going away.
    timer_.cancel();
    if (monitoring_)
        qApp->removeEventFilter(this);
    // Deleted at once rather than later: session_ is a member and outlives this body, so the panel
    // goes while the session it was built on still exists.
    delete panel_.data();
    if (cursorHidden_)
        QGuiApplication::restoreOverrideCursor();
}

GamePanel* GameController::window() const
{
    return panel_.data();
}

std::unique_ptr<GameBase> GameController::buildGame(GameKind kind, const ScreenInfo& screen)
{
    std::unique_ptr<GameBase> game = makeGame ? makeGame(kind) : nullptr;
    if (!game)
        return nullptr;
    const Rect& frame = screen.frame;
    const Rect notch = NotchGeometry::notchRect(screen);
    game->screen = QSizeF(frame.width, frame.height);
    // Screen rectangles have y going up from a shared origin, game coordinates have y going down
    // from the screen's top left. With a frame from x 1000 and top edge 900, a notch from x 1600
    // with top edge 900 lands at (600, 0).
    game->notch = QRectF(notch.minX() - frame.minX(), frame.maxY() - notch.maxY(), notch.width, notch.height);
    const GameWardrobe dress = GameWardrobe::forGame(clock_.localNow().date());
    game->skin = dress.skin;
    game->hat = dress.hat;
    game->neck = dress.neck;
    game->chosenSkin = GameWardrobe::chosen(clock_.localNow().date()).skin;
    game->cats = &cats_;
    game->random = &random_;
    game->audio = &audio_;
    game->haptics = &haptics_;
    game->stats = &stats_;
    // Must come after every field above, since setup() may read any of them. The render() that
    // follows fills the draw lists before the panel first shows them.
    game->setup();
    game->render();
    return game;
}

void GameController::play(GameKind kind)
{
    // A kind that requires another stays shut while that other's record is 0; the call then does
    // nothing and leaves a running game alone.
    if (const auto required = requiredKind(kind); required && stats_.record(*required) == 0)
        return;
    // The clean-up this stop() posts finds the new panel half a second later and leaves the audio
    // and the cat frames alone.
    if (panel_)
        stop();
    const std::optional<ScreenInfo> screen = NotchGeometry::homeScreen(screens_);
    if (!screen) {
        DebugLog::write("game", QStringLiteral("нет экрана для игры"), kind);
        return;
    }
    // Kept so that restart() can find the same screen again by its frame.
    screenFrame_ = screen->frame;
    std::unique_ptr<GameBase> game = buildGame(kind, *screen);
    if (!game) {
        DebugLog::write("game", QStringLiteral("игры нет в этой сборке:"), kind);
        return;
    }
    session_ = std::make_unique<GameSession>(kind, std::move(game));
    panel_ = new GamePanel(*session_, screenFrame_, overlayActions());
    panel_->overlay()->setComposited(compositor_.running());
    connect(panel_, &GamePanel::closeRequested, this, &GameController::stop);
    if (onStart)
        onStart();
    panel_->open();
    if (!cursorHidden_)
        hideCursor();
    resetAudio();
    qApp->installEventFilter(this);
    monitoring_ = true;
    // Read just before the timer starts, so the time spent building and opening the panel is not
    // counted in the first step.
    lastTime_ = clock_.uptime();
    timer_ = scheduler_.every(tickInterval, [this] { tick(); });
    DebugLog::write("game", QStringLiteral("игра открыта:"), kind);
}

void GameController::stop()
{
    // A second call is harmless: onEnd and the clean-up run once per closed game.
    if (!panel_ && !session_)
        return;
    const GameKind kind = session_ ? session_->kind() : GameKind::chase;
    timer_.cancel();
    if (monitoring_) {
        qApp->removeEventFilter(this);
        monitoring_ = false;
    }
    if (panel_) {
        panel_->hide();
        // The panel may be delivering the very key that closes it.
        panel_->deleteLater();
        // Cleared by hand because the QPointer would empty itself only once the deferred deletion
        // runs; until then window() and the clean-up would still see a panel.
        panel_ = nullptr;
    }
    session_.reset();
    audio_.stopMusic(0.3);
    if (cursorHidden_)
        showCursor();
    DebugLog::write("game", QStringLiteral("игра закрыта:"), kind);
    if (onEnd)
        onEnd();
    scheduler_.post(0.5, this, [this] {
        // Another game has opened meanwhile and needs what would be dropped here.
        if (panel_)
            return;
        audio_.unload();
        cats_.clear();
        if (onCleanUp) {
            const GameWardrobe own = GameWardrobe::chosen(clock_.localNow().date());
            onCleanUp(own.skin, own.hat);
        }
    });
}

void GameController::tick()
{
    if (!session_)
        return;
    const double now = clock_.uptime();
    // After a stall of 0.2 s the game moves by 0.05 s only: it slows down rather than jumping
    // ahead.
    const double dt = std::min(now - lastTime_, longestStep);
    lastTime_ = now;
    // Two ticks at one clock reading (or a clock set back) move nothing, and
    // a game may divide by its step: the input waits for the next tick.
    if (dt <= 0)
        return;
    if (panel_)
        input_.mouse = panel_->pointer();

    switch (session_->phase().kind) {
    case GameSession::Phase::countdown:
        countdownTick(dt);
        break;
    case GameSession::Phase::playing: {
        // Decided before next() is called, so the tick that plays the last recorded input still
        // counts as a replayed one.
        const bool replaying = replay && !replay->done() && session_->kind() == replay->kind();
        if (replaying) {
            const QPointF mouse = input_.mouse;
            // Replaces everything the keyboard gathered; only the pointer stays live.
            input_ = replay->next();
            input_.mouse = mouse;
        }
        // A replay gets the fixed step whatever the clock says, so the same keys meet the same
        // steps on each run. False means restart() took over this tick, and nothing more is to be
        // drawn for it.
        if (!playingTick(replaying ? tickInterval : dt))
            return;
        // The keyboard takes over with nothing held.
        if (replaying && replay->done())
            releaseHeldKeys();
        break;
    }
    case GameSession::Phase::over:
        overTick(dt);
        break;
    }
    // The session is looked up again because a call made during the tick may have closed the game.
    if (!session_)
        return;

    // A pixel game's overlay is redrawn while it plays only when it says its
    // lists changed; everything else redraws every tick.
    GameBase& game = session_->game();
    // The phase is read after the tick's work, so the tick that ends a game already redraws in
    // full and brings up the result.
    if (game.usesPixelLayer() && session_->phase().kind == GameSession::Phase::playing) {
        if (!game.overlayDirty)
            return;
        game.overlayDirty = false;
    }
    session_->nextFrame();
}

void GameController::countdownTick(double dt)
{
    const double left = session_->phase().left - dt;
    // Returns before input_.consume() below, which is what keeps the key for the page.
    if (session_->game().waitsOnPage()) {
        // What is pressed goes to the page at the next tick.
        session_->setPhase({GameSession::Phase::playing, 0});
        DebugLog::write("game", QStringLiteral("игра идёт:"), session_->kind());
        session_->game().render();
        pushPixelFrame();
        return;
    }
    if (left <= roundingSlack) {
        session_->setPhase({GameSession::Phase::playing, 0});
        DebugLog::write("game", QStringLiteral("игра идёт:"), session_->kind());
        audio_.play(GameSound::go);
    } else {
        session_->setPhase(GameSession::Phase::startCountdown(left));
        // Rounds up, so 2.5 s left counts as second 3. The slack keeps 2.0000000001 at 2, where a
        // bare ceil would give 3 and beep a tick late.
        const int second = int(std::ceil(left - roundingSlack));
        if (second != lastBeep_) {
            lastBeep_ = second;
            audio_.play(GameSound::beep);
        }
    }
    // Nothing pressed during the countdown reaches the game.
    input_.consume();
    session_->game().render();
    pushPixelFrame();
}

bool GameController::playingTick(double dt)
{
    GameBase& game = session_->game();
    game.update(dt, input_);
    // The request is cleared as it is read, so a restart() that fails does not repeat each tick.
    // When it succeeds, `game` refers to a destroyed object, hence the immediate return.
    if (const auto target = std::exchange(game.switchTo, std::nullopt)) {
        restart(*target);
        return false;
    }
    // After update() and before the next events arrive: each press or click reaches one tick only.
    input_.consume();
    game.render();
    pushPixelFrame();
    if (game.over)
        endGame();
    else
        playAudio();
    return true;
}

void GameController::endGame()
{
    GameBase& game = session_->game();
    const GameKind kind = session_->kind();
    audio_.stopMusic(0.6);
    const int cup = medalsReached(kind, game.score);
    audio_.play(cup > 0 ? GameSound::cup : GameSound::over);
    const GameStats::Submission submission = stats_.submit(kind, game.score);
    DebugLog::write("game", QStringLiteral("итог:"), kind, game.score);
    // Submitting a score may reach code that closes the game; `game` is gone then too.
    if (!session_)
        return;
    session_->setResult(
        GameSession::Result{game.score, stats_.record(kind), submission.newRecord, submission.newMedals});
    session_->setPhase({GameSession::Phase::over, 0});
    session_->setCup(cup);
    if (cup > 0) {
        // A cup of 2 celebrates for 3.5 s and opens with three bursts; overTick() adds more at
        // random until the time runs out.
        session_->setCelebrate(cup + 1.5);
        for (int i = 0; i < cup + 1; ++i)
            session_->burst(random_);
    }
    // The result card's buttons take the mouse.
    if (cursorHidden_)
        showCursor();
}

void GameController::overTick(double dt)
{
    if (session_->celebrate() > 0) {
        session_->setCelebrate(session_->celebrate() - dt);
        // The chance per tick grows with the cup: 1/7 for 1, 1/5 for 2, and 1/3 from 3 on, where
        // max() also keeps the divisor positive.
        if (random_.chance(1.0 / std::max(9 - 2 * session_->cup(), 3)))
            session_->burst(random_);
    }
    if (session_->sparks().empty())
        return;
    std::vector<GameSession::Spark> sparks;
    sparks.reserve(session_->sparks().size());
    for (GameSession::Spark spark : session_->sparks()) {
        if (spark.life - dt <= 0)
            continue;
        // Moves by the velocity from before this tick's changes. The sideways drag is applied per
        // tick, while the fall of 240 points per second squared is scaled by dt; y grows
        // downwards.
        spark.position += dt * spark.velocity;
        spark.velocity.rx() *= 0.99;
        spark.velocity.ry() += 240 * dt;
        spark.life -= dt;
        sparks.push_back(spark);
    }
    session_->setSparks(std::move(sparks));
}

OverlayActions GameController::overlayActions()
{
    QPointer<GameController> self(this);
    const auto goOn = [self] {
        // The session is checked as well because its kind is read here. After the last city there
        // is no next one, and the map hub opens instead.
        if (self && self->session_)
            self->restart(nextCity(self->session_->kind()).value_or(GameKind::murburg));
    };
    return {
        .onAgain = [self] { if (self) self->restart(std::nullopt); },
        .onNext = goOn,
        .onMap = [self] { if (self) self->restart(GameKind::murburg); },
        .onExit = [self] { if (self) self->stop(); },
    };
}

void GameController::pushPixelFrame()
{
    const GameBase& game = session_->game();
    // A game without a pixel layer leaves its frame null and passes through here untouched.
    if (panel_ && !game.pixelFrame.isNull())
        panel_->showPixelFrame(game.pixelFrame);
}

void GameController::restart(std::optional<GameKind> kind)
{
    // The panel, timer and event filter stay as they are. Each early return comes before the
    // session is changed, so a failed restart leaves the current game in place.
    if (!session_)
        return;
    // The screen the panel stands on, else the first one.
    const QList<ScreenInfo> screens = screens_.screens();
    const auto same = std::find_if(screens.begin(), screens.end(),
                                   [this](const ScreenInfo& screen) { return screen.frame == screenFrame_; });
    if (screens.isEmpty())
        return;
    const ScreenInfo& screen = same != screens.end() ? *same : screens.front();
    const GameKind next = kind.value_or(session_->kind());
    std::unique_ptr<GameBase> game = buildGame(next, screen);
    if (!game) {
        DebugLog::write("game", QStringLiteral("игры нет в этой сборке:"), next);
        return;
    }
    session_->setKind(next);
    session_->setGame(std::move(game));
    session_->setResult(std::nullopt);
    session_->setCup(0);
    session_->setCelebrate(0);
    session_->setSparks({});
    session_->setPhase(GameSession::Phase::startCountdown(GameSession::countdownSeconds));
    // The new texts are on the overlay already: the frame under them too.
    pushPixelFrame();
    DebugLog::write("game", QStringLiteral("заново:"), next);
    // Clears held keys too: a key still down from the last game counts again only with its next
    // press or repeat.
    input_ = GameInput{};
    if (!cursorHidden_)
        hideCursor();
    resetAudio();
}

void GameController::playAudio()
{
    const GameBase& game = session_->game();
    // At most one cue a tick, a lost life first, then the opponent's loss, then points. A score
    // going from 4 to 7 plays the bonus, from 4 to 6 the point.
    if (game.lives && lastLives_ && *game.lives < *lastLives_)
        audio_.play(GameSound::hit);
    else if (game.opponentLives && lastOpponent_ && *game.opponentLives < *lastOpponent_)
        audio_.play(GameSound::bonus);
    // The chase game's score is its seconds survived and makes no sound.
    else if (game.score > lastScore_ && session_->kind() != GameKind::chase)
        audio_.play(game.score - lastScore_ >= 3 ? GameSound::bonus : GameSound::point);
    // Stored even when another cue won, so points scored on the tick of a hit are not sounded a
    // tick later.
    lastScore_ = game.score;
    lastLives_ = game.lives;
    lastOpponent_ = game.opponentLives;
}

void GameController::resetAudio()
{
    const GameBase& game = session_->game();
    // Takes the new game's starting values as the baseline, so its opening lives and score trigger
    // no cue. The zero in lastBeep_ lets the first countdown second beep again.
    lastScore_ = game.score;
    lastLives_ = game.lives;
    lastOpponent_ = game.opponentLives;
    lastBeep_ = 0;
    audio_.startMusic(musicName(session_->kind()), musicFallbacks());
}

void GameController::hideCursor()
{
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. Callers
    // test the flag first to keep the two paired.
    cursorHidden_ = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
}

void GameController::showCursor()
{
    cursorHidden_ = false;
    QGuiApplication::restoreOverrideCursor();
}

void GameController::releaseHeldKeys()
{
    input_.held.clear();
}

bool GameController::eventFilter(QObject* receiver, QEvent* event)
{
    if (!session_ || !panel_)
        return false;
    const QEvent::Type type = event->type();
    // Keys held while the panel loses the keyboard never report going up.
    if ((type == QEvent::WindowDeactivate && receiver == panel_) ||
        (type == QEvent::ApplicationDeactivate && receiver == qApp)) {
        releaseHeldKeys();
        return false;
    }
    // The filter sits on the application and sees the events of every window; those outside the
    // panel pass on untouched.
    if (!panel_->owns(receiver))
        return false;

    switch (type) {
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // X11 repeats a held key as release and press pairs: the key stays down.
        if (!key.isAutoRepeat())
            if (const auto code = KeyCode::of(key))
                input_.held.remove(*code);
        return true;
    }
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so without this case fast clicking
    // would lose every other click.
    case QEvent::MouseButtonDblClick: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (mouse.button() != Qt::LeftButton && mouse.button() != Qt::RightButton)
            return false;
        // The result card's buttons take the clicks after the end.
        if (session_->phase().kind == GameSession::Phase::over)
            return false;
        ++input_.clicks;
        return true;
    }
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const std::optional<int> code = KeyCode::of(key);
        // Handled before the phases, so Escape closes the game during the countdown and on the
        // result card alike.
        if (code == KeyCode::escape) {
            stop();
            return true;
        }
        // A key without a known code goes on as -1: it is never held or pressed, but its text
        // still reaches the game.
        return handleKeyDown(code.value_or(-1), key.text(), unmodifiedText(key), key.isAutoRepeat());
    }
    default:
        return false;
    }
}

bool GameController::handleKeyDown(int code, const QString& characters, const QString& unmodified,
                                   bool autoRepeat)
{
    if (code >= 0) {
        // Repeats stay out of `pressed` but still add to `dirs` and `chars` below, so a held arrow
        // keeps sending its direction.
        if (!autoRepeat)
            input_.pressed.insert(code);
        input_.held.insert(code);
    }
    const GameKind kind = session_->kind();
    if (session_->phase().kind == GameSession::Phase::over) {
        // A key held through the end repeats: that must not skip the result.
        const bool confirms = code == KeyCode::space || code == KeyCode::returnKey || code == KeyCode::keypadEnter;
        if (!autoRepeat && confirms) {
            // As the card's first button does.
            if (isCityLevel(kind))
                restart(nextCity(kind).value_or(GameKind::murburg));
            else
                restart(std::nullopt);
        }
        return true;
    }
    if (const auto dir = direction(code))
        input_.dirs.push_back(*dir);
    if (kind == GameKind::runner) {
        // The up arrow has already been added to `dirs` above, so in the runner it counts both as
        // a direction and as a click.
        if (code == KeyCode::space || code == KeyCode::upArrow) {
            ++input_.clicks;
            return true;
        }
    } else if (kind == GameKind::snake) {
        // The snake takes no characters, only its letters.
        if (!unmodified.isEmpty()) {
            // Any key with text ends here, a steering letter or not. Arrows have no text and were
            // taken by direction() above.
            if (const auto dir = snakeDirection(unmodified.front()))
                input_.dirs.push_back(*dir);
            return true;
        }
    }
    input_.chars += characters;
    return true;
}
