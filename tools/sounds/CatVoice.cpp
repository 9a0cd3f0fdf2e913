#include "CatVoice.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace synth;

namespace {

// Gain of the vocal tract at `f`: three resonance peaks over a quiet floor.
double tract(double f, double f1, double f2, double f3)
{
    auto peak = [f](double centre, double width, double gain) {
        const double d = (f - centre) / width;
        return gain / (1 + d * d);
    };
    return 0.03 + peak(f1, 300, 1.0) + peak(f2, 380, 0.8) + peak(f3, 500, 0.4);
}

} // namespace

Wave voice(const VoiceShape& shape, int rate)
{
    Wave out(rate, shape.seconds);
    Noise noise(shape.seed * 2654435761u + 17);
    OnePole wander; // slow random drift of the pitch, as a living voice has
    Svf breathBand, breathHigh;
    Osc growlOsc;
    double phase = 0; // of the (sub)fundamental, in cycles
    const double nyquist = rate * 0.45;
    const std::size_t n = out.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double u = t / shape.seconds;
        const double drift = wander.lowPass(noise.white(), 6, rate) * 0.25;
        double f0 = shape.pitch(u) * (1 + 0.02 * drift);
        // A touch of vibrato as the voice opens up.
        f0 *= 1 + 0.008 * std::sin(twoPi * 5.5 * t) * std::min(1.0, u * 2);
        // A growl halves the base so that every other harmonic is a subharmonic.
        const double base = shape.growl > 0 ? f0 / 2 : f0;
        phase += base / rate;
        phase -= std::floor(phase);
        const double f1 = shape.f1(u), f2 = shape.f2(u), f3 = shape.f3(u);

        // Harmonics by the sine recurrence: sin(kx) = 2cos(x)sin((k-1)x) - sin((k-2)x).
        const double x = twoPi * phase;
        const double c = 2 * std::cos(x);
        double sPrev = 0, s = std::sin(x);
        double v = 0;
        for (int k = 1; k * base < nyquist; ++k) {
            const double f = k * base;
            double a = std::pow(double(k), -shape.tilt) * tract(f, f1, f2, f3);
            if (shape.growl > 0) {
                a *= std::pow(2.0, -shape.tilt); // keep the level of the true harmonics
                if (k % 2 == 1)
                    a *= shape.growl;
            }
            v += a * s;
            const double next = c * s - sPrev;
            sPrev = s;
            s = next;
        }

        const double hiss = noise.white();
        const auto band = breathBand.run(hiss, f2, 4, rate);
        const auto high = breathHigh.run(hiss, f3, 4, rate);
        v += shape.breath * 1.5 * (band.band + 0.4 * high.band);

        double amp = shape.loud(u);
        const double trill = shape.trill(u);
        if (trill > 0)
            amp *= 1 - trill * (0.5 + 0.5 * std::cos(twoPi * shape.trillHz * t));
        if (shape.growl > 0)
            amp *= 1 - 0.35 * shape.growl * (0.5 + 0.5 * growlOsc.sine(31, rate));
        out.samples[i] = float(v * amp);
    }
    out.normalise(0.9);
    out.softenEnds();
    return out;
}
