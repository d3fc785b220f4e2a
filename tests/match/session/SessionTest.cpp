// The match sessions without a screen: a local session plays the sides
// without a seat by the keys handed in and records every tick; a replay's
// playback ends with its last tick and leaves on Escape; a match is set up
// from a request with the seats its players' kinds call for, and what it
// leaves behind is its replay; a network match set up by both sides from
// their requests plays by the host's rules.
#include "match/ai/PlayerType.h"
#include "match/ai/RandomSeat.h"
#include "match/court/Observations.h"
#include "match/screen/KeyboardSeat.h"
#include "match/screen/MatchSetup.h"
#include "match/net/CourtGame.h"
#include "match/net/NetTransport.h"
#include "match/session/LocalSession.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/ai/SeatKit.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {
using seatkit::HeldSeat;

class Sessions : public testing::Test {
protected:
    framekit::GameFrames frames;
    void SetUp() override { ASSERT_TRUE(frames.ok()) << "the game's content is missing"; }
    const court::CourtSetup &setup() const { return frames.setup(); }
};

// The keys handed in play the side without a seat; a side with a seat
// ignores them. Every tick's inputs are kept, and the court is the one the
// kept inputs give.
TEST_F(Sessions, ASideWithoutASeatPlaysByTheKeysHandedIn) {
    HeldSeat right;
    session::LocalSession s(setup(), nullptr, &right, 1);
    s.begin();
    EXPECT_TRUE(s.playedByKeys(0));
    EXPECT_FALSE(s.playedByKeys(1));
    session::LocalInputs keys;
    keys.side[0].right = true;
    keys.side[1].left = true; // not the right side's: its seat plays it
    const int x0 = s.shown().blobs[0].x;
    for (int t = 0; t < 10; ++t) {
        const session::TickResult r = s.tick(keys, 0);
        EXPECT_TRUE(r.stepped);
    }
    EXPECT_GT(s.shown().blobs[0].x, x0);
    ASSERT_EQ(s.record().size(), 10u);
    EXPECT_TRUE(s.record()[3].side[0].right);
    EXPECT_FALSE(s.record()[3].side[1].left);
    EXPECT_EQ(right.asked, 10);
    court::Court replayed = court::startCourt(setup());
    for (const court::TickInput &in : s.record()) {
        court::step(setup(), replayed, in);
    }
    EXPECT_EQ(court::courtHash(replayed), court::courtHash(s.result()));
    EXPECT_EQ(s.outcome(), session::Outcome::RUNNING);
    EXPECT_EQ(s.escapeRule(), session::EscapeRule::ASK);
}

// A decided match steps no more; begin() starts it over, the seats reset.
TEST_F(Sessions, ADecidedMatchStandsStillUntilBegunAgain) {
    ai::RandomSeat l, r;
    HeldSeat watcher;
    session::LocalSession s(setup(), &l, &r, 3);
    s.begin();
    long ticks = 0;
    while (s.outcome() == session::Outcome::RUNNING && ticks < 5'000'000) {
        s.tick(session::LocalInputs(), 0);
        ++ticks;
    }
    ASSERT_EQ(s.outcome(), session::Outcome::DECIDED);
    const uint64_t end = court::courtHash(s.shown());
    EXPECT_FALSE(s.tick(session::LocalInputs(), 0).stepped);
    EXPECT_EQ(court::courtHash(s.shown()), end);
    EXPECT_EQ(static_cast<long>(s.record().size()), ticks);
    s.begin();
    EXPECT_EQ(s.outcome(), session::Outcome::RUNNING);
    EXPECT_TRUE(s.record().empty());
    EXPECT_EQ(court::courtHash(s.shown()), court::courtHash(court::startCourt(setup())));
}

// A request sets up the seats its players' kinds call for: a person plays
// by the keys the screen reads, the computer and random inputs by the
// session; the screen gets the looks.
TEST_F(Sessions, ARequestSetsUpTheSeatsOfItsPlayersKinds) {
    struct Case {
        int left, right;
        bool leftByKeys, rightByKeys;
    };
    for (const Case &c : {Case{HUMAN, AI, true, false}, Case{AI, HUMAN, false, true},
                          Case{RANDOM, AI, false, false}, Case{HUMAN, HUMAN, true, true}}) {
        session::MatchRequest r;
        r.players[0].look = {"Ann", 10, 20, 30, c.left};
        r.players[1].look = {"Bo", 40, 50, 60, c.right};
        for (int side = 0; side < 2; ++side) {
            const int keys[4] = {KEY_A, KEY_D, KEY_W, KEY_S};
            std::copy(keys, keys + 4, r.players[side].keys);
        }
        matchscreen::PreparedMatch m = matchscreen::prepareLocalMatch(r, setup(), 9);
        EXPECT_EQ(m.session->playedByKeys(0), c.leftByKeys) << c.left << " " << c.right;
        EXPECT_EQ(m.session->playedByKeys(1), c.rightByKeys) << c.left << " " << c.right;
        for (int side = 0; side < 2; ++side) {
            const bool byKeys = side == 0 ? c.leftByKeys : c.rightByKeys;
            EXPECT_EQ(m.sides[side].keys != nullptr, byKeys);
            EXPECT_EQ(dynamic_cast<matchscreen::KeyboardSeat *>(m.seats[side].get()) != nullptr,
                      byKeys);
            EXPECT_EQ(m.sides[side].look, r.players[side].look);
        }
        EXPECT_EQ(m.session->seed(), 9u);
    }
}

// What a played match leaves is its replay; played back, it ends with its
// last tick on the same court, undecided, and Escape leaves at once.
TEST_F(Sessions, APlayedMatchIsItsReplayAndPlaysBackToTheSameCourt) {
    session::MatchRequest r;
    r.players[0].look = {"Ann", 255, 0, 0, RANDOM};
    r.players[1].look = {"Bo", 0, 0, 255, AI};
    r.players[1].strength = AiTuning::Strength::Beginner;
    matchscreen::PreparedMatch played = matchscreen::prepareLocalMatch(r, setup(), 77);
    played.session->begin();
    for (int t = 0; t < 3000; ++t) {
        played.session->tick(session::LocalInputs(), 0);
    }
    const court::Replay replay = matchscreen::replayOf(played, false);
    EXPECT_EQ(replay.fingerprint, setup().fingerprint());
    EXPECT_EQ(replay.seed, 77u);
    EXPECT_EQ(replay.players[0], r.players[0].look);
    EXPECT_EQ(replay.players[1], r.players[1].look);
    ASSERT_EQ(replay.ticks.size(), 3000u);
    EXPECT_EQ(replay.finalHash, court::courtHash(played.session->result()));

    matchscreen::PreparedMatch back = matchscreen::prepareReplay(replay, setup());
    back.session->begin();
    EXPECT_EQ(back.session->escapeRule(), session::EscapeRule::LEAVE);
    EXPECT_FALSE(back.session->playedByKeys(0) || back.session->playedByKeys(1));
    long ticks = 0;
    while (back.session->outcome() == session::Outcome::RUNNING && ticks < 10000) {
        back.session->tick(session::LocalInputs(), 0);
        ++ticks;
    }
    EXPECT_EQ(ticks, 3000);
    EXPECT_EQ(back.session->outcome(), session::Outcome::ENDED);
    EXPECT_STREQ(back.session->endText(), "") << "a replay's end is told to nobody";
    EXPECT_EQ(court::courtHash(back.session->shown()), replay.finalHash);
}
} // namespace

// A network match as the two games set it up: the host's request carries
// its rules (rally point to 5), the joiner's its own (classic); the joiner
// takes the host's from the handshake over real ENet on 127.0.0.1, and each
// side prepares its match from its request on its own copy of the court.
// Both courts have one fingerprint, both sides end decided on the same
// court with a winner at 5 (or two ahead), and each side's replay keeps the
// host's rules.
namespace {
int64_t realMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

TEST_F(Sessions, ANetworkMatchPlaysByTheHostsRulesOnBothSides) {
    court::MatchRules rally;
    rally.pointsToWin = 5;
    rally.scoring = court::Scoring::RALLY_POINT;
    rally.speedPercent = 150;
    session::MatchRequest hosting;
    hosting.place = session::MatchPlace::HOST;
    hosting.rules = rally;
    hosting.players[0].look = {"Hana", 250, 10, 10, AI};
    hosting.players[0].strength = AiTuning::Strength::Club;
    session::MatchRequest joining;
    joining.place = session::MatchPlace::JOIN;
    joining.players[1].look = {"Jo", 10, 10, 250, AI};
    joining.players[1].strength = AiTuning::Strength::Beginner;

    net::NetSetup hostSetup = net::netSetupFor(setup(), hosting.rules, net::NetPlayer{"Hana"});
    hostSetup.seed = 4;
    const net::NetSetup joinSetup =
        net::netSetupFor(setup(), joining.rules, net::NetPlayer{"Jo"});
    net::NetStatus why = net::NetStatus::OK;
    std::unique_ptr<net::NetTransport> host = net::NetTransport::host(hostSetup, 0, why);
    ASSERT_TRUE(host) << net::netStatusText(why);
    std::unique_ptr<net::NetTransport> joiner = net::NetTransport::join(
        joinSetup, "127.0.0.1:" + std::to_string(host->port()), realMs(), why);
    ASSERT_TRUE(joiner) << net::netStatusText(why);
    for (const int64_t until = realMs() + 5000;
         !(host->ready() && joiner->ready()) && realMs() < until;) {
        while (host->poll(realMs()) != net::NetTransport::Event::NONE) {
        }
        while (joiner->poll(realMs()) != net::NetTransport::Event::NONE) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(host->ready() && joiner->ready());
    ASSERT_TRUE(net::readRulesBytes(joiner->peer().rules, joining.rules));
    ASSERT_TRUE(joining.rules == rally);

    matchscreen::PreparedMatch sides[2] = {
        matchscreen::prepareNetMatch(hosting, setup(), *host, 2, 11),
        matchscreen::prepareNetMatch(joining, setup(), *joiner, 2, 12)};
    EXPECT_EQ(sides[0].game->fingerprint(), sides[1].game->fingerprint());
    EXPECT_EQ(sides[0].game->fingerprint(), setup().withRules(rally).fingerprint());
    for (matchscreen::PreparedMatch &m : sides) {
        m.session->begin();
    }
    // Each side ticks in turn, a millisecond apart, until both have ended.
    for (int t = 0; t < 100000; ++t) {
        bool running = false;
        for (matchscreen::PreparedMatch &m : sides) {
            if (m.session->outcome() == session::Outcome::RUNNING) {
                m.session->tick(session::LocalInputs(), realMs());
                running = true;
            } else {
                m.session->idle(realMs());
            }
        }
        if (!running) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int winner[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(sides[i].session->outcome(), session::Outcome::DECIDED) << "side " << i;
        const court::Court &end = sides[i].session->result();
        ASSERT_TRUE(court::decided(end, rally));
        winner[i] = court::winner(end);
        const int w = end.blobs[winner[i]].score;
        const int l = end.blobs[1 - winner[i]].score;
        EXPECT_TRUE(w >= 5 && w - l >= 2 && (w == 5 || w - l == 2)) << w << " : " << l;
        const court::Replay replay = matchscreen::replayOf(sides[i], true);
        EXPECT_TRUE(replay.rules == rally);
        EXPECT_EQ(replay.fingerprint, setup().withRules(rally).fingerprint());
    }
    EXPECT_EQ(court::courtHash(sides[0].session->result()),
              court::courtHash(sides[1].session->result()));
    EXPECT_EQ(winner[0], winner[1]);
}
