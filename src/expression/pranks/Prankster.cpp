/*
 * Runs a slow timer that, once a prank is due and the cat is free, tries the three pranks in
 * random order until one plays. The pointer swat works from the last position given to cursorMoved
 * and finishes in delayed steps, which are dropped if the user moves meanwhile. A knocked card
 * holds back further pranks through knocked_ until the answer to the cat's question settles it.
 * The window and the shelf are reached only through the closures set from outside.
 */
#include "expression/pranks/Prankster.h"

#include "cat/brain/CatBrain.h"
#include "expression/sound/SoundPlayer.h"
#include "expression/speech/Speech.h"
#include "platform/core/Graphemes.h"
#include "platform/core/Random.h"
#include "platform/input/InputMonitor.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "shell/CatSettings.h"
#include "shell/NotchPanel.h"

#include <algorithm>
#include <array>

namespace {

const char* const tag = "prank";

} // namespace

const QStringList& Prankster::swatLines()
{
    static const QStringList lines{QStringLiteral("хе"), QStringLiteral("моё!"), QStringLiteral("тыдыщ")};
    return lines;
}

Prankster::Prankster(CatBrain& brain, NotchPanel* home, Speech& speech, Services services, QObject* parent)
    : QObject(parent)
    , brain_(brain)
    , home_(home)
    , speech_(speech)
    , clock_(services.clock)
    , scheduler_(services.scheduler)
    , random_(services.random)
    , input_(services.input)
    , sounds_(services.sounds)
{
}

Prankster::~Prankster() = default;

double Prankster::now() const
{
    return clock_.uptime();
}

void Prankster::start()
{
    // A second call must not move due_ or replace the running timer.
    if (timer_.isActive())
        return;
    due_ = now() + random_.uniform(afterPrankMin, afterPrankMax);
    timer_ = scheduler_.every(
        tickEvery, [this] { tick(); }, tickTolerance);
}

void Prankster::cursorMoved(Point point)
{
    // The time serves twice: it tells how long the pointer has rested, and it marks this move so
    // that knockPointer can notice a later one.
    lastMove_ = Move{point, now()};
}

void Prankster::tick()
{
    if (!CatSettings::prank())
        return;
    if (now() < due_ || knocked_)
        return;
    // due_ stays as it is here, so a prank held up by a busy cat is tried again at the next tick,
    // not after a new wait.
    if (!canRun() || !brain_.isCalmAtHome())
        return;
    std::array<std::function<bool()>, 3> pranks{shoveWindow, [this] { return swatCursor(); },
                                                [this] { return knockCard(); }};
    random_.shuffle(pranks);
    // any_of stops at the first prank that returns true, so at most one plays in a round. A prank
    // must therefore return false only when it has done nothing.
    const bool played = std::any_of(pranks.begin(), pranks.end(), [](const auto& prank) { return prank(); });
    due_ = now() + (played ? random_.uniform(afterPrankMin, afterPrankMax)
                           : random_.uniform(afterNoneMin, afterNoneMax));
}

bool Prankster::swatCursor()
{
    if (!lastMove_ || !home_)
        return false;
    const double seenAt = lastMove_->time;
    if (now() - seenAt < restFor)
        return false;
    if (input_.pressedButtons() != Qt::NoButton)
        return false;
    const Rect frame = home_->frame();
    const Point at = lastMove_->point;
    // y grows upwards, so the band runs from the panel's bottom edge to 140 points below it, and
    // 60 points past either side.
    if (at.y < frame.minY() - zoneBelow || at.y > frame.minY() || at.x < frame.minX() - zoneBeside ||
        at.x > frame.maxX() + zoneBeside)
        return false;
    // The brain counts x from the panel's left edge and the pointer uses screen x, hence the shift
    // here and back in the event. The cat's place is fixed now, so its later steps do not change
    // the direction of the jump.
    const double catX = frame.minX() + brain_.x();
    brain_.send(CatEvent::swat(at.x - frame.minX()));
    sounds_.play(CatSound::swat);
    DebugLog::write(tag, QStringLiteral("отбил курсор"));
    scheduler_.post(knockPointerAfter, this, [this, seenAt, catX] { knockPointer(seenAt, catX); });
    return true;
}

void Prankster::knockPointer(double seenAt, double catX)
{
    // The user took the mouse meanwhile: the pointer is theirs.
    if (!lastMove_ || lastMove_->time != seenAt)
        return;
    const Point from = lastMove_->point;
    // The pointer flies away from the cat: at x 500 with the cat at 480 it lands at 570, and 35
    // points lower. A pointer exactly at the cat's x goes right.
    const Point to{from.x >= catX ? from.x + jumpSideways : from.x - jumpSideways, from.y - jumpDown};
    if (!input_.movePointer(to)) {
        DebugLog::write(tag, QStringLiteral("курсор не сдвинулся"));
        return;
    }
    // The landing spot is recorded as a move of its own, so the rest time starts again from here.
    lastMove_ = Move{to, now()};
    scheduler_.post(swatLineAfter, this,
                    [this] { speech_.announce(random_.pick(swatLines()), BubbleStyle::normal); });
}

bool Prankster::knockCard()
{
    // knockOff already takes the card off the shelf, so from here on it has to reach answer, which
    // puts it back or leaves it off.
    const std::optional<KnockedCard> card = knockOff();
    if (!card)
        return false;
    // Set before the delayed question, so that no tick can start another prank while the card's
    // fate is open.
    knocked_ = true;
    brain_.send(CatEvent::swat(brain_.x() + (brain_.facingRight() ? pawReach : -pawReach)));
    const QString name = cardName(*card);
    // The card's words are the user's: the log does not repeat them.
    DebugLog::write(tag, QStringLiteral("сбросил с полки:"), QStringLiteral("•••"));
    scheduler_.post(offerAfter, this, [this, card = *card, name] {
        speech_.offer(QStringLiteral("Уронил «") + name + QStringLiteral("»"),
                      {returnButton(), leaveButton()},
                      [self = QPointer<Prankster>(this), card](std::optional<int> choice) {
                          // The speech outlives the prankster and may still hold this callback, so
                          // it goes through a weak pointer.
                          if (self)
                              self->answer(card, choice);
                      });
    });
    return true;
}

void Prankster::answer(const KnockedCard& card, std::optional<int> choice)
{
    knocked_ = false;
    // Choices follow the order of the buttons in the offer: 0 returns the card, 1 leaves it off.
    // With no choice the card goes back as well, but without the grumble.
    if (choice == 1) {
        leaveOff(card);
        return;
    }
    putBack(card);
    if (choice == 0)
        speech_.announce(QStringLiteral("ладно, ладно…"), BubbleStyle::think);
}

QString Prankster::cardName(const KnockedCard& card)
{
    QString name;
    if (card.kind == KnockedCard::Kind::text) {
        // One character more than is said tells a longer text; the rest of
        // a text of megabytes is never looked at.
        name = Graphemes::first(card.text, nameLength + 1);
        // The pair is replaced first, or a Windows line end would turn into two spaces.
        name.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        name.replace(QLatin1Char('\n'), QLatin1Char(' '));
        name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    } else {
        // A leading dot starts a hidden file's name, not an extension.
        const qsizetype dot = card.fileName.lastIndexOf(QLatin1Char('.'));
        // "notes.txt" becomes "notes" and "a.tar.gz" becomes "a.tar"; ".profile", with its dot at
        // 0, and a name without a dot (-1) stay whole.
        name = dot > 0 ? card.fileName.left(dot) : card.fileName;
    }
    return Graphemes::shortened(name, nameLength);
}
