// Voicing is a small exhaustive search: every ascending choice of chord notes
// in the range is scored by how far the voices move and how good the spacing
// is, and the best one wins (ties go to the first found, so it is repeatable).
#include "tools/music/Harmony.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {
struct Quality {
    const char *suffix;
    std::vector<int> tones;
    std::vector<int> colour;
};

// Longest suffixes first, so "m7b5" is not read as "m".
const std::vector<Quality> &qualities() {
    static const std::vector<Quality> table = {
        {"maj9", {0, 2, 4, 7, 11}, {4, 11}},
        {"m7b5", {0, 3, 6, 10}, {3, 6, 10}},
        {"7sus4", {0, 5, 7, 10}, {5, 10}},
        {"maj7", {0, 4, 7, 11}, {4, 11}},
        {"sus4", {0, 5, 7}, {5}},
        {"sus2", {0, 2, 7}, {2}},
        {"add9", {0, 2, 4, 7}, {2, 4}},
        {"dim", {0, 3, 6}, {3, 6}},
        {"m9", {0, 2, 3, 7, 10}, {3, 10}},
        {"m7", {0, 3, 7, 10}, {3, 10}},
        {"m6", {0, 3, 7, 9}, {3, 9}},
        {"9", {0, 2, 4, 7, 10}, {4, 10}},
        {"7", {0, 4, 7, 10}, {4, 10}},
        {"6", {0, 4, 7, 9}, {4, 9}},
        {"m", {0, 3, 7}, {3}},
        {"", {0, 4, 7}, {4}},
    };
    return table;
}

// The pitch classes a voicing of `voices` notes uses: the colour tones, then
// root, fifth and the rest; when voices remain, the root and fifth again (a
// doubled third or seventh sounds heavy).
std::vector<int> choosePitchClasses(const Chord &c, int voices) {
    std::vector<int> order = c.colour;
    for (int iv : {0, 7}) {
        if (std::find(c.tones.begin(), c.tones.end(), iv) != c.tones.end() &&
            std::find(order.begin(), order.end(), iv) == order.end()) {
            order.push_back(iv);
        }
    }
    for (int iv : c.tones) {
        if (std::find(order.begin(), order.end(), iv) == order.end()) {
            order.push_back(iv);
        }
    }
    std::vector<int> doubled = {0};
    if (std::find(c.tones.begin(), c.tones.end(), 7) != c.tones.end()) {
        doubled.push_back(7);
    }
    std::vector<int> chosen;
    for (int i = 0; static_cast<int>(chosen.size()) < voices; i++) {
        int iv = i < static_cast<int>(order.size()) ? order[i]
                                                    : doubled[(i - order.size()) % doubled.size()];
        chosen.push_back((c.root + iv) % 12);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// Below middle C close intervals sound muddy.
constexpr int LOW_REGISTER = 60;

// Lower is better: voice movement, or distance from the middle of the range
// when there is nothing to follow; seconds between voices cost extra (more
// in the low register), and so do wide gaps and a wide spread.
int score(const std::vector<int> &v, const std::vector<int> &previous, int low, int high) {
    int s = 0;
    if (previous.size() == v.size()) {
        for (size_t i = 0; i < v.size(); i++) {
            s += 2 * std::abs(v[i] - previous[i]);
        }
    } else {
        int centre = (low + high) / 2;
        s += std::abs((v.front() + v.back()) / 2 - centre);
    }
    for (size_t i = 1; i < v.size(); i++) {
        int gap = v[i] - v[i - 1];
        s += gap == 1 ? 12 : (gap == 2 ? 3 : 0);
        s += gap <= 2 && v[i - 1] < LOW_REGISTER ? 12 : 0;
        s += gap > 9 ? gap - 9 : 0;
    }
    for (size_t i = 0; i < v.size(); i++) {
        for (size_t j = i + 1; j < v.size(); j++) {
            // A note a minor ninth (or second) above another grates.
            s += (v[j] - v[i]) % 12 == 1 ? 20 : 0;
        }
    }
    int span = v.back() - v.front();
    s += span > 14 ? span - 14 : 0;
    return s;
}

std::vector<int> sortedPitchClasses(const std::vector<int> &notes) {
    std::vector<int> pcs;
    for (int n : notes) {
        pcs.push_back(n % 12);
    }
    std::sort(pcs.begin(), pcs.end());
    return pcs;
}

void search(const std::vector<int> &candidates, size_t from, int voices,
            const std::vector<int> &wanted, std::vector<int> &current,
            const std::vector<int> &previous, int low, int high, std::vector<int> &best,
            int &bestScore) {
    if (static_cast<int>(current.size()) == voices) {
        if (sortedPitchClasses(current) == wanted) {
            int s = score(current, previous, low, high);
            if (best.empty() || s < bestScore) {
                best = current;
                bestScore = s;
            }
        }
        return;
    }
    for (size_t i = from; i < candidates.size(); i++) {
        current.push_back(candidates[i]);
        search(candidates, i + 1, voices, wanted, current, previous, low, high, best, bestScore);
        current.pop_back();
    }
}
} // namespace

namespace harmony {
int parsePitchClass(const std::string &text) {
    static const std::map<char, int> letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                {'G', 7}, {'A', 9}, {'B', 11}};
    if (text.empty() || letters.count(text[0]) == 0 || text.size() > 2) {
        return -1;
    }
    int pc = letters.at(text[0]);
    if (text.size() == 2) {
        if (text[1] != '#' && text[1] != 'b') {
            return -1;
        }
        pc += text[1] == '#' ? 1 : -1;
    }
    return (pc + 12) % 12;
}

std::string noteName(int midiNote) {
    static const char *NAMES[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                    "F#", "G",  "G#", "A",  "A#", "B"};
    return std::string(NAMES[midiNote % 12]) + std::to_string(midiNote / 12 - 1);
}

int parseNote(const std::string &text) {
    size_t digits = text.find_first_of("0123456789");
    if (digits == std::string::npos || digits == 0 || digits + 1 != text.size()) {
        return -1;
    }
    int pc = parsePitchClass(text.substr(0, digits));
    if (pc < 0) {
        return -1;
    }
    // Written letter and accidental decide the octave: "B#3" is C4's pitch.
    int letterPc = parsePitchClass(text.substr(0, 1));
    int shift = pc - letterPc;
    shift = shift > 6 ? shift - 12 : (shift < -6 ? shift + 12 : shift);
    return 12 * (text[digits] - '0' + 1) + letterPc + shift;
}

bool parseChord(const std::string &text, Chord &chord) {
    std::string body = text;
    std::string bassName;
    size_t slash = text.find('/');
    if (slash != std::string::npos) {
        body = text.substr(0, slash);
        bassName = text.substr(slash + 1);
    }
    size_t rootLength = body.size() > 1 && (body[1] == '#' || body[1] == 'b') ? 2 : 1;
    int root = parsePitchClass(body.substr(0, rootLength));
    if (root < 0) {
        return false;
    }
    std::string suffix = body.substr(rootLength);
    for (const Quality &q : qualities()) {
        if (suffix == q.suffix) {
            chord.root = root;
            chord.tones = q.tones;
            chord.colour = q.colour;
            chord.bass = bassName.empty() ? root : parsePitchClass(bassName);
            return chord.bass >= 0;
        }
    }
    return false;
}

int noteAtOrAbove(int pitchClass, int low) {
    int n = low;
    while ((n % 12 + 12) % 12 != pitchClass) {
        n++;
    }
    return n;
}

std::vector<int> voice(const Chord &chord, int voices, int low, int high,
                       const std::vector<int> &previous) {
    std::vector<int> wanted = choosePitchClasses(chord, voices);
    std::vector<int> candidates;
    for (int n = low; n <= high; n++) {
        if (std::find(wanted.begin(), wanted.end(), n % 12) != wanted.end()) {
            candidates.push_back(n);
        }
    }
    std::vector<int> current;
    std::vector<int> best;
    int bestScore = 0;
    search(candidates, 0, voices, wanted, current, previous, low, high, best, bestScore);
    return best;
}

std::vector<int> chordTonesFrom(const Chord &chord, int low, int count) {
    std::vector<int> notes;
    for (int n = low; static_cast<int>(notes.size()) < count; n++) {
        int iv = ((n - chord.root) % 12 + 12) % 12;
        if (std::find(chord.tones.begin(), chord.tones.end(), iv) != chord.tones.end()) {
            notes.push_back(n);
        }
    }
    return notes;
}
} // namespace harmony
