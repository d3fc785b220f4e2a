// The music generator: the two files in the run directory load with DUMB's
// loader for their extension, last over a minute, sound throughout without
// clipping, differ in liveliness, and come out byte for byte the same when
// made again. Below them, the parts: every synthesised instrument is in tune
// through both writers, releases and envelopes behave, the writers refuse
// what their format cannot hold, held tones loop seamlessly, and the score
// notation reports its mistakes.
//
// Rendering uses DUMB's own renderer at the game's 22050 Hz; the first minute
// of each piece is also written to the screenshot folder as a WAV file and a
// spectrogram picture for people to listen to and look at.
#include "tests/support/TestPaths.h"
#include "tools/music/Harmony.h"
#include "tools/music/Instruments.h"
#include "tools/music/ItWriter.h"
#include "tools/music/MusicFiles.h"
#include "tools/music/MusicTuning.h"
#include "tools/music/S3mWriter.h"
#include "tools/music/Score.h"

#include <algorithm>
#include <allegro.h>
#include <cmath>
#include <complex>
#include <cstdio>
#include <dumb.h>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// Test names and failure messages show a music file by its name.
void PrintTo(const MusicFile &file, std::ostream *os) {
    *os << file.name;
}

namespace {
constexpr int RATE = 22050;         // the game's mixing rate
constexpr long DUMB_SECOND = 65536; // DUMB time units per second

// Stereo audio as floats, 1.0 = full scale.
struct Audio {
    std::vector<float> left;
    std::vector<float> right;
};

bool endsWith(const std::string &s, const std::string &tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

DUH *loadByExtension(const std::string &path) {
    // Registers DUMB's standard-file access, which the path-based loaders below read through.
    dumb_register_stdfiles();
    if (endsWith(path, ".s3m")) {
        return dumb_load_s3m(path.c_str());
    }
    // Any extension other than .s3m or .it gives null.
    return endsWith(path, ".it") ? dumb_load_it(path.c_str()) : nullptr;
}

// Reads the bytes a writer produced straight from memory, with the reader of the chosen format and
// without a file.
DUH *readFromMemory(const std::vector<unsigned char> &bytes, bool s3m) {
    DUMBFILE *f = dumbfile_open_memory(reinterpret_cast<const char *>(bytes.data()),
                                       static_cast<long>(bytes.size()));
    DUH *duh = s3m ? dumb_read_s3m(f) : dumb_read_it(f);
    dumbfile_close(f);
    return duh;
}

// Renders `seconds` of the module from its start with DUMB's renderer.
Audio render(DUH *duh, double seconds, int channels = 2) {
    Audio a;
    // Rendering starts at position 0, the start of the module.
    DUH_SIGRENDERER *sr = duh_start_sigrenderer(duh, 0, channels, 0);
    const long chunk = 4096;
    sample_t **buf = allocate_sample_buffer(channels, chunk);
    long total = static_cast<long>(seconds * RATE);
    for (long done = 0; done < total;) {
        long n = std::min(chunk, total - done);
        // Zeroes the chunk before rendering, so nothing from the previous chunk carries into it.
        dumb_silence(buf[0], n * channels);
        // Full volume; the step 65536 / 22050 is how many DUMB time units pass per output sample
        // at the game's rate.
        long got = duh_sigrenderer_generate_samples(sr, 1.0f, 65536.0f / RATE, n, buf);
        for (long i = 0; i < got; i++) {
            // DUMB's samples are 24-bit, so dividing by 2^23 maps full scale to 1.0. The right
            // channel is the last channel, so a mono render gives the same values on both sides.
            a.left.push_back(buf[0][i * channels] / 8388608.0f);
            a.right.push_back(buf[0][i * channels + channels - 1] / 8388608.0f);
        }
        // Fewer samples than asked for means the module has ended; the result is then shorter than
        // `seconds`.
        if (got < n) {
            break;
        }
        done += got;
    }
    destroy_sample_buffer(buf);
    duh_end_sigrenderer(sr);
    return a;
}

double rmsDb(const Audio &a, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; i++) {
        sum += a.left[i] * a.left[i] + a.right[i] * a.right[i];
    }
    // Mean square over both channels in decibels; the tiny 1e-20 keeps log10 finite on silence.
    // Example: a constant 0.1 on both sides gives 10 * log10(0.01) = -20 dB.
    return 10 * std::log10(sum / (2.0 * (to - from)) + 1e-20);
}

bool writeWav(const std::string &path, const Audio &a) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    // Writes little-endian, as WAV requires, whatever the machine's byte order.
    auto u32 = [f](unsigned v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [f](int v) {
        unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    // Four bytes per frame: two channels of 16 bits.
    unsigned bytes = static_cast<unsigned>(a.left.size() * 4);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts everything after this field: 36 bytes of header left plus the data.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(2);
    u32(RATE);
    // Byte rate is the sample rate times the 4-byte frame, and the block alignment below is that
    // same 4.
    u32(RATE * 4);
    u16(4);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (size_t i = 0; i < a.left.size(); i++) {
        // Values beyond full scale are clamped to -1 and 1 before scaling to 16 bits, so they
        // cannot wrap around.
        u16(static_cast<int>(std::lround(std::clamp(a.left[i], -1.0f, 1.0f) * 32767)));
        u16(static_cast<int>(std::lround(std::clamp(a.right[i], -1.0f, 1.0f) * 32767)));
    }
    return std::fclose(f) == 0;
}

// An in-place iterative radix-2 FFT; `x.size()` must be a power of two.
void fft(std::vector<std::complex<double>> &x) {
    size_t n = x.size();
    // Bit-reversal permutation: j walks through the bit-reversed indices, and each pair is swapped
    // once, when i < j.
    for (size_t i = 1, j = 0; i < n; i++) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        // The twiddle step for one butterfly stage of length `len`.
        std::complex<double> step = std::polar(1.0, -2 * M_PI / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t j = 0; j < len / 2; j++) {
                std::complex<double> u = x[i + j], v = x[i + j + len / 2] * w;
                x[i + j] = u + v;
                x[i + j + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Time runs left to right, frequency (40 Hz to 11 kHz, logarithmic) upwards,
// loudness from black (-75 dB) to white (-10 dB).
void saveSpectrogram(const std::string &path, const Audio &a) {
    // Frames of 1024 samples every 512 samples. One minute gives (1323000 - 1024) / 512 = 2581
    // columns.
    const int n = 1024, hop = 512, height = 300;
    int width = static_cast<int>((a.left.size() - n) / hop);
    BITMAP *bmp = create_bitmap_ex(32, width, height);
    std::vector<std::complex<double>> x(n);
    for (int c = 0; c < width; c++) {
        for (int i = 0; i < n; i++) {
            // A Hann window softens the frame edges before the transform.
            double window = 0.5 - 0.5 * std::cos(2 * M_PI * i / n);
            x[i] = 0.5 * (a.left[c * hop + i] + a.right[c * hop + i]) * window;
        }
        fft(x);
        for (int r = 0; r < height; r++) {
            // Rows map geometrically from 40 Hz at the bottom row to 11025 Hz at the top one.
            double f = 40 * std::pow(11025.0 / 40, static_cast<double>(r) / (height - 1));
            // Example: 440 Hz gives 440 / 22050 * 1024 = 20.4, bin 20. The clamp keeps the top row
            // inside the first half of the spectrum.
            int bin = std::min(n / 2 - 1, static_cast<int>(f / RATE * n));
            // A Hann-windowed sine of amplitude A peaks at A * n / 4, so dividing by n / 4 puts a
            // full-scale sine at 0 dB.
            double db = 20 * std::log10(std::abs(x[bin]) / (n / 4) + 1e-9);
            // Maps -75 dB to black and -10 dB to white.
            int v = std::clamp(static_cast<int>((db + 75) / 65 * 255), 0, 255);
            putpixel(bmp, c, height - 1 - r, makecol32(v, v, v));
        }
    }
    save_bitmap(path.c_str(), bmp, nullptr);
    destroy_bitmap(bmp);
}

// Fundamental by normalised autocorrelation, searched within a fifth of `expect`.
double pitchOf(const std::vector<float> &x, size_t from, double expect) {
    // Lags between a fifth above and a fifth below the expected pitch. Example: 440 Hz gives lags
    // 33 to 76.
    int minLag = static_cast<int>(RATE / (expect * 1.5));
    int maxLag = static_cast<int>(RATE / (expect / 1.5)) + 1;
    const int n = 4096;
    // Sized to hold lag maxLag + 1, which the interpolation below reads. The signal must have at
    // least from + 4096 + maxLag + 1 samples.
    std::vector<double> r(maxLag + 2, 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; lag++) {
        double s = 0, e1 = 0, e2 = 0;
        for (int i = 0; i < n; i++) {
            s += x[from + i] * x[from + i + lag];
            e1 += x[from + i] * x[from + i];
            e2 += x[from + i + lag] * x[from + i + lag];
        }
        r[lag] = s / std::sqrt(e1 * e2 + 1e-20);
    }
    int best = minLag;
    for (int lag = minLag; lag <= maxLag; lag++) {
        best = r[lag] > r[best] ? lag : best;
    }
    // A parabola through the best lag and its two neighbours places the peak between samples,
    // which gives finer pitch than whole lags.
    double a = r[best - 1], b = r[best], c = r[best + 1];
    double shift = 0.5 * (a - c) / (a - 2 * b + c);
    return RATE / (best + shift);
}

// A one-channel song of one sample; `cells` are written into its only pattern.
Song oneSampleSong(const Sample &sample, const std::vector<std::pair<int, Cell>> &cells) {
    // Tempo 125 and speed 6 make a row 0.12 s long.
    Song s;
    s.pan = {song::PAN_CENTRE};
    s.tempo = 125;
    s.speed = 6;
    Pattern p(64, 1);
    for (const auto &rc : cells) {
        p.at(rc.first, 0) = rc.second;
    }
    s.patterns = {p};
    s.orders = {0};
    s.samples = {sample};
    return s;
}

Cell noteCell(int note, int instrument = 1) {
    Cell c;
    c.note = note;
    c.instrument = instrument;
    // 64 is full note volume in both module formats.
    c.volume = 64;
    return c;
}

std::string fileStem(const MusicFile &f) {
    // "Maya.s3m" gives "Maya"; the stem names the tests and the screenshot files.
    std::string name = f.name;
    return name.substr(0, name.find('.'));
}

// ---- The files in the run directory --------------------------------------

class MusicFileTest : public testing::TestWithParam<MusicFile> {
protected:
    void SetUp() override {
        path = testpaths::run(std::string("music/") + GetParam().name);
        duh = loadByExtension(path);
        // A failed ASSERT here skips the test body, and TearDown then finds `duh` still null.
        ASSERT_NE(duh, nullptr) << path << " does not load with the loader of its extension";
    }
    void TearDown() override {
        if (duh) {
            unload_duh(duh);
        }
    }
    std::string path;
    DUH *duh = nullptr;
};

TEST_P(MusicFileTest, IsRefusedByTheOtherFormatsLoader) {
    bool s3m = endsWith(path, ".s3m");
    // Each file must be refused by the loader of the other format.
    DUH *other = s3m ? dumb_load_it(path.c_str()) : dumb_load_s3m(path.c_str());
    EXPECT_EQ(other, nullptr);
    if (other) {
        unload_duh(other);
    }
}

TEST_P(MusicFileTest, LastsAtLeastAMinuteBeforeItLoops) {
    // The length is in DUMB units of 1/65536 s; it must lie between one and five minutes.
    long length = duh_get_length(duh);
    std::printf("%s: %.1f s before it loops\n", GetParam().name,
                static_cast<double>(length) / DUMB_SECOND);
    EXPECT_GE(length, 60 * DUMB_SECOND);
    EXPECT_LE(length, 5 * 60 * DUMB_SECOND);
}

TEST_P(MusicFileTest, FirstMinuteSoundsThroughoutWithoutClipping) {
    Audio a = render(duh, 60.0);
    // A full minute must have been rendered, so the song does not end before that.
    ASSERT_EQ(a.left.size(), static_cast<size_t>(60 * RATE));
    // Twelve windows of 5 s, each checked on its own.
    const size_t window = 5 * RATE;
    for (size_t from = 0; from + window <= a.left.size(); from += window) {
        double rms = rmsDb(a, from, from + window);
        std::printf("%s %4zu s: RMS %.1f dBFS\n", GetParam().name, from / RATE, rms);
        EXPECT_GT(rms, -30.0) << "near silence from " << from / RATE << " s";
        EXPECT_LT(rms, -10.0) << "too loud from " << from / RATE << " s";
    }
    float peak = 0;
    long over = 0;
    for (size_t i = 0; i < a.left.size(); i++) {
        float m = std::max(std::fabs(a.left[i]), std::fabs(a.right[i]));
        peak = std::max(peak, m);
        over += m > 1.0f ? 1 : 0;
    }
    std::printf("%s: peak %.1f dBFS\n", GetParam().name, 20 * std::log10(peak));
    EXPECT_EQ(over, 0) << "samples beyond full scale";
    // 0.9 is about -0.9 dBFS.
    EXPECT_LT(peak, 0.9f) << "less than 1 dB of headroom";
    std::string stem = testpaths::shots("music-" + fileStem(GetParam()));
    EXPECT_TRUE(writeWav(stem + ".wav", a));
    saveSpectrogram(stem + "-spectrogram.bmp", a);
}

TEST_P(MusicFileTest, IsTheSameByteForByteWhenMadeAgain) {
    // The file is made twice in memory; the two copies must match each other and the copy in the
    // run directory.
    std::vector<unsigned char> first, second;
    std::string error;
    ASSERT_TRUE(makeMusicFile(GetParam(), first, error)) << error;
    ASSERT_TRUE(makeMusicFile(GetParam(), second, error)) << error;
    EXPECT_TRUE(first == second);
    std::string onDisk = testpaths::readFile(path);
    EXPECT_TRUE(onDisk == std::string(first.begin(), first.end()))
        << "the run directory's file differs from a fresh one";
}

INSTANTIATE_TEST_SUITE_P(Files, MusicFileTest, testing::ValuesIn(musicFiles()),
                         [](const testing::TestParamInfo<MusicFile> &info) {
                             // Tests are named by stem, without the extension.
                             return fileStem(info.param);
                         });

// Note starts per second of music, counted over the whole order list.
double notesPerSecond(const MusicFile &file, double seconds) {
    // Patterns are counted once for every time the order list plays them.
    Song s;
    std::string error;
    EXPECT_TRUE(file.compose(s, error)) << error;
    long notes = 0;
    for (int o : s.orders) {
        for (const Cell &c : s.patterns[o].cells) {
            notes += c.note >= 0 ? 1 : 0;
        }
    }
    return notes / seconds;
}

TEST(MusicFiles, TheMatchTuneIsLivelierThanTheMenuTune) {
    const MusicFile *match = nullptr, *menu = nullptr;
    // Maya.s3m is the match tune; any other file is taken as the menu tune.
    for (const MusicFile &f : musicFiles()) {
        (std::string(f.name) == "Maya.s3m" ? match : menu) = &f;
    }
    ASSERT_TRUE(match && menu);
    DUH *m = loadByExtension(testpaths::run("music/Maya.s3m"));
    DUH *n = loadByExtension(testpaths::run("music/Menu001.it"));
    ASSERT_TRUE(m && n);
    // DUMB keeps both formats in IT sigdata, so the same call reads the S3M's tempo too.
    int matchTempo = dumb_it_sd_get_initial_tempo(duh_get_it_sigdata(m));
    int menuTempo = dumb_it_sd_get_initial_tempo(duh_get_it_sigdata(n));
    double matchRate = notesPerSecond(*match, duh_get_length(m) / double(DUMB_SECOND));
    double menuRate = notesPerSecond(*menu, duh_get_length(n) / double(DUMB_SECOND));
    std::printf("tempo %d vs %d; %.1f vs %.1f notes per second\n", matchTempo, menuTempo, matchRate,
                menuRate);
    EXPECT_GT(matchTempo, menuTempo);
    // The match tune must also play at least 1.3 times as many notes per second.
    EXPECT_GT(matchRate, 1.3 * menuRate);
    unload_duh(m);
    unload_duh(n);
}

// ---- Instruments through the writers ---------------------------------------

struct PitchedRecipe {
    const char *name;
    std::function<Tone()> make;
    int top; // the note the tone is made at
};

std::vector<PitchedRecipe> pitchedRecipes() {
    using namespace instruments;
    return {
        {"pluckBass", [] { return pluckBass(61); }, 61},
        {"roundBass", [] { return roundBass(57); }, 57},
        {"softSquare", [] { return softSquare(86); }, 86},
        {"flute", [] { return flute(86); }, 86},
        {"pluckedGuitar", [] { return pluckedGuitar(79); }, 79},
        {"marimba", [] { return marimba(88); }, 88},
        {"vibraphone", [] { return vibraphone(86); }, 86},
        {"electricPiano", [] { return electricPiano(74); }, 74},
        {"stringPad", [] { return stringPad(72, 0.05); }, 72},
    };
}

TEST(Instruments, EverySynthesisedInstrumentIsInTuneThroughBothWriters) {
    for (const PitchedRecipe &r : pitchedRecipes()) {
        // Each instrument is turned into a sample once and played through both writers.
        Sample smp = synth::toSample(r.name, r.make(), 64);
        for (bool s3m : {true, false}) {
            // At the note it was made at, an octave below, and an octave and a fifth below.
            for (int note : {r.top, r.top - 12, r.top - 19}) {
                Song s = oneSampleSong(smp, {{0, noteCell(note)}});
                std::vector<unsigned char> bytes;
                ASSERT_EQ(s3m ? S3mWriter::write(s, bytes) : ItWriter::write(s, bytes),
                          song::WRITE_OK);
                DUH *duh = readFromMemory(bytes, s3m);
                ASSERT_NE(duh, nullptr);
                Audio a = render(duh, 0.6, 1);
                unload_duh(duh);
                double want = synth::noteHz(note);
                // Measured from 0.1 s in, past the attack.
                double got = pitchOf(a.left, RATE / 10, want);
                // 5 cents is about 0.3 percent of the frequency.
                double cents = 1200 * std::log2(got / want);
                EXPECT_LT(std::fabs(cents), 5.0) << r.name << " at note " << note << " in "
                                                 << (s3m ? "S3M" : "IT") << ": " << got << " Hz";
            }
        }
    }
}

TEST(Instruments, HeldTonesLoopWithoutASeam) {
    using namespace instruments;
    for (const Tone &t : {softSquare(86), flute(86), stringPad(72, 0.25), stringPad(74, 0.05)}) {
        // A held tone must have a loop that starts after the first sample.
        ASSERT_GT(t.loopStart, 0);
        // The loop is exactly RATE / LOOP_GRID_HZ samples long, in integer division.
        ASSERT_EQ(t.loopEnd - t.loopStart, RATE / musictuning::LOOP_GRID_HZ);
        // The wave ends where the loop ends.
        ASSERT_EQ(static_cast<int>(t.wave.size()), t.loopEnd);
        float peak = 0;
        for (float v : t.wave) {
            peak = std::max(peak, std::fabs(v));
        }
        // Playing on from the loop's end must continue as the wave one
        // period earlier did: the step back to the loop start is as small as
        // any ordinary step of the wave.
        float maxStep = 0;
        for (int i = t.loopStart + 1; i < t.loopEnd; i++) {
            maxStep = std::max(maxStep, std::fabs(t.wave[i] - t.wave[i - 1]));
        }
        // The jump from the loop's last sample back to its first, with 5 percent slack over the
        // largest ordinary step.
        float seam = std::fabs(t.wave[t.loopStart] - t.wave[t.loopEnd - 1]);
        EXPECT_LE(seam, maxStep * 1.05f);
        // The sample just before the loop must equal the loop's last sample, as if it lay one
        // period earlier.
        EXPECT_NEAR(t.wave[t.loopStart - 1], t.wave[t.loopEnd - 1], 0.01 * peak);
    }
}

TEST(Instruments, OneShotSoundsEndInSilence) {
    using namespace instruments;
    std::vector<std::pair<const char *, Tone>> tones = {{"kick", kick()},
                                                        {"softKick", softKick()},
                                                        {"snare", snare()},
                                                        {"brush", brush()},
                                                        {"rim", rim()},
                                                        {"closedHat", closedHat()},
                                                        {"openHat", openHat()},
                                                        {"shaker", shaker()},
                                                        {"crash", crash()},
                                                        {"tom", tom()},
                                                        {"pluckBass", pluckBass(61)},
                                                        {"marimba", marimba(88)},
                                                        {"electricPiano", electricPiano(74)}};
    for (const auto &nt : tones) {
        const Wave &w = nt.second.wave;
        ASSERT_FALSE(w.empty()) << nt.first;
        // A negative loop start means the sound does not loop.
        EXPECT_LT(nt.second.loopStart, 0) << nt.first;
        EXPECT_EQ(w.back(), 0.0f) << nt.first << " stops with a click";
        float peak = 0;
        for (float v : w) {
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.0f) << nt.first;
    }
}

// ---- Releases ----------------------------------------------------------------

// One held note, released at row 8, rendered; the RMS of [from, to) seconds.
double afterRelease(bool s3m, const Instrument *instrument, double from, double to) {
    // A held pad sound, so any fall in level comes from the release alone.
    Sample smp = synth::toSample("Pad", instruments::stringPad(72, 0.05), 64);
    Cell off;
    off.note = song::NOTE_OFF;
    // The note starts on row 0 and is released on row 8.
    Song s = oneSampleSong(smp, {{0, noteCell(60)}, {8, off}});
    // With no instrument, the song plays the sample directly.
    if (instrument) {
        s.instruments = {*instrument};
    }
    std::vector<unsigned char> bytes;
    EXPECT_EQ(s3m ? S3mWriter::write(s, bytes) : ItWriter::write(s, bytes), song::WRITE_OK);
    DUH *duh = readFromMemory(bytes, s3m);
    EXPECT_NE(duh, nullptr);
    Audio a = render(duh, to, 1);
    unload_duh(duh);
    // The RMS runs from `from` to the end of the render, which is `to` seconds long.
    return rmsDb(a, static_cast<size_t>(from * RATE), a.left.size());
}

TEST(Writers, AReleaseFollowsTheEnvelopeInImpulseTrackerAndCutsInScreamTracker3) {
    // Row 8 starts 0.96 s in (125 beats per minute, 6 ticks of 20 ms a row).
    Instrument slow;
    slow.name = "Pad";
    slow.sample = 1;
    slow.volume.nodes = {{0, 64}, {1, 64}, {50, 0}}; // released over 49 ticks: about 1 s
    // The envelope holds at node 1, at 64, until the release and then falls to 0.
    slow.volume.sustain = 1;
    slow.newNoteAction = NNA_OFF;
    // Before the release at 0.96 s, during the fade, and after the envelope ends near 1.96 s.
    double held = afterRelease(false, &slow, 0.5, 0.9);
    double fading = afterRelease(false, &slow, 1.2, 1.4);
    double gone = afterRelease(false, &slow, 2.2, 2.5);
    EXPECT_GT(held, -20.0);
    EXPECT_LT(fading, held - 2.0);
    EXPECT_GT(fading, held - 20.0);
    EXPECT_LT(gone, -80.0);
    // Without envelopes the release is a cut (DUMB smooths the step, so a
    // faint tail of its click removal remains for a few milliseconds).
    double before = afterRelease(true, nullptr, 0.5, 0.9);
    EXPECT_GT(before, -20.0);
    EXPECT_LT(afterRelease(true, nullptr, 1.05, 1.3), before - 40.0);
}

TEST(Writers, RefuseSongsTheirFormatCannotHold) {
    Sample smp = synth::toSample("Tone", instruments::marimba(72), 64);
    Song good = oneSampleSong(smp, {{0, noteCell(60)}});
    // One way of spoiling a good song, and the result each writer must give for it.
    struct Case {
        const char *what;
        std::function<void(Song &)> spoil;
        int s3m;
        int it;
    };
    std::vector<Case> cases = {
        {"as it is", [](Song &) {}, song::WRITE_OK, song::WRITE_OK},
        {"no channels", [](Song &s) { s.pan.clear(); }, song::WRITE_BAD_CHANNELS,
         song::WRITE_BAD_CHANNELS},
        {"17 channels",
         [](Song &s) {
             // 17 channels: the S3M writer refuses them and the IT writer accepts them.
             s.pan.assign(17, 32);
             s.patterns[0] = Pattern(64, 17);
         },
         song::WRITE_BAD_CHANNELS, song::WRITE_OK},
        {"a 32-row pattern", [](Song &s) { s.patterns[0] = Pattern(32, 1); },
         song::WRITE_BAD_PATTERN, song::WRITE_OK},
        {"an order naming no pattern",
         [](Song &s) {
             // Order 1 points to a pattern that does not exist.
             s.orders = {0, 1};
         },
         song::WRITE_BAD_ORDER, song::WRITE_BAD_ORDER},
        {"a note above B9", [](Song &s) { s.patterns[0].at(1, 0) = noteCell(120); },
         song::WRITE_BAD_CELL, song::WRITE_BAD_CELL},
        {"an instrument that is not there",
         [](Song &s) { s.patterns[0].at(1, 0) = noteCell(60, 2); }, song::WRITE_BAD_CELL,
         song::WRITE_BAD_CELL},
        {"a loop past the data",
         [](Song &s) {
             s.samples[0].loopStart = 0;
             s.samples[0].loopEnd = static_cast<int>(s.samples[0].data.size()) + 1;
         },
         song::WRITE_BAD_SAMPLE, song::WRITE_BAD_SAMPLE},
        {"a rate above 16 bits", [](Song &s) { s.samples[0].middleCRate = 70000; },
         song::WRITE_BAD_SAMPLE, song::WRITE_OK},
        {"instruments",
         [](Song &s) {
             Instrument ins;
             ins.sample = 1;
             s.instruments = {ins};
         },
         song::WRITE_UNSUPPORTED, song::WRITE_OK},
    };
    for (const Case &c : cases) {
        Song s = good;
        c.spoil(s);
        // Prefilled so that a refused write can be seen to leave the output untouched.
        std::vector<unsigned char> out = {1, 2, 3};
        int r = S3mWriter::write(s, out);
        EXPECT_EQ(r, c.s3m) << "S3M, " << c.what;
        if (r != song::WRITE_OK) {
            EXPECT_EQ(out, (std::vector<unsigned char>{1, 2, 3})) << "S3M, " << c.what;
        }
        out = {1, 2, 3};
        r = ItWriter::write(s, out);
        EXPECT_EQ(r, c.it) << "IT, " << c.what;
        if (r != song::WRITE_OK) {
            EXPECT_EQ(out, (std::vector<unsigned char>{1, 2, 3})) << "IT, " << c.what;
        }
    }
}

// ---- Notation and harmony ------------------------------------------------------

TEST(Score, ReportsMistakesInTheNotation) {
    struct Case {
        const char *what;
        std::function<void(Score &)> write;
    };
    // A default Touch, shared by all the cases.
    Touch t;
    std::vector<Case> cases = {
        {"a short bar", [t](Score &s) { s.melody(0, 0, "C5:4 D5:4 | E5:16", t); }},
        {"a long bar", [t](Score &s) { s.melody(0, 0, "C5:12 D5:8 | E5:16", t); }},
        {"an unknown note", [t](Score &s) { s.melody(0, 0, "H5:16", t); }},
        {"an unknown chord", [](Score &s) { s.chords(0, "C | Cmaj13#11"); }},
        {"bass before any chord", [t](Score &s) { s.bass(0, 0, 1, "R:16", t, 36); }},
        {"a drum not in the kit",
         [](Score &s) {
             s.drums(0, 0, 1, "x...y...", {{'x', 1, 60, 40}});
         }},
        {"a note past the end", [t](Score &s) { s.melody(0, 1, "C5:16 | D5:16", t); }},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh Score, so an error from one case cannot carry into the next.
        Score s(1, 2);
        c.write(s);
        EXPECT_FALSE(s.ok()) << c.what;
        // Each refused case must also leave an error message.
        EXPECT_FALSE(s.grid().error().empty()) << c.what;
    }
    // A correct piece must pass, and otherwise its error is shown.
    Score fine(1, 2);
    fine.chords(0, "C | G7");
    fine.melody(0, 0, "C5:4 D5:4 E5:8 | D5!:8 -:8", t);
    fine.bass(0, 0, 2, "R:8 5:8", t, 36);
    EXPECT_TRUE(fine.ok()) << fine.grid().error();
}

TEST(Harmony, VoicingsKeepTheirColourAndMoveLittle) {
    Chord c, f, g7;
    ASSERT_TRUE(harmony::parseChord("Cmaj7", c));
    ASSERT_TRUE(harmony::parseChord("F", f));
    ASSERT_TRUE(harmony::parseChord("G7/B", g7));
    // Pitch class 11 is B, with C as 0.
    EXPECT_EQ(g7.bass, 11);
    // Note numbers run in semitones with C4 at 60, so Bb3 is 58 and F#5 is 78.
    EXPECT_EQ(harmony::parseNote("C4"), 60);
    EXPECT_EQ(harmony::parseNote("Bb3"), 58);
    EXPECT_EQ(harmony::parseNote("F#5"), 78);
    std::vector<int> first = harmony::voice(c, 3, 55, 76, {});
    ASSERT_EQ(first.size(), 3u);
    auto has = [](const std::vector<int> &v, int pc) {
        return std::any_of(v.begin(), v.end(), [pc](int n) { return n % 12 == pc; });
    };
    EXPECT_TRUE(has(first, 4) && has(first, 11)) << "the third and seventh of Cmaj7";
    std::vector<int> next = harmony::voice(f, 3, 55, 76, first);
    ASSERT_EQ(next.size(), 3u);
    int moved = 0;
    for (int i = 0; i < 3; i++) {
        // The total movement is the sum of each voice's distance in semitones.
        moved += std::abs(next[i] - first[i]);
    }
    EXPECT_LE(moved, 5) << "Cmaj7 to F needs at most a few semitones of movement";
    // The voices must stay in strictly rising order.
    for (size_t i = 1; i < next.size(); i++) {
        EXPECT_LT(next[i - 1], next[i]);
    }
}
} // namespace
