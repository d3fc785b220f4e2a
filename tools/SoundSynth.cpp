// Additive synthesis with a band-passed noise source (see SoundSynth.h).
#include "tools/SoundSynth.h"

#include "tools/ContentTuning.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double fadeSeconds = 0.004; // the tail fade that avoids a click

// A band-pass biquad (constant peak gain), after the well-known audio
// cookbook formulas.
class BandPass {
public:
    // The constructor turns the centre frequency into radians per sample and derives alpha from q,
    // so a larger q gives a narrower band. Every coefficient is divided by a0, which leaves the
    // recurrence with an implied leading 1. The b1 term of this band-pass form is zero, so no b1
    // is stored.
    BandPass(double centre, double q, double rate) {
        double w = 2 * pi * centre / rate;
        double alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double operator()(double x) {
        // The history must shift in this order: x2 and y2 take the old x1 and y1 before those are
        // overwritten by the current input and output.
        double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

} // namespace

SoundSynth::SoundSynth(double seconds, unsigned seed)
    : buffer_(static_cast<std::size_t>(seconds * content::sampleRate), 0.0), random_(seed) {}

void SoundSynth::addTone(const Curve &frequency, const Curve &amplitude,
                         const std::vector<double> &harmonics) {
    // Phase is accumulated sample by sample rather than computed as 2·pi·f·t, so a frequency curve
    // that changes over time glides without jumps in the waveform.
    double phase = 0;
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        double t = double(i) / content::sampleRate;
        double v = 0;
        for (std::size_t k = 0; k < harmonics.size(); ++k) {
            v += harmonics[k] * std::sin((k + 1) * phase);
        }
        // Harmonic weights are not normalised: {1.0, 0.5, 0.25} can reach 1.75 times the
        // amplitude, and finish rescales the sum.
        buffer_[i] += amplitude(t) * v;
        phase += 2 * pi * frequency(t) / content::sampleRate;
        // Wrapping keeps the phase small so precision does not drift; the harmonics stay
        // continuous because (k + 1) times 2·pi is still a whole number of turns.
        phase = std::fmod(phase, 2 * pi);
    }
}

void SoundSynth::addNoise(double centre, double q, const Curve &amplitude) {
    BandPass filter(centre, q, content::sampleRate);
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        double t = double(i) / content::sampleRate;
        // Each sample draws a fresh value from the shared random_, so the same seed and the same
        // order of calls give the same sound.
        buffer_[i] += amplitude(t) * filter(random_.range(-1.0, 1.0));
    }
}

std::vector<double> SoundSynth::finish(double peak) {
    double top = 0;
    for (double v : buffer_) {
        top = std::max(top, std::fabs(v));
    }
    const std::size_t fade = static_cast<std::size_t>(fadeSeconds * content::sampleRate);
    std::vector<double> out(buffer_.size());
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        // A silent buffer (top 0) gives all zeros instead of dividing by zero.
        double k = top > 0 ? peak / top : 0;
        std::size_t left = buffer_.size() - i;
        // Only the last fade samples are scaled, by left / fade. With fade 4 they get 3/4, 2/4 and
        // 1/4.
        if (left < fade) {
            k *= double(left) / fade;
        }
        out[i] = buffer_[i] * k;
    }
    return out;
}

// The envelope rises linearly to 1 at t = attack, then decays exponentially. With attack 0.002 and
// decay 0.055, it reads about 0.37 at t = 0.057.
double SoundSynth::attackDecay(double t, double attack, double decay) {
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / decay);
}

// For the whistle (0.025, 0.09, 0.7) the envelope rises until 0.025 s, holds until 0.61 s, then
// falls to 0 at 0.7 s. The max call keeps times past length at 0.
double SoundSynth::hold(double t, double attack, double release, double length) {
    if (t < attack) {
        return t / attack;
    }
    if (t > length - release) {
        return std::max(0.0, (length - t) / release);
    }
    return 1.0;
}
