// The synthesised sounds (see SoundEffects.h).
#include "tools/SoundEffects.h"

#include "tools/SoundSynth.h"

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double effectPeak = 0.85;    // match effects: loud and clear
constexpr double interfacePeak = 0.45; // interface sounds stay in the background

using E = SoundSynth;

// A short note for the interface: a pure glassy partial set, or a wooden
// bar (strong fundamental, a fast-dying fourth partial and a knock).
void note(SoundSynth &s, double start, double freq, double length, double level,
          SoundEffects::Timbre timbre) {
    auto window = [start, length](double t) { return t >= start && t < start + length; };
    if (timbre == SoundEffects::GLASS) {
        s.addTone([freq](double) { return freq; },
                  [=](double t) {
                      return window(t) ? level * E::attackDecay(t - start, 0.003, length / 3) : 0;
                  },
                  {1.0, 0.0, 0.18});
        return;
    }
    s.addTone([freq](double) { return freq; },
              [=](double t) {
                  return window(t) ? level * E::attackDecay(t - start, 0.001, length / 3.5) : 0;
              },
              {1.0, 0.0, 0.0, 0.0});
    s.addTone([freq](double) { return freq * 4.0; },
              [=](double t) {
                  return window(t) ? 0.3 * level * E::attackDecay(t - start, 0.001, 0.006) : 0;
              });
    s.addNoise(freq * 2.5, 1.5, [=](double t) {
        return window(t) ? 0.6 * level * E::attackDecay(t - start, 0.0005, 0.003) : 0;
    });
}

// A tick: a very short band of noise.
void tick(SoundSynth &s, double centre, double level) {
    s.addNoise(centre, 2.0,
               [level](double t) { return level * E::attackDecay(t, 0.0005, 0.0025); });
}

} // namespace

std::vector<double> SoundEffects::hit() {
    SoundSynth s(0.24, 101);
    // The body: a low thump sliding down as the jelly gives way.
    // It starts high enough (about 340 Hz) to be heard on small speakers.
    s.addTone([](double t) { return 120.0 + 220.0 * std::exp(-t / 0.02); },
              [](double t) { return E::attackDecay(t, 0.002, 0.055); }, {1.0, 0.5, 0.25});
    // The squelch: a brief mid-range smack.
    s.addNoise(850.0, 1.2, [](double t) { return 1.6 * E::attackDecay(t, 0.001, 0.012); });
    return s.finish(effectPeak);
}

std::vector<double> SoundEffects::jump() {
    SoundSynth s(0.42, 202);
    // A springy boing: the pitch rises and wobbles like a spring settling.
    s.addTone(
        [](double t) {
            return 190.0 + 330.0 * (1.0 - std::exp(-t / 0.08)) +
                   45.0 * std::sin(2 * pi * 15.0 * t) * std::exp(-t / 0.12);
        },
        [](double t) {
            return E::attackDecay(t, 0.006, 0.13) * (0.8 + 0.2 * std::sin(2 * pi * 15.0 * t));
        },
        {1.0, 0.3, 0.12});
    return s.finish(effectPeak);
}

std::vector<double> SoundEffects::net() {
    SoundSynth s(0.34, 303);
    // A rattle: bursts of string noise at an uneven 26-ish per second.
    s.addNoise(1900.0, 2.5, [](double t) {
        double period = 0.038 + 0.004 * std::sin(t * 90.0);
        double inBurst = std::fmod(t, period);
        return std::exp(-inBurst / 0.007) * std::exp(-t / 0.11);
    });
    s.addNoise(520.0, 1.5, [](double t) { return 0.8 * E::attackDecay(t, 0.001, 0.02); });
    return s.finish(effectPeak);
}

std::vector<double> SoundEffects::whistle() {
    const double length = 0.7;
    SoundSynth s(length, 404);
    auto envelope = [length](double t) { return E::hold(t, 0.025, 0.09, length); };
    auto trill = [](double t) { return 0.62 + 0.38 * std::sin(2 * pi * 31.0 * t); };
    s.addTone([](double t) { return 2850.0 + 55.0 * std::sin(2 * pi * 31.0 * t); },
              [=](double t) { return envelope(t) * trill(t); });
    s.addTone([](double t) { return 3240.0 + 60.0 * std::sin(2 * pi * 31.0 * t + 1.0); },
              [=](double t) { return 0.35 * envelope(t) * trill(t); });
    s.addNoise(3000.0, 1.0, [=](double t) { return 0.5 * envelope(t); }); // breath
    return s.finish(effectPeak);
}

std::vector<double> SoundEffects::interfaceSound(int slot, Timbre timbre) {
    double base = timbre == GLASS ? 1320.0 : 660.0;
    SoundSynth s(0.16, 500 + slot);
    switch (slot) {
    case 0: // activate: a firm click with a note
        tick(s, 3000.0, 1.0);
        note(s, 0.0, base, 0.06, 0.8, timbre);
        break;
    case 1: // close: two notes falling
        note(s, 0.0, base * 1.5, 0.06, 0.7, timbre);
        note(s, 0.06, base, 0.09, 0.7, timbre);
        break;
    case 2: // got focus: a light high blip
        note(s, 0.0, base * 2.0, 0.04, 0.35, timbre);
        break;
    case 3: // key: a tiny tick
        tick(s, 4200.0, 0.5);
        break;
    case 4: // lost focus: a light lower blip
        note(s, 0.0, base * 1.5, 0.04, 0.3, timbre);
        break;
    case 5: // open: two notes rising
        note(s, 0.0, base, 0.06, 0.7, timbre);
        note(s, 0.06, base * 1.5, 0.09, 0.7, timbre);
        break;
    default: // scroll: a soft tick
        tick(s, 2400.0, 0.35);
        break;
    }
    return s.finish(slot == 3 || slot == 6 || slot == 2 || slot == 4 ? interfacePeak * 0.6
                                                                     : interfacePeak);
}
