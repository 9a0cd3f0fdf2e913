#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Small building blocks shared by every sound: oscillators that keep their
// phase, noise, filters and shapes over time.
namespace synth {

constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2 * pi;

// Frequency of a MIDI note number (A4 = 69 = 440 Hz).
inline double hz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Keeps a phase in [0, 1) and turns it into waveforms. The pulse and saw are
// band-limited (PolyBLEP) so high notes stay clean at low sample rates.
class Osc {
public:
    explicit Osc(double phase = 0)
        : phase_(phase)
    {
    }
    double sine(double freq, int rate);
    double triangle(double freq, int rate); // stepped into 16 levels, as old sound chips did
    double pulse(double freq, double duty, int rate);
    double saw(double freq, int rate);

private:
    double advance(double freq, int rate);
    double phase_;
};

// Deterministic white noise, so every build writes the same files.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x9E3779B9u)
        : state_(seed ? seed : 1)
    {
    }
    double white(); // in [-1, 1]
    double unit();  // in [0, 1)

private:
    std::uint32_t state_;
};

// The 15-bit feedback noise of old sound chips, clocked at `freq`; the short
// mode gives the metallic tone of hi-hats.
class ChipNoise {
public:
    explicit ChipNoise(bool shortMode = false)
        : short_(shortMode)
    {
    }
    double next(double freq, int rate);

private:
    std::uint16_t reg_ = 1;
    double clock_ = 0;
    bool short_;
};

class OnePole {
public:
    double lowPass(double x, double cutoff, int rate);
    double highPass(double x, double cutoff, int rate);

private:
    double y_ = 0;
};

// A state-variable filter (trapezoidal form): stable under fast sweeps.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out run(double x, double cutoff, double q, int rate);

private:
    double ic1_ = 0, ic2_ = 0;
};

// A shape over time given by points (t, value), eased between them.
class Curve {
public:
    struct Point {
        double t, v;
    };
    Curve(std::initializer_list<Point> points)
        : points_(points)
    {
    }
    double operator()(double t) const;

private:
    std::vector<Point> points_;
};

// Attack, decay to sustain, release after `gate` seconds.
double adsr(double t, double gate, double attack, double decay, double sustain, double release);
// A fast rise then an exponential fall with time constant `tau`.
double strike(double t, double attack, double tau);

// Soft saturation for mix buses.
inline double soft(double x)
{
    return std::tanh(x);
}

} // namespace synth
