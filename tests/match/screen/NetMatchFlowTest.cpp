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
#include "match/screen/KeyboardSeat.h"
#include "match/ai/RandomSeat.h"
#include "match/court/Observations.h"
#include "match/net/CourtGame.h"
#include "match/net/NetTransport.h"
#include "match/net/RollbackSession.h"
#include "tests/match/GameFramesKit.h"
#include "tests/match/screen/ScreenKit.h"

#include <aldumb.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
        if (duringQuestion) {
            duringQuestion();
        }
        return leave;
    }

public:
    int questions = 0;
    // What the person does while "Really exit?" is up.
    std::function<void()> duringQuestion;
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

    // The screen as a person at the host plays it: the keys A, D, W and S
    // (left, right, jump, serve), the line on Return, the quick phrases on
    // F5 to F8. Make the scripted keys first.
    matchscreen::KeyboardSeat keyboard{KEY_A, KEY_D, KEY_W, KEY_S};
    std::unique_ptr<QuietNetMatch> keyboardScreen(bool otherHidden = false) {
        MatchSide left;
        left.look.name = "Cyan";
        left.look.green = 200;
        left.keys = &keyboard;
        MatchSide right;
        right.look.name = "Dice";
        auto m =
            std::make_unique<QuietNetMatch>(*game, *host, Side::LEFT, 2, nullptr, left, right, 1);
        m->music.clear();
        m->beginWithoutLoop();
        const int phrases[MatchDialog::phraseCount] = {KEY_F5, KEY_F6, KEY_F7, KEY_F8};
        m->setChat(otherHidden, KEY_ENTER, phrases);
        return m;
    }

    // The keyboard screen's serve key held until a rally runs (at most 100
    // ticks), then let go.
    void serveUntilInPlay(QuietNetMatch &m, Peer &peer, screenkit::ScriptedKeys &keys) {
        keys.press(KEY_S);
        for (int i = 0; i < 100 && !m.court().ball.inPlay; ++i) {
            play(m, peer, 1);
        }
        keys.release(KEY_S);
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

// --- The lines the players write ---

// Types a text as a person does, a keystroke a frame (letters on their
// keys, a space on the space bar, anything else on the full stop's key).
void typeText(screenkit::ScriptedKeys &keys, const std::string &text) {
    for (char c : text) {
        const int lower = std::tolower(static_cast<unsigned char>(c));
        const int scan = lower >= 'a' && lower <= 'z' ? KEY_A + (lower - 'a')
                         : c == ' '                   ? KEY_SPACE
                                                      : KEY_STOP;
        keys.typeKey(scan, static_cast<unsigned char>(c));
    }
}

// Turns of the peer (and ticks of the screen) until the peer has heard a
// line or `turns` passed; the lines it heard.
std::vector<std::string> peerHears(QuietNetMatch &m, Peer &peer, int turns, size_t want = 1) {
    std::vector<std::string> heard;
    std::string line;
    for (int i = 0; i < turns && heard.size() < want && !m.isClosing(); ++i) {
        m.onTick();
        peer.turn(true);
        while (peer.session().takeHeard(line)) {
            heard.push_back(line);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return heard;
}

// The peer's turns after a line was written there, until the screen shows
// `want` lines or `turns` passed.
void screenShows(QuietNetMatch &m, Peer &peer, size_t want, int turns = 300) {
    for (int i = 0; i < turns && m.chatShown().size() < want && !m.isClosing(); ++i) {
        peer.turn(true);
        m.onTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST_F(NetMatchFlow, ChatLineOpensBeforeTheServeAndReturnSendsWhatWasTyped) {
    screenkit::ScriptedKeys keys;
    auto m = keyboardScreen();
    Peer peer(*game, game->start(), *joiner, random);
    play(*m, peer, 20);
    ASSERT_FALSE(m->court().ball.inPlay);
    keys.typeKey(KEY_ENTER, '\r');
    play(*m, peer, 1);
    ASSERT_TRUE(m->lineOpen());
    EXPECT_EQ(m->lineText(), "") << "the Return that opened the line is not in it";
    typeText(keys, "gg, wp!");
    keys.typeKey(KEY_BACKSPACE, 8);
    typeText(keys, "?");
    play(*m, peer, 1);
    EXPECT_EQ(m->lineText(), "gg, wp?");
    EXPECT_STREQ(m->lineEntry.text(), "gg, wp?_");
    EXPECT_STREQ(m->lineName.text(), "Cyan:");
    keys.typeKey(KEY_ENTER, '\r');
    const std::vector<std::string> heard = peerHears(*m, peer, 300);
    EXPECT_FALSE(m->lineOpen());
    ASSERT_EQ(heard, std::vector<std::string>{"gg, wp?"});
    EXPECT_EQ(m->chatShown(), std::vector<std::string>{"Cyan: gg, wp?"});
    EXPECT_STREQ(m->chatName[0].text(), "Cyan:");
    EXPECT_STREQ(m->chatText[0].text(), "gg, wp?");
    // The Return that sent the line did not open it again, and an empty
    // line is not sent.
    play(*m, peer, 2);
    EXPECT_FALSE(m->lineOpen());
    keys.typeKey(KEY_ENTER, '\r');
    play(*m, peer, 1);
    ASSERT_TRUE(m->lineOpen());
    typeText(keys, "   ");
    keys.typeKey(KEY_ENTER, '\r');
    EXPECT_TRUE(peerHears(*m, peer, 50).empty());
    EXPECT_FALSE(m->lineOpen());
    EXPECT_EQ(m->chatShown().size(), 1u);
    EXPECT_FALSE(m->isClosing());
}

TEST_F(NetMatchFlow, ChatLineTakesAtMostEightyCharactersAndOnlyPrintableOnes) {
    screenkit::ScriptedKeys keys;
    auto m = keyboardScreen();
    Peer peer(*game, game->start(), *joiner, random);
    play(*m, peer, 5);
    keys.typeKey(KEY_ENTER, '\r');
    play(*m, peer, 1);
    ASSERT_TRUE(m->lineOpen());
    keys.typeKey(KEY_TAB, '\t');
    keys.typeKey(KEY_LEFT, 0);
    keys.typeKey(KEY_F1, 0);
    keys.typeKey(KEY_A, 0xE9);
    typeText(keys, std::string(90, 'x'));
    play(*m, peer, 1);
    EXPECT_EQ(m->lineText(), std::string(80, 'x'));
    keys.typeKey(KEY_ENTER, '\r');
    EXPECT_EQ(peerHears(*m, peer, 300), std::vector<std::string>{std::string(80, 'x')});
}

TEST_F(NetMatchFlow, ChatLineDoesNotOpenWhileTheBallIsInPlay) {
    screenkit::ScriptedKeys keys;
    auto m = keyboardScreen();
    Peer peer(*game, game->start(), *joiner, random);
    play(*m, peer, 60);
    serveUntilInPlay(*m, peer, keys);
    ASSERT_TRUE(m->court().ball.inPlay) << "the serve did not start a rally";
    for (int i = 0; i < 3; ++i) {
        keys.typeKey(KEY_ENTER, '\r');
        play(*m, peer, 1);
        ASSERT_TRUE(m->court().ball.inPlay);
        EXPECT_FALSE(m->lineOpen());
    }
    EXPECT_FALSE(m->isClosing());
}

TEST_F(NetMatchFlow, EscapeInTheChatLineClosesItWithoutAskingToLeave) {
    screenkit::ScriptedKeys keys;
    auto m = keyboardScreen();
    Peer peer(*game, game->start(), *joiner, random);
    play(*m, peer, 5);
    m->leave = true; // were it asked, the match would end
    struct Way {
        const char *name;
        std::function<void()> escape;
    };
    const Way ways[] = {
        {"a keystroke with its character", [&] { keys.typeKey(KEY_ESC, 27); }},
        {"a tap too short for a character", [&] { keys.tap(KEY_ESC); }},
        {"pressed and held", [&] { keys.press(KEY_ESC); }},
    };
    for (const Way &w : ways) {
        SCOPED_TRACE(w.name);
        keys.typeKey(KEY_ENTER, '\r');
        play(*m, peer, 1);
        ASSERT_TRUE(m->lineOpen());
        typeText(keys, "not this");
        w.escape();
        play(*m, peer, 10);
        EXPECT_FALSE(m->lineOpen());
        EXPECT_EQ(m->questions, 0);
        EXPECT_FALSE(m->isClosing());
        keys.release(KEY_ESC);
        play(*m, peer, 2);
        EXPECT_EQ(m->questions, 0);
    }
    EXPECT_TRUE(peerHears(*m, peer, 50).empty()) << "a closed line sends nothing";
    EXPECT_TRUE(m->chatShown().empty());
    // With the line closed Escape asks again.
    keys.tap(KEY_ESC);
    m->onTick();
    EXPECT_EQ(m->questions, 1);
    EXPECT_TRUE(m->isClosing());
}

TEST_F(NetMatchFlow, KeysThatAnsweredTheQuestionNeitherOpenTheLineNorSendAPhrase) {
    screenkit::ScriptedKeys keys;
    auto m = keyboardScreen();
    Peer peer(*game, game->start(), *joiner, random);
    play(*m, peer, 5);
    m->duringQuestion = [&] {
        keys.typeKey(KEY_ENTER, '\r'); // on "Cancel"
        keys.tap(KEY_F6);
    };
    keys.tap(KEY_ESC);
    play(*m, peer, 1);
    ASSERT_EQ(m->questions, 1);
    EXPECT_TRUE(peerHears(*m, peer, 50).empty());
    EXPECT_FALSE(m->lineOpen());
    EXPECT_FALSE(m->isClosing());
    EXPECT_TRUE(m->chatShown().empty());
}

TEST_F(NetMatchFlow, ChatKeysMashedWhileTheLineIsOpenDoNotMoveTheBlob) {
    screenkit::ScriptedKeys keys;
    auto m = keyboardScreen();
    Peer peer(*game, game->start(), *joiner, random);
    play(*m, peer, 100); // the blobs have dropped to the floor and rest
    const court::BlobState before = m->court().blobs[0];
    keys.typeKey(KEY_ENTER, '\r');
    play(*m, peer, 1);
    ASSERT_TRUE(m->lineOpen());
    const int64_t tickOpened = m->net.rollback()->tick();
    for (int i = 0; i < 30; ++i) {
        // Taps, double taps, and keys held over several ticks.
        keys.typeKey(KEY_A, 'a');
        keys.typeKey(KEY_D, 'd');
        keys.typeKey(KEY_D, 'd');
        if (i % 10 == 0) {
            keys.press(KEY_W);
            keys.press(KEY_S);
        } else if (i % 10 == 5) {
            keys.release(KEY_W);
            keys.release(KEY_S);
        }
        play(*m, peer, 1);
        ASSERT_EQ(m->court().blobs[0].x, before.x) << "tick " << i;
        ASSERT_EQ(m->court().blobs[0].y, before.y) << "tick " << i;
        ASSERT_FALSE(m->court().ball.inPlay)
            << "served from the line, tick " << i << " open " << m->lineOpen() << " server "
            << m->court().ball.server << " x " << m->court().ball.x;
    }
    EXPECT_GT(m->net.rollback()->tick(), tickOpened + 20) << "the match goes on";
    EXPECT_EQ(m->lineText().substr(0, 6), "addadd");
    keys.releaseAll();
    keys.tap(KEY_ESC);
    play(*m, peer, 10);
    ASSERT_FALSE(m->lineOpen());
    // Nothing typed into the line is played once it is closed.
    EXPECT_EQ(m->court().blobs[0].x, before.x);
    EXPECT_EQ(m->court().blobs[0].y, before.y);
    EXPECT_FALSE(m->court().ball.inPlay);
    // And the keys move the blob again.
    keys.press(KEY_D);
    play(*m, peer, 10);
    keys.release(KEY_D);
    EXPECT_GT(m->court().blobs[0].x, before.x);
}

TEST_F(NetMatchFlow, AQuickPhraseArrivesAtTheOtherSideEvenDuringARally) {
    screenkit::ScriptedKeys keys;
    auto m = keyboardScreen();
    Peer peer(*game, game->start(), *joiner, random);
    play(*m, peer, 60);
    serveUntilInPlay(*m, peer, keys);
    ASSERT_TRUE(m->court().ball.inPlay);
    // Mashed: pressed twice before a tick, again on the next ticks.
    keys.tap(KEY_F5);
    keys.tap(KEY_F5);
    play(*m, peer, 1);
    keys.tap(KEY_F5);
    play(*m, peer, 1);
    keys.tap(KEY_F6);
    std::vector<std::string> heard = peerHears(*m, peer, 200, 2);
    EXPECT_EQ(heard, std::vector<std::string>{"Good game!"}) << "one line a second at most";
    EXPECT_EQ(m->chatShown(), std::vector<std::string>{"Cyan: Good game!"});
    m->clockOffsetMs += 1000;
    keys.tap(KEY_F8);
    heard = peerHears(*m, peer, 300);
    EXPECT_EQ(heard, std::vector<std::string>{"Oops"});
    EXPECT_EQ(MatchDialog::phrase(1), std::string("Nice shot!"));
    EXPECT_EQ(MatchDialog::phrase(2), std::string("Well played"));
}

TEST_F(NetMatchFlow, ChatFromTheOtherSideShowsItsLastThreeLinesForFiveSeconds) {
    screenkit::ScriptedKeys keys;
    auto m = keyboardScreen();
    Peer peer(*game, game->start(), *joiner, random);
    play(*m, peer, 10);
    for (const char *line : {"one", "two\x1b[2J", "%s%n three", "four"}) {
        EXPECT_NE(peer.session().say(line), "");
    }
    screenShows(*m, peer, 3);
    play(*m, peer, 5);
    EXPECT_EQ(m->chatShown(),
              (std::vector<std::string>{"Dice: two[2J", "Dice: %s%n three", "Dice: four"}));
    EXPECT_STREQ(m->chatName[2].text(), "Dice:");
    EXPECT_STREQ(m->chatText[2].text(), "four");
    m->clockOffsetMs += 5000;
    play(*m, peer, 1);
    EXPECT_TRUE(m->chatShown().empty());
    EXPECT_STREQ(m->chatText[0].text(), "");
    EXPECT_FALSE(m->isClosing());
}

TEST_F(NetMatchFlow, ChatHiddenShowsNothingFromTheOtherSideButOwnLines) {
    screenkit::ScriptedKeys keys;
    auto m = keyboardScreen(true);
    Peer peer(*game, game->start(), *joiner, random);
    play(*m, peer, 10);
    peer.session().say("buy cheap coins");
    keys.tap(KEY_F7);
    EXPECT_EQ(peerHears(*m, peer, 300), std::vector<std::string>{"Well played"});
    play(*m, peer, 50);
    EXPECT_EQ(m->chatShown(), std::vector<std::string>{"Cyan: Well played"});
    for (Label &l : m->chatText) {
        EXPECT_EQ(std::string(l.text()).find("coins"), std::string::npos);
    }
}

// Both games' screens over ENet, each on its own session: a line each way
// during the match, each shown on the other screen with its writer's name,
// and the match goes on to the same court on both sides.
TEST_F(NetMatchFlow, ChatLinesTravelEachWayBetweenTwoScreens) {
    screenkit::ScriptedKeys keys;
    auto m = keyboardScreen();
    MatchSide left;
    left.look.name = "Cyan";
    MatchSide right;
    right.look.name = "Dice";
    QuietNetMatch other(*game, *joiner, Side::RIGHT, 2, &computer, left, right, 2);
    other.music.clear();
    other.beginWithoutLoop();
    // The joining screen has no keys of its own here (the keyboard is the
    // host's): its player writes through its session.
    const int none[MatchDialog::phraseCount] = {0, 0, 0, 0};
    other.setChat(false, 0, none);
    auto both = [&](int ticks) {
        for (int i = 0; i < ticks && !m->isClosing() && !other.isClosing(); ++i) {
            m->onTick();
            other.onTick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    both(30);
    keys.typeKey(KEY_ENTER, '\r');
    both(1);
    ASSERT_TRUE(m->lineOpen());
    typeText(keys, "have fun");
    keys.typeKey(KEY_ENTER, '\r');
    EXPECT_EQ(other.session().say("you too\n"), "you too");
    for (int i = 0; i < 300 && (other.chatShown().empty() || m->chatShown().size() < 2); ++i) {
        both(1);
    }
    EXPECT_EQ(other.chatShown(), std::vector<std::string>{"Cyan: have fun"});
    std::vector<std::string> shown = m->chatShown();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"Cyan: have fun", "Dice: you too"}));
    both(200);
    ASSERT_FALSE(m->isClosing());
    ASSERT_FALSE(other.isClosing());
    const int64_t common = std::min(m->confirmedInputs().size(), other.confirmedInputs().size());
    ASSERT_GT(common, 100);
    court::Court a = game->start();
    court::Court b = game->start();
    for (int64_t t = 0; t < common; ++t) {
        court::step(frames.setup(), a, m->confirmedInputs()[t]);
        court::step(frames.setup(), b, other.confirmedInputs()[t]);
    }
    EXPECT_EQ(court::courtHash(a), court::courtHash(b));
}

// A player's own keys stay game keys: the line and a phrase whose key the
// player plays with have none.
TEST(NetMatchChatKeys, KeysAPlayerPlaysWithAreNotChatKeys) {
    struct Case {
        const char *name;
        int stored[4];
        int line;
        int phrases[4];
    };
    const Case cases[] = {
        {"arrows",
         {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN},
         KEY_ENTER,
         {KEY_F5, KEY_F6, KEY_F7, KEY_F8}},
        {"Return to jump", {KEY_A, KEY_D, KEY_ENTER, KEY_S}, 0, {KEY_F5, KEY_F6, KEY_F7, KEY_F8}},
        {"F5 and F8", {KEY_F5, KEY_F8, KEY_W, KEY_S}, KEY_ENTER, {0, KEY_F6, KEY_F7, 0}},
        {"unset keys", {0, 0, 0, 0}, KEY_ENTER, {KEY_F5, KEY_F6, KEY_F7, KEY_F8}},
        {"a code no key has", {999, KEY_F6, KEY_W, KEY_S}, KEY_ENTER, {KEY_F5, 0, KEY_F7, KEY_F8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MatchDialog::ChatKeys k = MatchDialog::chatKeysFor(c.stored);
        EXPECT_EQ(k.line, c.line);
        for (int i = 0; i < MatchDialog::phraseCount; ++i) {
            EXPECT_EQ(k.phrases[i], c.phrases[i]) << i;
        }
    }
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
