// The games' short chiptune cues and the timer's ring sounds.

#include "Sound.h"
#include "Synth.h"

#include <cmath>
#include <functional>

using namespace synth;

namespace {

// Every Wave and oscillator here uses this rate, in samples per second; if the two disagreed,
// pitches and lengths would shift.
constexpr int rate = 32000;

enum class Shape { pulse12, pulse25, pulse50, triangle, sine };

// Moves the oscillator on by one sample, so call it exactly once per output sample. The phase
// lives in the Osc, which must last for the whole note.
double sample(Osc& osc, Shape shape, double f)
{
    switch (shape) {
    case Shape::pulse12:
        return osc.pulse(f, 0.125, rate);
    case Shape::pulse25:
        return osc.pulse(f, 0.25, rate);
    case Shape::pulse50:
        return osc.pulse(f, 0.5, rate);
    case Shape::triangle:
        return osc.triangle(f, rate);
    case Shape::sine:
        return osc.sine(f, rate);
    }
    // Reached only by a value outside the enumerators; it gives silence.
    return 0;
}

// One chip note: a frequency over time, a loudness over time.
Wave tone(Shape shape, double seconds, const std::function<double(double)>& freq,
          const std::function<double(double)>& env)
{
    Wave w(rate, seconds);
    Osc osc;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / rate;
        // The frequency is asked for afresh at each sample while the phase runs on in the
        // oscillator, so a gliding pitch bends without clicks.
        w.samples[i] = float(sample(osc, shape, freq(t)) * env(t));
    }
    return w;
}

// Notes one after another: each (MIDI note, start, length) plays a plucked
// chip tone with a little vibrato on long ones.
struct Note {
    // A MIDI note number, then start and length in seconds.
    double note, start, length;
};

Wave phrase(Shape shape, std::initializer_list<Note> notes, double tail, double level = 0.5)
{
    // Starts with zero length, so the phrase gets its extent from the notes mixed in.
    Wave w(rate, 0);
    for (const Note& n : notes) {
        const double f = hz(n.note);
        const double length = n.length;
        // The tail is both extra wave length and release time, so each note reaches silence as its
        // samples end. With a tail of 0.1, a note at 0.15 lasting 0.16 ends at 0.41 s. Vibrato
        // grows to 0.6 percent over 0.2 s, so a 0.05 s note barely wavers.
        w.mix(
            tone(
                shape, length + tail,
                [=](double t) { return f * (1 + 0.006 * std::sin(twoPi * 6 * t) * std::min(1.0, t / 0.2)); },
                [=](double t) { return adsr(t, length, 0.004, 0.08, 0.6, tail); }),
            n.start, level);
    }
    return w;
}

Wave finish(Wave w, double peak)
{
    // The peak is set last, after all layers are mixed, so the levels used before this point only
    // matter relative to each other.
    w.normalise(peak);
    w.softenEnds(0.003);
    return w;
}

Wave beep()
{
    // The 0.1 s gate plus the 0.04 s release fill the 0.14 s wave exactly; change them together.
    // Note 81 is an octave above A4, so 880 Hz.
    return finish(tone(
                      Shape::pulse50, 0.14, [](double) { return hz(81); },
                      [](double t) { return adsr(t, 0.1, 0.002, 0.05, 0.7, 0.04); }),
                  0.5);
}

Wave go()
{
    // The beep an octave up with a fifth beside it: "now!".
    Wave w = phrase(Shape::pulse50, {{93, 0, 0.32}}, 0.12);
    // Each phrase has already been scaled by its default level of 0.5, so a gain of 0.6 leaves
    // this voice at 0.3 beside the main 0.5.
    w.mix(phrase(Shape::pulse25, {{88, 0, 0.32}}, 0.12), 0, 0.6);
    return finish(w, 0.65);
}

Wave point()
{
    // The second note starts as the first one's gate closes, so the first fades out underneath it.
    return finish(phrase(Shape::pulse25, {{88, 0, 0.05}, {95, 0.05, 0.07}}, 0.06), 0.6);
}

Wave bonus()
{
    Wave w =
        phrase(Shape::pulse25, {{84, 0, 0.05}, {88, 0.05, 0.05}, {91, 0.1, 0.05}, {96, 0.15, 0.16}}, 0.1);
    // The thin upper run enters at 0.2 s, while the last note of the climb is still held until
    // 0.31 s.
    w.mix(phrase(Shape::pulse12, {{96, 0.2, 0.05}, {100, 0.25, 0.05}, {103, 0.3, 0.1}}, 0.1), 0, 0.35);
    return finish(w, 0.65);
}

Wave jump()
{
    // The pitch triples from 260 to 780 Hz in 0.14 s, passing about 450 Hz halfway. The
    // exponential makes the rise even to the ear, and the clamp holds the top pitch through the
    // release.
    return finish(tone(
                      Shape::pulse25, 0.18,
                      [](double t) { return 260 * std::pow(3.0, std::min(1.0, t / 0.14)); },
                      [](double t) { return adsr(t, 0.13, 0.003, 0.1, 0.7, 0.05); }),
                  0.6);
}

Wave hit()
{
    Wave w(rate, 0.3);
    Osc osc;
    ChipNoise noise;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / rate;
        // The body falls two octaves in 0.25 s, from 420 to 105 Hz, while the noise clock slows
        // from 9000 to 1800 Hz in 0.2 s. The noise fades sooner, leaving the tone at the end.
        const double drop = 420 * std::pow(0.25, t / 0.25);
        const double body = osc.pulse(drop, 0.5, rate) * strike(t, 0.002, 0.09);
        const double crunch = noise.next(9000 * std::pow(0.2, t / 0.2), rate) * strike(t, 0.001, 0.05);
        w.samples[i] = float(0.6 * body + 0.5 * crunch);
    }
    return finish(w, 0.65);
}

Wave over()
{
    // A little falling phrase that shrugs rather than sobs.
    Wave w =
        phrase(Shape::pulse25, {{79, 0, 0.14}, {76, 0.16, 0.14}, {72, 0.32, 0.14}, {71, 0.5, 0.5}}, 0.25);
    // The bass changes at 0.32 and 0.5 s, together with the third and fourth melody notes.
    w.mix(phrase(Shape::triangle, {{55, 0, 0.3}, {52, 0.32, 0.16}, {43, 0.5, 0.5}}, 0.25), 0, 0.8);
    return finish(w, 0.65);
}

Wave cup()
{
    // A fanfare: a quick climb, then a bright held chord.
    Wave w = phrase(
        Shape::pulse50,
        {{72, 0, 0.09}, {76, 0.1, 0.09}, {79, 0.2, 0.09}, {84, 0.3, 0.16}, {79, 0.48, 0.08}, {84, 0.58, 0.7}},
        0.35, 0.45);
    // These voices join the last melody note at 0.58 s, making a C major chord: E5 and G5 under
    // C6, with C3 in the bass.
    w.mix(phrase(Shape::pulse25, {{76, 0.58, 0.7}}, 0.35), 0, 0.3);
    w.mix(phrase(Shape::pulse12, {{79, 0.58, 0.7}}, 0.35), 0, 0.25);
    w.mix(phrase(Shape::triangle, {{48, 0, 0.28}, {43, 0.3, 0.24}, {48, 0.58, 0.7}}, 0.35), 0, 0.9);
    return finish(w, 0.7);
}

// Ring sounds. Each is under 1.6 s, so one ring ends before the next starts.

// A struck glass: a few inharmonic partials that ring and fade.
Wave glass()
{
    // Each row below holds a frequency in Hz, a level and a decay time in seconds. The slowest,
    // 0.32 s, is down to about one percent after 1.4 s.
    Wave w(rate, 1.4);
    // Decays short enough to die away inside the file: the ring repeats every 1.6 s.
    const double partials[][3] = {{1568, 1.0, 0.32}, {3960, 0.45, 0.22}, {6120, 0.25, 0.14}, {2352, 0.2, 0.28}};
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / rate;
        double v = 0;
        // The frequencies are fixed, so the phase can come straight from the time and no
        // oscillator is needed.
        for (const auto& p : partials)
            v += p[1] * std::sin(twoPi * p[0] * t) * strike(t, 0.002, p[2]);
        w.samples[i] = float(v);
    }
    return finish(w, 0.5);
}

Wave ping()
{
    Wave w(rate, 1.1);
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / rate;
        // The strike begins one percent sharp, at about 1333 Hz, and settles to 1320 Hz within a
        // tenth of a second.
        const double f = 1320 * (1 + 0.01 * std::exp(-t / 0.02));
        w.samples[i] =
            float((std::sin(twoPi * f * t) + 0.15 * std::sin(twoPi * 2 * f * t)) * strike(t, 0.003, 0.3));
    }
    return finish(w, 0.5);
}

Wave hero()
{
    Wave w =
        phrase(Shape::pulse25, {{72, 0, 0.1}, {76, 0.11, 0.1}, {79, 0.22, 0.1}, {84, 0.33, 0.5}}, 0.3, 0.5);
    // The second bass note enters with the held top note at 0.33 s.
    w.mix(phrase(Shape::triangle, {{48, 0, 0.3}, {55, 0.33, 0.5}}, 0.3), 0, 0.7);
    return finish(w, 0.5);
}

// Sonar: a low round "bwoop" with a faint echo.
Wave submarine()
{
    Wave one(rate, 0.6);
    Osc osc;
    for (std::size_t i = 0; i < one.size(); ++i) {
        const double t = double(i) / rate;
        const double f = 330 + 90 * std::exp(-t / 0.05);
        one.samples[i] =
            float((osc.sine(f, rate) + 0.25 * std::sin(2 * twoPi * f * t)) * strike(t, 0.02, 0.16));
    }
    Wave w(rate, 1.3);
    // The copies start 0.42 s apart but last 0.6 s, so each echo begins under the end of the one
    // before.
    w.mix(one, 0);
    w.mix(one, 0.42, 0.3);
    w.mix(one, 0.84, 0.1);
    return finish(w, 0.5);
}

// A slap of a funky bass: a plucked saw through a filter that snaps shut, twice.
Wave funk()
{
    Wave w(rate, 0);
    const Note notes[] = {{40, 0, 0.12}, {52, 0.15, 0.08}, {47, 0.3, 0.2}};
    for (const Note& n : notes) {
        // A new oscillator and filter for each note make every pluck start from the same state,
        // with no ringing carried over. The 0.2 s of room covers the 0.12 s release.
        Wave one(rate, n.length + 0.2);
        Osc osc;
        Svf filter;
        for (std::size_t i = 0; i < one.size(); ++i) {
            const double t = double(i) / rate;
            // The cutoff drops from 3100 Hz towards 300 Hz and is near 1330 Hz after 0.05 s, so
            // the bright attack turns dull quickly.
            const double cutoff = 300 + 2800 * std::exp(-t / 0.05);
            const double x = osc.saw(hz(n.note), rate);
            one.samples[i] =
                float(filter.run(x, cutoff, 3, rate).low * adsr(t, n.length, 0.003, 0.1, 0.6, 0.12));
        }
        w.mix(one, n.start);
    }
    return finish(w, 0.55);
}

Wave tink()
{
    Wave w(rate, 0.5);
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / rate;
        // The upper partial fades twice as fast as the main one, so the tail is almost a pure
        // tone.
        const double v = std::sin(twoPi * 2637 * t) * strike(t, 0.001, 0.08) +
                         0.4 * std::sin(twoPi * 5930 * t) * strike(t, 0.001, 0.04);
        w.samples[i] = float(v);
    }
    return finish(w, 0.45);
}

} // namespace

std::vector<Sound> gameCues()
{
    // No folder is given, so these go to the sound root. All cues are synthesised anew on each
    // call.
    return {
        {"g_beep", beep()}, {"g_go", go()},   {"g_point", point()}, {"g_bonus", bonus()},
        {"g_jump", jump()}, {"g_hit", hit()}, {"g_over", over()},   {"g_cup", cup()},
    };
}

std::vector<Sound> alertSounds()
{
    // The purr is made elsewhere, so it is brought here to a peak in the range of the other rings,
    // 0.45 to 0.55.
    Wave purr = purrBurst();
    purr.normalise(0.5);
    return {
        {"Glass", glass(), "Alerts"},         {"Ping", ping(), "Alerts"}, {"Hero", hero(), "Alerts"},
        {"Submarine", submarine(), "Alerts"}, {"Funk", funk(), "Alerts"}, {"Purr", purr, "Alerts"},
        {"Tink", tink(), "Alerts"},
    };
}
