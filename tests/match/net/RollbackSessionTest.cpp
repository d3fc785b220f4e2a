// The rollback session with the toy game: whole matches over simulated
// links of every kind end alike on both sides and alike with a straight run
// of the inputs that were played; single sessions fed by hand show the
// correction, the events reported once, the input delay, the stall, the
// frame-advantage rule, and the ends: silence, leave, a forged hash, a
// flood of bad packets.
#include "match/net/LinkedMatch.h"
#include "match/net/RollbackSession.h"
#include "match/net/ToyGame.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace net;

namespace {
using Session = RollbackSession<ToyGame>;
using Match = LinkedMatch<ToyGame>;

const ToyGame game;

// --- Whole matches over the simulated link ---

struct MatchCase {
    const char *name;
    LinkConditions link;
    int leftDelay;
    int rightDelay;
    int64_t rightStartMs; // the joiner starts later
    int64_t rightTickUs;  // its timer's tick
};

// A match of the toy game with players whose inputs are recorded as they
// are applied, so the match can be replayed straight, without a network.
struct RecordedMatch {
    std::map<int64_t, uint8_t> applied[2]; // tick -> the keys that side sent for it
    std::map<int64_t, int> reported[2];    // tick -> how often its events were reported
    int delay[2];
    uint8_t lastKeys[2] = {0, 0};
    Match::Result result;
    SessionStats stats[2];

    RecordedMatch(const MatchCase &c, uint64_t seed, int64_t ticks) {
        delay[0] = c.leftDelay;
        delay[1] = c.rightDelay;
        Match::Seat seats[2];
        for (int i = 0; i < 2; ++i) {
            seats[i].config.inputDelay = delay[i];
            Side side = i == 0 ? Side::LEFT : Side::RIGHT;
            seats[i].player = [this, seed, side, i](const ToyGame::State &seen, int64_t tick) {
                lastKeys[i] = toyPlayer(seed, side, seen, tick);
                return lastKeys[i];
            };
        }
        seats[1].startUs = c.rightStartMs * 1000;
        seats[1].tickUs = c.rightTickUs;
        Match m(game, ToyGame::start(seed), c.link, seed * 31 + 1, seats[0], seats[1]);
        m.onAdvance = [this](int side, const Session::TickReport &r) {
            if (r.outcome == TickOutcome::STEPPED) {
                applied[side][r.tick + delay[side]] = lastKeys[side];
                ++reported[side][r.tick];
            }
        };
        result = m.play(ticks, 10 * 60 * 1000);
        for (int i = 0; i < 2; ++i) {
            stats[i] = m.session(i)->stats();
        }
    }

    // The hash of a straight run of the applied inputs.
    uint64_t straightHash(uint64_t seed, int64_t ticks) const {
        ToyGame::State s = ToyGame::start(seed);
        for (int64_t t = 0; t < ticks; ++t) {
            uint8_t keys[2];
            for (int i = 0; i < 2; ++i) {
                auto k = applied[i].find(t);
                keys[i] = t < delay[i] ? 0 : k == applied[i].end() ? 0xFF : k->second;
            }
            game.step(s, keys[0], keys[1]);
        }
        return game.hash(s);
    }
};

class WholeMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(WholeMatch, BothSidesEndOnTheHashOfTheInputsPlayed) {
    const int64_t ticks = 1500; // 30 s
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RecordedMatch m(GetParam(), seed, ticks);
        ASSERT_TRUE(m.result.confirmed);
        EXPECT_EQ(m.result.end[0], SessionEnd::RUNNING);
        EXPECT_EQ(m.result.end[1], SessionEnd::RUNNING);
        EXPECT_EQ(m.result.hash[0], m.result.hash[1]);
        EXPECT_EQ(m.result.hash[0], m.straightHash(seed, ticks));
        for (int i = 0; i < 2; ++i) {
            // Every tick's events were reported once, however often it was replayed.
            ASSERT_EQ(m.reported[i].size(), static_cast<size_t>(ticks));
            for (const auto &r : m.reported[i]) {
                ASSERT_EQ(r.second, 1) << "tick " << r.first;
            }
            // A peer keeping the rules never sends a packet that must be dropped.
            EXPECT_EQ(m.stats[i].droppedTotal(), 0);
        }
    }
}

LinkConditions link(int delay, int jitter, int loss, int duplicate, int reorder) {
    LinkConditions c;
    c.delayMs = delay;
    c.jitterMs = jitter;
    c.lossPercent = loss;
    c.duplicatePercent = duplicate;
    c.reorderPercent = reorder;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Links, WholeMatch,
    testing::Values(MatchCase{"perfect_no_delay", link(0, 0, 0, 0, 0), 0, 0, 0, 20000},
                    MatchCase{"lan", link(5, 2, 0, 0, 0), 2, 2, 0, 20000},
                    MatchCase{"rtt150_loss5", link(75, 0, 5, 0, 0), 2, 2, 0, 20000},
                    MatchCase{"jittery_lossy", link(120, 40, 10, 5, 10), 0, 4, 130, 20000},
                    MatchCase{"worst", link(250, 50, 20, 20, 20), 8, 2, 300, 20000},
                    MatchCase{"slow_clock", link(40, 10, 5, 5, 5), 2, 2, 60, 20400},
                    MatchCase{"fast_clock", link(40, 10, 5, 5, 5), 3, 1, 0, 19600}),
    [](const testing::TestParamInfo<MatchCase> &i) { return std::string(i.param.name); });

// --- One session fed by hand ---

// The bytes of an inputs packet as the other side would send it.
std::vector<uint8_t> remoteInputs(uint32_t first, std::vector<uint8_t> keys, uint32_t ack,
                                  uint32_t tick, int8_t advantage = 0) {
    InputsMessage m;
    m.firstTick = first;
    m.count = static_cast<uint8_t>(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        m.keys[i] = keys[i];
    }
    m.ack = ack;
    m.tick = tick;
    m.advantage = advantage;
    Packet p = encodePacket(m);
    return std::vector<uint8_t>(p.bytes, p.bytes + p.size);
}

std::vector<uint8_t> bytesOf(const Message &m) {
    Packet p = encodePacket(m);
    return std::vector<uint8_t>(p.bytes, p.bytes + p.size);
}

void feed(Session &s, const std::vector<uint8_t> &b, int64_t nowMs) {
    s.receive(b.data(), b.size(), nowMs);
}

std::vector<Packet> drain(Session &s) {
    std::vector<Packet> out;
    Packet p;
    while (s.nextOutgoing(p)) {
        out.push_back(p);
    }
    return out;
}

SessionConfig delayed(int ticks) {
    SessionConfig c;
    c.inputDelay = ticks;
    return c;
}

// The toy game stepped straight with both sides' inputs per tick.
ToyGame::State straight(const std::vector<uint8_t> &left, const std::vector<uint8_t> &right) {
    ToyGame::State s = ToyGame::start(5);
    for (size_t t = 0; t < left.size(); ++t) {
        game.step(s, left[t], right[t]);
    }
    return s;
}
} // namespace

TEST(RollbackSession, AWrongGuessIsRestoredAndReplayed) {
    Session s(game, ToyGame::start(5), Side::LEFT, delayed(0), 0);
    for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(s.advance(0, t * 20).outcome, TickOutcome::STEPPED);
    }
    // The right side jumped from tick 2 on; ticks 0..5 were stepped on "no key".
    feed(s, remoteInputs(0, {0, 0, INPUT_JUMP}, 6, 3), 120);
    Session::TickReport r = s.advance(0, 120);
    EXPECT_EQ(r.replayed, 4); // ticks 2..5
    EXPECT_EQ(r.tick, 6);
    EXPECT_EQ(s.stats().rollbacks, 1);
    EXPECT_EQ(s.stats().longestRollback, 4);
    // Ticks 3..6 are guessed as the last known input: the jump goes on.
    std::vector<uint8_t> right = {0, 0, INPUT_JUMP, INPUT_JUMP, INPUT_JUMP, INPUT_JUMP, INPUT_JUMP};
    EXPECT_EQ(game.hash(s.state()), game.hash(straight(std::vector<uint8_t>(7, 0), right)));
    EXPECT_EQ(s.confirmedTick(), 2);
    EXPECT_EQ(game.hash(s.confirmedState()), game.hash(straight({0, 0, 0}, {0, 0, INPUT_JUMP})));
}

TEST(RollbackSession, ARightGuessReplaysNothing) {
    Session s(game, ToyGame::start(5), Side::RIGHT, delayed(0), 0);
    for (int t = 0; t < 6; ++t) {
        s.advance(INPUT_LEFT, t * 20);
    }
    feed(s, remoteInputs(0, {0, 0, 0, 0}, 6, 4), 120);
    EXPECT_EQ(s.advance(INPUT_LEFT, 120).replayed, 0);
    EXPECT_EQ(s.stats().rollbacks, 0);
    EXPECT_EQ(s.confirmedTick(), 3);
}

TEST(RollbackSession, AGuessMadeWrongByTheNewestInputReplaysTheTicksAfterIt) {
    // The inputs up to tick 2 match the guess, but tick 2 is a new key, so
    // the guesses for ticks 3..5 change.
    Session s(game, ToyGame::start(5), Side::LEFT, delayed(0), 0);
    for (int t = 0; t < 6; ++t) {
        s.advance(0, t * 20);
    }
    feed(s, remoteInputs(0, {0, 0}, 6, 2), 100);
    feed(s, remoteInputs(2, {INPUT_RIGHT}, 6, 3), 100); // two packets before one tick
    EXPECT_EQ(s.advance(0, 120).replayed, 4);
    feed(s, remoteInputs(3, {INPUT_RIGHT, INPUT_RIGHT, INPUT_RIGHT}, 7, 6), 140);
    EXPECT_EQ(s.advance(0, 140).replayed, 0); // guessed right this time
}

TEST(RollbackSession, EventsOfAReplayedTickAreNotReportedAgain) {
    Session s(game, ToyGame::start(5), Side::LEFT, delayed(0), 0);
    int jumps = 0;
    std::vector<int64_t> ticks;
    auto step = [&](uint8_t keys, int64_t ms) {
        Session::TickReport r = s.advance(keys, ms);
        if (r.outcome == TickOutcome::STEPPED) {
            ticks.push_back(r.tick);
            jumps += (r.events.bits & ToyGame::LEFT_JUMPED) != 0;
        }
        return r;
    };
    step(0, 0);
    step(0, 20);
    step(INPUT_JUMP, 40); // tick 2: the left jump
    step(INPUT_JUMP, 60);
    step(0, 80);
    feed(s, remoteInputs(0, {0, INPUT_SERVE}, 5, 2), 90);
    EXPECT_EQ(step(0, 100).replayed, 4); // ticks 1..4 again, the jump among them
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));
}

class InputDelay : public testing::TestWithParam<int> {};

TEST_P(InputDelay, ALocalKeyActsThatManyTicksLater) {
    int delay = GetParam();
    Session s(game, ToyGame::start(5), Side::LEFT, delayed(delay), 0);
    int expected = std::min(delay, NetTuning::maxInputDelay);
    EXPECT_EQ(s.exchange().inputDelay(), expected);
    s.advance(INPUT_RIGHT, 0); // read at tick 0
    for (int t = 1; t <= expected; ++t) {
        EXPECT_EQ(s.state().left, 0) << "after tick " << t - 1;
        s.advance(0, t * 20);
    }
    EXPECT_EQ(s.state().left, 1);
    // The inputs packet carries the delay's neutral inputs and the key.
    std::vector<Packet> out = drain(s);
    Message m;
    ASSERT_EQ(decodePacket(out.back().bytes, out.back().size, m), PacketError::NONE);
    const InputsMessage &in = std::get<InputsMessage>(m);
    EXPECT_EQ(in.firstTick, 0u);
    EXPECT_EQ(in.count, expected + expected + 1);
    EXPECT_EQ(in.keys[expected], INPUT_RIGHT);
}

INSTANTIATE_TEST_SUITE_P(Delays, InputDelay, testing::Values(0, 2, 8, 9));

TEST(RollbackSession, StallsAtTheSnapshotWindowAndReplaysAllOfIt) {
    Session s(game, ToyGame::start(5), Side::RIGHT, delayed(2), 0);
    for (int t = 0; t < NetTuning::snapshotWindow; ++t) {
        ASSERT_EQ(s.advance(INPUT_LEFT, t * 20).outcome, TickOutcome::STEPPED);
    }
    EXPECT_EQ(s.advance(INPUT_LEFT, 400).outcome, TickOutcome::STALLED);
    EXPECT_EQ(s.advance(INPUT_LEFT, 420).outcome, TickOutcome::STALLED);
    EXPECT_EQ(s.stats().stalls, 2);
    EXPECT_EQ(s.tick(), NetTuning::snapshotWindow);
    // The left side's very first input differs from the guess: all 16 ticks
    // again. (The left side says it is as far as we are: no reason to wait.)
    feed(s, remoteInputs(0, {INPUT_SERVE}, 0, NetTuning::snapshotWindow), 430);
    Session::TickReport r = s.advance(INPUT_LEFT, 440);
    EXPECT_EQ(r.replayed, NetTuning::snapshotWindow);
    EXPECT_EQ(r.outcome, TickOutcome::STEPPED);
    EXPECT_EQ(s.stats().longestRollback, NetTuning::snapshotWindow);
    EXPECT_EQ(s.advance(INPUT_LEFT, 460).outcome, TickOutcome::STALLED);
}

TEST(RollbackSession, EveryPacketRepeatsWhatIsNotAcknowledged) {
    Session s(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    for (int t = 0; t < 5; ++t) {
        s.advance(static_cast<uint8_t>(t & INPUT_KEYS), t * 20);
    }
    auto last = [&] {
        std::vector<Packet> out = drain(s);
        Message m;
        EXPECT_EQ(decodePacket(out.back().bytes, out.back().size, m), PacketError::NONE);
        return std::get<InputsMessage>(m);
    };
    InputsMessage in = last();
    EXPECT_EQ(in.firstTick, 0u);
    EXPECT_EQ(in.count, 7); // two neutral ones and five read
    EXPECT_EQ(in.tick, 5u);
    // The other side has ticks 0..3 of ours, and we have 0..1 of its.
    feed(s, remoteInputs(0, {0, 0}, 4, 2), 100);
    s.advance(0, 100);
    in = last();
    EXPECT_EQ(in.firstTick, 4u);
    EXPECT_EQ(in.count, 4); // ticks 4..7
    EXPECT_EQ(in.ack, 2u);
}

// --- The frame-advantage rule ---

struct ClockCase {
    const char *name;
    int64_t rightStartMs;
    int64_t rightTickUs;
};

class FrameAdvantage : public testing::TestWithParam<ClockCase> {};

TEST_P(FrameAdvantage, KeepsBothSidesWithinAFewTicksAndNeitherStalls) {
    const ClockCase &c = GetParam();
    auto play = [&](bool rule) {
        Match::Seat seats[2];
        for (int i = 0; i < 2; ++i) {
            seats[i].config.frameAdvantage = rule;
            Side side = i == 0 ? Side::LEFT : Side::RIGHT;
            seats[i].player = [side](const ToyGame::State &seen, int64_t tick) {
                return toyPlayer(11, side, seen, tick);
            };
        }
        seats[1].startUs = c.rightStartMs * 1000;
        seats[1].tickUs = c.rightTickUs;
        Match m(game, ToyGame::start(11), link(40, 10, 5, 0, 0), 12, seats[0], seats[1]);
        Match::Result r = m.play(3000, 10 * 60 * 1000, 5000);
        EXPECT_TRUE(r.confirmed);
        EXPECT_EQ(r.hash[0], r.hash[1]);
        struct Figures {
            int maxGap;
            int64_t stalls;
            int64_t waits;
        };
        return Figures{r.maxGap, m.session(0)->stats().stalls + m.session(1)->stats().stalls,
                       m.session(0)->stats().waits + m.session(1)->stats().waits};
    };
    auto with = play(true);
    EXPECT_LE(with.maxGap, NetTuning::frameAdvantageLimit + 2);
    EXPECT_EQ(with.stalls, 0);
    EXPECT_GT(with.waits, 0);
    // Without the rule the side ahead stays ahead (or runs away and stalls).
    auto without = play(false);
    EXPECT_GT(without.maxGap, with.maxGap);
    EXPECT_EQ(without.waits, 0);
}

INSTANTIATE_TEST_SUITE_P(Clocks, FrameAdvantage,
                         testing::Values(ClockCase{"late_start", 200, 20000},
                                         ClockCase{"slow_timer", 0, 20400},
                                         ClockCase{"fast_timer", 100, 19600}),
                         [](const testing::TestParamInfo<ClockCase> &i) {
                             return std::string(i.param.name);
                         });

TEST(RollbackSession, ASideAheadWaitsOnlyNowAndThen) {
    Session s(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    // The other side is at tick 0 and says it is 10 ticks behind us.
    feed(s, remoteInputs(0, {0, 0}, 0, 0, -10), 0);
    int waits = 0;
    for (int t = 0; t < 12; ++t) {
        feed(s, remoteInputs(0, {0, 0}, 0, 0, -10), t * 20);
        waits += s.advance(0, t * 20).outcome == TickOutcome::WAITED;
    }
    EXPECT_EQ(waits, 2); // the first call, then after ten steps
    EXPECT_GT(s.frameLead(), NetTuning::frameAdvantageLimit);
}

// --- The ends ---

TEST(RollbackSession, APeerSilentForFiveSecondsHasLeft) {
    Session s(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    feed(s, remoteInputs(0, {0, 0}, 0, 0), 1000);
    EXPECT_EQ(s.idle(6000).outcome, TickOutcome::IDLE);
    EXPECT_EQ(s.end(), SessionEnd::RUNNING);
    EXPECT_EQ(s.idle(6001).outcome, TickOutcome::ENDED);
    EXPECT_EQ(s.end(), SessionEnd::PEER_SILENT);
    EXPECT_STREQ(s.endText(), "The other player left the match.");
    EXPECT_EQ(s.advance(0, 6020).outcome, TickOutcome::ENDED);
}

TEST(RollbackSession, BadPacketsDoNotCountAsHearingFromThePeer) {
    Session s(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    for (int64_t ms = 0; ms <= 5000; ms += 1000) {
        std::vector<uint8_t> junk = {0xEE};
        feed(s, junk, ms);
    }
    s.idle(5001);
    EXPECT_EQ(s.end(), SessionEnd::PEER_SILENT);
}

TEST(RollbackSession, KeepAlivesCarryAPausedMatchThroughTheSilenceLimit) {
    Session a(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    Session b(game, ToyGame::start(5), Side::RIGHT, delayed(2), 0);
    for (int64_t ms = 0; ms < 20000; ms += 20) {
        a.idle(ms);
        b.idle(ms);
        for (const Packet &p : drain(a)) {
            b.receive(p.bytes, p.size, ms);
        }
        for (const Packet &p : drain(b)) {
            a.receive(p.bytes, p.size, ms);
        }
    }
    EXPECT_EQ(a.end(), SessionEnd::RUNNING);
    EXPECT_EQ(b.end(), SessionEnd::RUNNING);
    // About one keep-alive every 100 ms, not one a tick.
    EXPECT_LE(a.stats().packetsSent, 20000 / NetTuning::keepAliveMs + 5);
}

TEST(RollbackSession, LeavingTellsTheOtherSide) {
    Session a(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    Session b(game, ToyGame::start(5), Side::RIGHT, delayed(2), 0);
    a.advance(0, 0);
    drain(a);
    a.leave();
    EXPECT_EQ(a.end(), SessionEnd::LOCAL_LEFT);
    EXPECT_STREQ(a.endText(), "");
    std::vector<Packet> out = drain(a);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].channel, Channel::CONTROL);
    b.receive(out[0].bytes, out[0].size, 30);
    EXPECT_EQ(b.end(), SessionEnd::PEER_LEFT);
    EXPECT_STREQ(b.endText(), "The other player left the match.");
    EXPECT_EQ(b.advance(0, 40).outcome, TickOutcome::ENDED);
}

TEST(RollbackSession, ALostConnectionEndsTheSession) {
    Session s(game, ToyGame::start(5), Side::RIGHT, delayed(2), 0);
    s.peerGone();
    EXPECT_EQ(s.end(), SessionEnd::PEER_SILENT);
    EXPECT_STREQ(s.endText(), "The other player left the match.");
}

namespace {
// Steps a left session on to tick `ticks` with no local key; the right
// side's inputs (all 0) arrive for the ticks before `confirmedBefore`, a
// tick at a time, as a peer in step would send them. Stops when it ends.
void playTo(Session &s, int ticks, int confirmedBefore) {
    for (int64_t t = s.tick(); t < ticks; ++t) {
        int64_t from = s.exchange().remoteConfirmed() + 1;
        int64_t to = std::min<int64_t>(t, confirmedBefore - 1);
        if (to >= from) {
            feed(s,
                 remoteInputs(static_cast<uint32_t>(from), std::vector<uint8_t>(to - from + 1, 0),
                              static_cast<uint32_t>(t), static_cast<uint32_t>(t)),
                 t * 20);
        }
        TickOutcome o = s.advance(0, t * 20).outcome;
        if (o == TickOutcome::ENDED) {
            return;
        }
        ASSERT_EQ(o, TickOutcome::STEPPED) << t;
    }
}

uint64_t hashBefore(int tick) {
    std::vector<uint8_t> none(tick, 0);
    return game.hash(straight(none, none));
}

struct HashCase {
    const char *name;
    int ticks;           // ticks stepped before the peer's hash arrives
    int confirmedBefore; // remote inputs known before this tick
    bool forged;
};

class PeerHash : public testing::TestWithParam<HashCase> {};
} // namespace

TEST_P(PeerHash, AForgedHashEndsTheMatchOutOfStep) {
    const HashCase &c = GetParam();
    Session s(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    playTo(s, c.ticks, c.confirmedBefore);
    uint64_t hash = hashBefore(50) ^ (c.forged ? 1 : 0);
    feed(s, bytesOf(HashMessage{50, hash}), c.ticks * 20);
    // Our own hash of tick 50 is made once its inputs are known.
    playTo(s, 60, 60);
    s.idle(1300);
    EXPECT_EQ(s.end(), c.forged ? SessionEnd::DESYNC : SessionEnd::RUNNING);
    if (c.forged) {
        EXPECT_STREQ(s.endText(), "The two games went out of step.");
    }
    EXPECT_EQ(s.stats().droppedTotal(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, PeerHash,
                         testing::Values(HashCase{"after_ours_genuine", 55, 55, false},
                                         HashCase{"after_ours_forged", 55, 55, true},
                                         HashCase{"before_ours_genuine", 50, 40, false},
                                         HashCase{"before_ours_forged", 50, 40, true}),
                         [](const testing::TestParamInfo<HashCase> &i) {
                             return std::string(i.param.name);
                         });

TEST(RollbackSession, TheSessionSendsTheHashOfEachConfirmedSecond) {
    Session s(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    std::vector<HashMessage> sent;
    for (int t = 0; t < 160; ++t) {
        feed(s, remoteInputs(t, {0}, static_cast<uint32_t>(t), t), t * 20);
        s.advance(0, t * 20);
        for (const Packet &p : drain(s)) {
            Message m;
            ASSERT_EQ(decodePacket(p.bytes, p.size, m), PacketError::NONE);
            if (const auto *h = std::get_if<HashMessage>(&m)) {
                sent.push_back(*h);
                EXPECT_EQ(p.channel, Channel::CONTROL);
            }
        }
    }
    ASSERT_EQ(sent.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].tick, 50u * (i + 1));
        EXPECT_EQ(sent[i].hash, hashBefore(50 * (i + 1)));
    }
}

// --- Bad packets ---

namespace {
struct BadCase {
    const char *name;
    std::vector<uint8_t> bytes;
    PacketError counted;
};

class BadPacket : public testing::TestWithParam<BadCase> {};
} // namespace

TEST_P(BadPacket, IsDroppedCountedAndChangesNothing) {
    Session s(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    for (int t = 0; t < 10; ++t) {
        feed(s, remoteInputs(0, std::vector<uint8_t>(t + 1, INPUT_LEFT), 0, t), t * 20);
        s.advance(0, t * 20);
    }
    ASSERT_EQ(s.confirmedTick(), 9);
    feed(s, GetParam().bytes, 200);
    EXPECT_EQ(s.stats().dropped[static_cast<int>(GetParam().counted)], 1);
    EXPECT_EQ(s.stats().droppedTotal(), 1);
    EXPECT_EQ(s.confirmedTick(), 9);
    EXPECT_EQ(s.advance(0, 200).replayed, 0);
    s.idle(200);
    EXPECT_EQ(s.end(), SessionEnd::RUNNING);
    // What was known stays: the state is the straight run of the known inputs.
    ToyGame::State expected = ToyGame::start(5);
    for (int t = 0; t < 11; ++t) {
        game.step(expected, 0, INPUT_LEFT);
    }
    EXPECT_EQ(game.hash(s.state()), game.hash(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadPacket,
    testing::Values(
        BadCase{
            "truncated", {static_cast<uint8_t>(MessageType::INPUTS), 0, 0}, PacketError::TRUNCATED},
        BadCase{"oversized", std::vector<uint8_t>(300, 0x44), PacketError::OVERSIZED},
        BadCase{"unknown", {0x99}, PacketError::UNKNOWN_TYPE},
        BadCase{"bad_count",
                {static_cast<uint8_t>(MessageType::INPUTS), 0, 0, 0, 0, 200},
                PacketError::BAD_FIELD},
        // A past input said otherwise than before.
        BadCase{"changed_input", remoteInputs(5, {INPUT_RIGHT}, 0, 10), PacketError::BAD_FIELD},
        // Inputs after a gap: a peer keeping the rules sends from the first tick we lack.
        BadCase{"gap", remoteInputs(12, {0}, 0, 13), PacketError::OUT_OF_WINDOW},
        // Inputs far beyond what a peer can have read by now.
        BadCase{"far_ahead", remoteInputs(10, std::vector<uint8_t>(64, INPUT_LEFT), 0, 11),
                PacketError::OUT_OF_WINDOW},
        BadCase{"acknowledges_unsent", remoteInputs(10, {INPUT_LEFT}, 500, 11),
                PacketError::OUT_OF_WINDOW},
        BadCase{"tick_far_ahead", remoteInputs(10, {INPUT_LEFT}, 0, 100000),
                PacketError::OUT_OF_WINDOW},
        BadCase{"hash_off_the_second", bytesOf(HashMessage{49, 1}), PacketError::BAD_FIELD},
        BadCase{"hash_of_tick_0", bytesOf(HashMessage{0, 1}), PacketError::BAD_FIELD},
        BadCase{"hash_of_the_future", bytesOf(HashMessage{5000, 1}), PacketError::OUT_OF_WINDOW},
        BadCase{"handshake_in_the_match", bytesOf(HelloMessage{}), PacketError::OUT_OF_WINDOW}),
    [](const testing::TestParamInfo<BadCase> &i) { return std::string(i.param.name); });

TEST(RollbackSession, APeerThatKeepsSendingBadPacketsIsDisconnected) {
    const std::vector<uint8_t> junk = {0x00, 0x01};
    // 24 within five seconds are dropped, the 25th ends the session.
    Session s(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    for (int i = 0; i < NetTuning::badPacketLimit - 1; ++i) {
        feed(s, junk, i * 200);
    }
    EXPECT_EQ(s.end(), SessionEnd::RUNNING);
    feed(s, junk, 4990);
    EXPECT_EQ(s.end(), SessionEnd::BAD_PEER);
    EXPECT_STREQ(s.endText(), "The other player's game sent damaged data.");

    // The same number spread over more than a window is only dropped.
    Session calm(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    for (int i = 0; i < 3 * NetTuning::badPacketLimit; ++i) {
        feed(calm, junk, i * 300);
        feed(calm, remoteInputs(0, {0}, 0, 0), i * 300);
    }
    EXPECT_EQ(calm.end(), SessionEnd::RUNNING);
    EXPECT_EQ(calm.stats().dropped[static_cast<int>(PacketError::UNKNOWN_TYPE)],
              3 * NetTuning::badPacketLimit);
}

TEST(RollbackSession, LateAndRepeatedPacketsAreStaleNotBad) {
    Session s(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    std::vector<uint8_t> early = remoteInputs(0, {0, 0, INPUT_JUMP}, 0, 1);
    std::vector<uint8_t> later = remoteInputs(0, {0, 0, INPUT_JUMP, INPUT_JUMP}, 0, 2);
    feed(s, later, 10);
    feed(s, early, 20); // overtaken on the way
    feed(s, later, 30); // duplicated
    EXPECT_EQ(s.stats().droppedTotal(), 0);
    EXPECT_EQ(s.stats().stalePackets, 2);
    EXPECT_EQ(s.stats().packetsReceived, 3);
}

TEST(RollbackSession, ChatLinesGoReliablyAndArriveOnceInOrder) {
    Session a(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    Session b(game, ToyGame::start(5), Side::RIGHT, delayed(2), 0);
    EXPECT_EQ(a.say("  Nice shot!\n"), "Nice shot!");
    EXPECT_EQ(a.say(" \t\x7f "), ""); // nothing left to say: not sent
    EXPECT_EQ(a.say("Oops"), "Oops");
    std::vector<Packet> out = drain(a);
    ASSERT_EQ(out.size(), 2u);
    for (const Packet &p : out) {
        EXPECT_EQ(p.channel, Channel::CONTROL);
        b.receive(p.bytes, p.size, 10);
    }
    std::string line;
    ASSERT_TRUE(b.takeHeard(line));
    EXPECT_EQ(line, "Nice shot!");
    ASSERT_TRUE(b.takeHeard(line));
    EXPECT_EQ(line, "Oops");
    EXPECT_FALSE(b.takeHeard(line));
    EXPECT_EQ(b.stats().droppedTotal(), 0);
    EXPECT_EQ(b.end(), SessionEnd::RUNNING);
}

TEST(RollbackSession, ChatFloodKeepsOnlyTheNewestLinesAndIsNotABadPeer) {
    Session b(game, ToyGame::start(5), Side::RIGHT, delayed(2), 0);
    for (int i = 0; i < 100; ++i) {
        feed(b, bytesOf(ChatMessage{"line " + std::to_string(i)}), i);
        feed(b, bytesOf(ChatMessage{""}), i); // empty: nothing to show
    }
    EXPECT_EQ(b.end(), SessionEnd::RUNNING);
    std::string line;
    std::vector<std::string> heard;
    while (b.takeHeard(line)) {
        heard.push_back(line);
    }
    ASSERT_EQ(heard.size(), static_cast<size_t>(NetTuning::chatLinesKept));
    EXPECT_EQ(heard.front(), "line " + std::to_string(100 - NetTuning::chatLinesKept));
    EXPECT_EQ(heard.back(), "line 99");
}

TEST(RollbackSession, ChatAfterTheEndIsNeitherSentNorTaken) {
    Session a(game, ToyGame::start(5), Side::LEFT, delayed(2), 0);
    Session b(game, ToyGame::start(5), Side::RIGHT, delayed(2), 0);
    a.leave();
    drain(a);
    EXPECT_EQ(a.say("still here?"), "");
    EXPECT_TRUE(drain(a).empty());
    b.peerGone();
    feed(b, bytesOf(ChatMessage{"late"}), 5);
    std::string line;
    EXPECT_FALSE(b.takeHeard(line));
}
