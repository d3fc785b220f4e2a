// Each block runs in plain steps over the sample index; levels are linear
// amplitudes, times are seconds, frequencies Hz.
#include "tools/music/Synth.h"

#include "tools/music/MusicTuning.h"

#include <algorithm>
#include <cmath>

using musictuning::SAMPLE_RATE;

namespace {
constexpr double TWO_PI = 6.283185307179586;

// Converts seconds to a whole number of frames, rounded to the nearest.
int frames(double seconds) {
    return static_cast<int>(std::lround(seconds * SAMPLE_RATE));
}

// A raised-cosine rise from 0 to 1 over `attack` seconds.
double rise(double t, double attack) {
    if (attack <= 0 || t >= attack) {
        return 1.0;
    }
    // This half-cosine curve reaches 0.5 at half the attack time and has zero slope at both ends,
    // so it adds no click.
    return 0.5 - 0.5 * std::cos(M_PI * t / attack);
}

// Fades the last TAIL_FADE_SECONDS of a one-shot wave to silence.
void fadeTail(Wave &w) {
    // The fade length is capped at the wave's length, so a short wave fades over its whole span.
    // Counting back from the end, with n = 4 the last four frames are scaled by 0, 0.25, 0.5 and
    // 0.75.
    int n = std::min(static_cast<int>(w.size()), frames(musictuning::TAIL_FADE_SECONDS));
    for (int i = 0; i < n; i++) {
        w[w.size() - 1 - i] *= static_cast<float>(i) / n;
    }
}

double onGrid(double hz) {
    // Rounds a frequency to a multiple of LOOP_GRID_HZ, so it completes a whole number of cycles
    // in one grid period, which is the span heldTone loops.
    return std::round(hz / musictuning::LOOP_GRID_HZ) * musictuning::LOOP_GRID_HZ;
}

} // namespace

float Noise::next() {
    // These are three xorshift steps. Dividing by 2^31 and subtracting 1 maps a 32-bit state into
    // [-1, 1).
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

// Coefficients from the well-known audio-filter cookbook formulas.
Biquad Biquad::lowPass(double hz, double q) {
    // Coefficients are pre-divided by a0, so run() needs no normalisation; q sets the sharpness
    // around the corner frequency.
    double w = TWO_PI * hz / SAMPLE_RATE, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Biquad f;
    double a0 = 1 + alpha;
    f.b0_ = (1 - c) / 2 / a0;
    f.b1_ = (1 - c) / a0;
    f.b2_ = (1 - c) / 2 / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::highPass(double hz, double q) {
    double w = TWO_PI * hz / SAMPLE_RATE, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Biquad f;
    double a0 = 1 + alpha;
    f.b0_ = (1 + c) / 2 / a0;
    f.b1_ = -(1 + c) / a0;
    f.b2_ = (1 + c) / 2 / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::bandPass(double hz, double q) {
    double w = TWO_PI * hz / SAMPLE_RATE, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Biquad f;
    double a0 = 1 + alpha;
    // This is the band-pass form with a peak gain of one at `hz`; the zero b1 leaves out the
    // middle input tap.
    f.b0_ = alpha / a0;
    f.b1_ = 0;
    f.b2_ = -alpha / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

float Biquad::run(float x) {
    // This is the direct-form difference equation. The history shifts down only after y is
    // computed, because the formula needs the previous two inputs and outputs.
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

namespace synth {
double noteHz(int midiNote) {
    // Equal temperament: twelve semitones double the frequency, so MIDDLE_C + 12 gives twice
    // MIDDLE_C_HZ.
    return musictuning::MIDDLE_C_HZ * std::pow(2.0, (midiNote - musictuning::MIDDLE_C) / 12.0);
}

Tone struckTone(double hz, const std::vector<StruckPartial> &partials, double seconds,
                double attackSeconds) {
    Tone tone;
    tone.pitchHz = hz;
    tone.wave.assign(frames(seconds), 0.0f);
    for (const StruckPartial &p : partials) {
        double f = hz * p.ratio;
        // Partials above the ceiling are skipped, so a high note loses its upper partials instead
        // of sounding them.
        if (f > musictuning::PARTIAL_CEILING_HZ) {
            continue;
        }
        for (size_t i = 0; i < tone.wave.size(); i++) {
            double t = static_cast<double>(i) / SAMPLE_RATE;
            // Each partial decays with its own time constant; after decaySeconds it has fallen to
            // about 37% of its level.
            tone.wave[i] += static_cast<float>(p.level * std::exp(-t / p.decaySeconds) *
                                               std::sin(TWO_PI * f * t));
        }
    }
    // The attack shapes the summed wave once, after all partials are added.
    for (size_t i = 0; i < tone.wave.size(); i++) {
        tone.wave[i] *=
            static_cast<float>(rise(static_cast<double>(i) / SAMPLE_RATE, attackSeconds));
    }
    fadeTail(tone.wave);
    return tone;
}

Tone fmTone(double hz, double modRatio, double index, double indexDecay, double ampDecay,
            double seconds) {
    Tone tone;
    tone.pitchHz = hz;
    tone.wave.resize(frames(seconds));
    for (size_t i = 0; i < tone.wave.size(); i++) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // The modulation index decays, so the tone starts rich and thins toward a plain sine; the
        // amplitude decays on its own time constant.
        double beta = index * std::exp(-t / indexDecay);
        double mod = beta * std::sin(TWO_PI * hz * modRatio * t);
        tone.wave[i] = static_cast<float>(std::exp(-t / ampDecay) * rise(t, 0.002) *
                                          std::sin(TWO_PI * hz * t + mod));
    }
    fadeTail(tone.wave);
    return tone;
}

Tone heldTone(double hz, const std::vector<HeldPartial> &partials, double attackSeconds,
              double settleSeconds) {
    Tone tone;
    // The tone reports its grid-rounded pitch, so the sample's rate compensates for the rounding.
    double f0 = onGrid(hz);
    tone.pitchHz = f0;
    // The loop begins once attack and settle are over and covers one grid period, which is where
    // the wave ends.
    tone.loopStart = frames(attackSeconds + settleSeconds);
    tone.loopEnd = tone.loopStart + SAMPLE_RATE / musictuning::LOOP_GRID_HZ;
    tone.wave.assign(tone.loopEnd, 0.0f);
    for (const HeldPartial &p : partials) {
        // Detuned partials are rounded to the grid too, so they still repeat cleanly in the loop.
        double f = onGrid(f0 * p.ratio + p.detuneHz);
        if (f <= 0 || f > musictuning::PARTIAL_CEILING_HZ) {
            continue;
        }
        for (int i = 0; i < tone.loopEnd; i++) {
            double t = static_cast<double>(i) / SAMPLE_RATE;
            double level = p.sustainLevel;
            if (i < tone.loopStart) {
                // Here u runs from 0 to 1 over the settle time after the attack, and the attack
                // excess falls off as (1 - u) squared. At u = 0.5, a quarter of the difference
                // remains. From loopStart on, each partial sits at its sustain level, so every
                // pass through the loop is identical.
                double u = std::max(0.0, t - attackSeconds) / std::max(settleSeconds, 1e-9);
                double left = std::max(0.0, 1.0 - u);
                level += (p.attackLevel - p.sustainLevel) * left * left;
                level *= rise(t, attackSeconds);
            }
            tone.wave[i] += static_cast<float>(level * std::sin(TWO_PI * f * t));
        }
    }
    return tone;
}

Tone pluckedString(double hz, double seconds, double brightness, double damping,
                   std::uint32_t seed) {
    // The delay line plus the half-sample delay of the two-point average set
    // the pitch; the rate of the sample corrects the rounding.
    int period = std::max(2, static_cast<int>(std::lround(SAMPLE_RATE / hz)));
    Tone tone;
    tone.pitchHz = static_cast<double>(SAMPLE_RATE) / (period + 0.5);
    tone.wave.assign(frames(seconds), 0.0f);
    Noise noise(seed);
    double smooth = 0;
    std::vector<double> line(period);
    for (double &v : line) {
        // A one-pole smoother fills the delay line with filtered noise; a smaller brightness gives
        // a smoother, duller starting wave.
        smooth += brightness * (noise.next() - smooth);
        v = smooth;
    }
    double previous = 0;
    for (size_t i = 0; i < tone.wave.size(); i++) {
        // Each frame outputs the stored value, then writes back the damped average of it and the
        // frame before. Every trip round the line loses high frequencies, and a damping below 1
        // shortens the decay.
        double current = line[i % period];
        double next = damping * 0.5 * (current + previous);
        previous = current;
        line[i % period] = next;
        tone.wave[i] = static_cast<float>(current);
    }
    fadeTail(tone.wave);
    return tone;
}

Tone sweptSine(double startHz, double endHz, double sweepSeconds, double decaySeconds,
               double seconds) {
    Tone tone;
    tone.wave.resize(frames(seconds));
    for (size_t i = 0; i < tone.wave.size(); i++) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // This phase is the integral of a frequency that starts at startHz and approaches endHz
        // exponentially with time constant sweepSeconds.
        double phase =
            endHz * t + (startHz - endHz) * sweepSeconds * (1 - std::exp(-t / sweepSeconds));
        tone.wave[i] = static_cast<float>(rise(t, 0.001) * std::exp(-t / decaySeconds) *
                                          std::sin(TWO_PI * phase));
    }
    fadeTail(tone.wave);
    return tone;
}

Tone shapedNoise(const std::vector<Biquad> &filters, double attackSeconds, double decaySeconds,
                 double seconds, std::uint32_t seed) {
    Tone tone;
    tone.wave.resize(frames(seconds));
    // The filters are copied, so each call starts from the given filter state and leaves the
    // caller's filters unchanged; they run in list order.
    std::vector<Biquad> chain = filters;
    Noise noise(seed);
    for (size_t i = 0; i < tone.wave.size(); i++) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        float v = noise.next();
        for (Biquad &f : chain) {
            v = f.run(v);
        }
        // The decay starts only when the attack ends.
        double env =
            rise(t, attackSeconds) * std::exp(-std::max(0.0, t - attackSeconds) / decaySeconds);
        tone.wave[i] = static_cast<float>(env * v);
    }
    fadeTail(tone.wave);
    return tone;
}

Tone mix(const std::vector<std::pair<Tone, double>> &parts) {
    // The output takes the length of the longest part and the pitch of the first part. Loop points
    // are not carried over from the parts.
    Tone out;
    if (parts.empty()) {
        return out;
    }
    out.pitchHz = parts.front().first.pitchHz;
    for (const auto &p : parts) {
        if (p.first.wave.size() > out.wave.size()) {
            out.wave.resize(p.first.wave.size(), 0.0f);
        }
        for (size_t i = 0; i < p.first.wave.size(); i++) {
            out.wave[i] += static_cast<float>(p.second * p.first.wave[i]);
        }
    }
    return out;
}

Sample toSample(const std::string &name, const Tone &tone, int volume) {
    Sample s;
    s.name = name;
    s.volume = volume;
    float peak = 0;
    for (float v : tone.wave) {
        peak = std::max(peak, std::fabs(v));
    }
    // The peak is scaled to SAMPLE_PEAK of full scale, and a silent tone gets a gain of zero, so
    // its data stays zero.
    double gain = peak > 0 ? musictuning::SAMPLE_PEAK * 32767.0 / peak : 0.0;
    s.data.reserve(tone.wave.size());
    for (float v : tone.wave) {
        s.data.push_back(static_cast<short>(std::lround(v * gain)));
    }
    // The rate is set so that playing the data at it sounds MIDDLE_C_HZ: a tone an octave above
    // middle C gets half of SAMPLE_RATE. A pitch of zero or less keeps SAMPLE_RATE.
    double rate = tone.pitchHz > 0 ? SAMPLE_RATE * musictuning::MIDDLE_C_HZ / tone.pitchHz
                                   : static_cast<double>(SAMPLE_RATE);
    s.middleCRate = static_cast<int>(std::lround(rate));
    s.loopStart = tone.loopStart;
    s.loopEnd = tone.loopEnd;
    return s;
}
} // namespace synth
