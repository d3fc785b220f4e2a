// The court as a value: a copy is a snapshot and assigning it back a
// restore, the hash covers every field, the same start and inputs give the
// same match in separate processes, and a court and its mirror image play
// alike.
#include "match/court/Court.h"
#include "match/court/MatchRandom.h"
#include "match/court/MatchTuning.h"
#include "tests/match/court/CourtKit.h"

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace courtkit;

namespace {
bool sameEvents(const court::TickEvents &a, const court::TickEvents &b) {
    return a.hit == b.hit && a.net == b.net && a.whistle == b.whistle &&
           a.served[0] == b.served[0] && a.served[1] == b.served[1] && a.jumped[0] == b.jumped[0] &&
           a.jumped[1] == b.jumped[1] && a.scored[0] == b.scored[0] && a.scored[1] == b.scored[1] &&
           a.gameOver == b.gameOver;
}

// Snapshots taken at random ticks of many random matches, restored into the
// court that has moved on and stepped with the same inputs, give the states
// and events of the straight run, tick for tick.
TEST(CourtValue, ARestoredSnapshotPlaysOnAsTheStraightRun) {
    const court::CourtSetup &s = roundCourt();
    court::MatchRandom pick(2024);
    int restores = 0;
    long rallies = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        court::MatchRandom r(seed);
        const int ticks = 2000;
        std::vector<court::TickInput> inputs;
        std::vector<court::Court> states;
        std::vector<court::TickEvents> events;
        court::Court live = court::startCourt(s);
        // Three snapshots at random ticks, taken as the match goes.
        std::set<int> at;
        while (at.size() < 3) {
            at.insert(pick.next() % ticks);
        }
        std::vector<std::pair<int, court::Court>> snapshots;
        for (int t = 0; t < ticks; ++t) {
            if (at.count(t)) {
                snapshots.emplace_back(t, live);
            }
            inputs.push_back(randomTick(r));
            const bool wasLive = live.ball.inPlay;
            events.push_back(court::step(s, live, inputs.back()));
            rallies += wasLive && !live.ball.inPlay ? 1 : 0;
            states.push_back(live);
        }
        for (const auto &[from, snapshot] : snapshots) {
            live = snapshot;
            ++restores;
            for (int t = from; t < ticks; ++t) {
                court::TickEvents ev = court::step(s, live, inputs[t]);
                ASSERT_EQ(difference(live, states[t]), "")
                    << "seed " << seed << ", restored at " << from << ", tick " << t;
                ASSERT_EQ(court::courtHash(live), court::courtHash(states[t]));
                ASSERT_TRUE(sameEvents(ev, events[t]))
                    << "seed " << seed << ", restored at " << from << ", tick " << t;
            }
        }
    }
    EXPECT_EQ(restores, 120);
    EXPECT_GT(rallies, 200) << "the random matches did play";
}

// Stepping a copy leaves the original as it was.
TEST(CourtValue, ACopyIsIndependentOfItsOriginal) {
    const court::CourtSetup &s = roundCourt();
    court::Court a = court::startCourt(s);
    court::MatchRandom r(8);
    for (int t = 0; t < 300; ++t) {
        court::step(s, a, randomTick(r));
    }
    const court::Court before = a;
    court::Court b = a;
    for (int t = 0; t < 300; ++t) {
        court::step(s, b, randomTick(r));
    }
    EXPECT_EQ(difference(a, before), "");
    EXPECT_NE(difference(a, b), "");
}

// Every field of the court goes into its hash.
TEST(CourtHash, EveryFieldChangesTheHash) {
    const court::CourtSetup &s = roundCourt();
    court::Court base = restingCourt(s, 150, 650);
    throwBall(s, base, 300, 200, 6.0f, 4.0f);
    base.ball.inPlay = true;
    using Change = std::function<void(court::Court &)>;
    std::vector<std::pair<const char *, Change>> changes = {
        {"ball x", [](court::Court &c) { ++c.ball.x; }},
        {"ball y", [](court::Court &c) { ++c.ball.y; }},
        {"ball speed", [](court::Court &c) { c.ball.speed *= 1.0000001f; }},
        {"ball angle", [](court::Court &c) { c.ball.angle *= 1.0000001f; }},
        {"ball side", [](court::Court &c) { c.ball.side = 2; }},
        {"in play", [](court::Court &c) { c.ball.inPlay = false; }},
        {"touch count", [](court::Court &c) { c.ball.touchCount = 1; }},
        {"last toucher", [](court::Court &c) { c.ball.lastToucher = 0; }},
        {"touching now", [](court::Court &c) { c.ball.touchingNow = 1; }},
        {"server", [](court::Court &c) { c.ball.server = 1; }},
        {"ball frame", [](court::Court &c) { c.ball.frame = 0.5f; }},
        {"ball frame step", [](court::Court &c) { c.ball.frameStep = -1.0f; }},
    };
    for (int side = 0; side < 2; ++side) {
        const bool l = side == 0;
        changes.push_back(
            {l ? "left x" : "right x", [side](court::Court &c) { ++c.blobs[side].x; }});
        changes.push_back(
            {l ? "left y" : "right y", [side](court::Court &c) { --c.blobs[side].y; }});
        changes.push_back({l ? "left vertical speed" : "right vertical speed",
                           [side](court::Court &c) { c.blobs[side].velocityY = -3; }});
        changes.push_back({l ? "left frame" : "right frame",
                           [side](court::Court &c) { c.blobs[side].frame = 4.0f; }});
        changes.push_back({l ? "left frame step" : "right frame step",
                           [side](court::Court &c) { c.blobs[side].frameStep = -1.0f; }});
        changes.push_back({l ? "left move x" : "right move x",
                           [side](court::Court &c) { c.blobs[side].moveX = 6; }});
        changes.push_back({l ? "left move y" : "right move y",
                           [side](court::Court &c) { c.blobs[side].moveY = -4; }});
        changes.push_back({l ? "left score" : "right score",
                           [side](court::Court &c) { c.blobs[side].score = 1; }});
    }
    const court::Court copy = base;
    EXPECT_EQ(court::courtHash(copy), court::courtHash(base)) << "equal courts hash alike";
    std::set<uint64_t> seen = {court::courtHash(base)};
    for (const auto &[what, change] : changes) {
        court::Court c = base;
        change(c);
        ASSERT_NE(difference(c, base), "") << what << " changed nothing";
        EXPECT_TRUE(seen.insert(court::courtHash(c)).second) << what;
    }
    EXPECT_EQ(seen.size(), changes.size() + 1);
}

// Replay files keep a match's final hash: it must not change from build to
// build. (The value is this court's hash at the start of a match.)
TEST(CourtHash, TheHashOfAKnownCourtIsFixed) {
    court::Court c = court::startCourt(roundCourt());
    EXPECT_EQ(court::courtHash(c), 0xd67c0ca738822c00ull);
}

std::string runHashes(unsigned seed, int ticks) {
    const std::string command =
        std::string(HASH_RUN) + " " + std::to_string(seed) + " " + std::to_string(ticks);
    FILE *p = popen(command.c_str(), "r");
    if (!p) {
        return "";
    }
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) {
        out.append(buffer, n);
    }
    return pclose(p) == 0 ? out : "";
}

// The same start and the same inputs give the same match in two separate
// processes, and the same as here.
TEST(CourtValue, TheSameInputsGiveTheSameHashesInSeparateProcesses) {
    for (unsigned seed : {3u, 17u, 40000u}) {
        const int ticks = 3000;
        std::string first = runHashes(seed, ticks);
        std::string second = runHashes(seed, ticks);
        ASSERT_FALSE(first.empty()) << "the hash program did not run: " << HASH_RUN;
        EXPECT_EQ(first, second) << "seed " << seed;
        std::string here;
        for (uint64_t h : randomMatchHashes(seed, ticks)) {
            char line[32];
            std::snprintf(line, sizeof line, "%016" PRIx64 "\n", h);
            here += line;
        }
        EXPECT_EQ(first, here) << "seed " << seed;
        EXPECT_GT(here.size(), 1000u * 17u);
    }
}

// A court and its mirror image, played with the mirrored inputs, stay
// mirror images tick for tick: the left and right sides play by the same
// rules. (The one place the court is not symmetric is the centre line
// itself, which counts as the left half: a tick that starts with the ball
// exactly on it ends the comparison.)
TEST(CourtMirror, AMirroredCourtPlaysMirrored) {
    const court::CourtSetup &s = roundCourt();
    long compared = 0;
    int rallies = 0;
    int touches = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        court::Court a = court::startCourt(s);
        court::Court m = court::startCourt(s);
        m.ball.x = MatchTuning::courtWidth - a.ball.x;
        m.ball.side = 1;
        m.ball.server = 1;
        ASSERT_EQ(mirrorDifference(a, m), "");
        court::MatchRandom r(seed);
        for (int t = 0; t < 3000 && !court::decided(a, court::MatchRules()); ++t) {
            if (a.ball.x == MatchTuning::courtWidth / 2) {
                break;
            }
            const court::TickInput in = randomTick(r);
            const bool live = a.ball.inPlay;
            court::TickEvents ev = court::step(s, a, in);
            court::TickEvents mev = court::step(s, m, mirrored(in));
            ASSERT_EQ(mirrorDifference(a, m), "") << "seed " << seed << " tick " << t;
            ASSERT_EQ(ev.hit, mev.hit) << "seed " << seed << " tick " << t;
            ASSERT_EQ(ev.scored[0], mev.scored[1]) << "seed " << seed << " tick " << t;
            ASSERT_EQ(ev.scored[1], mev.scored[0]) << "seed " << seed << " tick " << t;
            rallies += live && !a.ball.inPlay ? 1 : 0;
            touches += ev.hit ? 1 : 0;
            ++compared;
        }
    }
    EXPECT_GT(compared, 30000);
    EXPECT_GT(rallies, 100);
    EXPECT_GT(touches, 200);
}
} // namespace
