// Replay files: what is written comes back the same, and a damaged file
// (empty, cut anywhere, another kind of file or version, absurd counts, bad
// runs, bytes after the end) is answered by its named fault, never a crash,
// a hang or a huge allocation.
#include "match/court/ReplayFile.h"
#include "tests/match/court/CourtKit.h"

#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using court::Replay;
using court::ReplayFault;
using court::ReplayFile;

namespace {
// A replay of a few hundred ticks with every kind of run: a long one, many
// short ones, every input combination on both sides.
Replay sampleReplay() {
    Replay r;
    r.date = 1767225600; // 2026-01-01
    r.fingerprint = 0x0123456789abcdefull;
    r.seed = 4242;
    r.players[0] = {"Ada", 255, 120, 0, 0};
    r.players[1] = {"Computer", 10, 20, 250, 1};
    for (int t = 0; t < 300; ++t) {
        court::TickInput in;
        in.side[0] = t < 200 ? courtkit::keys(false, true) : courtkit::keys(t % 2, false, true);
        court::SideInput::fromByte(static_cast<uint8_t>(t % 16), in.side[1]);
        r.ticks.push_back(in);
    }
    r.decided = true;
    r.finalScore[0] = 15;
    r.finalScore[1] = 9;
    r.finalHash = 0xfedcba9876543210ull;
    // Rules unlike the classic ones in every field the file keeps.
    r.rules.pointsToWin = 21;
    r.rules.winByTwo = false;
    r.rules.scoring = court::Scoring::RALLY_POINT;
    r.rules.touchesLimited = false;
    r.rules.startPoints[0] = 3;
    r.rules.aid[1] = court::Aid::BALL_MUCH_SLOWER;
    r.rules.speedPercent = 125;
    return r;
}

void expectSame(const Replay &a, const Replay &b) {
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.fingerprint, b.fingerprint);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_TRUE(a.rules == b.rules) << court::rulesSummary(b.rules);
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(a.players[side].name, b.players[side].name);
        EXPECT_EQ(a.players[side].red, b.players[side].red);
        EXPECT_EQ(a.players[side].green, b.players[side].green);
        EXPECT_EQ(a.players[side].blue, b.players[side].blue);
        EXPECT_EQ(a.players[side].type, b.players[side].type);
        EXPECT_EQ(a.finalScore[side], b.finalScore[side]);
    }
    ASSERT_EQ(a.ticks.size(), b.ticks.size());
    for (size_t t = 0; t < a.ticks.size(); ++t) {
        ASSERT_TRUE(a.ticks[t].side[0] == b.ticks[t].side[0]) << "tick " << t;
        ASSERT_TRUE(a.ticks[t].side[1] == b.ticks[t].side[1]) << "tick " << t;
    }
    EXPECT_EQ(a.decided, b.decided);
    EXPECT_EQ(a.finalHash, b.finalHash);
}

// Every read in these tests is made twice: whole, and as a list of
// replays reads it (summarize: the same checks, the inputs not kept). The
// two must agree on every file, good or damaged, so the list never calls
// a replay good that cannot be watched, nor the other way round.
ReplayFault decode(const std::vector<uint8_t> &bytes, Replay &out) {
    const ReplayFault fault = ReplayFile::decode(bytes.data(), bytes.size(), out);
    Replay summary;
    uint32_t ticks = 12345;
    const ReplayFault listed = ReplayFile::summarize(bytes.data(), bytes.size(), summary, ticks);
    EXPECT_EQ(listed, fault) << "the list reads the file otherwise";
    if (fault == ReplayFault::NONE && listed == ReplayFault::NONE) {
        EXPECT_TRUE(summary.ticks.empty());
        EXPECT_EQ(ticks, out.ticks.size());
        EXPECT_EQ(summary.date, out.date);
        EXPECT_EQ(summary.fingerprint, out.fingerprint);
        EXPECT_EQ(summary.seed, out.seed);
        EXPECT_TRUE(summary.rules == out.rules) << "the list names other rules";
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(summary.players[side].name, out.players[side].name);
            EXPECT_EQ(summary.players[side].red, out.players[side].red);
            EXPECT_EQ(summary.finalScore[side], out.finalScore[side]);
        }
        EXPECT_EQ(summary.decided, out.decided);
        EXPECT_EQ(summary.finalHash, out.finalHash);
    }
    return fault;
}

TEST(ReplayFile, WhatIsWrittenIsReadBack) {
    const Replay r = sampleReplay();
    std::vector<uint8_t> bytes = ReplayFile::encode(r);
    Replay back;
    ASSERT_EQ(decode(bytes, back), ReplayFault::NONE);
    expectSame(r, back);
    EXPECT_EQ(ReplayFile::encode(back), bytes);
}

TEST(ReplayFile, TheInputsAreRunLengthCoded) {
    Replay r = sampleReplay();
    // Fifteen minutes of one held key a side: two runs.
    r.ticks.assign(15 * 60 * 50, court::TickInput());
    for (court::TickInput &in : r.ticks) {
        in.side[0] = courtkit::keys(true, false);
    }
    std::vector<uint8_t> bytes = ReplayFile::encode(r);
    EXPECT_LT(bytes.size(), 100u);
    Replay back;
    ASSERT_EQ(decode(bytes, back), ReplayFault::NONE);
    expectSame(r, back);
}

// Values beyond what the file holds are kept within it: names cut to 32
// bytes, colours and kinds to a byte, scores to 16 bits.
TEST(ReplayFile, ValuesBeyondTheFieldsAreKeptWithinThem) {
    Replay r = sampleReplay();
    r.players[0].name = std::string(40, 'n');
    r.players[1].name = "";
    r.players[0].red = 300;
    r.players[0].green = -5;
    r.players[1].type = 7;
    r.finalScore[0] = 70000;
    r.finalScore[1] = -1;
    r.date = -86400;
    r.decided = false;
    Replay back;
    ASSERT_EQ(decode(ReplayFile::encode(r), back), ReplayFault::NONE);
    EXPECT_EQ(back.players[0].name, std::string(32, 'n'));
    EXPECT_EQ(back.players[1].name, "");
    EXPECT_EQ(back.players[0].red, 255);
    EXPECT_EQ(back.players[0].green, 0);
    EXPECT_EQ(back.players[1].type, 7);
    EXPECT_EQ(back.finalScore[0], 65535);
    EXPECT_EQ(back.finalScore[1], 0);
    EXPECT_EQ(back.date, -86400);
    EXPECT_FALSE(back.decided);
}

TEST(ReplayFile, AReplayWithoutTicksAndTheLongestAllowedOneAreReplays) {
    Replay r = sampleReplay();
    r.ticks.clear();
    Replay back;
    ASSERT_EQ(decode(ReplayFile::encode(r), back), ReplayFault::NONE);
    EXPECT_TRUE(back.ticks.empty());
    r.ticks.assign(ReplayFile::MOST_TICKS, court::TickInput());
    ASSERT_EQ(decode(ReplayFile::encode(r), back), ReplayFault::NONE);
    EXPECT_EQ(back.ticks.size(), ReplayFile::MOST_TICKS);
}

// A match longer than any replay may be (a match left running for hours) is
// kept as its first six hours: still a replay that reads back.
TEST(ReplayFile, AMatchLongerThanAReplayKeepsItsFirstTicks) {
    Replay r = sampleReplay();
    r.ticks.assign(ReplayFile::MOST_TICKS + 5, court::TickInput());
    r.ticks[ReplayFile::MOST_TICKS - 1].side[0].jump = true;
    r.ticks[ReplayFile::MOST_TICKS + 2].side[1].serve = true;
    Replay back;
    ASSERT_EQ(decode(ReplayFile::encode(r), back), ReplayFault::NONE);
    ASSERT_EQ(back.ticks.size(), ReplayFile::MOST_TICKS);
    EXPECT_TRUE(back.ticks.back().side[0].jump);
    EXPECT_FALSE(back.ticks.back().side[1].serve);
}

// Where each field of the sample replay begins (its name has 3 bytes, the
// right player's 8; the rules block is a length byte and ten bytes).
struct Field {
    const char *name;
    size_t at;
};
const Field FIELDS[] = {
    {"magic", 0},              {"version", 4},
    {"date", 6},               {"fingerprint", 14},
    {"seed", 22},              {"rules length", 26},
    {"rules", 27},             {"left name length", 37},
    {"left name", 38},         {"left colour", 41},
    {"left kind", 44},         {"right name length", 45},
    {"right name", 46},        {"right colour", 54},
    {"right kind", 57},        {"tick count", 58},
    {"decided", 62},           {"scores", 63},
    {"final hash", 67},        {"left runs", 75},
};
constexpr size_t RULES_AT = 26;
constexpr size_t TICKS_AT = 58;
constexpr size_t DECIDED_AT = 62;
constexpr size_t RUNS_AT = 75;

TEST(DamagedReplay, TheFieldsLieWhereTheLayoutSays) {
    std::vector<uint8_t> bytes = ReplayFile::encode(sampleReplay());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "JJRP");
    EXPECT_EQ(bytes[4] | bytes[5] << 8, ReplayFile::VERSION);
    EXPECT_EQ(bytes[RULES_AT], court::RulesTuning::encodedSize);
    const std::vector<uint8_t> rules = court::encodeRules(sampleReplay().rules);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 27, bytes.begin() + 37), rules);
    EXPECT_EQ(bytes[37], 3);
    EXPECT_EQ(std::string(bytes.begin() + 38, bytes.begin() + 41), "Ada");
    EXPECT_EQ(bytes[45], 8);
    EXPECT_EQ(bytes[TICKS_AT] | bytes[TICKS_AT + 1] << 8, 300);
    EXPECT_EQ(bytes[DECIDED_AT], 1);
    // The left side's first run: "right" held for 200 ticks, a long run
    // (its length less 16 follows); then one-tick runs in one byte each.
    EXPECT_EQ(bytes[RUNS_AT], 2);
    EXPECT_EQ(bytes[RUNS_AT + 1], 0x80 | (184 & 0x7F));
    EXPECT_EQ(bytes[RUNS_AT + 2], 184 >> 7);
    EXPECT_EQ(bytes[RUNS_AT + 3], 0x10 | 4) << "jump alone for one tick";
    EXPECT_EQ(bytes[RUNS_AT + 4], 0x10 | 5) << "jump and left for one tick";
}

// Short runs take one byte: a side that changes its keys every tick costs a
// byte a tick, and one that changes them every few ticks less.
TEST(ReplayFile, ShortRunsTakeOneByte) {
    Replay r = sampleReplay();
    r.ticks.clear();
    const size_t header = ReplayFile::encode(r).size();
    r.ticks.assign(1500, court::TickInput());
    for (size_t t = 0; t < r.ticks.size(); ++t) {
        r.ticks[t].side[0] = courtkit::keys((t / 3) % 2 == 0, (t / 3) % 2 == 1);
    }
    const std::vector<uint8_t> bytes = ReplayFile::encode(r);
    // 500 runs of three ticks on the left, a byte each; one long run on the
    // right: its byte and 1484 in two bytes.
    EXPECT_EQ(bytes.size(), header + 500 + 3);
    Replay back;
    ASSERT_EQ(decode(bytes, back), ReplayFault::NONE);
    expectSame(r, back);
}

// A file cut short anywhere is "cut short" (within the magic it cannot be
// told from another kind of file), and the replay asked for is left alone.
TEST(DamagedReplay, AFileCutAnywhereIsTruncated) {
    const std::vector<uint8_t> whole = ReplayFile::encode(sampleReplay());
    for (const Field &f : FIELDS) {
        for (size_t into : {size_t{0}, size_t{1}}) {
            const size_t cut = f.at + into;
            if (cut == 0) {
                continue;
            }
            std::vector<uint8_t> bytes(whole.begin(), whole.begin() + cut);
            Replay out = sampleReplay();
            out.seed = 1;
            const ReplayFault expected =
                cut < 4 ? ReplayFault::NOT_A_REPLAY : ReplayFault::TRUNCATED;
            EXPECT_EQ(decode(bytes, out), expected) << "cut " << into << " into " << f.name;
            EXPECT_EQ(out.seed, 1u) << "cut into " << f.name;
        }
    }
    for (size_t cut = 4; cut < whole.size(); ++cut) {
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + cut);
        Replay out;
        ASSERT_EQ(decode(bytes, out), ReplayFault::TRUNCATED) << "cut after " << cut << " bytes";
    }
}

struct DamageCase {
    const char *what;
    std::function<void(std::vector<uint8_t> &)> damage;
    ReplayFault fault;
};

class Damaged : public testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, IsAnsweredByItsFault) {
    std::vector<uint8_t> bytes = ReplayFile::encode(sampleReplay());
    GetParam().damage(bytes);
    Replay out;
    out.seed = 1;
    EXPECT_EQ(decode(bytes, out), GetParam().fault);
    EXPECT_EQ(out.seed, 1u) << "a damaged file leaves the replay alone";
    EXPECT_NE(std::string(ReplayFile::describe(GetParam().fault)), "");
}

// Little-endian numbers written into the bytes.
void put(std::vector<uint8_t> &b, size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// The sample with one side's runs replaced by `runs` (the right side's
// when `right`).
void replaceRuns(std::vector<uint8_t> &b, bool right, std::vector<uint8_t> runs) {
    // The sample's left side is a long run (2 for 200 ticks) and then
    // one-tick runs; find where the right side begins by decoding the left.
    size_t at = RUNS_AT;
    uint32_t covered = 0;
    while (covered < 300) {
        uint32_t run = b[at++] >> 4;
        if (run == 0) {
            uint32_t longer = 0;
            int shift = 0;
            while (b[at] & 0x80) {
                longer |= (b[at++] & 0x7Fu) << shift;
                shift += 7;
            }
            longer |= static_cast<uint32_t>(b[at++]) << shift;
            run = 16 + longer;
        }
        covered += run;
    }
    if (right) {
        b.resize(at);
    } else {
        std::vector<uint8_t> rest(b.begin() + static_cast<long>(at), b.end());
        b.resize(RUNS_AT);
        runs.insert(runs.end(), rest.begin(), rest.end());
    }
    b.insert(b.end(), runs.begin(), runs.end());
}

INSTANTIATE_TEST_SUITE_P(Table, Damaged,
                         testing::Values(
                             DamageCase{"empty", [](std::vector<uint8_t> &b) { b.clear(); },
                                        ReplayFault::EMPTY},
                             DamageCase{"another kind of file",
                                        [](std::vector<uint8_t> &b) { b[3] = 'Q'; },
                                        ReplayFault::NOT_A_REPLAY},
                             DamageCase{"a picture",
                                        [](std::vector<uint8_t> &b) {
                                            b.assign({0x89, 'P', 'N', 'G'});
                                        },
                                        ReplayFault::NOT_A_REPLAY},
                             DamageCase{"a future version",
                                        [](std::vector<uint8_t> &b) {
                                            put(b, 4, ReplayFile::VERSION + 1, 2);
                                        },
                                        ReplayFault::OTHER_VERSION},
                             DamageCase{"version 0",
                                        [](std::vector<uint8_t> &b) { put(b, 4, 0, 2); },
                                        ReplayFault::OTHER_VERSION},
                             DamageCase{"a future version cut after its number",
                                        [](std::vector<uint8_t> &b) {
                                            put(b, 4, 0xFFFF, 2);
                                            b.resize(6);
                                        },
                                        ReplayFault::OTHER_VERSION},
                             DamageCase{"an absurd tick count",
                                        [](std::vector<uint8_t> &b) { put(b, TICKS_AT, 0xFFFFFFFF, 4); },
                                        ReplayFault::TOO_LONG},
                             DamageCase{"one tick too many for any match",
                                        [](std::vector<uint8_t> &b) {
                                            put(b, TICKS_AT, ReplayFile::MOST_TICKS + 1, 4);
                                        },
                                        ReplayFault::TOO_LONG},
                             DamageCase{"fewer ticks than the runs cover",
                                        [](std::vector<uint8_t> &b) { put(b, TICKS_AT, 299, 4); },
                                        ReplayFault::DAMAGED},
                             DamageCase{"more ticks than the runs cover",
                                        [](std::vector<uint8_t> &b) { put(b, TICKS_AT, 301, 4); },
                                        ReplayFault::TRUNCATED},
                             DamageCase{"no rules bytes",
                                        [](std::vector<uint8_t> &b) {
                                            b[RULES_AT] = 0;
                                            b.erase(b.begin() + RULES_AT + 1,
                                                    b.begin() + RULES_AT + 11);
                                        },
                                        ReplayFault::DAMAGED},
                             DamageCase{"a rules block one byte longer",
                                        [](std::vector<uint8_t> &b) {
                                            b[RULES_AT] = 11;
                                            b.insert(b.begin() + RULES_AT + 11, 0);
                                        },
                                        ReplayFault::DAMAGED},
                             DamageCase{"a rules length running into the names",
                                        [](std::vector<uint8_t> &b) { b[RULES_AT] = 200; },
                                        ReplayFault::DAMAGED},
                             DamageCase{"a rules length past the end of the file",
                                        [](std::vector<uint8_t> &b) {
                                            b.resize(RULES_AT + 5);
                                            b[RULES_AT] = 10;
                                        },
                                        ReplayFault::TRUNCATED},
                             DamageCase{"rules of another encoding",
                                        [](std::vector<uint8_t> &b) { b[RULES_AT + 1] = 2; },
                                        ReplayFault::DAMAGED},
                             DamageCase{"points to win of no step",
                                        [](std::vector<uint8_t> &b) { b[RULES_AT + 2] = 16; },
                                        ReplayFault::DAMAGED},
                             DamageCase{"scoring of no kind",
                                        [](std::vector<uint8_t> &b) { b[RULES_AT + 4] = 2; },
                                        ReplayFault::DAMAGED},
                             DamageCase{"start points reaching the points to win",
                                        [](std::vector<uint8_t> &b) { b[RULES_AT + 6] = 21; },
                                        ReplayFault::DAMAGED},
                             DamageCase{"an aid of no step",
                                        [](std::vector<uint8_t> &b) { b[RULES_AT + 9] = 5; },
                                        ReplayFault::DAMAGED},
                             DamageCase{"a speed of no step",
                                        [](std::vector<uint8_t> &b) { b[RULES_AT + 10] = 99; },
                                        ReplayFault::DAMAGED},
                             DamageCase{"a name longer than 32 bytes",
                                        [](std::vector<uint8_t> &b) { b[37] = 33; },
                                        ReplayFault::DAMAGED},
                             DamageCase{"decided neither yes nor no",
                                        [](std::vector<uint8_t> &b) { b[DECIDED_AT] = 2; },
                                        ReplayFault::DAMAGED},
                             DamageCase{"a long run overshooting the ticks",
                                        [](std::vector<uint8_t> &b) {
                                            replaceRuns(b, true, {0, 0x9D, 0x02});
                                        },
                                        ReplayFault::DAMAGED},
                             DamageCase{
                                 "a short run overshooting the ticks",
                                 [](std::vector<uint8_t> &b) {
                                     std::vector<uint8_t> runs = {0, 0x98, 0x02}; // 296 ticks
                                     runs.push_back(0x53);                        // and 5 more
                                     replaceRuns(b, true, runs);
                                 },
                                 ReplayFault::DAMAGED},
                             DamageCase{"a long run whose length passes 32 bits",
                                        [](std::vector<uint8_t> &b) {
                                            replaceRuns(b, true, {0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
                                        },
                                        ReplayFault::DAMAGED},
                             DamageCase{"a run length of more than 32 bits",
                                        [](std::vector<uint8_t> &b) {
                                            replaceRuns(b, true, {0, 0x9C, 0x82, 0x80, 0x80, 0x10});
                                        },
                                        ReplayFault::DAMAGED},
                             DamageCase{"a run length that never ends",
                                        [](std::vector<uint8_t> &b) {
                                            replaceRuns(
                                                b, true,
                                                {0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
                                        },
                                        ReplayFault::DAMAGED},
                             DamageCase{
                                 "a byte after the end",
                                 [](std::vector<uint8_t> &b) { b.push_back(0); },
                                 ReplayFault::DAMAGED},
                             DamageCase{"a whole second replay after the end",
                                        [](std::vector<uint8_t> &b) {
                                            std::vector<uint8_t> again = b;
                                            b.insert(b.end(), again.begin(), again.end());
                                        },
                                        ReplayFault::DAMAGED}),
                         [](const testing::TestParamInfo<DamageCase> &i) {
                             std::string n = i.param.what;
                             for (char &ch : n) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return n;
                         });

// Rule sets written and read back, each as the list reads it too.
TEST(ReplayFile, EveryRuleSetIsReadBack) {
    std::vector<court::MatchRules> sets(6);
    sets[1].pointsToWin = 5;
    sets[1].scoring = court::Scoring::RALLY_POINT;
    sets[1].speedPercent = 150;
    sets[2].pointsToWin = 25;
    sets[2].winByTwo = false;
    sets[2].touchesLimited = false;
    sets[2].speedPercent = 75;
    sets[3].startPoints[0] = 10;
    sets[3].startPoints[1] = 4;
    sets[3].aid[0] = court::Aid::JUMP_MUCH_HIGHER;
    sets[3].aid[1] = court::Aid::BALL_SLOWER;
    sets[4].pointsToWin = 10;
    sets[4].aid[0] = court::Aid::JUMP_HIGHER;
    sets[4].speedPercent = 125;
    sets[5] = sampleReplay().rules;
    for (const court::MatchRules &rules : sets) {
        Replay r = sampleReplay();
        r.rules = rules;
        const std::vector<uint8_t> bytes = ReplayFile::encode(r);
        Replay back;
        ASSERT_EQ(decode(bytes, back), ReplayFault::NONE) << court::rulesSummary(rules);
        expectSame(r, back);
        EXPECT_EQ(ReplayFile::encode(back), bytes);
    }
}

// The bytes an older game wrote: format version 1, without the rules block
// (everything else laid out as today).
std::vector<uint8_t> firstVersionBytes(const Replay &r) {
    std::vector<uint8_t> b = ReplayFile::encode(r);
    b[4] = 1;
    b[5] = 0;
    b.erase(b.begin() + RULES_AT, b.begin() + RULES_AT + 11);
    return b;
}

// A file of the first version reads as a match under the classic rules,
// the only ones there were, and is cut or damaged like any other.
TEST(ReplayFile, AFileOfTheFirstVersionReadsAsClassic) {
    Replay r = sampleReplay();
    r.rules = court::MatchRules();
    // A hand-made header of the first version: magic, version 1, date,
    // fingerprint, seed, and straight on to the first name.
    const std::vector<uint8_t> old = firstVersionBytes(r);
    const uint8_t head[] = {'J', 'J', 'R', 'P', 1, 0, 0x00, 0xB9, 0x55, 0x69, 0, 0, 0, 0,
                            0xef, 0xcd, 0xab, 0x89, 0x67, 0x45, 0x23, 0x01, 0x92, 0x10, 0, 0,
                            3, 'A', 'd', 'a'};
    ASSERT_EQ(std::vector<uint8_t>(old.begin(), old.begin() + sizeof head),
              std::vector<uint8_t>(head, head + sizeof head));
    Replay played = sampleReplay(); // rules to be overwritten
    ASSERT_EQ(decode(old, played), ReplayFault::NONE);
    expectSame(r, played);
    EXPECT_TRUE(played.rules.classic());
    // Written again it is a file of today's version.
    const std::vector<uint8_t> again = ReplayFile::encode(played);
    EXPECT_EQ(again[4], ReplayFile::VERSION);
    EXPECT_EQ(again, ReplayFile::encode(r));
    for (size_t cut = 6; cut < old.size(); ++cut) {
        Replay out;
        ASSERT_EQ(decode(std::vector<uint8_t>(old.begin(), old.begin() + cut), out),
                  ReplayFault::TRUNCATED)
            << "cut after " << cut << " bytes";
    }
    std::vector<uint8_t> longer = old;
    longer.push_back(0);
    Replay out;
    EXPECT_EQ(decode(longer, out), ReplayFault::DAMAGED);
}

TEST(DamagedReplay, NoBytesAtAllIsEmpty) {
    Replay out;
    EXPECT_EQ(ReplayFile::decode(nullptr, 0, out), ReplayFault::EMPTY);
    EXPECT_EQ(ReplayFile::decode(nullptr, 10, out), ReplayFault::EMPTY);
}

// Every fault has its own sentence for the player.
TEST(DamagedReplay, EachFaultIsDescribedInItsOwnWords) {
    std::set<std::string> sentences;
    for (ReplayFault f : {ReplayFault::NONE, ReplayFault::EMPTY, ReplayFault::NOT_A_REPLAY,
                          ReplayFault::OTHER_VERSION, ReplayFault::TRUNCATED, ReplayFault::TOO_LONG,
                          ReplayFault::DAMAGED}) {
        EXPECT_TRUE(sentences.insert(ReplayFile::describe(f)).second);
    }
    EXPECT_EQ(std::string(ReplayFile::describe(ReplayFault::TRUNCATED)), "is cut short");
}
} // namespace
