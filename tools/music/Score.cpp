// Every line is first turned into tokens with their rows; then one pass per
// line writes its notes. A note's span (used for vibrato and releases) runs
// to the next token that is not a hold.
#include "tools/music/Score.h"

#include "tools/music/MusicTuning.h"

#include <algorithm>
#include <cstdlib>

using musictuning::ROWS_PER_BAR;

namespace {
// Keeps a computed level within 0 to song::VOLUME_MAX, so an accent cannot overflow and an offbeat
// cut cannot go below silence.
int clampVolume(int v) {
    return std::max(0, std::min(song::VOLUME_MAX, v));
}

bool isHold(const std::string &text) {
    return text == ".";
}

// Where each token starts and where the sound it begins stops: the next
// token that is not a hold.
struct Placed {
    int start;
    // First row after the sound begun at `start`; for a hold it equals the span end of the token
    // it extends.
    int spanEnd;
};

// Two passes: the first lays tokens end to end from firstRow, the second walks backwards carrying
// the start of the latest non-hold token. Example: "A:4 .:4 B:8" from row 0 gives starts 0, 4, 8
// and span ends 8, 8, 16, so A's vibrato or release covers the hold.
template <typename T> std::vector<Placed> place(const std::vector<T> &tokens, int firstRow) {
    std::vector<Placed> out(tokens.size());
    int row = firstRow;
    for (size_t i = 0; i < tokens.size(); i++) {
        out[i].start = row;
        row += tokens[i].rows;
    }
    int end = row;
    for (size_t i = tokens.size(); i-- > 0;) {
        out[i].spanEnd = end;
        if (!isHold(tokens[i].text)) {
            end = out[i].start;
        }
    }
    return out;
}

} // namespace

// The grid is sized from the channel and bar counts; every writer below places its notes on it by
// absolute row.
Score::Score(int channels, int bars) : grid_(channels, bars) {}

// Each word is "text:rows" with an optional trailing '!' or '?' on the text, such as "A5!:4". On a
// fault the grid records an error and the result is empty, so callers then write nothing.
std::vector<Score::Token> Score::tokenize(const std::string &line) {
    std::vector<Token> tokens;
    size_t pos = 0;
    int barRows = 0;
    // Bar lengths are checked only in lines that use bar lines; a line without any may run to any
    // length.
    bool barLines = line.find('|') != std::string::npos;
    while (pos < line.size()) {
        size_t end = line.find_first_of(" |", pos);
        end = end == std::string::npos ? line.size() : end;
        std::string word = line.substr(pos, end - pos);
        if (!word.empty()) {
            Token t;
            size_t colon = word.find(':');
            if (colon != std::string::npos) {
                // A word without a colon keeps the Token's default row count; a count below 1 is
                // refused just below.
                t.rows = std::atoi(word.c_str() + colon + 1);
                word = word.substr(0, colon);
            }
            if (!word.empty() && (word.back() == '!' || word.back() == '?')) {
                t.mark = word.back();
                word.pop_back();
            }
            t.text = word;
            if (t.rows < 1 || word.empty()) {
                grid_.fail("bad token in \"" + line + "\"");
                return {};
            }
            barRows += t.rows;
            tokens.push_back(t);
        }
        // Each bar line closes a bar that must hold exactly 16 rows, so two bar lines with nothing
        // between fail as a bar of 0 rows.
        if (end < line.size() && line[end] == '|') {
            if (barRows != ROWS_PER_BAR) {
                grid_.fail("a bar of " + std::to_string(barRows) + " rows in \"" + line + "\"");
                return {};
            }
            barRows = 0;
        }
        pos = end + 1;
    }
    // A line may end on a bar line or on a full bar; a shorter final bar is a fault.
    if (barLines && barRows != 0 && barRows != ROWS_PER_BAR) {
        grid_.fail("a last bar of " + std::to_string(barRows) + " rows in \"" + line + "\"");
        return {};
    }
    return tokens;
}

// Cycles the pattern until `rows` are filled, cutting the last token short: "C:10" filling 16 rows
// gives C:10 then C:6. An empty pattern, as after a tokenize fault, gives nothing.
std::vector<Score::Token> Score::repeatToFill(const std::vector<Token> &pattern, int rows) {
    std::vector<Token> out;
    if (pattern.empty()) {
        return out;
    }
    int filled = 0;
    for (size_t i = 0; filled < rows; i = (i + 1) % pattern.size()) {
        Token t = pattern[i];
        t.rows = std::min(t.rows, rows - filled);
        filled += t.rows;
        out.push_back(t);
    }
    return out;
}

// Adds the accent for '!', takes off the soft amount for '?', and lowers every note off the beat.
// Example: a flute at 44 with offbeat 3 plays 44 on row 4 and 41 on row 2.
int Score::volumeAt(int row, char mark, const Touch &t) const {
    int v = t.volume;
    v += mark == '!' ? t.accent : (mark == '?' ? -t.soft : 0);
    v -= row % musictuning::ROWS_PER_BEAT != 0 ? t.offbeat : 0;
    return clampVolume(v);
}

// Each bar's chord names share its 16 rows evenly: "C7sus4 C7" puts the second chord on row 8 of
// the bar, and three names land on rows 0, 5 and 10.
void Score::chords(int bar, const std::string &progression) {
    int row = bar * ROWS_PER_BAR;
    size_t pos = 0;
    // The `<=` lets the text after the final bar line be read; an empty segment there adds no bar.
    while (pos <= progression.size()) {
        size_t end = progression.find('|', pos);
        end = end == std::string::npos ? progression.size() : end;
        std::vector<std::string> names;
        std::string barText = progression.substr(pos, end - pos);
        size_t p = 0;
        while (p < barText.size()) {
            size_t e = barText.find(' ', p);
            e = e == std::string::npos ? barText.size() : e;
            if (e > p) {
                names.push_back(barText.substr(p, e - p));
            }
            p = e + 1;
        }
        for (size_t i = 0; i < names.size(); i++) {
            ChordSpan span;
            span.row = row + static_cast<int>(i) * ROWS_PER_BAR / static_cast<int>(names.size());
            if (!harmony::parseChord(names[i], span.chord)) {
                grid_.fail("unknown chord \"" + names[i] + "\"");
                return;
            }
            // A later call may restate a row's chord; the old one is dropped so each row holds at
            // most one.
            chords_.erase(std::remove_if(chords_.begin(), chords_.end(),
                                         [&](const ChordSpan &c) { return c.row == span.row; }),
                          chords_.end());
            chords_.push_back(span);
        }
        row += names.empty() ? 0 : ROWS_PER_BAR;
        pos = end + 1;
    }
    // chordIndexAt scans in order and stops at the first later row, so the list must stay sorted.
    std::sort(chords_.begin(), chords_.end(),
              [](const ChordSpan &a, const ChordSpan &b) { return a.row < b.row; });
}

// The last chord starting at or before `row`, or -1 before the first chord.
int Score::chordIndexAt(int row) const {
    int found = -1;
    for (size_t i = 0; i < chords_.size() && chords_[i].row <= row; i++) {
        found = static_cast<int>(i);
    }
    return found;
}

const Chord *Score::chordAt(int row) const {
    int i = chordIndexAt(row);
    return i < 0 ? nullptr : &chords_[i].chord;
}

void Score::releaseAt(int row, int end, int channel, const Touch &t) {
    // A release never replaces a note that starts in the same cell.
    int last = grid_.rows() - 1;
    // A release asked for past the last row, such as at the row count when a stretch ends with the
    // piece, lands in the last row.
    int r = std::min(row, last);
    if (t.releaseSlide != 0) {
        // Without envelopes: slide the volume down, then cut what is left.
        for (; r < end && r < row + 2 && r < last; r++) {
            grid_.effect(r, channel, 'D', t.releaseSlide);
        }
    }
    // Here r is the row after the slides: from row 10 with end 16, slides go on rows 10 and 11 and
    // the cut on 12; with end 11 the cut falls on row 11, where a note already there is left in
    // place.
    if (!grid_.hasNote(r, channel)) {
        grid_.note(r, channel, t.releaseSlide != 0 ? song::NOTE_CUT : song::NOTE_OFF, 0,
                   song::VOLUME_NONE);
    }
}

void Score::vibratoOver(int row, int end, int channel, const Touch &t) {
    if (t.vibrato == 0) {
        return;
    }
    // The vibrato effect is repeated on every row from the delay to the span's end, holds
    // included, since a tracker effect lasts only its own row.
    for (int r = row + t.vibratoDelay; r < end; r++) {
        grid_.effect(r, channel, 'H', t.vibrato);
    }
}

// Notes go at their placed rows, shifted by the touch's transpose; "-" releases, "^" cuts at once
// and "." lets the sound go on.
void Score::melody(int channel, int bar, const std::string &line, const Touch &t) {
    std::vector<Token> tokens = tokenize(line);
    std::vector<Placed> at = place(tokens, bar * ROWS_PER_BAR);
    for (size_t i = 0; i < tokens.size(); i++) {
        const Token &tok = tokens[i];
        int row = at[i].start;
        if (isHold(tok.text)) {
            continue;
        }
        if (tok.text == "-") {
            releaseAt(row, at[i].spanEnd, channel, t);
        } else if (tok.text == "^") {
            grid_.note(row, channel, song::NOTE_CUT, 0, song::VOLUME_NONE);
        } else {
            int n = harmony::parseNote(tok.text);
            if (n < 0) {
                grid_.fail("unknown note \"" + tok.text + "\"");
                return;
            }
            grid_.note(row, channel, n + t.transpose, t.instrument, volumeAt(row, tok.mark, t));
            vibratoOver(row, at[i].spanEnd, channel, t);
        }
    }
}

// Each note that parses and has a chord at its row becomes the last chord tone, from those listed
// starting nine semitones down, that lies at least three semitones below it. Other tokens stay as
// they are, and the rebuilt line goes through melody.
void Score::harmony(int channel, int bar, const std::string &line, const Touch &t) {
    std::vector<Token> tokens = tokenize(line);
    std::vector<Placed> at = place(tokens, bar * ROWS_PER_BAR);
    std::string moved;
    for (size_t i = 0; i < tokens.size() && grid_.ok(); i++) {
        Token tok = tokens[i];
        int n = harmony::parseNote(tok.text);
        const Chord *c = chordAt(at[i].start);
        if (n >= 0 && c) {
            std::vector<int> below = harmony::chordTonesFrom(*c, n - 9, 7);
            int best = -1;
            for (int m : below) {
                if (m <= n - 3) {
                    best = m;
                }
            }
            tok.text = harmony::noteName(best);
        }
        // Mark and row count are written back in the form tokenize reads; the rebuilt line has no
        // bar lines, so its bars are not checked a second time.
        moved += tok.text + (tok.mark ? std::string(1, tok.mark) : "") + ":" +
                 std::to_string(tok.rows) + " ";
    }
    melody(channel, bar, moved, t);
}

// Spaces and bar lines only aid reading; the remaining steps repeat row by row for `bars` bars, so
// a step string not 16 long drifts against the bar.
void Score::drums(int channel, int bar, int bars, const std::string &pattern,
                  const std::vector<DrumHit> &kit) {
    std::string steps;
    for (char c : pattern) {
        if (c != ' ' && c != '|') {
            steps += c;
        }
    }
    if (steps.empty()) {
        grid_.fail("empty drum pattern");
        return;
    }
    int first = bar * ROWS_PER_BAR;
    for (int r = 0; r < bars * ROWS_PER_BAR; r++) {
        char c = steps[r % steps.size()];
        if (c == '.') {
            continue;
        }
        auto hit =
            std::find_if(kit.begin(), kit.end(), [c](const DrumHit &h) { return h.symbol == c; });
        if (hit == kit.end()) {
            grid_.fail(std::string("no drum for '") + c + "'");
            return;
        }
        grid_.note(first + r, channel, hit->note, hit->instrument, hit->volume);
    }
}

// Picks a bass pitch for one symbol from the chord sounding at `row`, counted up from `low`; -1
// after a fault.
int Score::bassNote(char symbol, int row, int low, int previous) {
    const Chord *c = chordAt(row);
    if (!c) {
        grid_.fail("bass before the first chord");
        return -1;
    }
    int bass = harmony::noteAtOrAbove(c->bass, low);
    int root = harmony::noteAtOrAbove(c->root, low);
    auto has = [c](int iv) {
        return std::find(c->tones.begin(), c->tones.end(), iv) != c->tones.end();
    };
    switch (symbol) {
    case 'R':
        return bass;
    case '8':
        return bass + 12;
    case '3':
        // The third falls back in order to a minor third, a fourth for a suspended chord, then a
        // second.
        return root + (has(4) ? 4 : has(3) ? 3 : has(5) ? 5 : 2);
    case '5':
        // The flat fifth is used only when the chord has one and no perfect fifth.
        return root + (has(6) && !has(7) ? 6 : 7);
    case '7':
        // The seventh prefers the minor one, then the major, then a sixth, else the octave.
        return root + (has(10) ? 10 : has(11) ? 11 : has(9) ? 9 : 12);
    case '<':
    case '>': {
        // Approach notes lead into the next chord's bass, '<' from a semitone below and '>' from a
        // whole tone above.
        int next = chordIndexAt(row) + 1;
        // After the last chord the piece starts again from its first.
        const Chord &to =
            next < static_cast<int>(chords_.size()) ? chords_[next].chord : chords_.front().chord;
        int target = harmony::noteAtOrAbove(to.bass, low) + (symbol == '<' ? -1 : 2);
        // The octave nearest to the note before it.
        while (previous >= 0 && target - previous > 6) {
            target -= 12;
        }
        while (previous >= 0 && previous - target > 6) {
            target += 12;
        }
        return target;
    }
    default:
        grid_.fail(std::string("unknown bass symbol '") + symbol + "'");
        return -1;
    }
}

void Score::bass(int channel, int bar, int bars, const std::string &pattern, const Touch &t,
                 int low) {
    std::vector<Token> tokens = repeatToFill(tokenize(pattern), bars * ROWS_PER_BAR);
    std::vector<Placed> at = place(tokens, bar * ROWS_PER_BAR);
    // The last bass pitch played, before transpose, used by the approach notes; -1 until the first
    // note.
    int previous = -1;
    for (size_t i = 0; i < tokens.size() && grid_.ok(); i++) {
        const Token &tok = tokens[i];
        int row = at[i].start;
        if (isHold(tok.text)) {
            continue;
        }
        if (tok.text == "-") {
            releaseAt(row, at[i].spanEnd, channel, t);
        } else if (tok.text == "^") {
            grid_.note(row, channel, song::NOTE_CUT, 0, song::VOLUME_NONE);
        } else if (tok.text.size() == 1) {
            int n = bassNote(tok.text[0], row, low, previous);
            if (n >= 0) {
                grid_.note(row, channel, n + t.transpose, t.instrument, volumeAt(row, tok.mark, t));
                previous = n;
            }
        } else {
            grid_.fail("unknown bass token \"" + tok.text + "\"");
        }
    }
}

// Every token acts on all the channels at once: "C" voices the chord at its row across them, one
// note per channel, while "-" and "^" end every voice.
void Score::comp(const std::vector<int> &channels, int bar, int bars, const std::string &pattern,
                 const Touch &t, int low, int high) {
    std::vector<Token> tokens = repeatToFill(tokenize(pattern), bars * ROWS_PER_BAR);
    std::vector<Placed> at = place(tokens, bar * ROWS_PER_BAR);
    std::vector<int> voicing;
    int voices = static_cast<int>(channels.size());
    for (size_t i = 0; i < tokens.size() && grid_.ok(); i++) {
        const Token &tok = tokens[i];
        int row = at[i].start;
        for (size_t v = 0; v < channels.size(); v++) {
            if (tok.text == "-") {
                releaseAt(row, at[i].spanEnd, channels[v], t);
            } else if (tok.text == "^") {
                grid_.note(row, channels[v], song::NOTE_CUT, 0, song::VOLUME_NONE);
            }
        }
        if (tok.text != "C") {
            if (!isHold(tok.text) && tok.text != "-" && tok.text != "^") {
                grid_.fail("unknown comp token \"" + tok.text + "\"");
            }
            continue;
        }
        // The previous voicing is handed to harmony::voice and then replaced; it starts empty on
        // each call, and a repeated "C" strikes the chord again.
        const Chord *c = chordAt(row);
        std::vector<int> next =
            c ? harmony::voice(*c, voices, low, high, voicing) : std::vector<int>();
        if (next.empty()) {
            grid_.fail("no voicing for a chord at row " + std::to_string(row));
            return;
        }
        voicing = next;
        for (int v = 0; v < voices; v++) {
            grid_.note(row, channels[v], voicing[v] + t.transpose, t.instrument,
                       volumeAt(row, tok.mark, t));
        }
    }
}

void Score::arpeggio(int channel, int bar, int bars, const std::string &pattern, const Touch &t,
                     int low) {
    std::vector<Token> tokens = repeatToFill(tokenize(pattern), bars * ROWS_PER_BAR);
    std::vector<Placed> at = place(tokens, bar * ROWS_PER_BAR);
    for (size_t i = 0; i < tokens.size() && grid_.ok(); i++) {
        const Token &tok = tokens[i];
        int row = at[i].start;
        if (isHold(tok.text)) {
            continue;
        }
        if (tok.text == "-") {
            releaseAt(row, at[i].spanEnd, channel, t);
            continue;
        }
        if (tok.text == "^") {
            grid_.note(row, channel, song::NOTE_CUT, 0, song::VOLUME_NONE);
            continue;
        }
        const Chord *c = chordAt(row);
        // A digit from 1 to 9 picks that entry from the nine chord tones listed from `low`; any
        // other token, or a row before the first chord, is a fault.
        int index = tok.text.size() == 1 ? tok.text[0] - '1' : -1;
        if (!c || index < 0 || index > 8) {
            grid_.fail("bad arpeggio token \"" + tok.text + "\"");
            return;
        }
        int n = harmony::chordTonesFrom(*c, low, 9)[index];
        grid_.note(row, channel, n + t.transpose, t.instrument, volumeAt(row, tok.mark, t));
    }
}

// Holds a stretch's chords on several channels, writing notes only where the chord changes.
void Score::pad(const std::vector<int> &channels, int bar, int bars, const Touch &t, int low,
                int high) {
    int first = bar * ROWS_PER_BAR;
    int end = first + bars * ROWS_PER_BAR;
    int voices = static_cast<int>(channels.size());
    std::vector<int> sounding;
    // -2 matches no chord index, so the chord sounding at `first` is played there even when it
    // began before `bar`.
    int lastChord = -2;
    for (int row = first; row < end && grid_.ok(); row++) {
        int index = chordIndexAt(row);
        if (index == lastChord || index < 0) {
            continue;
        }
        lastChord = index;
        std::vector<int> next = harmony::voice(chords_[index].chord, voices, low, high, sounding);
        if (next.empty()) {
            grid_.fail("no pad voicing at row " + std::to_string(row));
            return;
        }
        for (int v = 0; v < voices; v++) {
            // Only voices whose pitch changes are struck again; the others keep sounding across
            // the change.
            if (sounding.empty() || sounding[v] != next[v]) {
                grid_.note(row, channels[v], next[v] + t.transpose, t.instrument,
                           volumeAt(row, 0, t));
            }
        }
        sounding = next;
    }
    for (int v = 0; v < voices; v++) {
        // With a volume slide the release starts two rows early so the slide ends at the boundary;
        // otherwise the off lands on `end` itself unless a note is already there.
        releaseAt(end - (t.releaseSlide ? 2 : 0), end, channels[v], t);
    }
}

// Sets the speed with the 'A' effect on every row, long ticks on even rows and short on odd; on a
// channel of its own these share no cell with the slides and vibrato of the note channels.
void Score::swing(int channel, int longTicks, int shortTicks) {
    for (int row = 0; row < grid_.rows(); row++) {
        grid_.effect(row, channel, 'A', row % 2 == 0 ? longTicks : shortTicks);
    }
}
