// Patterns are compared whole; the order list names the first equal one.
#include "tools/music/Arranger.h"

#include "tools/music/MusicTuning.h"

// Cells are stored row-major, one row of channels after another, and start as default Cells.
Arranger::Arranger(int channels, int bars)
    : channels_(channels), rows_(bars * musictuning::ROWS_PER_BAR),
      cells_(static_cast<size_t>(rows_) * channels) {}

void Arranger::fail(const std::string &why) {
    // Later errors are dropped, so the message names the first bad write.
    if (error_.empty()) {
        error_ = why;
    }
}

Cell *Arranger::cell(int row, int channel) {
    if (row < 0 || row >= rows_ || channel < 0 || channel >= channels_) {
        fail("cell outside the grid: row " + std::to_string(row) + ", channel " +
             std::to_string(channel));
        return nullptr;
    }
    return &cells_[static_cast<size_t>(row) * channels_ + channel];
}

// This const overload cannot record an error, so outside the grid it just returns null.
const Cell *Arranger::cell(int row, int channel) const {
    if (row < 0 || row >= rows_ || channel < 0 || channel >= channels_) {
        return nullptr;
    }
    return &cells_[static_cast<size_t>(row) * channels_ + channel];
}

void Arranger::note(int row, int channel, int note, int instrument, int volume) {
    Cell *c = cell(row, channel);
    if (!c) {
        return;
    }
    c->note = note;
    c->instrument = instrument;
    c->volume = volume;
}

void Arranger::effect(int row, int channel, char effect, int param) {
    Cell *c = cell(row, channel);
    if (!c) {
        return;
    }
    c->effect = effect;
    c->param = param;
}

bool Arranger::hasNote(int row, int channel) const {
    const Cell *c = cell(row, channel);
    // A read outside the grid reports no note instead of failing.
    return c && c->note != song::NOTE_NONE;
}

void Arranger::toSong(Song &song) const {
    // Clearing first means a second call replaces the patterns and orders rather than appending to
    // them.
    song.patterns.clear();
    song.orders.clear();
    int size = musictuning::PATTERN_ROWS;
    for (int start = 0; start < rows_; start += size) {
        Pattern p(size, channels_);
        // When rows_ is not a multiple of the pattern size, the last pattern keeps default cells
        // after the grid's end.
        for (int r = 0; r < size && start + r < rows_; r++) {
            for (int ch = 0; ch < channels_; ch++) {
                p.at(r, ch) = cells_[static_cast<size_t>(start + r) * channels_ + ch];
            }
        }
        int index = static_cast<int>(song.patterns.size());
        // The search compares whole patterns. When nothing matches, index stays equal to the
        // pattern count, which means the new pattern is appended.
        for (size_t i = 0; i < song.patterns.size(); i++) {
            if (song.patterns[i] == p) {
                index = static_cast<int>(i);
                break;
            }
        }
        if (index == static_cast<int>(song.patterns.size())) {
            song.patterns.push_back(p);
        }
        song.orders.push_back(index);
    }
}
