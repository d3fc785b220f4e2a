// The court as the game of a network match: the adapter's step, hash and
// fingerprint against the court's own; courts of another build refused in
// the handshake; and whole matches of the computer against itself over the
// simulated link, from a LAN to a bad link, each side running its own
// computer player on the court it is shown: both sides end on the same
// decided court, and the inputs both sides confirmed replay to it.
#include "match/ai/AiController.h"
#include "match/court/Court.h"
#include "match/court/Observations.h"
#include "match/net/CourtGame.h"
#include "match/net/LinkedMatch.h"
#include "match/net/NetHandshake.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/court/CourtKit.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace net;

namespace {
// --- The adapter ---

TEST(CourtGame, StepsLikeTheCourtWithTheInputBytes) {
    const court::CourtSetup &setup = courtkit::roundCourt();
    const CourtGame game(setup);
    // Bytes as they come off the wire; the high bits never reach the court.
    const uint8_t bytes[][2] = {{0x00, 0x00}, {0x01, 0x02}, {0x02, 0x01}, {0x04, 0x04},
                                {0x05, 0x06}, {0x08, 0x00}, {0x0F, 0x0F}, {0xF9, 0x36}};
    court::Court viaGame = game.start();
    court::Court direct = court::startCourt(setup);
    ASSERT_EQ(game.hash(viaGame), court::courtHash(direct));
    for (int round = 0; round < 40; ++round) {
        for (const auto &b : bytes) {
            court::TickInput in;
            court::SideInput::fromByte(b[0] & 0x0F, in.side[0]);
            court::SideInput::fromByte(b[1] & 0x0F, in.side[1]);
            court::TickEvents e1 = game.step(viaGame, b[0], b[1]);
            court::TickEvents e2 = court::step(setup, direct, in);
            ASSERT_EQ(game.hash(viaGame), court::courtHash(direct)) << "round " << round;
            ASSERT_EQ(e1.any(), e2.any());
            ASSERT_EQ(e1.jumped[0], e2.jumped[0]);
            ASSERT_EQ(e1.served[0], e2.served[0]);
        }
    }
}

TEST(CourtGame, TheInputBitsAreTheCourtsOwn) {
    for (int b = 0; b < 16; ++b) {
        court::SideInput in = CourtGame::inputOf(static_cast<uint8_t>(b));
        EXPECT_EQ(CourtGame::byteOf(in), b);
        EXPECT_EQ(in.left, (b & INPUT_LEFT) != 0);
        EXPECT_EQ(in.right, (b & INPUT_RIGHT) != 0);
        EXPECT_EQ(in.jump, (b & INPUT_JUMP) != 0);
        EXPECT_EQ(in.serve, (b & INPUT_SERVE) != 0);
    }
}

TEST(CourtGame, TheHandshakeCarriesTheCourtsFingerprintAndRefusesAnotherCourt) {
    const CourtGame round(courtkit::roundCourt());
    const CourtGame point(courtkit::pointBlobCourt());
    ASSERT_EQ(round.fingerprint(), courtkit::roundCourt().fingerprint());
    ASSERT_NE(round.fingerprint(), point.fingerprint());
    NetPlayer player;
    player.name = "Joiner";
    const HelloMessage hello = helloFor(netSetupFor(round, player));
    EXPECT_EQ(hello.courtFingerprint, round.fingerprint());
    EXPECT_EQ(hello.player.name, "Joiner");
    Refusal why = Refusal::BUSY;
    EXPECT_TRUE(acceptHello(hello, round.fingerprint(), why));
    EXPECT_FALSE(acceptHello(hello, point.fingerprint(), why));
    EXPECT_EQ(why, Refusal::OTHER_COURT);
}

// Rules as the lists show them and as the joiner is told them; bytes this
// game cannot read are said to be unknown, never shown as some other rules.
TEST(CourtGame, RulesAsListedAndAsTheJoinerIsToldThem) {
    court::MatchRules rally;
    rally.pointsToWin = 21;
    rally.scoring = court::Scoring::RALLY_POINT;
    court::MatchRules handicap;
    handicap.startPoints[0] = 3;
    handicap.speedPercent = 125;
    struct Case {
        court::MatchRules rules;
        const char *listed;
        const char *told;
    };
    const Case cases[] = {
        {court::MatchRules(), "Classic", ""},
        {rally, "to 21, rally point", "The host plays to 21, rally point."},
        {handicap, "Host starts with 3, 125 % speed",
         "The host's rules: Ann starts with 3, 125 % speed."},
    };
    for (const Case &c : cases) {
        const std::string bytes = rulesBytes(c.rules);
        EXPECT_EQ(rulesListText(bytes), c.listed);
        court::MatchRules back;
        ASSERT_TRUE(readRulesBytes(bytes, back));
        EXPECT_TRUE(back == c.rules);
        EXPECT_EQ(hostRulesSentence(back, "Ann", "Bo"), c.told);
    }
    std::string bad = rulesBytes(rally);
    for (const std::string &b : {std::string(), bad.substr(0, 9), bad + "x",
                                 std::string(1, '\x02') + bad.substr(1)}) {
        EXPECT_EQ(rulesListText(b), unknownRulesText);
        court::MatchRules untouched = rally;
        EXPECT_FALSE(readRulesBytes(b, untouched));
        EXPECT_TRUE(untouched == rally) << "left alone";
    }
}

// --- Whole matches over the simulated link ---

using Match = LinkedMatch<CourtGame>;

struct LinkCase {
    const char *name;
    LinkConditions link;
    int delay[2];    // each side's input delay
    int joinLateMs;  // the right side starts this much later
    int rightTickUs; // the right side's tick (a clock a little off)
};

LinkConditions link(int delay, int jitter, int loss, int duplicate, int reorder) {
    LinkConditions c;
    c.delayMs = delay;
    c.jitterMs = jitter;
    c.lossPercent = loss;
    c.duplicatePercent = duplicate;
    c.reorderPercent = reorder;
    return c;
}

// A computer player per side, each with the random numbers of its own
// machine, deciding from the court its side is shown (guesses included);
// the inputs each side confirmed, tick by tick, as the match screen keeps
// them for the replay.
class CourtMatch {
public:
    CourtMatch(const court::CourtSetup &setup, const LinkCase &c, uint64_t seed)
        : game_(setup), seats_{ai::AiController(0), ai::AiController(1)},
          random_{court::MatchRandom(static_cast<uint32_t>(seed)),
                  court::MatchRandom(static_cast<uint32_t>(seed * 31 + 7))} {
        confirmedCourt[0] = confirmedCourt[1] = court::startCourt(setup);
        Match::Seat seats[2];
        for (int i = 0; i < 2; ++i) {
            seats[i].config.inputDelay = c.delay[i];
            seats[i].player = [this, i](const court::Court &seen, int64_t) {
                return seats_[i].decide(court::observe(seen, i), random_[i]).toByte();
            };
        }
        seats[1].startUs = static_cast<int64_t>(c.joinLateMs) * 1000;
        seats[1].tickUs = c.rightTickUs;
        match_ = std::make_unique<Match>(game_, game_.start(), c.link, seed * 7919 + 1, seats[0],
                                         seats[1]);
        match_->finished = [this](const court::Court &confirmed) {
            return court::decided(confirmed, game_.setup().rules());
        };
        match_->afterTurn = [this](int side) { takeConfirmed(side); };
    }

    Match::Result play() {
        // At most an hour of play; a match of the computer against itself
        // takes a few minutes.
        return match_->play(50 * 3600, 4 * 3600 * 1000);
    }

    // Every confirmed tick's inputs, up to the deciding one.
    void takeConfirmed(int side) {
        Match::Session &s = *match_->session(side);
        std::vector<court::TickInput> &kept = confirmed[side];
        court::Court &c = confirmedCourt[side];
        while (!court::decided(c, game_.setup().rules()) &&
               static_cast<int64_t>(kept.size()) <= s.confirmedTick()) {
            const int64_t t = static_cast<int64_t>(kept.size());
            court::TickInput in;
            in.side[0] = CourtGame::inputOf(s.exchange().input(Side::LEFT, t));
            in.side[1] = CourtGame::inputOf(s.exchange().input(Side::RIGHT, t));
            kept.push_back(in);
            court::step(game_.setup(), c, in);
        }
    }

    Match &match() { return *match_; }
    std::vector<court::TickInput> confirmed[2];
    court::Court confirmedCourt[2];

private:
    CourtGame game_;
    ai::AiController seats_[2];
    court::MatchRandom random_[2];
    std::unique_ptr<Match> match_;
};

class CourtOverLink : public testing::TestWithParam<LinkCase> {
protected:
    framekit::GameFrames frames;
    void SetUp() override { ASSERT_TRUE(frames.ok()) << "the game's content is missing"; }
};

TEST_P(CourtOverLink, ComputerPlayersPlayToTheEndOnTheSameCourt) {
    const LinkCase &c = GetParam();
    for (uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CourtMatch m(frames.setup(), c, seed);
        Match::Result r = m.play();
        ASSERT_TRUE(r.confirmed) << "not over after " << r.endMs << " ms";
        EXPECT_EQ(r.end[0], SessionEnd::RUNNING);
        EXPECT_EQ(r.end[1], SessionEnd::RUNNING);
        // Both sides' confirmed courts are the same decided court.
        EXPECT_EQ(r.hash[0], r.hash[1]);
        for (int i = 0; i < 2; ++i) {
            const Match::Session &s = *m.match().session(i);
            ASSERT_TRUE(court::decided(s.confirmedState(), court::MatchRules())) << "side " << i;
            EXPECT_EQ(s.stats().droppedTotal(), 0) << "side " << i;
            // The confirmed inputs replay to that court, as a replay file would.
            EXPECT_EQ(court::courtHash(m.confirmedCourt[i]), r.hash[i]) << "side " << i;
            court::Court straight = court::startCourt(frames.setup());
            for (const court::TickInput &in : m.confirmed[i]) {
                court::step(frames.setup(), straight, in);
            }
            EXPECT_EQ(court::courtHash(straight), r.hash[i]) << "side " << i;
        }
        // Both sides kept the very same inputs.
        ASSERT_EQ(m.confirmed[0].size(), m.confirmed[1].size());
        for (size_t t = 0; t < m.confirmed[0].size(); ++t) {
            ASSERT_EQ(m.confirmed[0][t].side[0], m.confirmed[1][t].side[0]) << "tick " << t;
            ASSERT_EQ(m.confirmed[0][t].side[1], m.confirmed[1][t].side[1]) << "tick " << t;
        }
    }
}

// A match under the host's rules, rally point to 5: the host's welcome
// carries them, the joiner reads them and sets its court up alike (the same
// fingerprint), and over a lossy link both sides end on the same decided
// court with the right winner: the first to 5 with a lead of two, every
// rally scoring.
class RulesOverLink : public testing::Test {
protected:
    framekit::GameFrames frames;
    void SetUp() override { ASSERT_TRUE(frames.ok()) << "the game's content is missing"; }
};

TEST_F(RulesOverLink, AMatchUnderTheHostsRulesEndsAlikeOnBothSides) {
    court::MatchRules rally;
    rally.pointsToWin = 5;
    rally.scoring = court::Scoring::RALLY_POINT;
    NetSetup host = netSetupFor(frames.setup(), rally, NetPlayer{"Host", 1, 2, 3, 1});
    NetSetup joiner =
        netSetupFor(frames.setup(), court::MatchRules(), NetPlayer{"Joiner", 4, 5, 6, 1});
    Refusal why = Refusal::BUSY;
    ASSERT_TRUE(acceptHello(helloFor(joiner), host.courtFingerprint, why));
    const WelcomeMessage welcome = welcomeFor(host);
    ASSERT_EQ(checkWelcome(welcome, joiner), NetStatus::OK);
    court::MatchRules taken;
    ASSERT_TRUE(readRulesBytes(welcome.rules, taken));
    ASSERT_TRUE(taken == rally);
    const court::CourtSetup hostCourt = frames.setup().withRules(rally);
    const court::CourtSetup joinerCourt = frames.setup().withRules(taken);
    EXPECT_EQ(CourtGame(hostCourt).fingerprint(), CourtGame(joinerCourt).fingerprint());
    EXPECT_NE(CourtGame(hostCourt).fingerprint(), CourtGame(frames.setup()).fingerprint());

    const LinkCase c{"rtt150_loss5", link(75, 0, 5, 0, 0), {2, 2}, 90, 20000};
    CourtMatch m(joinerCourt, c, 5);
    Match::Result r = m.play();
    ASSERT_TRUE(r.confirmed) << "not over after " << r.endMs << " ms";
    EXPECT_EQ(r.hash[0], r.hash[1]);
    int winner[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        const court::Court &end = m.match().session(i)->confirmedState();
        ASSERT_TRUE(court::decided(end, rally)) << "side " << i;
        winner[i] = court::winner(end);
        const int w = end.blobs[winner[i]].score;
        const int l = end.blobs[1 - winner[i]].score;
        EXPECT_GE(w, 5);
        EXPECT_GE(w - l, 2);
        EXPECT_TRUE(w == 5 || w - l == 2) << w << " : " << l << " went on too long";
        // The confirmed inputs played on the host's court give that end.
        court::Court straight = court::startCourt(hostCourt);
        for (const court::TickInput &in : m.confirmed[i]) {
            court::step(hostCourt, straight, in);
        }
        EXPECT_EQ(court::courtHash(straight), r.hash[i]) << "side " << i;
    }
    EXPECT_EQ(winner[0], winner[1]);
    // The classic court does not end there: the rules made the difference.
    court::Court classic = court::startCourt(frames.setup());
    for (const court::TickInput &in : m.confirmed[0]) {
        court::step(frames.setup(), classic, in);
    }
    EXPECT_NE(court::courtHash(classic), r.hash[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Links, CourtOverLink,
    testing::Values(LinkCase{"lan", link(1, 0, 0, 0, 0), {2, 2}, 0, 20000},
                    LinkCase{"rtt150_loss5", link(75, 0, 5, 0, 0), {2, 2}, 90, 20000},
                    LinkCase{
                        "jittery_lossy_reordered", link(100, 40, 10, 5, 10), {0, 4}, 130, 20000},
                    LinkCase{"worst_fast_clock", link(250, 50, 20, 20, 20), {8, 2}, 300, 19800}),
    [](const testing::TestParamInfo<LinkCase> &i) { return std::string(i.param.name); });
} // namespace
