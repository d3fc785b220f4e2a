// Tuning constants of the music generator: sample rates, levels and grid
// sizes shared by the synthesiser, the arranger and both tunes.
#pragma once

namespace musictuning {
// Rate of every synthesised sample, Hz. The game mixes music at 22050 Hz, so
// a higher rate would only add bytes that the resampler throws away.
constexpr int SAMPLE_RATE = 22050;
// MIDI note 60 and its frequency, Hz (equal temperament, A4 = 440 Hz).
constexpr int MIDDLE_C = 60;
constexpr double MIDDLE_C_HZ = 261.6255653005986;
// Peak of a normalised sample, as a fraction of 16-bit full scale. A little
// headroom keeps the resampler's cubic overshoot from wrapping the data.
constexpr double SAMPLE_PEAK = 0.95;
// Fade at the end of a one-shot sample, seconds: long enough to avoid a click
// when the data stops, short enough not to be heard as a fade.
constexpr double TAIL_FADE_SECONDS = 0.01;
// Frequency grid of looped tones, Hz. Every partial of a looped tone is a
// multiple of it, so a loop of exactly 1/grid seconds joins without a seam;
// 1 Hz keeps tuning and chorus detuning fine while a loop costs 44 KB.
constexpr int LOOP_GRID_HZ = 1;
// Partials above this frequency are left out of synthesised tones, Hz: a tone
// sampled at the top of its range then never folds back above half the
// sample rate, and nothing sounds fizzy.
constexpr double PARTIAL_CEILING_HZ = 9000.0;
// The tracker grid: a row is a sixteenth note, a pattern holds four bars.
constexpr int ROWS_PER_BEAT = 4;
constexpr int ROWS_PER_BAR = 16;
constexpr int PATTERN_ROWS = 64;
} // namespace musictuning
