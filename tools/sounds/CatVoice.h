#pragma once

#include "Synth.h"
#include "Wave.h"

// A small cat's voice made by additive synthesis: a harmonic source whose
// pitch glides, shaped by three moving formants (the vowel) and a loudness
// curve. Every curve runs over the utterance from 0 to 1.
struct VoiceShape {
    double seconds;
    synth::Curve pitch; // Hz
    synth::Curve f1, f2, f3;
    synth::Curve loud;
    synth::Curve trill = {{0, 0}}; // depth of a fast flutter of the tongue ("mrr")
    double trillHz = 28;
    double breath = 0.05; // share of breathy noise
    double growl = 0;     // roughness from subharmonics, for dragons
    double tilt = 0.9;    // how fast the upper harmonics fall away
    unsigned seed = 1;
};

Wave voice(const VoiceShape& shape, int rate);
