#pragma once

#include "Wave.h"

// A looping tune written like an old tracker module: a melody in eighth
// notes, a chord per bar, and sixteen-step patterns for bass, arpeggio and
// drums that repeat every bar. Rendered as a seamless loop of whole bars.
struct Song {
    enum class Lead { pulse12, pulse25, pulse50, triangle };

    const char* name;
    double bpm;
    const char* chords; // one per bar: "Am", "F", "G7", "Bb", "C#dim", ...
    const char* melody; // eighth notes: "E5" plays, "-" holds, "." rests; "|" is ignored
    Lead lead;
    bool echo;         // a soft dotted-eighth echo of the melody
    const char* bass;  // per step: R root, T third, F fifth, O octave, "-" hold, "." rest
    bool bassPulse;    // a square bass instead of the triangle
    const char* arp;   // per step: chord tone 0-3, "." rest; empty for none
    const char* kick;  // per step "x"
    const char* snare; // per step "x", or "o" for a soft ghost note
    const char* hat;   // per step "x" closed, "o" open
    const char* fill;  // the snare of the last bar; empty to keep the pattern
};

Wave render(const Song& song, int rate);
