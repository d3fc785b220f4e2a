// Each part of the song is checked by a step of its own, in file order.
#include "tools/music/SongCheck.h"

namespace {
// The channel count is the length of the pan list, so a song with no pan entries fails here; each
// entry must also lie between hard left and hard right.
int checkChannels(const Song &s, const FormatLimits &lim) {
    if (s.channels() < 1 || s.channels() > lim.maxChannels) {
        return song::WRITE_BAD_CHANNELS;
    }
    for (int p : s.pan) {
        if (p < song::PAN_LEFT || p > song::PAN_RIGHT) {
            return song::WRITE_BAD_CHANNELS;
        }
    }
    return song::WRITE_OK;
}

// An order list that is empty or longer than the format allows is rejected, and so is a song with
// too many patterns, which is reported as a bad order rather than a bad pattern.
int checkOrders(const Song &s, const FormatLimits &lim) {
    if (s.orders.empty() || static_cast<int>(s.orders.size()) > lim.maxOrders ||
        static_cast<int>(s.patterns.size()) > lim.maxPatterns) {
        return song::WRITE_BAD_ORDER;
    }
    // Each order must index an existing pattern: with three patterns only 0, 1 and 2 pass.
    for (int o : s.orders) {
        if (o < 0 || o >= static_cast<int>(s.patterns.size())) {
            return song::WRITE_BAD_ORDER;
        }
    }
    return song::WRITE_OK;
}

// A note passes if it is one of the three special values or a MIDI note in 12...119. An instrument
// of 0 keeps the channel's instrument, and a volume of -1 means none. The parameter is
// range-checked even when no effect is set.
bool cellFits(const Cell &c, int instrumentCount) {
    bool noteOk = c.note == song::NOTE_NONE || c.note == song::NOTE_OFF ||
                  c.note == song::NOTE_CUT ||
                  (c.note >= song::NOTE_LOWEST && c.note <= song::NOTE_HIGHEST);
    bool effectOk = c.effect == 0 || (c.effect >= 'A' && c.effect <= 'Z');
    return noteOk && effectOk && c.instrument >= 0 && c.instrument <= instrumentCount &&
           c.volume >= song::VOLUME_NONE && c.volume <= song::VOLUME_MAX && c.param >= 0 &&
           c.param <= 255;
}

int checkPatterns(const Song &s, const FormatLimits &lim) {
    // Cells name instruments only when the format has them and the song defines some; otherwise
    // they name samples. For example, an IT song with four samples and two instruments rejects a
    // cell naming instrument 3.
    int named = lim.instruments && !s.instruments.empty() ? static_cast<int>(s.instruments.size())
                                                          : static_cast<int>(s.samples.size());
    for (const Pattern &p : s.patterns) {
        // The cell count is compared with rows times channels separately, because the cells vector
        // can be resized apart from the two counts.
        if (p.rows < lim.minRows || p.rows > lim.maxRows || p.channels != s.channels() ||
            static_cast<int>(p.cells.size()) != p.rows * p.channels) {
            return song::WRITE_BAD_PATTERN;
        }
        for (const Cell &c : p.cells) {
            if (!cellFits(c, named)) {
                return song::WRITE_BAD_CELL;
            }
        }
    }
    return song::WRITE_OK;
}

int checkSamples(const Song &s, const FormatLimits &lim) {
    // Too many samples is reported as too large, not as a bad sample.
    if (static_cast<int>(s.samples.size()) > lim.maxSamples) {
        return song::WRITE_TOO_LARGE;
    }
    for (const Sample &smp : s.samples) {
        int frames = static_cast<int>(smp.data.size());
        // The loop is checked only when looped() holds, so a loop end at or before its start
        // counts as one-shot and passes. The loop end may equal the frame count because it is one
        // past the last frame.
        bool loopOk = !smp.looped() || smp.loopEnd <= frames;
        if (frames == 0 || !loopOk || smp.middleCRate <= 0 ||
            smp.middleCRate > lim.maxMiddleCRate || smp.volume < 0 ||
            smp.volume > song::VOLUME_MAX || smp.vibratoSpeed < 0 || smp.vibratoSpeed > 64 ||
            smp.vibratoDepth < 0 || smp.vibratoDepth > 64 || smp.vibratoSweep < 0 ||
            smp.vibratoSweep > 255) {
            return song::WRITE_BAD_SAMPLE;
        }
    }
    return song::WRITE_OK;
}

int checkInstruments(const Song &s, const FormatLimits &lim) {
    if (s.instruments.empty()) {
        return song::WRITE_OK;
    }
    // Instruments in a song meant for a format without them are refused as unsupported.
    if (!lim.instruments) {
        return song::WRITE_UNSUPPORTED;
    }
    // Instruments are counted against the same limit as samples.
    if (static_cast<int>(s.instruments.size()) > lim.maxSamples) {
        return song::WRITE_TOO_LARGE;
    }
    for (const Instrument &ins : s.instruments) {
        const Envelope &env = ins.volume;
        bool sampleOk = ins.sample >= 1 && ins.sample <= static_cast<int>(s.samples.size());
        // An envelope holds at most 25 nodes. A sustain index of -1 passes, while an index at or
        // past the node count fails. Node ticks must rise strictly and stay within 16 bits.
        bool envOk = env.nodes.size() <= 25 && env.sustain < static_cast<int>(env.nodes.size());
        for (size_t i = 0; envOk && i < env.nodes.size(); i++) {
            envOk = env.nodes[i].value >= 0 && env.nodes[i].value <= 64 && env.nodes[i].tick >= 0 &&
                    env.nodes[i].tick <= 0xFFFF &&
                    (i == 0 || env.nodes[i].tick > env.nodes[i - 1].tick);
        }
        if (!sampleOk || !envOk || ins.fadeout < 0 || ins.fadeout > 1024 || ins.globalVolume < 0 ||
            ins.globalVolume > 128) {
            // Instrument faults share the bad-sample answer.
            return song::WRITE_BAD_SAMPLE;
        }
    }
    return song::WRITE_OK;
}
} // namespace

int checkSong(const Song &s, const FormatLimits &limits) {
    // Song-wide values are checked first, and any value out of range is reported as unsupported.
    if (s.speed < 1 || s.speed > 255 || s.tempo < 32 || s.tempo > 255 || s.globalVolume < 0 ||
        s.globalVolume > 128 || s.mixVolume < 0 || s.mixVolume > 128) {
        return song::WRITE_UNSUPPORTED;
    }
    // The steps run in the order channels, orders, samples, instruments, patterns. Each runs only
    // if all before it passed, so the answer is the first fault in that order.
    int r = checkChannels(s, limits);
    if (r == song::WRITE_OK) {
        r = checkOrders(s, limits);
    }
    if (r == song::WRITE_OK) {
        r = checkSamples(s, limits);
    }
    if (r == song::WRITE_OK) {
        r = checkInstruments(s, limits);
    }
    if (r == song::WRITE_OK) {
        r = checkPatterns(s, limits);
    }
    return r;
}
