#pragma once

#include "KeyScript.h"
#include "MapFile.h"

#include "games/overlay/TextSizes.h"

#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

class CityGame;
class GameCat;

// What the overlay's texts do over a run, tick by tick, laid out as on one
// screen: how long a message (a yellow one, or the alarm's line) lies over
// what the player needs to see (the hero with the room a jump takes him
// into, pickups, enemies, hazards, hook points, the boss), how often a
// message moves once placed or comes back from behind news elsewhere than
// it went, how often the status line moves and comes back too soon, how
// often the boss's name moves in a fight, how
// long a text lies over the hero's figure, and how long a comic page's line
// runs past the frame.
class HudCheck {
public:
    // Seed 1's play of a run on a screen of `screen` points, its texts laid
    // out on every tick; the hero's figure is cut from `cats`.
    static HudCheck replay(const MapChoice& choice, const KeyScript& script, QSizeF screen, GameCat* cats);

    // After every tick whose texts are laid out (render() or layTexts()).
    void watch(CityGame& game, int tick);
    // At the run's end: the messages still shown are counted.
    void end();

    int messageTicks = 0; // ticks a message shows
    int overPlay = 0;     // of them, ticks one lies over what the player needs
    int messages = 0;     // messages shown
    int moves = 0;        // their moves after the first place
    int movedTwice = 0;   // messages that moved more than once
    int brief = 0;        // messages shown under `briefTicks`, news taking their place
    int stale = 0;        // hints whose task was done or left behind in their first second
    int statusMoves = 0;
    int statusBack = 0; // the status line back within `settleTicks` of its last move
    int bossNameMoves = 0;
    int bossNameRestless = 0; // fights in which the boss's name moved more than once
    int overHero = 0;   // ticks a text's plate lies over the hero's figure
    int backElsewhere = 0; // messages back from behind news at another place than they left
    int pastFrame = 0;     // ticks a comic page's line runs past the frame's sides
    QStringList notes;  // the first few of each, with their tick

    // Half a second: a text moving back within it has flickered.
    static constexpr int settleTicks = 30;
    // A message ends on its own after 1.3 s at the least: one gone sooner flashed.
    static constexpr int briefTicks = 45;

    // Adds another run's counts (the notes too, up to the limit).
    void add(const HudCheck& other);

private:
    void note(const QString& what);
    // What a text covers on its plate, in frame pixels.
    QRectF plateOf(const CityGame& g, const GameText& t);

    // Where a message stands: its first line's centre and its count of lines.
    struct Place {
        QPointF first;
        std::size_t lines = 0;
        friend bool operator==(const Place&, const Place&) = default;
    };
    struct Shown {
        std::vector<Place> places;
        std::vector<QRectF> plates; // its lines' plates where it stands
        int since = 0;
        int ticks = 0;
        bool stale = false;
        QString said;
    };
    // Where a message stood as it went, and its moves so far.
    struct Left {
        Place place;
        std::vector<QRectF> plates;
        int moves = 0;
    };
    // A message's showing over; `ended` by the run's end.
    void gone(int id, const Shown& shown, bool ended);
    // A comic page's lines against the frame's sides.
    void page(CityGame& game, int tick);
    // Whether these plates lie on the hero, on a text but a message's own
    // lines, or on what the player needs.
    bool taken(CityGame& game, const std::vector<QRectF>& plates, const std::vector<const GameText*>& own,
               const std::vector<QRectF>& needs);
    std::map<int, Shown> shown_; // by the message popup's id
    std::map<int, Left> left_;   // by the message popup's id
    std::optional<bool> statusLow_;
    std::optional<Place> bossNameAt_; // in the fight under way
    int bossNameFightMoves_ = 0;
    int statusMovedAt_ = -1000;
    int lastNoted_ = -1000;
    int lastOnHero_ = -1000;
    TextSizes sizes_;
};
