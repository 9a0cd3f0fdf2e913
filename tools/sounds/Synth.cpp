/*
 * Generates and shapes sound one sample at a time. Oscillators, noise and filters carry state from
 * call to call, so each voice needs its own object and one call per sample, in time order. Curves
 * and envelopes hold no running state and can be asked about any moment.
 */
#include "Synth.h"

#include <algorithm>

namespace synth {

namespace {

// The PolyBLEP correction around a discontinuity at phase 0.
double blep(double t, double dt)
{
    // Just after the jump, within one sample's worth of phase.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the jump, as the phase nears its wrap.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

double Osc::advance(double freq, int rate)
{
    // Returns the phase before the step, so the first sample uses the starting phase.
    const double p = phase_;
    phase_ += freq / rate;
    phase_ -= std::floor(phase_);
    return p;
}

double Osc::sine(double freq, int rate)
{
    return std::sin(twoPi * advance(freq, rate));
}

double Osc::triangle(double freq, int rate)
{
    const double p = advance(freq, rate);
    const double tri = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    return std::round(tri * 7.5) / 7.5;
}

double Osc::pulse(double freq, double duty, int rate)
{
    // At most half a cycle, so the correction zones before and after an edge never overlap.
    const double dt = std::min(0.5, freq / rate);
    const double p = advance(freq, rate);
    double v = p < duty ? 1.0 : -1.0;
    v += blep(p, dt);
    // The falling edge sits at the duty point, so the phase is shifted to put it at 0 for the
    // correction.
    double q = p - duty;
    q -= std::floor(q);
    v -= blep(q, dt);
    // Centre the wave so narrow pulses carry no offset.
    return v - (2 * duty - 1);
}

double Osc::saw(double freq, int rate)
{
    const double dt = std::min(0.5, freq / rate);
    const double p = advance(freq, rate);
    return 2 * p - 1 - blep(p, dt);
}

double Noise::unit()
{
    // A zero state would stay zero for ever; the constructor replaces a zero seed with 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / 4294967296.0;
}

double Noise::white()
{
    return 2 * unit() - 1;
}

double ChipNoise::next(double freq, int rate)
{
    clock_ += freq / rate;
    // The register may shift several times in one sample, or not at all.
    while (clock_ >= 1) {
        clock_ -= 1;
        const int tap = short_ ? 6 : 1;
        const std::uint16_t bit = ((reg_ ^ (reg_ >> tap)) & 1);
        reg_ = std::uint16_t((reg_ >> 1) | (bit << 14));
    }
    return (reg_ & 1) ? 1.0 : -1.0;
}

double OnePole::lowPass(double x, double cutoff, int rate)
{
    const double a = 1 - std::exp(-twoPi * cutoff / rate);
    y_ += a * (x - y_);
    return y_;
}

double OnePole::highPass(double x, double cutoff, int rate)
{
    return x - lowPass(x, cutoff, rate);
}

Svf::Out Svf::run(double x, double cutoff, double q, int rate)
{
    // The tangent grows without bound towards half the sample rate, hence the cap.
    const double g = std::tan(pi * std::min(cutoff, rate * 0.45) / rate);
    const double k = 1.0 / q;
    const double a1 = 1 / (1 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
}

double Curve::operator()(double t) const
{
    if (points_.empty())
        return 0;
    if (t <= points_.front().t)
        return points_.front().v;
    // Points must be in rising time order, as the first segment ending at or after t is used.
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const Point& a = points_[i - 1];
        const Point& b = points_[i];
        if (t <= b.t) {
            const double u = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1;
            const double eased = 0.5 - 0.5 * std::cos(pi * u);
            return a.v + (b.v - a.v) * eased;
        }
    }
    return points_.back().v;
}

double adsr(double t, double gate, double attack, double decay, double sustain, double release)
{
    auto held = [&](double s) {
        if (s < attack)
            return s / attack;
        const double d = (s - attack) / decay;
        // After one decay time about 5 percent of the drop remains: a sustain of 0.6 gives 0.62.
        return sustain + (1 - sustain) * std::exp(-3 * d);
    };
    if (t < 0)
        return 0;
    if (t < gate)
        return held(t);
    const double r = (t - gate) / release;
    // Fades from the level reached at the gate, so a note cut short in its attack does not jump.
    // Halfway, a quarter remains.
    return r >= 1 ? 0 : held(gate) * (1 - r) * (1 - r);
}

double strike(double t, double attack, double tau)
{
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / tau);
}

} // namespace synth
