/*
 * Draws the app's symbols, each known by a short name, in one given colour. A constant table ties
 * a name to an icon name of the desktop theme and to a drawing made here of points on a small
 * grid. Painting looks the name up, asks the theme for its picture and tints it, and when the
 * theme gives none draws the lines and fills itself, scaled to the largest square in the middle of
 * the box. The same path serves direct painting and the QIcons handed out: an icon keeps just a
 * name and a colour, and draws anew at whatever size, mode and pixel ratio it is asked for.
 * Nothing here changes after start, so calls need no order, but a name not in the table draws
 * nothing and gives a null icon.
 */
#include "shell/Icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPalette>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <span>
#include <string_view>

namespace {

// The drawings are made on a 16 × 16 grid: filled outlines and lines 2 wide.
constexpr double grid = 16;
// In grid units, so it grows with the symbol: in a box 32 wide a line is 4 wide. A line reaches
// one unit to either side of its points and, with round caps, one past its ends, so a point at 1
// already touches the grid's edge.
constexpr double lineWidth = 2;

// One outline of a symbol, either filled or drawn as a line. The span owns nothing: it looks at
// one of the constant arrays below, which live as long as the program, and a temporary array must
// not be put here. It needs at least one point, since drawing starts at the first without asking
// whether there is one.
struct Stroke {
    bool filled;
    std::span<const QPointF> points;
};

// A row of the table. The name is what callers ask by, letter for letter; the theme's icon is
// tried before the strokes, so a symbol may look different from one desktop theme to another, and
// the strokes must be fit to stand in for it.
struct Symbol {
    std::string_view name;
    const char* themeName; // a symbolic icon of the freedesktop naming
    std::span<const Stroke> strokes;
};

// A filled outline need not repeat its first point: the edge from (4, 14) back to (4, 2) is added
// when it is drawn. An outline drawn as a line gets no such edge and has to come back to its first
// point itself if it is to look closed.
constexpr QPointF playOutline[]{{4, 2}, {14, 8}, {4, 14}};
// Two bars 4 wide with a gap of 2 between them, x from 3 to 7 and from 9 to 13, so the pair is
// centred on 8.
constexpr QPointF pauseLeft[]{{3, 2}, {7, 2}, {7, 14}, {3, 14}};
constexpr QPointF pauseRight[]{{9, 2}, {13, 2}, {13, 14}, {9, 14}};
constexpr QPointF crossDown[]{{3.5, 3.5}, {12.5, 12.5}};
constexpr QPointF crossUp[]{{12.5, 3.5}, {3.5, 12.5}};
constexpr QPointF plusDown[]{{8, 2.5}, {8, 13.5}};
constexpr QPointF plusAcross[]{{2.5, 8}, {13.5, 8}};
constexpr QPointF chevronBack[]{{10.5, 2.5}, {5, 8}, {10.5, 13.5}};
constexpr QPointF tick[]{{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}};
constexpr QPointF lockBody[]{{3, 7.5}, {13, 7.5}, {13, 14.5}, {3, 14.5}};
// Both ends stand on the body's top edge at y 7.5, so the bow runs into it without a gap. The
// filled and the outlined lock share this bow.
constexpr QPointF lockShackle[]{{5.5, 7.5}, {5.5, 4.5}, {6.5, 2.8}, {8, 2.2}, {9.5, 2.8}, {10.5, 4.5}, {10.5, 7.5}};
// Ten points, outer and inner by turns, about a centre at (8, 8.6): the outer ones 7.5 away, the
// inner ones 3.2. The centre lies below the grid's middle because a star's two lower tips do not
// reach as far down as its top one reaches up.
constexpr QPointF star[]{{8.00, 1.10},  {9.88, 6.01},  {15.13, 6.28}, {11.04, 9.59}, {12.41, 14.67},
                         {8.00, 11.80}, {3.59, 14.67}, {4.96, 9.59},  {0.87, 6.28},  {6.12, 6.01}};
// A circle of radius 4.5 about (6.5, 6.5) as twelve straight pieces; the thirteenth point repeats
// the first and closes it. The handle starts about 4.95 from that centre, within the ring's line
// (3.5 to 5.5), so the two join.
constexpr QPointF lens[]{{11.0, 6.5}, {10.4, 8.75}, {8.75, 10.4}, {6.5, 11.0}, {4.25, 10.4}, {2.6, 8.75}, {2.0, 6.5},
                         {2.6, 4.25}, {4.25, 2.6},  {6.5, 2.0},   {8.75, 2.6}, {10.4, 4.25}, {11.0, 6.5}};
constexpr QPointF lensHandle[]{{10.0, 10.0}, {14.0, 14.0}};
constexpr QPointF pinHead[]{{4.5, 1}, {11.5, 1}, {10.5, 3.5}, {10.5, 6.5}, {13.5, 10}, {2.5, 10}, {5.5, 6.5}, {5.5, 3.5}};
// The eight points of the filled head with the first repeated, for drawing as a line. The two pins
// should stay one shape, so a change to either array belongs in both.
constexpr QPointF pinHeadRing[]{{4.5, 1},  {11.5, 1},  {10.5, 3.5}, {10.5, 6.5}, {13.5, 10},
                                {2.5, 10}, {5.5, 6.5}, {5.5, 3.5},  {4.5, 1}};
constexpr QPointF pinNeedle[]{{8, 10}, {8, 15}};
constexpr QPointF board[]{{5.5, 3}, {3, 3}, {3, 15}, {13, 15}, {13, 3}, {10.5, 3}};
constexpr QPointF boardClip[]{{5.5, 1}, {10.5, 1}, {10.5, 5}, {5.5, 5}};
constexpr QPointF boardLine[]{{6, 9}, {10, 9}};
constexpr QPointF tray[]{{5.5, 7}, {3, 7}, {3, 14.5}, {13, 14.5}, {13, 7}, {10.5, 7}};
constexpr QPointF upShaft[]{{8, 10.5}, {8, 2}};
constexpr QPointF upHead[]{{5, 5}, {8, 2}, {11, 5}};
constexpr QPointF upperArc[]{{3, 8}, {3.67, 5.5}, {5.5, 3.67}, {8, 3}, {10.5, 3.67}, {12.33, 5.5}};
constexpr QPointF upperArrow[]{{13.2, 2.6}, {12.33, 5.5}, {9.4, 5.0}};
// The upper arc and arrow turned half round the grid's centre: a point (x, y) becomes (16 - x, 16
// - y), as (3.67, 5.5) gives (12.33, 10.5). Moving a point of one half calls for the same move in
// the other, or the two arrows no longer match.
constexpr QPointF lowerArc[]{{13, 8}, {12.33, 10.5}, {10.5, 12.33}, {8, 13}, {5.5, 12.33}, {3.67, 10.5}};
constexpr QPointF lowerArrow[]{{2.8, 13.4}, {3.67, 10.5}, {6.6, 11.0}};
constexpr QPointF lid[]{{2.5, 4}, {13.5, 4}};
constexpr QPointF lidHandle[]{{6, 4}, {6, 2}, {10, 2}, {10, 4}};
constexpr QPointF can[]{{4, 4}, {5, 14.5}, {11, 14.5}, {12, 4}};
// The same star drawn round, inside the filled one's edge.
constexpr QPointF starOutline[]{{8.00, 2.60}, {9.35, 6.95},  {13.60, 7.05}, {10.20, 9.80}, {11.30, 13.40},
                                {8.00, 11.20}, {4.70, 13.40}, {5.80, 9.80},  {2.40, 7.05},  {6.65, 6.95},
                                {8.00, 2.60}};
constexpr QPointF arrowStem[]{{8, 2.5}, {8, 13}};
constexpr QPointF arrowHead[]{{3.5, 8.5}, {8, 13}, {12.5, 8.5}};

// Eight teeth round a hole: the outline runs out to the rim and back along the
// same line, so the even-odd fill leaves the hole open.
constexpr QPointF gear[]{{6.60, 2.78}, {6.81, 0.49}, {9.19, 0.49}, {9.40, 2.78}, {10.70, 3.32}, {12.47, 1.85}, {14.15, 3.53}, {12.68, 5.30}, {13.22, 6.60}, {15.51, 6.81}, {15.51, 9.19}, {13.22, 9.40}, {12.68, 10.70}, {14.15, 12.47}, {12.47, 14.15}, {10.70, 12.68}, {9.40, 13.22}, {9.19, 15.51}, {6.81, 15.51}, {6.60, 13.22}, {5.30, 12.68}, {3.53, 14.15}, {1.85, 12.47}, {3.32, 10.70}, {2.78, 9.40}, {0.49, 9.19}, {0.49, 6.81}, {2.78, 6.60}, {3.32, 5.30}, {1.85, 3.53}, {3.53, 1.85}, {5.30, 3.32}, {6.60, 2.78}, {8.00, 5.50}, {6.75, 5.83}, {5.83, 6.75}, {5.50, 8.00}, {5.83, 9.25}, {6.75, 10.17}, {8.00, 10.50}, {9.25, 10.17}, {10.17, 9.25}, {10.50, 8.00}, {10.17, 6.75}, {9.25, 5.83}, {8.00, 5.50}};

// A page of a calendar: its frame, the filled band of the month and two rings.
constexpr QPointF calendarFrame[]{{2, 4}, {14, 4}, {14, 14}, {2, 14}, {2, 4}};
// Its top and sides follow the frame's own edges, so the frame's line covers its border and it
// reads as a thick header down to y 7.
constexpr QPointF calendarBand[]{{2, 4}, {14, 4}, {14, 7}, {2, 7}};
constexpr QPointF calendarRingLeft[]{{5, 1.5}, {5, 4}};
constexpr QPointF calendarRingRight[]{{11, 1.5}, {11, 4}};
// Three ticked lines.
constexpr QPointF listTickTop[]{{1.5, 3}, {3, 4.5}, {5.5, 1.5}};
constexpr QPointF listTickMiddle[]{{1.5, 8}, {3, 9.5}, {5.5, 6.5}};
constexpr QPointF listTickBottom[]{{1.5, 13}, {3, 14.5}, {5.5, 11.5}};
constexpr QPointF listLineTop[]{{8.5, 3}, {14.5, 3}};
constexpr QPointF listLineMiddle[]{{8.5, 8}, {14.5, 8}};
constexpr QPointF listLineBottom[]{{8.5, 13}, {14.5, 13}};
// A camera's body and its lens.
constexpr QPointF cameraBody[]{{0.5, 4}, {10.5, 4}, {10.5, 12}, {0.5, 12}};
constexpr QPointF cameraLens[]{{11.5, 6.5}, {15.5, 4.5}, {15.5, 11.5}, {11.5, 9.5}};
// Radius 6.5 about (8, 8), in 24 pieces of 15 degrees, the first point repeated at the end. With
// the line's width it fills from 5.5 to 7.5 off the centre, so what a symbol puts inside has to
// stay within 5.5. Several symbols share it, and a change here shows in all of them.
constexpr QPointF ring[]{{14.50, 8.00}, {14.28, 9.68}, {13.63, 11.25}, {12.60, 12.60}, {11.25, 13.63},
                         {9.68, 14.28},  {8.00, 14.50}, {6.32, 14.28},  {4.75, 13.63},  {3.40, 12.60},
                         {2.37, 11.25},  {1.72, 9.68},  {1.50, 8.00},   {1.72, 6.32},   {2.37, 4.75},
                         {3.40, 3.40},   {4.75, 2.37},  {6.32, 1.72},   {8.00, 1.50},   {9.68, 1.72},
                         {11.25, 2.37},  {12.60, 3.40}, {13.63, 4.75},  {14.28, 6.32},  {14.50, 8.00}};
// An open tray: its rim with the dip in front.
constexpr QPointF trayRim[]{{1.5, 8}, {1.5, 14}, {14.5, 14}, {14.5, 8}};
// Begins and ends on the rim's two upper corners, as the sides do; the three lines are separate
// strokes that meet there, so the corners have to be moved together.
constexpr QPointF trayDip[]{{1.5, 8}, {5, 8}, {6, 10.5}, {10, 10.5}, {11, 8}, {14.5, 8}};
constexpr QPointF traySides[]{{1.5, 8}, {3.5, 2.5}, {12.5, 2.5}, {14.5, 8}};
// A sheet with lines of text.
constexpr QPointF sheet[]{{3, 1.5}, {13, 1.5}, {13, 14.5}, {3, 14.5}, {3, 1.5}};
constexpr QPointF sheetLineTop[]{{5.5, 5}, {10.5, 5}};
constexpr QPointF sheetLineMiddle[]{{5.5, 8}, {10.5, 8}};
constexpr QPointF sheetLineBottom[]{{5.5, 11}, {8.5, 11}};
// A stopwatch: its dial, the crown and a hand.
constexpr QPointF dial[]{{14, 9.5},  {13.54, 11.80}, {12.24, 13.74}, {10.30, 15.04}, {8, 15.5},
                         {5.70, 15.04}, {3.76, 13.74}, {2.46, 11.80}, {2, 9.5},      {2.46, 7.20},
                         {3.76, 5.26},  {5.70, 3.96},  {8, 3.5},      {10.30, 3.96}, {12.24, 5.26},
                         {13.54, 7.20}, {14, 9.5}};
constexpr QPointF crown[]{{6, 1}, {10, 1}};
// From the dial's centre (8, 9.5) straight up; the dial's radius is 6 and the hand is 3.5 long, so
// its round end stops clear of the dial's line.
constexpr QPointF watchHand[]{{8, 9.5}, {8, 6}};
// A chip with its pins.
constexpr QPointF chip[]{{4, 4}, {12, 4}, {12, 12}, {4, 12}};
// Each pin starts on the chip's edge and ends at 1.5 or 14.5, where the round cap adds one unit
// more and leaves half a unit to the grid's border.
constexpr QPointF pinsTop[]{{6, 1.5}, {6, 4}};
constexpr QPointF pinsTop2[]{{10, 1.5}, {10, 4}};
constexpr QPointF pinsBottom[]{{6, 12}, {6, 14.5}};
constexpr QPointF pinsBottom2[]{{10, 12}, {10, 14.5}};
constexpr QPointF pinsLeft[]{{1.5, 6}, {4, 6}};
constexpr QPointF pinsLeft2[]{{1.5, 10}, {4, 10}};
constexpr QPointF pinsRight[]{{12, 6}, {14.5, 6}};
constexpr QPointF pinsRight2[]{{12, 10}, {14.5, 10}};

// A turn to the right: an arc over the top, its arrow head pointing down.
constexpr QPointF turnArc[]{{3.08, 12.0}, {2.08, 9.96}, {2.08, 8.04}, {2.74, 6.25}, {3.96, 4.79}, {5.62, 3.83},
                            {7.5, 3.5},   {9.38, 3.83}, {11.04, 4.79}, {12.26, 6.25}, {12.8, 8.2}};
// A filled triangle laid over the arc's end: the arc stops at (12.8, 8.2), just inside the base at
// y 8, so its round cap is hidden in the head.
constexpr QPointF turnHead[]{{10.4, 8.0}, {15.2, 8.0}, {12.8, 11.8}};
// An eyedropper lying across: the bulb at the top right, the glass down to its tip.
constexpr QPointF dropperBulb[]{{10.5, 1.5}, {12.5, 1.0}, {14.5, 2.0}, {15.0, 3.5}, {14.5, 5.5}, {12.5, 7.5}, {8.5, 3.5}};
// Left open at the top: its ends (9.5, 4.5) and (11.5, 6.5) both lie on the bulb's slanting lower
// edge, which closes the shape.
constexpr QPointF dropperGlass[]{{9.5, 4.5}, {3.0, 11.0}, {2.0, 13.0}, {1.5, 14.5}, {3.0, 14.0}, {5.0, 13.0}, {11.5, 6.5}};

// The music row's symbols: skips, a speaker, a speech bubble with quotes, a note.
constexpr QPointF backNear[]{{8, 3}, {1, 8}, {8, 13}};
constexpr QPointF backFar[]{{15, 3}, {8, 8}, {15, 13}};
// The forward pair is the backward one mirrored across x 8: (1, 8) of the near backward triangle
// becomes (15, 8) of the far forward one. In each pair the tip of one triangle touches the base of
// the other.
constexpr QPointF forwardNear[]{{1, 3}, {8, 8}, {1, 13}};
constexpr QPointF forwardFar[]{{8, 3}, {15, 8}, {8, 13}};
constexpr QPointF speakerBox[]{{3.5, 1.5}, {12.5, 1.5}, {12.5, 14.5}, {3.5, 14.5}, {3.5, 1.5}};
constexpr QPointF woofer[]{{10.5, 10}, {9.77, 11.77}, {8, 12.5}, {6.23, 11.77}, {5.5, 10},
                           {6.23, 8.23}, {8, 7.5},    {9.77, 8.23}, {10.5, 10}};
constexpr QPointF tweeter[]{{7, 3.5}, {9, 3.5}, {9, 5.5}, {7, 5.5}};
// The tail's point at (4, 14) is part of the one outline. The bubble with quotes and the plain one
// both use it, so it has to leave room for the two marks.
constexpr QPointF bubble[]{{2, 2.5}, {14, 2.5}, {14, 11}, {7.5, 11}, {4, 14}, {4, 11}, {2, 11}, {2, 2.5}};
constexpr QPointF quoteLeft[]{{5, 5}, {7.5, 5}, {7.5, 7}, {6, 9}, {6, 7}, {5, 7}};
constexpr QPointF quoteRight[]{{8.5, 5}, {11, 5}, {11, 7}, {9.5, 9}, {9.5, 7}, {8.5, 7}};
constexpr QPointF noteStem[]{{11, 12}, {11, 2}, {14, 4}};
constexpr QPointF noteHead[]{{11.5, 12}, {10.7, 13.6}, {8.5, 14.3}, {6.3, 13.6}, {5.5, 12},
                             {6.3, 10.4}, {8.5, 9.7},   {10.7, 10.4}};
// A sheet with its corner folded.
constexpr QPointF docSheet[]{{3, 1.5}, {9.5, 1.5}, {13, 5}, {13, 14.5}, {3, 14.5}, {3, 1.5}};
constexpr QPointF docFold[]{{9.5, 1.5}, {9.5, 5}, {13, 5}};
// Lines of text flush left.
constexpr QPointF alignTop[]{{2, 3}, {14, 3}};
constexpr QPointF alignSecond[]{{2, 6.5}, {10, 6.5}};
constexpr QPointF alignThird[]{{2, 10}, {14, 10}};
constexpr QPointF alignBottom[]{{2, 13.5}, {9, 13.5}};
// A bulb round at the top, narrowing into its screw.
constexpr QPointF bulb[]{{6, 12},     {5.75, 9.90}, {4.10, 8.25}, {3.5, 6},     {4.10, 3.75},
                         {5.75, 2.10}, {8, 1.5},     {10.25, 2.10}, {11.90, 3.75}, {12.5, 6},
                         {11.90, 8.25}, {10.25, 9.90}, {10, 12}};
constexpr QPointF bulbNeck[]{{6, 12}, {10, 12}};
constexpr QPointF bulbBase[]{{6.5, 14.5}, {9.5, 14.5}};
// Two sheets, one behind the other.
constexpr QPointF backSquare[]{{5, 5}, {5, 1.5}, {14.5, 1.5}, {14.5, 11}, {11, 11}};
constexpr QPointF frontSquare[]{{1.5, 5}, {11, 5}, {11, 14.5}, {1.5, 14.5}, {1.5, 5}};
// A loudspeaker, with two waves or crossed out.
constexpr QPointF speaker[]{{1.5, 6}, {4.5, 6}, {8.5, 2.5}, {8.5, 13.5}, {4.5, 10}, {1.5, 10}};
constexpr QPointF waveNear[]{{10.5, 5.5}, {11.5, 8}, {10.5, 10.5}};
constexpr QPointF waveFar[]{{12.5, 3.5}, {14.5, 8}, {12.5, 12.5}};
constexpr QPointF slash[]{{1.5, 1.5}, {14.5, 14.5}};

// From here the outlines are put together into symbols, drawn in the order listed and all in the
// one colour. An outline may serve in several symbols. The flag has to suit the array: an outline
// that repeats its first point is mostly meant as a line, one that does not is left open when it
// is false.
constexpr Stroke playStrokes[]{{true, playOutline}};
constexpr Stroke backwardStrokes[]{{true, backNear}, {true, backFar}};
constexpr Stroke forwardStrokes[]{{true, forwardNear}, {true, forwardFar}};
constexpr Stroke speakerStrokes[]{{false, speakerBox}, {false, woofer}, {true, tweeter}};
constexpr Stroke quoteStrokes[]{{false, bubble}, {true, quoteLeft}, {true, quoteRight}};
constexpr Stroke musicNoteStrokes[]{{false, noteStem}, {true, noteHead}};
constexpr Stroke pauseStrokes[]{{true, pauseLeft}, {true, pauseRight}};
constexpr Stroke xmarkStrokes[]{{false, crossDown}, {false, crossUp}};
constexpr Stroke plusStrokes[]{{false, plusDown}, {false, plusAcross}};
constexpr Stroke chevronStrokes[]{{false, chevronBack}};
constexpr Stroke checkStrokes[]{{false, tick}};
constexpr Stroke starStrokes[]{{true, star}};
// One outline that goes round the moon's outer edge to about (6.1, 4.1) and comes back along the
// inner curve, so that filling it gives the crescent without cutting one disc out of another.
constexpr QPointF moonCrescent[]{{12.4, 10.4}, {11.5, 12.6}, {9.8, 14.2}, {7.5, 15}, {5.1, 14.7}, {3.1, 13.4},
                                 {1.8, 11.4}, {1.5, 9},     {2.3, 6.7},  {3.9, 5},   {6.1, 4.1},  {5.7, 5.9},
                                 {6.1, 7.8},  {7.1, 9.4},   {8.7, 10.4}, {10.6, 10.8}};
constexpr QPointF moonZ[]{{10, 2.5}, {13.5, 2.5}, {10, 6}, {13.5, 6}};
constexpr QPointF hareHead[]{{12.5, 10.5}, {11.9, 12.5}, {10.2, 14}, {8, 14.5}, {5.8, 14}, {4.1, 12.5}, {3.5, 10.5}, {4.1, 8.5}, {5.7, 7}, {8, 6.5}, {10.2, 7}, {11.9, 8.5}, {12.5, 10.5}};
constexpr QPointF hareEarLeft[]{{6.3, 6.8}, {5.2, 1.8}, {6.6, 1.5}, {7.6, 6.6}};
constexpr QPointF hareEarRight[]{{8.4, 6.6}, {9.4, 1.5}, {10.8, 1.8}, {9.7, 6.8}};
// The filled body's corners with the first repeated, since a line does not close itself. Drawn as
// a line it comes out a unit larger all round than the filled one: x from 2 to 14 instead of 3 to
// 13.
constexpr QPointF lockOutline[]{{3, 7.5}, {13, 7.5}, {13, 14.5}, {3, 14.5}, {3, 7.5}};
constexpr Stroke lockStrokes[]{{true, lockBody}, {false, lockShackle}};
constexpr Stroke lockOpenStrokes[]{{false, lockOutline}, {false, lockShackle}};
constexpr Stroke moonStrokes[]{{true, moonCrescent}, {false, moonZ}};
constexpr Stroke hareStrokes[]{{false, hareHead}, {false, hareEarLeft}, {false, hareEarRight}};
constexpr Stroke starOutlineStrokes[]{{false, starOutline}};
constexpr Stroke arrowDownStrokes[]{{false, arrowStem}, {false, arrowHead}};
// Has to stay filled: its hole comes from the even-odd fill, and drawn as a line the seam between
// rim and hole would show.
constexpr Stroke gearStrokes[]{{true, gear}};
constexpr Stroke searchStrokes[]{{false, lens}, {false, lensHandle}};
constexpr Stroke pinStrokes[]{{false, pinHeadRing}, {false, pinNeedle}};
constexpr Stroke pinFillStrokes[]{{true, pinHead}, {false, pinNeedle}};
constexpr Stroke clipboardStrokes[]{{false, board}, {true, boardClip}, {false, boardLine}};
constexpr Stroke shareStrokes[]{{false, tray}, {false, upShaft}, {false, upHead}};
constexpr Stroke renewStrokes[]{{false, upperArc}, {false, upperArrow}, {false, lowerArc}, {false, lowerArrow}};
constexpr Stroke trashStrokes[]{{false, lid}, {false, lidHandle}, {false, can}};

constexpr Stroke calendarStrokes[]{
    {false, calendarFrame}, {true, calendarBand}, {false, calendarRingLeft}, {false, calendarRingRight}};
constexpr Stroke checklistStrokes[]{{false, listTickTop},  {false, listLineTop},    {false, listTickMiddle},
                                    {false, listLineMiddle}, {false, listTickBottom}, {false, listLineBottom}};
constexpr Stroke videoStrokes[]{{true, cameraBody}, {true, cameraLens}};
constexpr Stroke circleStrokes[]{{false, ring}};
// Radius 3.5 inside a ring whose inner edge is at 5.5, which leaves two units clear between the
// coin's face and its rim. Filled, so the first point is not repeated.
constexpr QPointF coinFace[]{{11.50, 8.00}, {11.03, 9.75}, {9.75, 11.03}, {8.00, 11.50}, {6.25, 11.03}, {4.97, 9.75}, {4.50, 8.00}, {4.97, 6.25}, {6.25, 4.97}, {8.00, 4.50}, {9.75, 4.97}, {11.03, 6.25}};
constexpr Stroke coinStrokes[]{{false, ring}, {true, coinFace}};
constexpr Stroke turnStrokes[]{{false, turnArc}, {true, turnHead}};
constexpr Stroke trayStrokes[]{{false, trayRim}, {false, trayDip}, {false, traySides}};
constexpr Stroke noteStrokes[]{{false, sheet}, {false, sheetLineTop}, {false, sheetLineMiddle}, {false, sheetLineBottom}};
constexpr Stroke timerStrokes[]{{false, dial}, {false, crown}, {false, watchHand}};
constexpr Stroke cpuStrokes[]{{true, chip},      {false, pinsTop},   {false, pinsTop2},   {false, pinsBottom},
                              {false, pinsBottom2}, {false, pinsLeft}, {false, pinsLeft2}, {false, pinsRight},
                              {false, pinsRight2}};

constexpr Stroke docStrokes[]{{false, docSheet}, {false, docFold}};
constexpr Stroke alignLeftStrokes[]{{false, alignTop}, {false, alignSecond}, {false, alignThird}, {false, alignBottom}};
constexpr Stroke bulbStrokes[]{{false, bulb}, {false, bulbNeck}, {false, bulbBase}};
constexpr Stroke squaresStrokes[]{{false, backSquare}, {false, frontSquare}};
constexpr Stroke speakerWavesStrokes[]{{true, speaker}, {false, waveNear}, {false, waveFar}};
constexpr Stroke speakerSlashStrokes[]{{true, speaker}, {false, slash}};
constexpr Stroke eyedropperStrokes[]{{true, dropperBulb}, {false, dropperGlass}};


// The menus' symbols: the cat's head, a house, a mortarboard, a camera, a game pad.
constexpr QPointF catHead[]{{2.5, 14.5}, {2.5, 5}, {3.5, 1.5}, {6.5, 4.5}, {9.5, 4.5}, {12.5, 1.5}, {13.5, 5}, {13.5, 14.5}, {2.5, 14.5}};
constexpr QPointF catEyeLeft[]{{5, 8}, {7, 8}, {7, 10}, {5, 10}};
constexpr QPointF catEyeRight[]{{9, 8}, {11, 8}, {11, 10}, {9, 10}};
constexpr QPointF houseRoof[]{{1.5, 8}, {8, 1.5}, {14.5, 8}};
// Open at the top: the walls begin at y 6.5, half a unit below the roof's slope there, and run
// into its line.
constexpr QPointF houseWalls[]{{3.5, 6.5}, {3.5, 14.5}, {12.5, 14.5}, {12.5, 6.5}};
constexpr QPointF houseDoor[]{{6.5, 10}, {9.5, 10}, {9.5, 14.5}, {6.5, 14.5}};
constexpr QPointF capBoard[]{{8, 2}, {15.5, 6}, {8, 10}, {0.5, 6}};
constexpr QPointF capBand[]{{4, 8}, {4, 12}, {8, 14}, {12, 12}, {12, 8}};
constexpr QPointF capTassel[]{{14.5, 6.5}, {14.5, 11.5}};
constexpr QPointF photoBody[]{{1.5, 5}, {5, 5}, {6.5, 2.5}, {9.5, 2.5}, {11, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}, {1.5, 5}};
constexpr QPointF photoLens[]{{10.5, 9}, {9.77, 10.77}, {8, 11.5}, {6.23, 10.77}, {5.5, 9}, {6.23, 7.23}, {8, 6.5}, {9.77, 7.23}, {10.5, 9}};
constexpr QPointF padBody[]{{3, 4.5}, {13, 4.5}, {15.5, 12.5}, {12.5, 13.5}, {10.5, 10.5}, {5.5, 10.5}, {3.5, 13.5}, {0.5, 12.5}, {3, 4.5}};
constexpr QPointF padCrossAcross[]{{3.5, 7.5}, {6.5, 7.5}};
constexpr QPointF padCrossDown[]{{5, 6}, {5, 9}};
constexpr QPointF padButton[]{{10, 6.5}, {12, 6.5}, {12, 8.5}, {10, 8.5}};
// The tricks' symbols.
constexpr QPointF downStem[]{{8, 1.5}, {8, 10.5}};
constexpr QPointF downHead[]{{4, 6.5}, {8, 10.5}, {12, 6.5}};
constexpr QPointF floorLine[]{{2, 14}, {14, 14}};
constexpr QPointF bedHead[]{{1.5, 3}, {1.5, 14.5}};
constexpr QPointF bedFoot[]{{1.5, 11}, {14.5, 11}, {14.5, 14.5}};
constexpr QPointF mattress[]{{1.5, 8}, {14.5, 8}, {14.5, 11}, {1.5, 11}};
constexpr QPointF pillowLeft[]{{3, 5}, {7, 5}, {7, 7.5}, {3, 7.5}};
constexpr QPointF pillowRight[]{{9, 5}, {13, 5}, {13, 7.5}, {9, 7.5}};
constexpr QPointF palm[]{{3.5, 8}, {13.5, 8}, {13, 12}, {10.5, 15}, {6.5, 15}, {3.5, 12}};
// Each finger is a line that starts on the palm's top edge at y 8 and has its own height; the
// round caps make the fingertips. The raised hand and the drawing hand are both this picture.
constexpr QPointF fingerFirst[]{{5, 8}, {5, 3.5}};
constexpr QPointF fingerSecond[]{{7.5, 8}, {7.5, 1.5}};
constexpr QPointF fingerThird[]{{10, 8}, {10, 2.5}};
constexpr QPointF fingerFourth[]{{12.5, 8}, {12.5, 4.5}};
// An eight-sided disc of radius 1.5 about (8, 2.5). The standing and the walking figure share it,
// so both bodies start under it at y 5.5.
constexpr QPointF figureHead[]{{9.5, 2.5}, {9.06, 3.56}, {8, 4}, {6.94, 3.56}, {6.5, 2.5}, {6.94, 1.44}, {8, 1}, {9.06, 1.44}};
constexpr QPointF figureBody[]{{8, 5.5}, {8, 10}};
constexpr QPointF figureArms[]{{4, 8.5}, {8, 6}, {12, 8.5}};
constexpr QPointF figureLegs[]{{5.5, 15}, {8, 10}, {10.5, 15}};
constexpr QPointF upwardStem[]{{8, 14}, {8, 2}};
constexpr QPointF upwardHead[]{{3.5, 6.5}, {8, 2}, {12.5, 6.5}};
constexpr QPointF bigZ[]{{6.5, 6.5}, {14, 6.5}, {6.5, 14}, {14, 14}};
constexpr QPointF smallZ[]{{1.5, 1.5}, {5.5, 1.5}, {1.5, 5.5}, {5.5, 5.5}};
constexpr QPointF maskBack[]{{1.5, 1.5}, {9, 1.5}, {9, 7.5}, {7.5, 10.5}, {5.25, 11.5}, {3, 10.5}, {1.5, 7.5}, {1.5, 1.5}};
constexpr QPointF maskFront[]{{7, 6}, {14.5, 6}, {14.5, 11}, {13, 14}, {10.75, 15}, {8.5, 14}, {7, 11}};
// Four long tips 6 from the centre (7, 7), with points 1.5 across and 1.5 down from it between
// them, which pulls the sides in. The small one is built alike about (12.5, 12.5) with tips 3
// away.
constexpr QPointF sparkBig[]{{7, 1}, {8.5, 5.5}, {13, 7}, {8.5, 8.5}, {7, 13}, {5.5, 8.5}, {1, 7}, {5.5, 5.5}};
constexpr QPointF sparkSmall[]{{12.5, 9.5}, {13.2, 11.8}, {15.5, 12.5}, {13.2, 13.2}, {12.5, 15.5}, {11.8, 13.2}, {9.5, 12.5}, {11.8, 11.8}};

constexpr QPointF pointer[]{{14, 2}, {2, 7.5}, {7.5, 8.5}, {8.5, 14}};
constexpr QPointF micHead[]{{5.5, 4}, {6.2, 2.2}, {8, 1.5}, {9.8, 2.2}, {10.5, 4}, {10.5, 8}, {9.8, 9.8}, {8, 10.5}, {6.2, 9.8}, {5.5, 8}};
constexpr QPointF micCup[]{{3, 7.5}, {3.7, 10.5}, {5.5, 12.3}, {8, 13}, {10.5, 12.3}, {12.3, 10.5}, {13, 7.5}};
constexpr QPointF micStand[]{{8, 13}, {8, 15}};
// A shorter arrow than the plain one, to sit inside the ring: with its caps it runs from y 3.5 to
// 12, while the ring leaves 2.5 to 13.5 free.
constexpr QPointF ringedStem[]{{8, 4.5}, {8, 11}};
constexpr QPointF ringedHead[]{{5, 8}, {8, 11}, {11, 8}};
constexpr QPointF ringedTick[]{{5, 8.3}, {7.2, 10.5}, {11, 5.7}};

constexpr Stroke locationStrokes[]{{true, pointer}};
constexpr Stroke micStrokes[]{{true, micHead}, {false, micCup}, {false, micStand}};
constexpr Stroke downCircleStrokes[]{{false, ring}, {false, ringedStem}, {false, ringedHead}};
constexpr Stroke checkCircleStrokes[]{{false, ring}, {false, ringedTick}};
constexpr Stroke catStrokes[]{{false, catHead}, {true, catEyeLeft}, {true, catEyeRight}};
constexpr Stroke houseStrokes[]{{false, houseRoof}, {false, houseWalls}, {true, houseDoor}};
constexpr Stroke capStrokes[]{{true, capBoard}, {false, capBand}, {false, capTassel}};
constexpr Stroke photoStrokes[]{{false, photoBody}, {false, photoLens}};
constexpr Stroke padStrokes[]{{false, padBody}, {false, padCrossAcross}, {false, padCrossDown}, {true, padButton}};
constexpr Stroke downToLineStrokes[]{{false, downStem}, {false, downHead}, {false, floorLine}};
constexpr Stroke bedStrokes[]{{false, bedHead}, {false, bedFoot}, {true, mattress}, {true, pillowLeft}, {true, pillowRight}};
constexpr Stroke handStrokes[]{{true, palm}, {false, fingerFirst}, {false, fingerSecond}, {false, fingerThird}, {false, fingerFourth}};
constexpr Stroke figureStrokes[]{{true, figureHead}, {false, figureBody}, {false, figureArms}, {false, figureLegs}};
constexpr Stroke arrowUpStrokes[]{{false, upwardStem}, {false, upwardHead}};
constexpr Stroke zzzStrokes[]{{false, bigZ}, {false, smallZ}};
constexpr Stroke masksStrokes[]{{false, maskBack}, {true, maskFront}};
constexpr Stroke sparklesStrokes[]{{true, sparkBig}, {true, sparkSmall}};

// The cat window's guide and the introduction: an eye, a walking figure, the
// notch's curtain, a speech bubble, a paw print, rings, a click, a pointing
// hand, four-way arrows, a keyboard, a T-shirt, houses and a seal.
constexpr QPointF eyeOutline[]{{1, 8}, {3.5, 4.8}, {8, 3.5}, {12.5, 4.8}, {15, 8}, {12.5, 11.2}, {8, 12.5}, {3.5, 11.2}, {1, 8}};
constexpr QPointF pupil[]{{8.00, 5.80}, {9.56, 6.44}, {10.20, 8.00}, {9.56, 9.56}, {8.00, 10.20}, {6.44, 9.56}, {5.80, 8.00}, {6.44, 6.44}};
constexpr QPointF walkerBody[]{{8, 5.5}, {7, 10}};
constexpr QPointF walkerArms[]{{4, 8.5}, {7.7, 6.2}, {11, 8.5}};
constexpr QPointF walkerLegs[]{{4, 15}, {7, 10}, {9.5, 12}, {11, 15}};
constexpr QPointF curtainFrame[]{{1.5, 2.5}, {14.5, 2.5}, {14.5, 13.5}, {1.5, 13.5}, {1.5, 2.5}};
constexpr QPointF curtainBand[]{{3.5, 4.5}, {12.5, 4.5}, {12.5, 7}, {3.5, 7}};
constexpr QPointF pawPad[]{{5, 10}, {8, 8.5}, {11, 10}, {12, 13}, {8, 14.5}, {4, 13}};
constexpr QPointF toeOuterLeft[]{{2.6, 4.6}, {4.2, 6.6}, {2.6, 8.6}, {1, 6.6}};
constexpr QPointF toeInnerLeft[]{{6, 1.5}, {7.6, 3.5}, {6, 5.5}, {4.4, 3.5}};
constexpr QPointF toeInnerRight[]{{10, 1.5}, {11.6, 3.5}, {10, 5.5}, {8.4, 3.5}};
constexpr QPointF toeOuterRight[]{{13.4, 4.6}, {15, 6.6}, {13.4, 8.6}, {11.8, 6.6}};
// The coin face's circle with its first point repeated, for drawing as a line. That line fills
// from 2.5 to 4.5 off the centre, one unit clear of the outer ring's inner edge at 5.5.
constexpr QPointF innerRing[]{{8.00, 4.50}, {9.75, 4.97}, {11.03, 6.25}, {11.50, 8.00}, {11.03, 9.75}, {9.75, 11.03}, {8.00, 11.50}, {6.25, 11.03}, {4.97, 9.75}, {4.50, 8.00}, {4.97, 6.25}, {6.25, 4.97}, {8.00, 4.50}};
constexpr QPointF clickArrow[]{{5, 5}, {5, 14.5}, {7.5, 12}, {9.5, 15.5}, {11, 14.8}, {9, 11.3}, {12.5, 11}};
constexpr QPointF clickRayUp[]{{5, 1}, {5.5, 2.8}};
constexpr QPointF clickRayLeft[]{{1, 5}, {2.8, 5.5}};
constexpr QPointF clickRayAcross[]{{1.8, 1.8}, {3.2, 3.2}};
constexpr QPointF pointingPalm[]{{6, 8}, {12, 7}, {14.5, 10}, {13, 14.5}, {8, 15}, {6, 12}};
constexpr QPointF pointingFinger[]{{7.5, 8.5}, {3, 2}};
constexpr QPointF moveDown[]{{8, 1.5}, {8, 14.5}};
constexpr QPointF moveAcross[]{{1.5, 8}, {14.5, 8}};
constexpr QPointF moveHeadUp[]{{6, 3.5}, {8, 1.5}, {10, 3.5}};
constexpr QPointF moveHeadDown[]{{6, 12.5}, {8, 14.5}, {10, 12.5}};
constexpr QPointF moveHeadLeft[]{{3.5, 6}, {1.5, 8}, {3.5, 10}};
constexpr QPointF moveHeadRight[]{{12.5, 6}, {14.5, 8}, {12.5, 10}};
constexpr QPointF keyboardFrame[]{{1, 4}, {15, 4}, {15, 12.5}, {1, 12.5}, {1, 4}};
constexpr QPointF keyLeft[]{{3, 6}, {5, 6}, {5, 7.5}, {3, 7.5}};
constexpr QPointF keyMiddle[]{{7, 6}, {9, 6}, {9, 7.5}, {7, 7.5}};
constexpr QPointF keyRight[]{{11, 6}, {13, 6}, {13, 7.5}, {11, 7.5}};
constexpr QPointF spaceBar[]{{5, 9.5}, {11, 9.5}, {11, 11}, {5, 11}};
constexpr QPointF shirt[]{{5, 1.5}, {1, 4.5}, {3, 8}, {4.5, 7}, {4.5, 14.5}, {11.5, 14.5}, {11.5, 7}, {13, 8}, {15, 4.5}, {11, 1.5}, {9.5, 3}, {6.5, 3}, {5, 1.5}};
constexpr QPointF tallHouse[]{{2, 2}, {8, 2}, {8, 14.5}, {2, 14.5}, {2, 2}};
// Without its left side: that is the tall house's wall at x 8, already drawn. Closing it would lay
// a second line over the first.
constexpr QPointF lowHouse[]{{8, 6}, {14, 6}, {14, 14.5}, {8, 14.5}};
constexpr QPointF windowHigh[]{{4, 5}, {6, 5}, {6, 6.5}, {4, 6.5}};
constexpr QPointF windowLow[]{{4, 9}, {6, 9}, {6, 10.5}, {4, 10.5}};
constexpr QPointF windowRight[]{{10, 9}, {12, 9}, {12, 10.5}, {10, 10.5}};
// A filled seal with a tick cut out: the outline runs in to the tick and
// back along the same line, so the even-odd fill leaves the tick open.
constexpr QPointF seal[]{{8.00, 1.00}, {9.55, 2.20}, {11.50, 1.94}, {12.24, 3.76}, {14.06, 4.50}, {13.80, 6.45}, {15.00, 8.00}, {13.80, 9.55}, {14.06, 11.50}, {12.24, 12.24}, {11.50, 14.06}, {9.55, 13.80}, {8.00, 15.00}, {6.45, 13.80}, {4.50, 14.06}, {3.76, 12.24}, {1.94, 11.50}, {2.20, 9.55}, {1.00, 8.00}, {2.20, 6.45}, {1.94, 4.50}, {3.76, 3.76}, {4.50, 1.94}, {6.45, 2.20}, {8.00, 1.00}, {10.4, 5.0}, {11.6, 6.2}, {7.3, 10.8}, {4.8, 8.2}, {6.0, 7.0}, {7.3, 8.4}, {10.4, 5.0}, {8.00, 1.00}};

constexpr Stroke eyeStrokes[]{{false, eyeOutline}, {true, pupil}};
constexpr Stroke walkStrokes[]{{true, figureHead}, {false, walkerBody}, {false, walkerArms}, {false, walkerLegs}};
constexpr Stroke curtainStrokes[]{{false, curtainFrame}, {true, curtainBand}};
constexpr Stroke bubbleStrokes[]{{false, bubble}};
constexpr Stroke pawStrokes[]{{true, pawPad}, {true, toeOuterLeft}, {true, toeInnerLeft}, {true, toeInnerRight}, {true, toeOuterRight}};
constexpr Stroke ringsStrokes[]{{false, ring}, {false, innerRing}};
constexpr Stroke clickStrokes[]{{true, clickArrow}, {false, clickRayUp}, {false, clickRayLeft}, {false, clickRayAcross}};
constexpr Stroke pointingStrokes[]{{true, pointingPalm}, {false, pointingFinger}};
constexpr Stroke moveStrokes[]{{false, moveDown}, {false, moveAcross}, {false, moveHeadUp}, {false, moveHeadDown}, {false, moveHeadLeft}, {false, moveHeadRight}};
constexpr Stroke keyboardStrokes[]{{false, keyboardFrame}, {true, keyLeft}, {true, keyMiddle}, {true, keyRight}, {true, spaceBar}};
constexpr Stroke shirtStrokes[]{{false, shirt}};
constexpr Stroke housesStrokes[]{{false, tallHouse}, {false, lowHouse}, {true, windowHigh}, {true, windowLow}, {true, windowRight}};
// Filled for the same reason as the gear: the tick is a gap left by the even-odd fill.
constexpr Stroke sealStrokes[]{{true, seal}};

// The names callers may use, each with its theme icon and its own drawing. The size follows from
// the rows, so a new symbol needs a row here and nothing else. The search takes the first row
// whose name matches, so a second row of the same name would not be reached. Two names may share
// one drawing.
constexpr std::array symbols{
    Symbol{"play.fill", "media-playback-start-symbolic", playStrokes},
    Symbol{"pause.fill", "media-playback-pause-symbolic", pauseStrokes},
    Symbol{"xmark", "window-close-symbolic", xmarkStrokes},
    Symbol{"plus", "list-add-symbolic", plusStrokes},
    Symbol{"chevron.backward", "go-previous-symbolic", chevronStrokes},
    Symbol{"checkmark", "object-select-symbolic", checkStrokes},
    Symbol{"star.fill", "starred-symbolic", starStrokes},
    Symbol{"star", "non-starred-symbolic", starOutlineStrokes},
    Symbol{"arrow.down", "go-down-symbolic", arrowDownStrokes},
    Symbol{"gearshape", "emblem-system-symbolic", gearStrokes},
    Symbol{"calendar", "x-office-calendar-symbolic", calendarStrokes},
    Symbol{"checklist", "view-list-bullet-symbolic", checklistStrokes},
    Symbol{"video.fill", "camera-video-symbolic", videoStrokes},
    // Themes have no plain ring: always our own.
    Symbol{"circle", "", circleStrokes},
    // A coin: a ring round a filled face (no theme draws one).
    Symbol{"circle.circle.fill", "", coinStrokes},
    Symbol{"magnifyingglass", "system-search-symbolic", searchStrokes},
    // One theme picture would not tell the pin from the filled pin: always our own.
    Symbol{"pin", "", pinStrokes},
    Symbol{"pin.fill", "", pinFillStrokes},
    Symbol{"doc.on.clipboard", "edit-paste-symbolic", clipboardStrokes},
    Symbol{"square.and.arrow.up", "send-to-symbolic", shareStrokes},
    Symbol{"arrow.triangle.2.circlepath", "view-refresh-symbolic", renewStrokes},
    Symbol{"trash", "user-trash-symbolic", trashStrokes},
    Symbol{"lock.fill", "changes-prevent-symbolic", lockStrokes},
    Symbol{"rotate.right", "object-rotate-right-symbolic", turnStrokes},
    Symbol{"tray", "mail-inbox-symbolic", trayStrokes},
    Symbol{"note.text", "text-x-generic-symbolic", noteStrokes},
    Symbol{"timer", "alarm-symbolic", timerStrokes},
    Symbol{"cpu", "computer-symbolic", cpuStrokes},
    Symbol{"backward.fill", "media-skip-backward-symbolic", backwardStrokes},
    Symbol{"forward.fill", "media-skip-forward-symbolic", forwardStrokes},
    Symbol{"hifispeaker", "audio-speakers-symbolic", speakerStrokes},
    // No theme draws a bubble with quotes: always our own.
    Symbol{"quote.bubble", "", quoteStrokes},
    Symbol{"music.note", "audio-x-generic-symbolic", musicNoteStrokes},
    Symbol{"doc", "x-office-document-symbolic", docStrokes},
    Symbol{"text.alignleft", "format-justify-left-symbolic", alignLeftStrokes},
    Symbol{"lightbulb", "", bulbStrokes},
    Symbol{"square.on.square", "edit-copy-symbolic", squaresStrokes},
    Symbol{"speaker.wave.2", "audio-volume-high-symbolic", speakerWavesStrokes},
    Symbol{"speaker.slash", "audio-volume-muted-symbolic", speakerSlashStrokes},
    Symbol{"eyedropper", "color-select-symbolic", eyedropperStrokes},
    // Themes have no cat, mortarboard, double bed, raised hand, sleep letters,
    // masks or sparkles: always our own.
    Symbol{"cat", "", catStrokes},
    Symbol{"house", "go-home-symbolic", houseStrokes},
    Symbol{"graduationcap", "", capStrokes},
    Symbol{"camera", "camera-photo-symbolic", photoStrokes},
    Symbol{"gamecontroller", "input-gaming-symbolic", padStrokes},
    Symbol{"arrow.down.to.line", "go-bottom-symbolic", downToLineStrokes},
    Symbol{"bed.double", "", bedStrokes},
    Symbol{"hand.raised", "", handStrokes},
    Symbol{"figure.stand", "", figureStrokes},
    Symbol{"arrow.up", "go-up-symbolic", arrowUpStrokes},
    Symbol{"zzz", "", zzzStrokes},
    Symbol{"theatermasks", "", masksStrokes},
    Symbol{"sparkles", "", sparklesStrokes},
    Symbol{"lock", "", lockOpenStrokes},
    Symbol{"moon.zzz", "", moonStrokes},
    Symbol{"hare", "", hareStrokes},
    // The guide's and the introduction's: drawn here, as no theme has most of them.
    Symbol{"eye", "", eyeStrokes},
    Symbol{"figure.walk", "", walkStrokes},
    Symbol{"rectangle.topthird.inset.filled", "", curtainStrokes},
    Symbol{"bubble.left", "", bubbleStrokes},
    Symbol{"pawprint", "", pawStrokes},
    Symbol{"circle.circle", "", ringsStrokes},
    Symbol{"cursorarrow.click", "", clickStrokes},
    Symbol{"hand.draw", "", handStrokes},
    Symbol{"hand.point.up.left", "", pointingStrokes},
    Symbol{"arrow.up.and.down.and.arrow.left.and.right", "", moveStrokes},
    Symbol{"keyboard", "input-keyboard-symbolic", keyboardStrokes},
    Symbol{"tshirt", "", shirtStrokes},
    Symbol{"building.2", "", housesStrokes},
    Symbol{"checkmark.seal.fill", "", sealStrokes},
    Symbol{"location", "mark-location-symbolic", locationStrokes},
    Symbol{"mic", "audio-input-microphone-symbolic", micStrokes},
    Symbol{"arrow.down.circle", "folder-download-symbolic", downCircleStrokes},
    Symbol{"checkmark.circle.fill", "emblem-ok-symbolic", checkCircleStrokes},
};

// Goes through the table from the top and compares whole names, case included: "Star" does not
// find "star". The pointer leads into the constant table, so it stays good and is not to be
// deleted; null means the name is unknown, and callers have to ask for that before using it.
const Symbol* find(QStringView name)
{
    for (const Symbol& symbol : symbols)
        if (name == QLatin1StringView(symbol.name.data(), qsizetype(symbol.name.size())))
            return &symbol;
    return nullptr;
}

// The largest square that fits the box, centred in it, so a symbol is not stretched in a wide or
// tall one. A box at (0, 0) of 40 by 20 has its centre at (20, 10) and gives the square at (10, 0)
// with a side of 20.
QRectF square(const QRectF& box)
{
    const double side = std::min(box.width(), box.height());
    return {box.center().x() - side / 2, box.center().y() - side / 2, side, side};
}

// Draws the symbol from its points. The area has to be square: the scale is taken from its width
// alone and used both ways, so in a taller box the drawing would keep to the top.
void drawStrokes(QPainter& painter, const Symbol& symbol, const QRectF& area, const QColor& color)
{
    // An area 24 wide gives 1.5: the grid's 16 units fill it, and a line of 2 comes out 3 wide.
    const double scale = area.width() / grid;
    // The painter is the caller's: the shift, the scale and the smoothing set here are undone by
    // the restore at the end, which has to be reached on every way out.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shift comes before the scale, so it is counted in the caller's units. For an area at
    // (10, 4) with scale 2 the grid's (8, 8) lands on (26, 20); the other way round the corner
    // itself would be doubled too.
    painter.translate(area.topLeft());
    painter.scale(scale, scale);
    for (const Stroke& stroke : symbol.strokes) {
        // A path of its own for each stroke, since some are filled and some drawn as lines, and so
        // that outlines laid over one another do not cut holes in each other by the even-odd rule.
        QPainterPath path;
        path.moveTo(stroke.points.front());
        // The first point is where the path already stands. With a single point the rest is empty
        // and the loop does nothing.
        for (const QPointF& point : stroke.points.subspan(1))
            path.lineTo(point);
        if (stroke.filled) {
            path.closeSubpath();
            painter.fillPath(path, color);
        } else {
            // The width goes through the painter's scale like the points do. Round caps and joins
            // keep corners such as the tick's from growing spikes, and let strokes that meet at a
            // point blend into one.
            painter.strokePath(path, QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    painter.restore();
}

// The theme's picture with every pixel in `color`, keeping its coverage.
bool drawThemed(QPainter& painter, const Symbol& symbol, const QRectF& area, const QColor& color)
{
    // False means nothing was painted, and the caller then draws the symbol itself. Both failures,
    // no such icon and no picture from it, are found before the painter is touched, so the two
    // drawings are not laid over each other.
    const QString name = QString::fromLatin1(symbol.themeName);
    if (!QIcon::hasThemeIcon(name))
        return false;
    // Asked of the device painted on, so the picture is as sharp as the screen allows; a painter
    // without a device counts as one pixel to a unit.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rounded up, so a picture for an area 15.2 wide is asked for at 16 and shrunk rather than
    // enlarged; an area of no width still asks for 1, not for an empty picture.
    const int side = std::max(1, int(std::ceil(area.width())));
    QPixmap picture = QIcon::fromTheme(name).pixmap(QSize(side, side), ratio);
    if (picture.isNull())
        return false;
    // Painting on the pixmap detaches it first, so the tint stays in this copy and a picture the
    // icon may keep for later is not coloured.
    QPainter tint(&picture);
    // Each pixel takes the new colour with its alpha multiplied by the alpha that was there: an
    // empty pixel stays empty, and a half-covered edge gets half the ink. Plain painting would
    // fill the whole square.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // In the pixmap's own units, as its painter counts: a picture of 32 pixels at ratio 2 is 16
    // wide here.
    tint.fillRect(QRectF(QPointF(), picture.deviceIndependentSize()), color);
    // Painting on the pixmap has to end before the pixmap is itself drawn.
    tint.end();
    // The source is given in real pixels, unlike the fill above, and all of it is fitted into the
    // area, also when the theme returned a size other than the one asked for.
    painter.drawPixmap(area, picture, QRectF(picture.rect()));
    return true;
}

// Lets a QIcon draw a symbol when it is shown, not when it is made. It keeps no picture: each
// request looks the name up and draws again, so the size and the theme of that moment count, while
// the colour stays the one given at the start.
class SymbolEngine final : public QIconEngine {
public:
    SymbolEngine(QString name, QColor color)
        : name_(std::move(name))
        , color_(color)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // A copy, so dimming for one request does not stay with the icon. A disabled icon gets 0.4
        // of the colour's own alpha: 1 becomes 0.4, and 0.5 becomes 0.2. Other modes, and on or
        // off, look the same.
        QColor ink = color_;
        if (mode == QIcon::Disabled)
            ink.setAlphaF(ink.alphaF() * 0.4f);
        // The qualifier is needed: within this class a bare paint means the engine's own method,
        // which hides the other.
        Icons::paint(*painter, name_, rect, ink);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The size is taken in device-independent units: 16 by 16 at scale 2 makes a pixmap of 32
        // by 32 pixels. With its ratio set before the painter opens on it, the drawing below still
        // works in 16 by 16 and comes out at full sharpness.
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap's contents are undefined, and the symbol covers just a part of it; without
        // this the rest could show garbage.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    // For QIcon, which takes the new engine as its own when a shared icon has to be split. Name
    // and colour are all there is to copy.
    QIconEngine* clone() const override { return new SymbolEngine(name_, color_); }
    // Tells the kind of engine, the same for each symbol and colour, so it cannot serve to tell
    // one picture from another.
    QString key() const override { return QStringLiteral("KestrovaSymbol"); }

private:
    // A string of its own, not a view: the icon may outlive the text it was asked for with.
    QString name_;
    QColor color_;
};

} // namespace

// Asks after the table's names, not the theme's: "xmark" is known, "window-close-symbolic" is not,
// whatever the theme holds.
bool Icons::has(QStringView name)
{
    return find(name) != nullptr;
}

// Takes the text colour menus have in the active palette at this moment. The icon keeps it, so
// after a change of palette it has to be made again to follow. It reads the application's palette,
// so the QApplication has to exist first.
QIcon Icons::menuSymbol(QStringView name)
{
    return symbol(name, QApplication::palette("QMenu").color(QPalette::Active, QPalette::Text));
}

QIcon Icons::symbol(QStringView name, const QColor& color)
{
    // An unknown name gives a null icon, which a caller can tell by isNull, rather than an icon
    // that silently draws nothing.
    if (!has(name))
        return {};
    // The QIcon owns the engine from here and deletes it.
    return QIcon(new SymbolEngine(name.toString(), color));
}

// Paints into the centred square of the box and leaves the rest alone. An unknown name is passed
// over without a word, so a caller who needs to know asks has first. The engine above comes here
// too, so direct painting and icons look alike.
void Icons::paint(QPainter& painter, QStringView name, const QRectF& box, const QColor& color)
{
    const Symbol* symbol = find(name);
    if (!symbol)
        return;
    if (!drawThemed(painter, *symbol, square(box), color))
        drawStrokes(painter, *symbol, square(box), color);
}
