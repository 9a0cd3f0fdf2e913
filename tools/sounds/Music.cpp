// The game music: one loop of eight bars for each mini-game and each level of
// the hero chapter, and the platformer's boss, finale and escape tracks.

#include "Sound.h"
#include "Tracker.h"

namespace {

constexpr int rate = 22050;

using L = Song::Lead;

// Drum and accompaniment patterns, one bar of sixteen steps each.
constexpr const char* kickBasic = "x.......x.......";
constexpr const char* kickFour = "x...x...x...x...";
constexpr const char* kickRock = "x.....x.x.......";
constexpr const char* kickBusy = "x..x..x...x..x..";
constexpr const char* kickSoft = "x.........x.....";
constexpr const char* snareBack = "....x.......x...";
constexpr const char* snareGhost = "....x..o....x..o";
constexpr const char* hatEighths = "x.x.x.x.x.x.x.x.";
constexpr const char* hatOff = "..x...x...x...x.";
constexpr const char* hatSixteenths = "xxxxxxxxxxxxxxxx";
constexpr const char* hatOpen = "..o...o...o...o.";
constexpr const char* fillRoll = "....x.......xxxx";
constexpr const char* fillBreak = "....x.....x.x.xx";

const Song songs[] = {
    // A mouse among cats: sneaky staccato in A minor.
    {"music_chase", 160, "Am Am F G Am Am F E",
     "A4 . C5 . E5 . C5 D5 | E5 - . A4 . B4 C5 . | A4 . C5 . F5 . E5 D5 | D5 - . G4 . B4 D5 . | "
     "A5 . G5 . E5 . C5 D5 | E5 . C5 . A4 . . B4 | C5 . D5 . E5 . F5 . | E5 . D5 . C5 . B4 .",
     L::pulse25, false, "R.O.R.O.R.O.R.O.", false, "0.2.1.3.0.2.1.3.", kickBasic, snareGhost, hatEighths,
     fillBreak},
    // Running on and on: bright, bouncy C major.
    {"music_runner", 150, "C G Am F C G F G",
     "C5 E5 G5 E5 C6 - G5 - | D5 G5 B5 G5 D6 - B5 - | C6 - B5 A5 E5 - A5 - | F5 - A5 - C6 - A5 G5 | "
     "E5 - G5 - E5 D5 C5 - | D5 - G5 - B5 - A5 G5 | A5 - F5 - C5 - F5 A5 | G5 - - - D5 - B4 -",
     L::pulse50, false, "R.R.R.R.R.R.R.R.", true, "", kickRock, snareBack, hatEighths, fillRoll},
    // By the water: slow, bubbly F major with an echo.
    {"music_fish", 104, "F Dm Bb C F Dm Gm C",
     "C5 - - A4 F4 - G4 A4 | A4 - - F4 D4 - - . | D5 - C5 Bb4 F4 - Bb4 - | C5 - - - G4 - E4 - | "
     "F5 - E5 - C5 - A4 - | D5 - C5 - A4 - F4 - | G4 - Bb4 - D5 - C5 Bb4 | C5 - - - - - . .",
     L::triangle, true, "R-.-F-.-O-.-F-.-", false, "0.1.2.3.2.1.0.2.", kickSoft, "", hatOff, ""},
    // Back and forth: octave jumps in G major.
    {"music_pong", 128, "G Em C D G Em C D",
     "G5 . D5 . G5 . B5 . | E5 . B4 . E5 . G5 . | C5 . E5 . G5 . E5 . | F#5 . A5 . D6 - . . | "
     "B5 . A5 . G5 . D5 . | E5 . G5 . B5 . A5 G5 | E5 . G5 . C6 . B5 A5 | A5 - F#5 - D5 - . .",
     L::pulse12, false, "R...O...R...O...", true, "0123012301230123", kickFour, snareBack, hatOff, fillRoll},
    // Keys clicking: light D dorian with ticking arpeggios.
    {"music_typing", 118, "Dm G Dm G Bb C Dm Dm",
     "D5 . F5 . A5 - G5 F5 | G5 - B4 . D5 . F5 E5 | D5 . F5 . A5 . C6 . | B5 - A5 G5 - . D5 . | "
     "F5 - D5 . Bb4 . D5 F5 | E5 - G5 . C6 - B5 . | A5 . G5 . F5 . E5 . | D5 - - - . . A4 .",
     L::pulse25, true, "R-.-R-.-F-.-R-.-", false, "0121012101210121", kickBasic, snareBack, hatSixteenths,
     ""},
    // A snake charmer's tune in E, with its raised third.
    {"music_snake", 120, "E E F E Am G F E",
     "E5 - F5 - G#5 - F5 E5 | G#5 - A5 - G#5 F5 E5 - | F5 - A5 - C6 - B5 A5 | G#5 - F5 - E5 - - . | "
     "A5 - C6 - B5 A5 G#5 A5 | B5 - G5 - D5 - G5 - | A5 - G5 F5 E5 - F5 - | E5 - - - G#4 . B4 .",
     L::pulse25, false, "R..R..R.R..R..F.", false, "", kickBusy, snareBack, hatOff, fillBreak},
    // The rooftops at night: the hero sets out.
    {"music_city", 140, "Em C G D Em C D D",
     "E5 - B4 - E5 F#5 G5 - | G5 - F#5 E5 C5 - E5 - | D5 - B4 - G4 - B4 D5 | F#5 - - - A5 - F#5 - | "
     "G5 - F#5 - E5 - B5 - | C6 - B5 - G5 - E5 - | F#5 - A5 - D6 - C6 B5 | A5 - - - F#5 - D5 -",
     L::pulse50, false, "R.R.O.R.R.R.O.R.", true, "0.2.3.2.0.2.3.2.", kickRock, snareBack, hatEighths,
     fillRoll},
    // A building site at sunset: warm B flat major.
    {"music_city2", 132, "Bb F Gm Eb Bb F Eb F",
     "F5 - D5 - Bb4 - D5 F5 | A5 - F5 - C5 - F5 A5 | Bb5 - A5 G5 D5 - G5 - | G5 - F5 Eb5 Bb4 - - . | "
     "D5 . F5 . Bb5 - A5 Bb5 | C6 - A5 - F5 - A5 - | G5 - Bb5 - Eb6 - D6 C6 | C6 - - - A5 - F5 -",
     L::pulse25, true, "R.RO.R.RR.RO.R.F", false, "0.1.2.1.0.1.2.1.", kickBasic, snareBack, hatEighths,
     fillBreak},
    // The metro: D minor on a driving bass.
    {"music_city3", 145, "Dm Bb C Dm Dm Bb C A",
     "D5 . D5 . F5 . A5 . | Bb5 - A5 - F5 - D5 - | E5 . E5 . G5 . C6 . | A5 - - - D5 - - . | "
     "F5 . A5 . D6 . C6 A5 | Bb5 . A5 . G5 . F5 . | E5 . G5 . C6 . E6 . | C#6 - A5 - E5 - C#5 -",
     L::pulse25, false, "RRRRRRRRRRRRRRRR", true, "", kickFour, snareBack, hatSixteenths, fillRoll},
    // The night port: swaying F minor with an echo over the water.
    {"music_city4", 116, "Fm Db Ab Eb Fm Db Eb C",
     "C5 - - F5 Ab5 - G5 F5 | F5 - - Db5 Ab4 - - . | Eb5 - C5 - Ab4 - C5 Eb5 | G5 - - - Bb4 - - . | "
     "F5 - G5 - Ab5 - C6 - | Bb5 - Ab5 - F5 - Db5 - | Eb5 - G5 - Bb5 - Ab5 G5 | E5 - - - G5 - C5 -",
     L::pulse50, true, "R-.R-.R.F-.F-.O.", false, "0.1.2.3.2.1.0.1.", kickSoft, snareBack, hatOpen, ""},
    // The factory: stamping C minor.
    {"music_city5", 150, "Cm Cm Ab Bb Cm Cm Ab G7",
     "C5 C5 . C5 Eb5 . G5 . | F5 . Eb5 . D5 . C5 . | Ab4 Ab4 . Ab4 C5 . Eb5 . | D5 - - - F5 - Bb5 - | "
     "G5 . G5 . C6 . G5 . | Eb5 . F5 . G5 . Bb5 . | C6 - Bb5 - Ab5 - G5 - | B4 - D5 - G5 - F5 -",
     L::pulse12, false, "R.R.R.R.O.R.R.R.", true, "0.0.1.0.2.0.1.0.", kickFour, snareBack, hatEighths,
     fillBreak},
    // High above the city in the wind: airy A minor.
    {"music_city6", 126, "Am Em F C Dm Am E E",
     "E5 - - - A5 - - C6 | B5 - - - G5 - - E5 | A5 - - C6 F5 - - A5 | G5 - - - E5 - - . | "
     "F5 - A5 - D6 - C6 - | C6 - B5 - A5 - E5 - | G#5 - - - B5 - - - | E5 - - - - - . .",
     L::pulse25, true, "R-.-R-.-F-.-O-.-", false, "0123321001233210", kickBasic, snareBack, hatOff, ""},
    // The Doctor's tower: the chapter's last climb.
    {"music_city7", 156, "Em Em C D Em Em C B",
     "E5 . E5 . G5 . B5 . | E6 - D6 - B5 - G5 - | C6 . C6 . B5 . A5 . | F#5 - A5 - D6 - - . | "
     "G5 . F#5 . E5 . B5 . | E5 - F#5 - G5 - B5 - | C6 - B5 - A5 - G5 - | F#5 - D#5 - B4 - . .",
     L::pulse50, false, "R.O.R.O.R.O.R.O.", true, "0.1.2.3.0.1.2.3.", kickRock, snareBack, hatEighths,
     fillRoll},
    // A boss: restless B minor.
    {"music_city_boss", 168, "Bm Bm G A Bm Bm G F#",
     "B4 B4 D5 B4 F#5 - B4 . | B4 B4 D5 B4 G5 - F#5 . | G4 G4 B4 G4 D5 - E5 . | A4 A4 C#5 A4 E5 - C#5 . | "
     "B5 - A5 - F#5 - D5 - | B5 - C#6 - D6 - C#6 B5 | D6 - B5 - G5 - B5 - | A#5 - - - C#6 - F#5 -",
     L::pulse25, false, "RRO.RRO.RRO.RRF.", true, "0123012301230123", kickBusy, snareBack, hatSixteenths,
     fillRoll},
    // The final fight: dramatic D minor.
    {"music_city_final", 172, "Dm Gm A Dm Bb Gm A A",
     "D5 - A4 - D5 - F5 - | G5 - D5 - G5 - Bb5 - | A5 - C#6 - E6 - C#6 - | D6 - - - A5 - - . | "
     "F5 - Bb5 - D6 - Bb5 - | G5 - Bb5 - D6 - C6 Bb5 | A5 - G5 - F5 - E5 - | C#5 - E5 - A5 - - .",
     L::pulse50, true, "R.R.O.R.R.R.O.F.", true, "0123012301230123", kickFour, snareGhost, hatEighths,
     fillRoll},
    // The escape: a frantic G minor run.
    {"music_city_chase", 180, "Gm F Eb D Gm F Eb D",
     "G5 . Bb5 . G5 . D5 . | F5 . A5 . F5 . C5 . | Eb5 . G5 . Bb5 . G5 . | F#5 . A5 . D6 . C6 . | "
     "Bb5 A5 G5 . D6 . Bb5 . | A5 G5 F5 . C6 . A5 . | G5 F5 Eb5 . Bb5 . G5 . | F#5 - A5 - D5 - . .",
     L::pulse25, false, "RORORORORORORORO", true, "", kickBusy, snareBack, hatEighths, fillBreak},
};

} // namespace

std::vector<Sound> music()
{
    std::vector<Sound> out;
    for (const Song& song : songs)
        out.push_back({song.name, render(song, rate)});
    return out;
}
