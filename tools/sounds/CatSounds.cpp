// The cat's own sounds: meows, chirrups, a hiss, a purr loop and a few
// everyday noises, and the dragon coats' rawrs and ember purr.

#include "CatVoice.h"
#include "Sound.h"
#include "Synth.h"

#include <cmath>

using namespace synth;

namespace {

constexpr int rate = 32000;
constexpr int loopRate = 22050;

// Rough vowel targets for a small cat, in Hz: the mouth opens from a hum
// through "i" to "a" and closes again to "o"/"u".
struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel hum{320, 1400, 3000};
constexpr Vowel ee{450, 2600, 3600};
constexpr Vowel eh{620, 2200, 3300};
constexpr Vowel ah{1050, 1700, 3200};
constexpr Vowel oh{700, 1150, 2900};
constexpr Vowel oo{460, 950, 2700};

// Meow variants: a classic "miaow", a kitten's "mew", a questioning "mrrow?"
// and a soft low "mao".
Wave miaow()
{
    return voice({.seconds = 0.72,
                  .pitch = {{0, 520}, {0.25, 700}, {0.55, 770}, {0.85, 560}, {1, 470}},
                  .f1 = {{0, hum.f1}, {0.18, ee.f1}, {0.45, ah.f1}, {0.75, oh.f1}, {1, oo.f1}},
                  .f2 = {{0, hum.f2}, {0.18, ee.f2}, {0.45, ah.f2}, {0.75, oh.f2}, {1, oo.f2}},
                  .f3 = {{0, hum.f3}, {0.45, ah.f3}, {1, oo.f3}},
                  .loud = {{0, 0}, {0.06, 0.35}, {0.16, 0.9}, {0.6, 1}, {0.86, 0.55}, {1, 0}}},
                 rate);
}

Wave mew()
{
    return voice({.seconds = 0.42,
                  .pitch = {{0, 800}, {0.3, 990}, {0.7, 920}, {1, 760}},
                  .f1 = {{0, ee.f1}, {0.35, eh.f1}, {1, 520}},
                  .f2 = {{0, ee.f2}, {0.4, 2800}, {1, 2000}},
                  .f3 = {{0, ee.f3}, {1, 3300}},
                  .loud = {{0, 0}, {0.1, 0.8}, {0.65, 1}, {1, 0}},
                  .breath = 0.06,
                  .tilt = 1.0,
                  .seed = 2},
                 rate);
}

Wave mrrow()
{
    return voice({.seconds = 0.7,
                  .pitch = {{0, 470}, {0.3, 540}, {0.6, 600}, {0.85, 760}, {1, 830}},
                  .f1 = {{0, hum.f1}, {0.3, 420}, {0.55, ah.f1}, {1, eh.f1}},
                  .f2 = {{0, 1200}, {0.3, 1300}, {0.55, ah.f2}, {1, 2000}},
                  .f3 = {{0, hum.f3}, {1, 3300}},
                  .loud = {{0, 0}, {0.08, 0.6}, {0.3, 0.75}, {0.6, 1}, {0.9, 0.8}, {1, 0}},
                  .trill = {{0, 0.8}, {0.3, 0.6}, {0.42, 0}},
                  .trillHz = 26,
                  .seed = 3},
                 rate);
}

Wave mao()
{
    return voice({.seconds = 0.6,
                  .pitch = {{0, 430}, {0.3, 530}, {0.7, 480}, {1, 380}},
                  .f1 = {{0, hum.f1}, {0.25, ah.f1}, {0.7, oh.f1}, {1, oo.f1}},
                  .f2 = {{0, hum.f2}, {0.25, ah.f2}, {0.7, oh.f2}, {1, oo.f2}},
                  .f3 = {{0, hum.f3}, {1, oo.f3}},
                  .loud = {{0, 0}, {0.1, 0.5}, {0.25, 1}, {0.7, 0.8}, {1, 0}},
                  .breath = 0.07,
                  .tilt = 1.1,
                  .seed = 4},
                 rate);
}

// A chirrup: the trilled "mrrp" a content cat greets with.
Wave chirrup(double seconds, double from, double to, unsigned seed)
{
    return voice({.seconds = seconds,
                  .pitch = {{0, from}, {0.6, to}, {1, to * 0.96}},
                  .f1 = {{0, hum.f1}, {0.5, eh.f1}, {1, eh.f1}},
                  .f2 = {{0, 1300}, {0.5, eh.f2}, {1, ee.f2}},
                  .f3 = {{0, hum.f3}, {1, ee.f3}},
                  .loud = {{0, 0}, {0.1, 0.8}, {0.7, 1}, {1, 0}},
                  .trill = {{0, 0.85}, {0.55, 0.7}, {0.75, 0}},
                  .trillHz = 30,
                  .seed = seed},
                 rate);
}

Wave happy1()
{
    return chirrup(0.32, 520, 900, 5);
}

Wave happy2()
{
    Wave w(rate, 0);
    w.mix(chirrup(0.2, 560, 860, 6), 0);
    w.mix(chirrup(0.24, 620, 980, 7), 0.22);
    w.normalise(0.9);
    return w;
}

Wave happy3()
{
    return voice({.seconds = 0.3,
                  .pitch = {{0, 700}, {0.5, 1100}, {1, 1050}},
                  .f1 = {{0, ee.f1}, {1, eh.f1}},
                  .f2 = {{0, ee.f2}, {1, 2900}},
                  .f3 = {{0, ee.f3}, {1, 3700}},
                  .loud = {{0, 0}, {0.15, 1}, {0.6, 0.9}, {1, 0}},
                  .breath = 0.04,
                  .tilt = 1.0,
                  .seed = 8},
                 rate);
}

// Alert: a short rising "mrr?" and the chatter a cat makes at a bird.
Wave alert1()
{
    return voice({.seconds = 0.36,
                  .pitch = {{0, 560}, {0.5, 600}, {1, 860}},
                  .f1 = {{0, hum.f1}, {0.5, 440}, {1, eh.f1}},
                  .f2 = {{0, 1300}, {0.5, 1500}, {1, eh.f2}},
                  .f3 = {{0, hum.f3}, {1, eh.f3}},
                  .loud = {{0, 0}, {0.1, 0.8}, {0.8, 1}, {1, 0}},
                  .trill = {{0, 0.8}, {0.5, 0.5}, {0.7, 0}},
                  .trillHz = 27,
                  .seed = 9},
                 rate);
}

Wave alert2()
{
    Wave w(rate, 0);
    for (int i = 0; i < 4; ++i) {
        const double f = 950 + 40 * (i % 2);
        w.mix(voice({.seconds = 0.07,
                     .pitch = {{0, f}, {1, f * 1.08}},
                     .f1 = {{0, eh.f1}, {1, eh.f1}},
                     .f2 = {{0, eh.f2}, {1, ee.f2}},
                     .f3 = {{0, eh.f3}, {1, eh.f3}},
                     .loud = {{0, 0}, {0.2, 1}, {0.6, 0.8}, {1, 0}},
                     .breath = 0.1,
                     .tilt = 1.0,
                     .seed = unsigned(10 + i)},
                    rate),
              0.1 * i);
    }
    w.normalise(0.85);
    return w;
}

// A hiss: bright noise with a spit at the start; kept short and soft, a
// kitten's warning rather than a fight.
Wave hiss(double seconds, unsigned seed, double spit)
{
    Wave w(rate, seconds);
    Noise noise(seed);
    Svf band, air;
    OnePole tame;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / rate;
        const double x = noise.white();
        const double v = band.run(x, 4200, 0.9, rate).band + 0.4 * air.run(x, 7000, 1.2, rate).band;
        const double env = adsr(t, seconds - 0.18, 0.03, 0.25, 0.6, 0.18);
        const double burst = spit * strike(t, 0.002, 0.012) * x;
        w.samples[i] = float(tame.lowPass(v * env + burst, 9000, rate));
    }
    // Noise is loud for its peak; keep it level with the meows.
    w.normalise(0.5);
    w.softenEnds();
    return w;
}

Wave scared2()
{
    Wave w(rate, 0);
    w.mix(voice({.seconds = 0.32,
                 .pitch = {{0, 880}, {0.3, 940}, {1, 600}},
                 .f1 = {{0, eh.f1}, {0.3, ah.f1}, {1, oh.f1}},
                 .f2 = {{0, eh.f2}, {0.3, ah.f2}, {1, oh.f2}},
                 .f3 = {{0, eh.f3}, {1, oh.f3}},
                 .loud = {{0, 0}, {0.08, 1}, {0.7, 0.7}, {1, 0}},
                 .breath = 0.12,
                 .growl = 0.25,
                 .tilt = 0.8,
                 .seed = 14},
                rate),
          0);
    w.mix(hiss(0.4, 15, 0), 0.24, 0.5);
    w.normalise(0.9);
    w.softenEnds();
    return w;
}

// A camera shutter: two dry clicks of a small mechanism.
Wave shutter()
{
    Wave w(rate, 0.16);
    Noise noise(21);
    Svf body;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / rate;
        const double clicks = strike(t, 0.0005, 0.006) + 0.7 * strike(t - 0.075, 0.0005, 0.009);
        const double x = noise.white() * clicks;
        w.samples[i] = float(body.run(x, 2600, 2.5, rate).band + 0.3 * x);
    }
    w.normalise(0.8);
    w.softenEnds(0.002);
    return w;
}

// A paw swipe: a quick "fwip" of air that rises, and a soft pat at the end.
Wave swat(double seconds, double from, double to, unsigned seed)
{
    Wave w(rate, seconds + 0.06);
    Noise noise(seed);
    Svf band;
    Osc pat;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / rate;
        const double u = std::min(1.0, t / seconds);
        const double cutoff = from * std::pow(to / from, u);
        const double air = band.run(noise.white(), cutoff, 2.2, rate).band * std::sin(pi * u) * (t < seconds);
        const double thump = pat.sine(170 - 60 * std::min(1.0, (t - seconds) / 0.05), rate) *
                             strike(t - seconds + 0.01, 0.002, 0.022);
        w.samples[i] = float(air * 1.6 + thump * 0.7);
    }
    w.normalise(0.85);
    w.softenEnds();
    return w;
}

// The coin: two bright square-wave notes, the second ringing out.
Wave coin()
{
    Wave w(rate, 0.45);
    Osc osc;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / rate;
        const bool second = t >= 0.07;
        const double f = second ? hz(88) : hz(83); // E6 after B5
        const double env = second ? strike(t - 0.07, 0.002, 0.14) : 1.0;
        w.samples[i] = float(osc.pulse(f, 0.5, rate) * env * 0.5);
    }
    w.normalise(0.6);
    w.softenEnds();
    return w;
}

// Dragon rawrs: a growly, low but still small voice.
Wave rawr(double seconds, Curve pitch, Curve f1, Curve f2, double growl, unsigned seed)
{
    return voice({.seconds = seconds,
                  .pitch = std::move(pitch),
                  .f1 = std::move(f1),
                  .f2 = std::move(f2),
                  .f3 = {{0, 2600}, {1, 2500}},
                  .loud = {{0, 0}, {0.12, 0.8}, {0.5, 1}, {0.8, 0.8}, {1, 0}},
                  .trill = {{0, 0.6}, {0.25, 0.3}, {0.4, 0}},
                  .trillHz = 24,
                  .breath = 0.14,
                  .growl = growl,
                  .tilt = 0.75,
                  .seed = seed},
                 rate);
}

// The purr: low noise pulsed about 25 times a second, breathing in and out.
// Made as a loop: the breath shape and the pulse train both close on whole
// cycles, and the noise is filtered round the loop twice so its filter state
// meets itself at the seam.
Wave purrLoop(double inhale, double exhale, double inRate, double outRate, double lowCut, double crackle,
              unsigned seed)
{
    const double seconds = inhale + exhale;
    Wave w(loopRate, seconds);
    const std::size_t n = w.size();
    // Pulse rate over the breath, scaled so the loop holds whole pulses.
    std::vector<double> phase(n);
    double cycles = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / loopRate;
        const double r = t < inhale ? inRate : outRate;
        phase[i] = cycles;
        cycles += r / loopRate;
    }
    const double scale = std::round(cycles) / cycles;

    Noise noise(seed);
    std::vector<double> raw(n);
    for (double& x : raw)
        x = noise.white();
    Svf body;
    OnePole low;
    std::vector<double> shaped(n);
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < n; ++i) {
            const double x = raw[i];
            shaped[i] = low.lowPass(body.run(x, 150, 1.4, loopRate).band * 2.0 + x * 0.35, lowCut, loopRate);
        }
    }
    const Curve breath{{0, 0.75},
                       {inhale * 0.5 / seconds, 0.85},
                       {inhale / seconds, 0.7},
                       {(inhale + exhale * 0.4) / seconds, 1.0},
                       {1, 0.75}};
    for (std::size_t i = 0; i < n; ++i) {
        const double p = phase[i] * scale;
        const double within = p - std::floor(p);
        // Each pulse is a soft bump; the loop starts in the gap between two.
        const double pulse = std::pow(std::sin(pi * within), 3);
        w.samples[i] = float(shaped[i] * pulse * breath(double(i) / n));
    }
    if (crackle > 0) {
        // Embers: a few tiny pops scattered over the loop.
        Noise pops(seed + 7);
        for (int k = 0; k < 9; ++k) {
            const std::size_t at = std::size_t(pops.unit() * n);
            Wave pop(loopRate, 0.012);
            OnePole hp;
            for (std::size_t i = 0; i < pop.size(); ++i)
                pop.samples[i] = float(hp.highPass(pops.white(), 1800, loopRate) *
                                       strike(double(i) / loopRate, 0.0005, 0.003));
            w.mixLooped(pop, at, crackle * (0.5 + pops.unit()));
        }
    }
    w.normalise(0.85);
    return w;
}

} // namespace

Wave purrBurst()
{
    Wave loop = purrLoop(0.6, 0.7, 26, 23, 650, 0, 31);
    loop.softenEnds(0.15);
    return loop;
}

std::vector<Sound> catSounds()
{
    return {
        {"meow1", miaow()},
        {"meow2", mew()},
        {"meow3", mrrow()},
        {"meow4", mao()},
        {"purr", purrLoop(1.3, 1.55, 26, 23, 650, 0, 41)},
        {"happy1", happy1()},
        {"happy2", happy2()},
        {"happy3", happy3()},
        {"scared1", hiss(0.6, 12, 0.8)},
        {"scared2", scared2()},
        {"alert1", alert1()},
        {"alert2", alert2()},
        {"shutter", shutter()},
        {"swat1", swat(0.12, 700, 3200, 22)},
        {"swat2", swat(0.09, 900, 4200, 23)},
        {"coin", coin()},
        {"roar1", rawr(0.7, {{0, 170}, {0.3, 250}, {0.7, 235}, {1, 165}}, {{0, 400}, {0.35, 850}, {1, 600}},
                       {{0, 1100}, {0.35, 1400}, {1, 1000}}, 0.7, 51)},
        {"roar2", rawr(0.45, {{0, 230}, {0.4, 320}, {1, 260}}, {{0, 450}, {0.3, 900}, {1, 820}},
                       {{0, 1200}, {0.3, 1550}, {1, 1400}}, 0.55, 52)},
        {"roar3", rawr(0.75, {{0, 190}, {0.5, 230}, {0.8, 300}, {1, 340}}, {{0, 420}, {0.4, 800}, {1, 700}},
                       {{0, 1000}, {0.4, 1300}, {1, 1800}}, 0.65, 53)},
        {"dpurr", purrLoop(1.5, 1.8, 20, 17.5, 420, 0.25, 61)},
    };
}
