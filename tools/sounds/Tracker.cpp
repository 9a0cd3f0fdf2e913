/*
 * Turns a song written as text into a seamless loop of samples. Chord symbols fix the number of
 * bars and give the bass and arpeggio their pitches; melody and patterns become lists of events on
 * a grid of sixteenth steps. A renderer lays each event into a buffer of fixed length, wrapping
 * tails past the end back to the start. The full mix is then saturated, smoothed and levelled, in
 * that order.
 */
#include "Tracker.h"

#include "Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace synth;

namespace {

// Four quarter notes of four steps each; the melody check and the tempo sum below assume the same
// bar.
constexpr int stepsPerBar = 16;

// Reads a letter and an optional sharp or flat, leaving i at the first character after them so the
// caller can parse the rest. The result can leave 0 to 11: Cb gives -1, which still lands on the
// right note once the octave is added.
int pitchClass(const std::string& text, std::size_t& i)
{
    static const int natural[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    const char letter = char(std::toupper(text.at(i++)));
    if (letter < 'A' || letter > 'G')
        throw std::runtime_error("bad note name: " + text);
    int pc = natural[letter - 'A'];
    if (i < text.size() && text[i] == '#')
        ++pc, ++i;
    else if (i < text.size() && text[i] == 'b')
        --pc, ++i;
    return pc;
}

int midiNote(const std::string& token)
{
    std::size_t i = 0;
    const int pc = pitchClass(token, i);
    // A4 gives 12 * (4 + 1) + 9 = 69. A token without an octave number makes stoi throw.
    return 12 * (std::stoi(token.substr(i)) + 1) + pc;
}

struct Chord {
    int root;               // pitch class
    // Always four entries, starting with 0 for the root itself, because arpeggio digits 0 to 3
    // index them directly.
    std::vector<int> tones; // intervals above the root: third, fifth, then octave or seventh
};

Chord chord(const std::string& symbol)
{
    std::size_t i = 0;
    Chord c{pitchClass(symbol, i), {}};
    // What follows the root picks the intervals. Bb leaves nothing and is major; Bbm leaves m and
    // is minor.
    const std::string quality = symbol.substr(i);
    if (quality == "m")
        c.tones = {0, 3, 7, 12};
    else if (quality == "7")
        c.tones = {0, 4, 7, 10};
    else if (quality == "m7")
        c.tones = {0, 3, 7, 10};
    else if (quality == "maj7")
        c.tones = {0, 4, 7, 11};
    else if (quality == "dim")
        c.tones = {0, 3, 6, 12};
    else if (quality == "sus4")
        c.tones = {0, 5, 7, 12};
    else if (quality.empty())
        c.tones = {0, 4, 7, 12};
    else
        throw std::runtime_error("bad chord: " + symbol);
    return c;
}

std::vector<std::string> tokens(const char* text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string t; in >> t;)
        if (t != "|")
            out.push_back(t);
    return out;
}

struct Event {
    int step;  // sixteenth from the loop start
    int steps; // length in sixteenths
    // Drum events reuse this field: 0 for a full hit, 1 for an open or soft one.
    int note;  // MIDI
    double level;
};

// Melody tokens are eighths: two steps each.
std::vector<Event> melodyEvents(const char* melody)
{
    std::vector<Event> events;
    int step = 0;
    for (const std::string& t : tokens(melody)) {
        if (t == "-") {
            // A dash lengthens the last note only if that note reaches this very step; after a
            // rest it is just more silence. So C6 - G5 - gives two notes of four steps, at steps 0
            // and 4.
            if (!events.empty() && events.back().step + events.back().steps == step)
                events.back().steps += 2;
        } else if (t != ".") {
            events.push_back({step, 2, midiNote(t), 1.0});
        }
        // Every token takes an eighth, rests and dashes included, so later notes keep their place.
        step += 2;
    }
    return events;
}

// A per-bar pattern resolved against each bar's chord.
std::vector<Event> patternEvents(const char* pattern, const std::vector<Chord>& chords, int baseOctaveNote,
                                 bool byIndex)
{
    std::vector<Event> events;
    if (!pattern || !*pattern)
        return events;
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord& c = chords[bar];
        // For an A minor bar with base 36 the root is 45, so R plays 45, F plays 52 and O plays
        // 57.
        const int root = baseOctaveNote + c.root;
        // The pattern starts again in each bar; one shorter than sixteen steps leaves the rest of
        // the bar silent.
        for (int s = 0; s < stepsPerBar && pattern[s]; ++s) {
            const char ch = pattern[s];
            const int step = int(bar) * stepsPerBar + s;
            if (ch == '-') {
                // Steps count from the loop start, so a dash opening a bar can hold the previous
                // bar's last note, at its old pitch.
                if (!events.empty() && events.back().step + events.back().steps == step)
                    events.back().steps += 1;
                continue;
            }
            // Stays -1 for a dot or any unknown character, which then counts as a rest.
            int interval = -1;
            if (byIndex && ch >= '0' && ch <= '3')
                interval = c.tones[std::size_t(ch - '0')];
            else if (!byIndex) {
                switch (ch) {
                case 'R':
                    interval = 0;
                    break;
                case 'T':
                    interval = c.tones[1];
                    break;
                case 'F':
                    interval = c.tones[2];
                    break;
                case 'O':
                    interval = 12;
                    break;
                default:
                    break;
                }
            }
            if (interval >= 0)
                events.push_back({step, 1, root + interval, 1.0});
        }
    }
    return events;
}

std::vector<Event> hits(const char* pattern, std::size_t bars, const char* lastBar = nullptr)
{
    std::vector<Event> events;
    for (std::size_t bar = 0; bar < bars; ++bar) {
        // The fill replaces the pattern in the final bar only, and a null or empty fill keeps the
        // pattern.
        const char* p = (bar + 1 == bars && lastBar && *lastBar) ? lastBar : pattern;
        for (int s = 0; s < stepsPerBar && p && p[s]; ++s) {
            if (p[s] == 'x')
                events.push_back({int(bar) * stepsPerBar + s, 1, 0, 1.0});
            else if (p[s] == 'o')
                events.push_back({int(bar) * stepsPerBar + s, 1, 1, 0.45});
        }
    }
    return events;
}

// Owns one loop buffer and adds every sound to it. The length is fixed at construction, so notes
// can be laid down in any order.
class Renderer {
public:
    Renderer(const Song& song, int rate, std::size_t bars)
        : rate_(rate)
        , stepSeconds_(60.0 / song.bpm / 4)
        , loop_(rate, 0)
    {
        // At 160 beats per minute a step lasts 0.09375 s, so eight bars take 12 s, or 264600
        // samples at 22050 Hz.
        loop_.samples.assign(std::size_t(std::llround(bars * stepsPerBar * stepSeconds_ * rate)), 0.0f);
    }

    // Rounds from the loop start each time, so rounding errors do not add up from step to step.
    std::size_t at(int step) const { return std::size_t(std::llround(step * stepSeconds_ * rate_)); }
    double seconds(int steps) const { return steps * stepSeconds_; }
    Wave& loop() { return loop_; }

    // A pitched chip note with an envelope, laid into the loop (wrapping).
    void note(const Event& e, Song::Lead shape, double gate, double attack, double decay, double sustain,
              double release, double vibrato, double gain)
    {
        // The gate is a share of the written length, and the release comes on top. An eighth at
        // 160 beats per minute with gate 0.8 is held 0.15 s and then fades.
        const double length = seconds(e.steps) * gate;
        Wave w(rate_, length + release);
        Osc osc;
        const double f = hz(e.note);
        for (std::size_t i = 0; i < w.size(); ++i) {
            const double t = double(i) / rate_;
            // Vibrato, in semitones, waits 0.16 s and is full at 0.36 s, so short notes stay
            // steady.
            const double wobble =
                vibrato * std::sin(twoPi * 5.5 * t) * std::clamp((t - 0.16) / 0.2, 0.0, 1.0);
            const double fi = f * std::pow(2.0, wobble / 12);
            double v = 0;
            switch (shape) {
            case Song::Lead::pulse12:
                v = osc.pulse(fi, 0.125, rate_);
                break;
            case Song::Lead::pulse25:
                v = osc.pulse(fi, 0.25, rate_);
                break;
            case Song::Lead::pulse50:
                v = osc.pulse(fi, 0.5, rate_);
                break;
            case Song::Lead::triangle:
                v = osc.triangle(fi, rate_);
                break;
            }
            w.samples[i] = float(v * adsr(t, length, attack, decay, sustain, release));
        }
        // A note near the end of the loop rings on into its start, as it would when the loop
        // repeats.
        loop_.mixLooped(w, at(e.step), gain * e.level);
    }

    void kick(int step, double gain)
    {
        Wave w(rate_, 0.2);
        Osc osc;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const double t = double(i) / rate_;
            // The pitch falls quickly from 155 towards 45 Hz, which gives the drum its thump.
            const double f = 45 + 110 * std::exp(-t / 0.03);
            w.samples[i] = float(osc.sine(f, rate_) * strike(t, 0.001, 0.07));
        }
        loop_.mixLooped(w, at(step), gain);
    }

    void snare(int step, double gain)
    {
        Wave w(rate_, 0.18);
        Osc osc;
        ChipNoise noise;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const double t = double(i) / rate_;
            // Noise makes the rattle, and a short falling triangle gives the drum its body.
            const double v = noise.next(11000, rate_) * strike(t, 0.001, 0.05) +
                             0.6 * osc.triangle(190 * std::exp(-t / 0.2), rate_) * strike(t, 0.001, 0.035);
            w.samples[i] = float(v);
        }
        loop_.mixLooped(w, at(step), gain);
    }

    void hat(int step, bool open, double gain)
    {
        Wave w(rate_, open ? 0.16 : 0.05);
        // The short noise mode sounds metallic, and the high-pass takes out its low end. An open
        // hat differs only in its longer wave and slower decay.
        ChipNoise noise(true);
        OnePole hp;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const double t = double(i) / rate_;
            w.samples[i] = float(hp.highPass(noise.next(14000, rate_), 4000, rate_) *
                                 strike(t, 0.0005, open ? 0.05 : 0.012));
        }
        loop_.mixLooped(w, at(step), gain);
    }

private:
    int rate_;
    double stepSeconds_;
    Wave loop_;
};

} // namespace

Wave render(const Song& song, int rate)
{
    std::vector<Chord> chords;
    for (const std::string& symbol : tokens(song.chords))
        chords.push_back(chord(symbol));
    const std::size_t bars = chords.size();
    // Eight eighths to a bar. Dots and dashes count too, so a missing token is caught here instead
    // of shifting the tune against the chords.
    if (tokens(song.melody).size() != bars * 8)
        throw std::runtime_error(std::string(song.name) + ": the melody does not fill the bars");

    Renderer r(song, rate, bars);

    // The lead is rendered on its own so that the finished line can be mixed in twice, once dry
    // and once as an echo.
    Renderer leadOnly(song, rate, bars);
    for (const Event& e : melodyEvents(song.melody))
        leadOnly.note(e, song.lead, e.steps > 2 ? 0.94 : 0.8, 0.004, 0.12, 0.65, 0.06, 0.25, 1.0);
    // A triangle carries less energy than a pulse of the same height, so it gets the larger gain.
    r.loop().mixLooped(leadOnly.loop(), 0, song.lead == Song::Lead::triangle ? 0.42 : 0.26);
    // The echo comes three sixteenths late and wraps, so the last notes echo over the first bar.
    if (song.echo)
        r.loop().mixLooped(leadOnly.loop(), r.at(3), 0.09);

    // The bass counts from C2 (36) and the arpeggio below from C5 (72).
    for (const Event& e : patternEvents(song.bass, chords, 36, false))
        r.note(e, song.bassPulse ? Song::Lead::pulse50 : Song::Lead::triangle, 0.85, 0.003, 0.1, 0.8, 0.03, 0,
               song.bassPulse ? 0.2 : 0.42);
    for (const Event& e : patternEvents(song.arp, chords, 72, true))
        r.note(e, Song::Lead::pulse12, 0.6, 0.002, 0.05, 0.3, 0.03, 0, 0.07);

    for (const Event& e : hits(song.kick, bars))
        r.kick(e.step, 0.5);
    // Ghost hits carry level 0.45, so they play at about 0.1 instead of 0.22.
    for (const Event& e : hits(song.snare, bars, song.fill))
        r.snare(e.step, 0.22 * e.level);
    for (const Event& e : hits(song.hat, bars))
        r.hat(e.step, e.note == 1, 0.07);

    // Soft saturation, then a gentle low-pass run round the loop twice so
    // its state meets itself at the seam.
    Wave& w = r.loop();
    // Saturation depends on the summed signal, so it has to wait until every part is in the loop.
    for (float& s : w.samples)
        s = float(soft(s * 1.3));
    OnePole smooth;
    // Both laps read this unfiltered copy. The first only brings the filter to the state it has at
    // the loop's end; the second overwrites the first lap's output, so nothing is filtered twice.
    const std::vector<float> dry = w.samples;
    for (int lap = 0; lap < 2; ++lap)
        for (std::size_t i = 0; i < dry.size(); ++i)
            w.samples[i] = float(smooth.lowPass(dry[i], 7000, rate));
    // Saturation and filtering both change the peak, so the level is set after them.
    w.normalise(0.85);
    w.smoothSeam();
    return w;
}
