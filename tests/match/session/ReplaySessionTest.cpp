// Watching a replay: a seek to any tick shows exactly the court stepping
// there from the start gives (over many replays and ticks); the speeds
// play a quarter to eight match ticks per screen tick, with sounds only at
// normal speed; pausing, stepping and the end; the keys overlay's inputs;
// and a moment taken over plays on from exactly that court.
#include "match/ai/AiController.h"
#include "match/ai/RandomSeat.h"
#include "match/session/LocalSession.h"
#include "match/session/ReplaySession.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/ai/SeatKit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {
class Watching : public testing::Test {
protected:
    framekit::GameFrames frames;
    void SetUp() override { ASSERT_TRUE(frames.ok()) << "the game's content is missing"; }
    const court::CourtSetup &setup() const { return frames.setup(); }

    // A replay of `ticks` ticks (fewer when decided sooner) between a
    // computer player and random inputs.
    court::Replay record(uint32_t seed, long ticks) {
        ai::AiController left(0, AiTuning::Strength::Club);
        ai::RandomSeat right;
        session::LocalSession s(setup(), &left, &right, seed);
        s.begin();
        for (long t = 0; t < ticks && s.outcome() == session::Outcome::RUNNING; ++t) {
            s.tick(session::LocalInputs(), 0);
        }
        court::Replay r;
        r.seed = seed;
        r.ticks = s.record();
        r.fingerprint = setup().fingerprint();
        return r;
    }
    // The court after `ticks` ticks of `r`, stepped from the start.
    court::Court steppedTo(const court::Replay &r, long ticks) {
        court::Court c = court::startCourt(setup());
        for (long t = 0; t < ticks; ++t) {
            court::step(setup(), c, r.ticks[static_cast<size_t>(t)]);
        }
        return c;
    }
};

TEST_F(Watching, ASeekToAnyTickShowsTheCourtSteppingThereGives) {
    std::mt19937 dice(20261217);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        const court::Replay r = record(seed, 3000 + seed * 777);
        session::ReplaySession s(setup(), r);
        s.begin();
        std::uniform_int_distribution<long> anyTick(0, s.length());
        std::vector<long> ticks = {0, 1, 49, 50, 51, s.length() - 1, s.length()};
        for (int i = 0; i < 40; ++i) {
            ticks.push_back(anyTick(dice));
        }
        for (long t : ticks) {
            s.seek(t);
            ASSERT_EQ(s.position(), t);
            ASSERT_EQ(court::courtHash(s.shown()), court::courtHash(steppedTo(r, t)))
                << "seed " << seed << " tick " << t;
        }
        // Beyond the ends: clamped.
        s.seek(-5);
        EXPECT_EQ(s.position(), 0);
        s.seek(s.length() + 100);
        EXPECT_EQ(s.position(), s.length());
        EXPECT_TRUE(s.atEnd());
    }
}

TEST_F(Watching, EachSpeedPlaysItsShareOfTicksAndOnlyNormalSpeedSounds) {
    const court::Replay r = record(7, 4000);
    struct Case {
        int speed;
        long screenTicks;
        long matchTicks;
    };
    for (const Case &c : {Case{0, 40, 10}, Case{1, 40, 20}, Case{2, 40, 40}, Case{3, 40, 80},
                          Case{4, 40, 160}, Case{5, 40, 320}}) {
        session::ReplaySession s(setup(), r);
        s.begin();
        s.setSpeed(c.speed);
        int stepped = 0;
        for (long t = 0; t < c.screenTicks; ++t) {
            stepped += s.tick(session::LocalInputs(), 0).stepped ? 1 : 0;
        }
        EXPECT_EQ(s.position(), c.matchTicks) << "speed " << c.speed;
        EXPECT_EQ(stepped, c.speed == session::ReplaySession::normalSpeed ? c.screenTicks : 0)
            << "sounds (a tick's events) only at 1x";
        EXPECT_EQ(court::courtHash(s.shown()), court::courtHash(steppedTo(r, c.matchTicks)));
    }
}

TEST_F(Watching, PausedItStandsStillStepsOneTickAndStopsAtTheEnd) {
    const court::Replay r = record(8, 500);
    session::ReplaySession s(setup(), r);
    s.begin();
    for (int t = 0; t < 10; ++t) {
        s.tick(session::LocalInputs(), 0);
    }
    s.setPaused(true);
    for (int t = 0; t < 10; ++t) {
        s.tick(session::LocalInputs(), 0);
    }
    EXPECT_EQ(s.position(), 10);
    s.stepOnce();
    EXPECT_EQ(s.position(), 11);
    EXPECT_EQ(s.lastInputs().side[0], r.ticks[10].side[0]);
    EXPECT_EQ(s.lastInputs().side[1], r.ticks[10].side[1]);
    s.setPaused(false);
    s.setSpeed(5);
    for (int t = 0; t < 1000; ++t) {
        s.tick(session::LocalInputs(), 0);
    }
    EXPECT_TRUE(s.atEnd());
    EXPECT_TRUE(s.paused()) << "the end pauses, so the player can seek back";
    s.stepOnce();
    EXPECT_EQ(s.position(), s.length());
    EXPECT_EQ(s.outcome(), session::Outcome::RUNNING) << "watching never ends on its own";
    EXPECT_EQ(s.escapeRule(), session::EscapeRule::LEAVE);
}

// "Take over": a local match made from the moment shown starts from exactly
// that court and plays on with the seats given.
TEST_F(Watching, AMomentTakenOverPlaysOnFromExactlyThatCourt) {
    const court::Replay r = record(9, 6000);
    session::ReplaySession watching(setup(), r);
    watching.begin();
    watching.seek(1234);
    const court::Court moment = watching.shown();
    ASSERT_EQ(court::courtHash(moment), court::courtHash(steppedTo(r, 1234)));
    seatkit::HeldSeat person;
    ai::AiController computer(1, AiTuning::Strength::Beginner);
    session::LocalSession live(setup(), nullptr, &computer, 5, moment);
    live.begin();
    EXPECT_EQ(court::courtHash(live.shown()), court::courtHash(moment));
    session::LocalInputs keys;
    keys.side[0].right = true;
    court::Court expected = moment;
    for (int t = 0; t < 100; ++t) {
        live.tick(keys, 0);
        court::step(setup(), expected, live.record().back());
        ASSERT_TRUE(live.record().back().side[0].right);
    }
    EXPECT_EQ(court::courtHash(live.shown()), court::courtHash(expected));
    live.begin();
    EXPECT_EQ(court::courtHash(live.shown()), court::courtHash(moment)) << "begun again: the moment";
}
} // namespace

// Rules travel with the replay: a match recorded under rally point to 5,
// written to a file and read back, plays to the end it was recorded with on
// the game's court set up with the file's rules (and not on the classic
// court); a file of the first version (no rules block: the bytes an older
// game wrote) plays as the classic match it was.
namespace {
court::Replay recordOn(const court::CourtSetup &setup, uint32_t seed) {
    ai::AiController left(0, AiTuning::Strength::Club);
    ai::AiController right(1, AiTuning::Strength::Beginner);
    session::LocalSession s(setup, &left, &right, seed);
    s.begin();
    for (long t = 0; t < 200000 && s.outcome() == session::Outcome::RUNNING; ++t) {
        s.tick(session::LocalInputs(), 0);
    }
    court::Replay r;
    r.seed = seed;
    r.rules = setup.rules();
    r.ticks = s.record();
    r.fingerprint = setup.fingerprint();
    court::Court end = court::startCourt(setup);
    for (const court::TickInput &in : r.ticks) {
        court::step(setup, end, in);
    }
    r.decided = court::decided(end, setup.rules());
    r.finalScore[0] = end.blobs[0].score;
    r.finalScore[1] = end.blobs[1].score;
    r.finalHash = court::courtHash(end);
    return r;
}

// Plays `r` to its end on the game's court with `r`'s rules.
court::Court playedTo(const court::CourtSetup &game, const court::Replay &r) {
    const court::CourtSetup ruled = game.withRules(r.rules);
    session::ReplaySession s(ruled, r);
    s.begin();
    s.seek(s.length());
    return s.shown();
}
} // namespace

TEST_F(Watching, AReplayPlaysByTheRulesItKeeps) {
    court::MatchRules rules;
    rules.pointsToWin = 5;
    rules.scoring = court::Scoring::RALLY_POINT;
    const court::Replay recorded = recordOn(setup().withRules(rules), 31);
    ASSERT_TRUE(recorded.decided);
    const std::vector<uint8_t> bytes = court::ReplayFile::encode(recorded);
    court::Replay read;
    ASSERT_EQ(court::ReplayFile::decode(bytes.data(), bytes.size(), read), court::ReplayFault::NONE);
    ASSERT_TRUE(read.rules == rules);
    EXPECT_EQ(read.fingerprint, setup().withRules(read.rules).fingerprint());
    EXPECT_NE(read.fingerprint, setup().fingerprint());
    const court::Court end = playedTo(setup(), read);
    EXPECT_EQ(court::courtHash(end), recorded.finalHash);
    EXPECT_TRUE(court::decided(end, rules));
    EXPECT_GE(std::max(end.blobs[0].score, end.blobs[1].score), 5);
}

TEST_F(Watching, AFileOfTheFirstVersionPlaysAsTheClassicMatch) {
    const court::Replay recorded = recordOn(setup(), 32);
    std::vector<uint8_t> old = court::ReplayFile::encode(recorded);
    // The first version: the same bytes without the rules block after the
    // seed (its length byte and ten bytes).
    old[4] = 1;
    old.erase(old.begin() + 26, old.begin() + 37);
    court::Replay read;
    read.rules.pointsToWin = 25; // overwritten by the read
    ASSERT_EQ(court::ReplayFile::decode(old.data(), old.size(), read), court::ReplayFault::NONE);
    EXPECT_TRUE(read.rules.classic());
    EXPECT_EQ(read.fingerprint, setup().withRules(read.rules).fingerprint());
    const court::Court end = playedTo(setup(), read);
    EXPECT_EQ(court::courtHash(end), recorded.finalHash);
    EXPECT_EQ(read.decided, court::decided(end, read.rules));
}
