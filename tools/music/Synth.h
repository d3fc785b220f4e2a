// Synth: the building blocks of the generator's instruments.
//
// Every block computes a Tone: mono floating-point data at
// musictuning::SAMPLE_RATE, the frequency it really sounds at and, for held
// tones, a loop. A held tone is built so that its loop is exact: after its
// attack every partial has a constant level and a frequency on the loop grid,
// so the data repeats with a period of exactly one grid step and the loop
// joins without a seam. Pitches are never forced onto exact notes; the tone
// reports the frequency it has and the sample's playback rate makes up the
// difference. Randomness comes only from a seeded Noise, so the same sources
// give the same bytes.
#pragma once

#include "tools/music/Song.h"

#include <cstdint>
#include <string>
#include <vector>

using Wave = std::vector<float>;

struct Tone {
    Wave wave;
    double pitchHz = 0; // the fundamental at SAMPLE_RATE; 0 for unpitched sounds
    int loopStart = -1;
    int loopEnd = -1;
};

// White noise in [-1, 1) from a 32-bit xorshift generator.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float next();

private:
    std::uint32_t state_;
};

// A second-order filter (the common "cookbook" forms), run one value at a time.
class Biquad {
public:
    static Biquad lowPass(double hz, double q);
    static Biquad highPass(double hz, double q);
    static Biquad bandPass(double hz, double q);
    float run(float x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One partial of a struck tone: it starts at `level` and falls by 1/e every
// `decaySeconds`.
struct StruckPartial {
    double ratio;
    double level;
    double decaySeconds;
};

// One partial of a held tone: it starts at `attackLevel` and settles to
// `sustainLevel`, which it keeps in the loop.
struct HeldPartial {
    double ratio;
    double attackLevel;
    double sustainLevel;
    double detuneHz; // added to ratio * fundamental, for chorus beating
};

namespace synth {
// A one-shot tone of decaying partials (bars, bells, plucked basses).
Tone struckTone(double hz, const std::vector<StruckPartial> &partials, double seconds,
                double attackSeconds);
// A one-shot two-operator FM tone: the modulator at `modRatio` times the
// carrier, its index falling from `index` by 1/e every `indexDecay` seconds.
Tone fmTone(double hz, double modRatio, double index, double indexDecay, double ampDecay,
            double seconds);
// A looped tone: a raised-cosine attack, a settling time, then one exact loop.
Tone heldTone(double hz, const std::vector<HeldPartial> &partials, double attackSeconds,
              double settleSeconds);
// A plucked string (a delay line fed with filtered noise, damped each pass).
Tone pluckedString(double hz, double seconds, double brightness, double damping,
                   std::uint32_t seed);
// A sine whose pitch falls from `startHz` to `endHz` (kick drums, toms).
Tone sweptSine(double startHz, double endHz, double sweepSeconds, double decaySeconds,
               double seconds);
// Filtered noise with an attack and an exponential decay (hats, shakers, snares).
Tone shapedNoise(const std::vector<Biquad> &filters, double attackSeconds, double decaySeconds,
                 double seconds, std::uint32_t seed);
// Sums `parts` with gains (the longest sets the length); the pitch is the first's.
Tone mix(const std::vector<std::pair<Tone, double>> &parts);
// The tone as a sample, peak-normalised to 16 bits. Its playback rate makes
// every MIDI note sound at its equal-tempered frequency whatever the tone's
// own pitch; an unpitched tone plays at its own rate on note 60.
Sample toSample(const std::string &name, const Tone &tone, int volume);
// The equal-tempered frequency of a MIDI note.
double noteHz(int midiNote);
} // namespace synth
