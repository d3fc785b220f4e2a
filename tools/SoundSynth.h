// SoundSynth: a tiny additive synthesiser for the sound effects.
//
// A sound is built by adding voices into one buffer at the game's sample
// rate: tones whose pitch and loudness follow functions of time (with a few
// harmonics for colour) and noise through a band-pass filter. `finish`
// scales the result to a chosen peak and fades the last milliseconds so the
// sample never ends on a click. Noise comes from a fixed seed.
#pragma once

#include "tools/SeededRandom.h"

#include <functional>
#include <vector>

class SoundSynth {
public:
    using Curve = std::function<double(double t)>; // t in seconds

    SoundSynth(double seconds, unsigned seed);

    // A tone: frequency (Hz) and amplitude over time; harmonics[k] is the
    // weight of frequency (k + 1) times the fundamental.
    void addTone(const Curve &frequency, const Curve &amplitude,
                 const std::vector<double> &harmonics = {1.0});
    // Noise through a band-pass filter around `centre` Hz of quality `q`.
    void addNoise(double centre, double q, const Curve &amplitude);
    // The finished sound with its peak at `peak` (0..1).
    std::vector<double> finish(double peak);

    // Envelope: rises in `attack` seconds, then falls by e every `decay` seconds.
    static double attackDecay(double t, double attack, double decay);
    // Envelope: rises in `attack`, holds until `release` before `length`, then falls to 0.
    static double hold(double t, double attack, double release, double length);

private:
    std::vector<double> buffer_;
    SeededRandom random_;
};
