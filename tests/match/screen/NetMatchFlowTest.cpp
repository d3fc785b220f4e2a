// The network match screen without a screen, against a peer played by the
// test over real ENet on 127.0.0.1 in the same thread: the screen's ticks
// are called one by one, the peer's session takes a turn after each. The
// screen ends the match the way its session ends: the other side leaving,
// going silent for 5 s or playing another court ("The two games went out
// of step."); "OK" to "Really exit?" tells the peer; and a match of the
// computer against random inputs is played to its end and decided on the
// confirmed court, the same one the peer has, whose inputs replay to it.
#include "match/screen/MatchDialog.h"
#include "match/session/NetSession.h"

#include "match/ai/AiController.h"
#include "match/ai/RandomSeat.h"
#include "match/court/Observations.h"
#include "match/net/CourtGame.h"
#include "match/net/NetTransport.h"
#include "match/net/RollbackSession.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/screen/ScreenKit.h"

#include <aldumb.h>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

using matchscreen::MatchDialog;
using matchscreen::MatchSide;
using session::NetSession;
using namespace net;

namespace {
using Event = NetTransport::Event;

int64_t realMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

NetSetup setupOf(const CourtGame &game, const char *name) {
    NetPlayer p;
    p.name = name;
    NetSetup s = netSetupFor(game, p);
    s.gameName = "Flow";
    s.seed = 5;
    return s;
}

// A network session of its own, made before the screen on it.
struct OwnNetSession {
    OwnNetSession(const CourtGame &game, NetTransport &t, Side local, int delay, ai::Seat *seat,
                  uint32_t seed)
        : net(game, t, local, delay, seat, seed) {}
    NetSession net;
};

// The screen of a network session with its notices answered by the test and
// a clock the test may move ahead.
class QuietNetMatch : public OwnNetSession, public MatchDialog {
public:
    QuietNetMatch(const CourtGame &game, NetTransport &t, Side local, int delay, ai::Seat *seat,
                  const MatchSide &left, const MatchSide &right, uint32_t seed)
        : OwnNetSession(game, t, local, delay, seat, seed), MatchDialog(net, left, right) {}
    const court::Court &confirmedCourt() const { return net.result(); }
    const std::vector<court::TickInput> &confirmedInputs() const { return net.record(); }
    SessionEnd sessionEnd() const { return net.sessionEnd(); }
    std::string endText;
    std::string winnerText;
    int notices = 0;
    bool leave = false;
    int64_t clockOffsetMs = 0;

protected:
    void announceEnd(const char *text) override {
        endText = text;
        ++notices;
    }
    void announceWinner(const char *text) override {
        winnerText = text;
        ++notices;
    }
    bool confirmLeave() override {
        ++questions;
        return leave;
    }

public:
    int questions = 0;
    int64_t nowMs() const override { return realMs() + clockOffsetMs; }
};

// The other machine: a transport that joined, a session and a seat.
class Peer {
public:
    Peer(const CourtGame &game, const court::Court &start, NetTransport &t, ai::Seat &seat)
        : game_(game), transport_(t), seat_(seat),
          session_(game, start, Side::RIGHT, SessionConfig{}, realMs()) {}

    // One turn: what arrived, a tick (or an idle once finished), what to send.
    void turn(bool step) {
        const int64_t now = realMs();
        Event e;
        while ((e = transport_.poll(now)) != Event::NONE) {
            if (e == Event::PACKET) {
                session_.receive(transport_.data(), transport_.size(), now);
            } else if (e == Event::CLOSED || e == Event::FAILED) {
                session_.peerGone();
            }
        }
        if (step && session_.end() == SessionEnd::RUNNING &&
            !court::decided(session_.confirmedState(), court::MatchRules())) {
            const court::SideInput in = seat_.decide(court::observe(session_.state(), 1), random_);
            session_.advance(CourtGame::byteOf(in), now);
        } else {
            session_.idle(now);
        }
        Packet p;
        while (session_.nextOutgoing(p)) {
            transport_.send(p);
        }
        transport_.flush();
    }
    RollbackSession<CourtGame> &session() { return session_; }

private:
    const CourtGame &game_;
    NetTransport &transport_;
    ai::Seat &seat_;
    court::MatchRandom random_{9};
    RollbackSession<CourtGame> session_;
};

class NetMatchFlow : public testing::Test {
protected:
    framekit::GameFrames frames;
    std::unique_ptr<CourtGame> game;
    std::unique_ptr<NetTransport> host;
    std::unique_ptr<NetTransport> joiner;
    ai::AiController computer{0};
    ai::RandomSeat random;

    void SetUp() override {
        dumb_register_stdfiles();
        ASSERT_TRUE(frames.ok()) << "the game's content is missing";
        game = std::make_unique<CourtGame>(frames.setup());
        NetStatus why;
        host = NetTransport::host(setupOf(*game, "Host"), 0, why);
        ASSERT_TRUE(host) << netStatusText(why);
        joiner = NetTransport::join(setupOf(*game, "Joiner"),
                                    "127.0.0.1:" + std::to_string(host->port()), realMs(), why);
        ASSERT_TRUE(joiner) << netStatusText(why);
        const int64_t until = realMs() + 5000;
        while (!(host->ready() && joiner->ready()) && realMs() < until) {
            host->poll(realMs());
            joiner->poll(realMs());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(host->ready() && joiner->ready());
    }

    // The screen as the host plays it: the computer on the left.
    std::unique_ptr<QuietNetMatch> screen() {
        MatchSide left;
        left.look.name = "Cyan";
        MatchSide right;
        right.look.name = "Dice";
        auto m =
            std::make_unique<QuietNetMatch>(*game, *host, Side::LEFT, 2, &computer, left, right, 1);
        m->music.clear();
        m->beginWithoutLoop();
        return m;
    }

    // Ticks of the screen, each followed by a turn of the peer, until the
    // screen closes or `ticks` passed; `step` says whether the peer steps.
    int play(QuietNetMatch &m, Peer &peer, int ticks, bool step = true) {
        int n = 0;
        for (; n < ticks && !m.isClosing(); ++n) {
            m.onTick();
            peer.turn(step);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return n;
    }
};

TEST_F(NetMatchFlow, TheOtherSideLeavingEndsTheMatchUndecided) {
    auto m = screen();
    Peer peer(*game, game->start(), *joiner, random);
    play(*m, peer, 100);
    ASSERT_FALSE(m->isClosing());
    peer.session().leave();
    play(*m, peer, 200, false);
    EXPECT_TRUE(m->isClosing());
    EXPECT_FALSE(m->isFinished());
    EXPECT_EQ(m->notices, 1);
    EXPECT_EQ(m->endText, "The other player left the match.");
    EXPECT_EQ(m->sessionEnd(), SessionEnd::PEER_LEFT);
}

TEST_F(NetMatchFlow, APeerSilentForFiveSecondsHasLeftTheMatch) {
    auto m = screen();
    Peer peer(*game, game->start(), *joiner, random);
    play(*m, peer, 100);
    ASSERT_FALSE(m->isClosing());
    // Nothing more from the peer, and the screen's clock passes the limit.
    for (int i = 0; i < 20 && !m->isClosing(); ++i) {
        m->onTick();
    }
    ASSERT_FALSE(m->isClosing()) << "ended before the silence limit";
    m->clockOffsetMs = 5100;
    for (int i = 0; i < 5 && !m->isClosing(); ++i) {
        m->onTick();
    }
    EXPECT_TRUE(m->isClosing());
    EXPECT_FALSE(m->isFinished());
    EXPECT_EQ(m->endText, "The other player left the match.");
    EXPECT_EQ(m->sessionEnd(), SessionEnd::PEER_SILENT);
}

TEST_F(NetMatchFlow, APeerOnAnotherCourtIsFoundOutOfStepWithinSeconds) {
    auto m = screen();
    court::Court other = game->start();
    other.blobs[1].score = 1; // a point ahead: both play on, but the hashes differ
    Peer peer(*game, other, *joiner, random);
    const int ticks = play(*m, peer, 400);
    EXPECT_TRUE(m->isClosing());
    EXPECT_LT(ticks, 200) << "the check runs every second (50 ticks)";
    EXPECT_FALSE(m->isFinished());
    EXPECT_EQ(m->endText, "The two games went out of step.");
    EXPECT_EQ(m->sessionEnd(), SessionEnd::DESYNC);
}

TEST_F(NetMatchFlow, LeavingWithOkTellsTheOtherSide) {
    auto m = screen();
    Peer peer(*game, game->start(), *joiner, random);
    play(*m, peer, 60);
    m->leave = true;
    {
        screenkit::ScriptedKeys keys;
        keys.press(KEY_ESC);
        m->onTick();
    }
    EXPECT_TRUE(m->isClosing());
    EXPECT_FALSE(m->isFinished());
    EXPECT_EQ(m->notices, 0) << "leaving oneself shows no notice";
    for (int i = 0; i < 200 && peer.session().end() == SessionEnd::RUNNING; ++i) {
        peer.turn(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(peer.session().end(), SessionEnd::PEER_LEFT);
    EXPECT_STREQ(peer.session().endText(), "The other player left the match.");
}

TEST_F(NetMatchFlow, AMatchIsDecidedOnTheConfirmedCourtBothSidesHave) {
    auto m = screen();
    Peer peer(*game, game->start(), *joiner, random);
    const int ticks = play(*m, peer, 30 * 60 * 50);
    ASSERT_TRUE(m->isClosing()) << "undecided after " << ticks << " ticks";
    EXPECT_TRUE(m->isFinished());
    EXPECT_EQ(m->notices, 1);
    EXPECT_EQ(m->winnerText, "Cyan wins!");
    const court::Court &c = m->confirmedCourt();
    ASSERT_TRUE(court::decided(c, court::MatchRules()));
    // The screen shows the confirmed court, with its scores.
    EXPECT_EQ(court::courtHash(m->court()), court::courtHash(c));
    EXPECT_EQ(m->scoreLeft.text(), std::to_string(c.blobs[0].score));
    EXPECT_EQ(m->scoreRight.text(), std::to_string(c.blobs[1].score));
    // The peer reaches the same court.
    for (int i = 0;
         i < 500 && !court::decided(peer.session().confirmedState(), court::MatchRules()); ++i) {
        peer.turn(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(court::courtHash(peer.session().confirmedState()), court::courtHash(c));
    // The inputs kept for the replay give that court, and end with the tick
    // that decided it.
    court::Court replayed = game->start();
    const auto &inputs = m->confirmedInputs();
    for (size_t t = 0; t < inputs.size(); ++t) {
        ASSERT_FALSE(court::decided(replayed, court::MatchRules()))
            << "decided before the last kept tick " << t;
        court::step(frames.setup(), replayed, inputs[t]);
    }
    EXPECT_EQ(court::courtHash(replayed), court::courtHash(c));
    RecordProperty("ticks", ticks);
}

TEST_F(NetMatchFlow, OnceTheConfirmedCourtIsDecidedEscapeNoLongerAsks) {
    auto m = screen();
    Peer peer(*game, game->start(), *joiner, random);
    for (int i = 0; i < 30 * 60 * 50 && !court::decided(m->confirmedCourt(), court::MatchRules());
         ++i) {
        m->onTick();
        peer.turn(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(court::decided(m->confirmedCourt(), court::MatchRules()));
    if (m->isClosing()) {
        // Rarely the peer's confirmation came with the deciding inputs.
        GTEST_SKIP() << "the peer had confirmed the deciding tick already";
    }
    // The peer is quiet now; the screen waits for it, then names the winner,
    // whatever Escape says meanwhile.
    m->leave = true;
    screenkit::ScriptedKeys keys;
    keys.press(KEY_ESC);
    const int64_t until = realMs() + 2 * NetSession::finishWaitMs;
    while (!m->isClosing() && realMs() < until) {
        m->onTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(m->isClosing());
    EXPECT_TRUE(m->isFinished());
    EXPECT_EQ(m->questions, 0);
    EXPECT_EQ(m->winnerText, "Cyan wins!");
}

// The read-out in the corner: hidden until its key is pressed (a tap
// between two ticks is enough, two taps switch it back), then the round
// trip, the path and the rollbacks per second, renewed once a second.
TEST_F(NetMatchFlow, TheReadOutShowsTheLinkAndItsKeySwitchesIt) {
    EXPECT_EQ(MatchDialog::readoutText(42, "through the server", 1.5),
              "42 ms, through the server, 1.5 rollbacks/s");
    auto m = screen();
    Peer peer(*game, game->start(), *joiner, random);
    screenkit::ScriptedKeys keys;
    m->setReadout(false, KEY_F2, "on this network");
    play(*m, peer, 20);
    EXPECT_STREQ(m->readout.text(), "");
    auto tap = [&keys] { keys.tap(KEY_F2); };
    tap();
    play(*m, peer, 1);
    EXPECT_TRUE(m->readoutShown());
    const std::string shown = m->readout.text();
    EXPECT_NE(shown.find(" ms, on this network, "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" rollbacks/s"), std::string::npos) << shown;
    // Two taps before the next tick: shown still.
    tap();
    tap();
    play(*m, peer, 1);
    EXPECT_TRUE(m->readoutShown());
    EXPECT_STRNE(m->readout.text(), "");
    // Renewed a second later, from the session's figures.
    m->clockOffsetMs += 1000;
    play(*m, peer, 1);
    session::LinkFigures f;
    ASSERT_TRUE(m->session().linkFigures(f));
    EXPECT_EQ(std::string(m->readout.text()).rfind(std::to_string(f.roundTripMs) + " ms", 0), 0u)
        << m->readout.text();
    tap();
    play(*m, peer, 1);
    EXPECT_FALSE(m->readoutShown());
    EXPECT_STREQ(m->readout.text(), "");
    ASSERT_FALSE(m->isClosing());
}

TEST_F(NetMatchFlow, WithoutAKeyTheReadOutStaysAsItWasSet) {
    auto m = screen();
    Peer peer(*game, game->start(), *joiner, random);
    screenkit::ScriptedKeys keys;
    m->setReadout(true, 0, "direct");
    play(*m, peer, 2);
    EXPECT_NE(std::string(m->readout.text()).find(", direct, "), std::string::npos);
    keys.tap(KEY_F2);
    play(*m, peer, 2);
    EXPECT_TRUE(m->readoutShown());
}
} // namespace
