// Arranger: a whole piece on one long grid of rows by channels.
//
// The composer writes anywhere on the grid in musical time (a row is a
// sixteenth note); only at the end is the grid cut into patterns of
// musictuning::PATTERN_ROWS rows, and a pattern equal to an earlier one is
// shared through the order list, so repeated sections cost nothing. Writing
// outside the grid is recorded as the arranger's first error rather than
// asserted, so a faulty score fails the generator with a message.
#pragma once

#include "tools/music/Song.h"

#include <string>

class Arranger {
public:
    Arranger(int channels, int bars);
    Arranger(const Arranger &) = delete;
    Arranger &operator=(const Arranger &) = delete;

    int rows() const { return rows_; }
    int channels() const { return channels_; }
    bool ok() const { return error_.empty(); }
    const std::string &error() const { return error_; }
    // Records `why` unless an earlier error is already recorded.
    void fail(const std::string &why);

    // The cell, or null (and an error) outside the grid.
    Cell *cell(int row, int channel);
    const Cell *cell(int row, int channel) const;
    void note(int row, int channel, int note, int instrument, int volume);
    void effect(int row, int channel, char effect, int param);
    // Whether a note starts or stops in the cell.
    bool hasNote(int row, int channel) const;

    // Fills the song's patterns and order list from the grid.
    void toSong(Song &song) const;

private:
    int channels_;
    int rows_;
    std::vector<Cell> cells_;
    std::string error_;
};
