// The ENet transport on 127.0.0.1: two processes shake hands and play a
// toy match to the same final hash; a second joiner hears the host is busy;
// another build is refused by name; a joiner that never says hello does not
// block the host; nobody answering, a bad address and a closed connection
// are told apart. Ports are chosen by the system, so tests may run at once.
#include "match/net/CourtGame.h"
#include "match/net/NetTransport.h"
#include "match/net/RollbackSession.h"
#include "match/net/ToyGame.h"
#include "tests/match/court/CourtKit.h"

#include <chrono>
#include <cstring>
#include <enet/enet.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace net;

namespace {
using Session = RollbackSession<ToyGame>;
using Event = NetTransport::Event;

constexpr uint64_t courtPrint = 0x5EED'C0DEull;
const ToyGame game;

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

NetSetup setup(const std::string &name, uint64_t fingerprint = courtPrint) {
    NetSetup s;
    s.courtFingerprint = fingerprint;
    s.player.name = name;
    s.player.red = 10;
    s.player.green = 200;
    s.player.blue = 30;
    s.player.type = 1;
    s.gameName = name + "'s game";
    s.seed = 0xABCDEF;
    return s;
}

std::string local(uint16_t port) {
    return "127.0.0.1:" + std::to_string(port);
}

// A transport and the events it answered.
struct Watched {
    NetTransport *t;
    std::vector<Event> events;
    bool saw(Event e) const {
        for (Event x : events) {
            if (x == e) {
                return true;
            }
        }
        return false;
    }
};

// Polls every transport (at the real time, or at the time `clock` tells)
// until done() or two seconds passed.
bool pump(std::vector<Watched *> ws, const std::function<bool()> &done,
          const std::function<int64_t()> &clock = nowMs) {
    int64_t end = nowMs() + 2000;
    while (nowMs() < end) {
        for (Watched *w : ws) {
            Event e;
            while ((e = w->t->poll(clock())) != Event::NONE) {
                w->events.push_back(e);
            }
        }
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::unique_ptr<NetTransport> hostOrFail(const NetSetup &s) {
    NetStatus why;
    std::unique_ptr<NetTransport> t = NetTransport::host(s, 0, why);
    EXPECT_EQ(why, NetStatus::OK);
    return t;
}

std::unique_ptr<NetTransport> joinOrFail(const NetSetup &s, uint16_t port) {
    NetStatus why;
    std::unique_ptr<NetTransport> t = NetTransport::join(s, local(port), nowMs(), why);
    EXPECT_EQ(why, NetStatus::OK);
    return t;
}

// A port nobody listens on (just freed).
uint16_t freePort() {
    std::unique_ptr<NetTransport> t = hostOrFail(setup("nobody"));
    return t->port();
}

// --- One side of a toy match over a transport ---

struct SideResult {
    int ok = 0; // 1 when the match was played and confirmed
    uint64_t hash = 0;
    int64_t ticks = 0;
    int64_t rollbacks = 0;
    int64_t dropped = 0;
    uint64_t seed = 0;
    char peerName[NetTuning::maxNameLength + 1] = {};
    int64_t enetBytesSent = 0;
    int64_t elapsedMs = 0;
    // The lines the other side wrote during the match, and the last of them.
    int linesHeard = 0;
    char lastHeard[NetTuning::maxChatLength + 1] = {};
};

constexpr int matchTicks = 400;
constexpr int tickMs = 5; // faster than the game's 20 ms: the test stays short

// Waits for the handshake, plays the toy match (each side writes a line in
// the middle of it, the joiner's with a control character inside), waits
// until the peer has confirmed it too, then closes cleanly.
SideResult playSide(NetTransport &t, Side side) {
    SideResult r;
    int64_t start = nowMs();
    while (!t.ready()) {
        Event e = t.poll(nowMs());
        if (e == Event::FAILED || nowMs() - start > 10000) {
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    r.seed = t.peer().seed;
    std::strncpy(r.peerName, t.peer().player.name.c_str(), NetTuning::maxNameLength);
    SessionConfig config;
    config.inputDelay = 0; // no delay: inputs arrive after they are needed, guesses are corrected
    Session s(game, ToyGame::start(r.seed), side, config, nowMs());
    int64_t nextTick = nowMs();
    bool said = false;
    auto complete = [&] { return s.tick() == matchTicks && s.confirmedTick() == matchTicks - 1; };
    while (nowMs() - start < 30000 && s.end() == SessionEnd::RUNNING) {
        Event e;
        bool closed = false;
        while ((e = t.poll(nowMs())) != Event::NONE) {
            if (e == Event::PACKET) {
                s.receive(t.data(), t.size(), nowMs());
            } else if (e == Event::CLOSED) {
                closed = true;
            }
        }
        std::string line;
        while (s.takeHeard(line)) {
            ++r.linesHeard;
            std::strncpy(r.lastHeard, line.c_str(), NetTuning::maxChatLength);
        }
        if (closed) {
            // The peer closes once it knows we have confirmed everything; it
            // cannot know that we know it did.
            s.idle(nowMs()); // corrections from the last packets
            r.ok = complete() ? 1 : 0;
            s.peerGone();
            break;
        }
        if (nowMs() >= nextTick) {
            nextTick += tickMs;
            if (s.tick() == matchTicks / 2 && !said) {
                said = true;
                s.say(side == Side::LEFT ? "Good game!" : "Nice\a shot!");
            }
            if (s.tick() < matchTicks) {
                s.advance(toyPlayer(r.seed, side, s.state(), s.tick()), nowMs());
            } else {
                s.idle(nowMs());
            }
        }
        Packet p;
        while (s.nextOutgoing(p)) {
            t.send(p);
        }
        t.flush();
        if (complete() && s.peerConfirmed(matchTicks - 1)) {
            r.ok = 1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    r.hash = game.hash(s.confirmedState());
    r.ticks = s.tick();
    r.rollbacks = s.stats().rollbacks;
    r.dropped = s.stats().droppedTotal();
    r.elapsedMs = nowMs() - start;
    t.disconnect();
    int64_t closing = nowMs();
    while (nowMs() - closing < 1000 && t.poll(nowMs()) != Event::CLOSED) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    r.enetBytesSent = t.traffic().bytesSent;
    return r;
}
} // namespace

TEST(NetTransport, TwoProcessesShakeHandsChatAndPlayToTheSameHash) {
    int portPipe[2];
    int resultPipe[2];
    ASSERT_EQ(pipe(portPipe), 0);
    ASSERT_EQ(pipe(resultPipe), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The joiner.
        close(portPipe[1]);
        close(resultPipe[0]);
        uint16_t port = 0;
        SideResult r;
        if (read(portPipe[0], &port, sizeof port) == sizeof port) {
            NetStatus why;
            std::unique_ptr<NetTransport> t =
                NetTransport::join(setup("Joiner"), local(port), nowMs(), why);
            if (t) {
                r = playSide(*t, Side::RIGHT);
            }
        }
        ssize_t written = write(resultPipe[1], &r, sizeof r);
        _exit(written == sizeof r ? 0 : 3);
    }
    close(portPipe[0]);
    close(resultPipe[1]);
    std::unique_ptr<NetTransport> host = hostOrFail(setup("Host"));
    ASSERT_TRUE(host);
    uint16_t port = host->port();
    ASSERT_NE(port, 0);
    ASSERT_EQ(write(portPipe[1], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    SideResult mine = playSide(*host, Side::LEFT);
    SideResult theirs;
    ASSERT_EQ(read(resultPipe[0], &theirs, sizeof theirs), static_cast<ssize_t>(sizeof theirs));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(mine.ok, 1);
    EXPECT_EQ(theirs.ok, 1);
    EXPECT_EQ(mine.ticks, matchTicks);
    EXPECT_EQ(theirs.ticks, matchTicks);
    EXPECT_EQ(mine.hash, theirs.hash);
    EXPECT_NE(mine.hash, game.hash(ToyGame::start(0xABCDEF)));
    // The handshake told each side who plays, and the joiner the host's seed.
    EXPECT_STREQ(mine.peerName, "Joiner");
    EXPECT_STREQ(theirs.peerName, "Host");
    EXPECT_EQ(theirs.seed, 0xABCDEFu);
    EXPECT_EQ(mine.dropped, 0);
    EXPECT_EQ(theirs.dropped, 0);
    // A line each way during the match, on the reliable channel: each side
    // heard the other's once, cleaned.
    EXPECT_EQ(mine.linesHeard, 1);
    EXPECT_STREQ(mine.lastHeard, "Nice shot!");
    EXPECT_EQ(theirs.linesHeard, 1);
    EXPECT_STREQ(theirs.lastHeard, "Good game!");
    std::printf("ENet on 127.0.0.1, %d ticks of %d ms: host sent %lld bytes, joiner %lld "
                "(ENet headers included), in %lld ms; rollbacks %lld and %lld\n",
                matchTicks, tickMs, static_cast<long long>(mine.enetBytesSent),
                static_cast<long long>(theirs.enetBytesSent),
                static_cast<long long>(mine.elapsedMs), static_cast<long long>(mine.rollbacks),
                static_cast<long long>(theirs.rollbacks));
}

TEST(NetTransport, ASecondJoinerHearsTheHostIsBusy) {
    std::unique_ptr<NetTransport> host = hostOrFail(setup("Host"));
    ASSERT_TRUE(host);
    std::unique_ptr<NetTransport> ann = joinOrFail(setup("Ann"), host->port());
    Watched h{host.get(), {}}, a{ann.get(), {}};
    ASSERT_TRUE(pump({&h, &a}, [&] { return h.saw(Event::READY) && a.saw(Event::READY); }));
    EXPECT_EQ(host->peer().player.name, "Ann");
    EXPECT_EQ(ann->peer().player.name, "Host");
    EXPECT_EQ(ann->peer().gameName, "Host's game");

    std::unique_ptr<NetTransport> bob = joinOrFail(setup("Bob"), host->port());
    Watched b{bob.get(), {}};
    ASSERT_TRUE(pump({&h, &a, &b}, [&] { return b.saw(Event::FAILED); }));
    EXPECT_EQ(bob->status(), NetStatus::HOST_BUSY);
    EXPECT_STREQ(netStatusText(bob->status()), "The host is already playing.");

    // The accepted player still gets through.
    Packet p = encodePacket(LeaveMessage{});
    ASSERT_TRUE(ann->send(p));
    ann->flush();
    ASSERT_TRUE(pump({&h, &a}, [&] { return h.saw(Event::PACKET); }));
    EXPECT_EQ(host->size(), 1u);
    EXPECT_EQ(host->channel(), Channel::CONTROL);
}

// The host's rules travel in the welcome: the joiner (its court's own
// reader of rules) gets them and plays by them; rules it cannot read end its
// join with the reason, and so does a host whose court plays them otherwise
// (another build); the host waits on for the next joiner each time.
NetSetup courtSetupOf(const std::string &name, const court::MatchRules &rules,
                      const court::CourtSetup &c = courtkit::roundCourt()) {
    NetSetup s = netSetupFor(c, rules, NetPlayer{name, 1, 2, 3, 0});
    s.gameName = name + "'s game";
    s.seed = 99;
    return s;
}

TEST(NetTransport, TheHostsRulesReachTheJoinerOrAreRefusedWithAReason) {
    court::MatchRules rally;
    rally.pointsToWin = 5;
    rally.scoring = court::Scoring::RALLY_POINT;
    rally.speedPercent = 150;
    NetSetup hosting = courtSetupOf("Host", rally);
    std::unique_ptr<NetTransport> host = hostOrFail(hosting);
    ASSERT_TRUE(host);
    Watched h{host.get(), {}};
    // The joiner's own rules are the classic ones: the host's decide.
    std::unique_ptr<NetTransport> joiner =
        joinOrFail(courtSetupOf("Joiner", court::MatchRules()), host->port());
    Watched j{joiner.get(), {}};
    ASSERT_TRUE(pump({&h, &j}, [&] { return h.saw(Event::READY) && j.saw(Event::READY); }));
    court::MatchRules got;
    ASSERT_TRUE(readRulesBytes(joiner->peer().rules, got));
    EXPECT_TRUE(got == rally);
    EXPECT_EQ(host->peer().rules, joiner->peer().rules) << "both sides know the match's rules";
    EXPECT_EQ(hostRulesSentence(got, "Host", "Joiner"),
              "The host plays to 5, rally point, 150 % speed.");
    // Both set their courts up alike.
    EXPECT_EQ(courtkit::roundCourt().withRules(got).fingerprint(), hosting.rulesFingerprint);
    joiner.reset();
    ASSERT_TRUE(pump({&h}, [&] { return h.saw(Event::CLOSED); }));
    ASSERT_TRUE(host->waitAgain());

    struct Case {
        const char *what;
        std::string rules;
        uint64_t fingerprint;
        NetStatus status;
        const char *text;
    };
    std::string newer = rulesBytes(rally);
    newer[0] = 2; // an encoding this game does not know
    const std::vector<Case> cases = {
        {"rules of a newer game", newer, hosting.rulesFingerprint, NetStatus::UNKNOWN_RULES,
         "The host plays by rules this game does not know."},
        {"no rules at all", "", hosting.rulesFingerprint, NetStatus::UNKNOWN_RULES,
         "The host plays by rules this game does not know."},
        {"a point to win of no step", std::string("\x01\x07\x01\x01\x01\0\0\0\0\x64", 10),
         hosting.rulesFingerprint, NetStatus::UNKNOWN_RULES,
         "The host plays by rules this game does not know."},
        {"a court that plays them otherwise", rulesBytes(rally), hosting.rulesFingerprint ^ 1,
         NetStatus::OTHER_BUILD, "The two builds differ."},
    };
    for (const Case &c : cases) {
        NetSetup odd = hosting;
        odd.rules = c.rules;
        odd.rulesFingerprint = c.fingerprint;
        std::unique_ptr<NetTransport> oddHost = hostOrFail(odd);
        ASSERT_TRUE(oddHost);
        Watched o{oddHost.get(), {}};
        std::unique_ptr<NetTransport> j2 =
            joinOrFail(courtSetupOf("Joiner", court::MatchRules()), oddHost->port());
        Watched w{j2.get(), {}};
        ASSERT_TRUE(pump({&o, &w}, [&] { return w.saw(Event::FAILED); })) << c.what;
        EXPECT_FALSE(w.saw(Event::READY)) << c.what;
        EXPECT_EQ(j2->status(), c.status) << c.what;
        EXPECT_STREQ(netStatusText(j2->status()), c.text) << c.what;
    }
}

// Courts that differ are refused at the hello whatever the rules: the hello
// carries the court under the classic rules.
TEST(NetTransport, AnotherCourtIsRefusedBeforeAnyRules) {
    court::MatchRules rally;
    rally.scoring = court::Scoring::RALLY_POINT;
    std::unique_ptr<NetTransport> host = hostOrFail(courtSetupOf("Host", rally));
    ASSERT_TRUE(host);
    std::unique_ptr<NetTransport> other = joinOrFail(
        courtSetupOf("Other", rally, courtkit::pointBlobCourt()), host->port());
    Watched h{host.get(), {}}, o{other.get(), {}};
    ASSERT_TRUE(pump({&h, &o}, [&] { return o.saw(Event::FAILED); }));
    EXPECT_EQ(other->status(), NetStatus::OTHER_BUILD);
    EXPECT_TRUE(h.saw(Event::JOINER_REFUSED));
}

TEST(NetTransport, AnotherBuildIsRefusedAndTheHostWaitsOn) {
    std::unique_ptr<NetTransport> host = hostOrFail(setup("Host"));
    ASSERT_TRUE(host);
    std::unique_ptr<NetTransport> other = joinOrFail(setup("Other", courtPrint + 1), host->port());
    Watched h{host.get(), {}}, o{other.get(), {}};
    ASSERT_TRUE(pump({&h, &o}, [&] { return o.saw(Event::FAILED); }));
    EXPECT_EQ(other->status(), NetStatus::OTHER_BUILD);
    EXPECT_STREQ(netStatusText(other->status()), "The two builds differ.");
    EXPECT_TRUE(h.saw(Event::JOINER_REFUSED));

    std::unique_ptr<NetTransport> dora = joinOrFail(setup("Dora"), host->port());
    Watched d{dora.get(), {}};
    ASSERT_TRUE(pump({&h, &d}, [&] { return h.saw(Event::READY) && d.saw(Event::READY); }));
    EXPECT_EQ(host->peer().player.name, "Dora");
}

namespace {
// A bare ENet client, to send what this build never would.
struct RawClient {
    ENetHost *host = nullptr;
    ENetPeer *peer = nullptr;
    explicit RawClient(uint16_t port) {
        ENetAddress a;
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        host = enet_host_create(nullptr, 1, channelCount, 0, 0);
        peer = enet_host_connect(host, &a, channelCount, 0);
    }
    ~RawClient() { enet_host_destroy(host); }
    // Serves once; the event type (or NONE), a received packet copied out.
    ENetEventType service(std::vector<uint8_t> &received) {
        ENetEvent e;
        if (enet_host_service(host, &e, 0) <= 0) {
            return ENET_EVENT_TYPE_NONE;
        }
        if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            received.assign(e.packet->data, e.packet->data + e.packet->dataLength);
            enet_packet_destroy(e.packet);
        }
        return e.type;
    }
    void sendRaw(const Packet &p) {
        enet_peer_send(peer, 0, enet_packet_create(p.bytes, p.size, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host);
    }
};
} // namespace

TEST(NetTransport, AnotherProtocolVersionIsToldSo) {
    std::unique_ptr<NetTransport> host = hostOrFail(setup("Host"));
    ASSERT_TRUE(host);
    RawClient raw(host->port());
    Watched h{host.get(), {}};
    std::vector<uint8_t> got;
    bool connected = false;
    ASSERT_TRUE(pump({&h}, [&] {
        ENetEventType e = raw.service(got);
        if (e == ENET_EVENT_TYPE_CONNECT) {
            connected = true;
            HelloMessage future;
            future.version = NetTuning::protocolVersion + 1;
            raw.sendRaw(encodePacket(future));
        }
        return connected && e == ENET_EVENT_TYPE_RECEIVE;
    }));
    Message m;
    ASSERT_EQ(decodePacket(got.data(), got.size(), m), PacketError::NONE);
    ASSERT_TRUE(std::holds_alternative<RefusedMessage>(m));
    EXPECT_EQ(std::get<RefusedMessage>(m).reason, Refusal::OTHER_VERSION);
    EXPECT_EQ(std::get<RefusedMessage>(m).version, NetTuning::protocolVersion);
    EXPECT_TRUE(h.saw(Event::JOINER_REFUSED));
}

TEST(NetTransport, AJoinerThatNeverSaysHelloIsDroppedAfterTenSeconds) {
    std::unique_ptr<NetTransport> host = hostOrFail(setup("Host"));
    ASSERT_TRUE(host);
    int64_t fake = 0; // the host's clock
    RawClient silent(host->port());
    std::vector<uint8_t> got;
    Watched h{host.get(), {}};
    ASSERT_TRUE(pump(
        {&h}, [&] { return silent.service(got) == ENET_EVENT_TYPE_CONNECT; },
        [&] { return fake; }));
    // The host counts it connected once its acknowledgement arrives.
    int64_t settled = nowMs() + 200;
    pump(
        {&h},
        [&] {
            silent.service(got);
            return nowMs() > settled;
        },
        [&] { return fake; });
    // Meanwhile a real joiner is told the host is busy.
    std::unique_ptr<NetTransport> early = joinOrFail(setup("Early"), host->port());
    Watched e{early.get(), {}};
    ASSERT_TRUE(pump(
        {&h, &e}, [&] { return e.saw(Event::FAILED); }, [&] { return fake; }));
    EXPECT_EQ(early->status(), NetStatus::HOST_BUSY);
    // Ten seconds later on the host's clock the silent one is gone.
    fake = NetTuning::answerTimeoutMs + 1;
    std::unique_ptr<NetTransport> late = joinOrFail(setup("Late"), host->port());
    Watched l{late.get(), {}};
    ASSERT_TRUE(pump(
        {&h, &l}, [&] { return h.saw(Event::READY) && l.saw(Event::READY); },
        [&] { return fake; }));
    EXPECT_EQ(host->peer().player.name, "Late");
}

TEST(NetTransport, NobodyAnsweringFailsAfterTenSeconds) {
    uint16_t port = freePort();
    NetStatus why;
    std::unique_ptr<NetTransport> t = NetTransport::join(setup("Joiner"), local(port), 1000, why);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->poll(1000 + NetTuning::answerTimeoutMs), Event::NONE);
    EXPECT_EQ(t->poll(1001 + NetTuning::answerTimeoutMs), Event::FAILED);
    EXPECT_EQ(t->status(), NetStatus::NO_ANSWER);
    EXPECT_STREQ(netStatusText(t->status()), "Nobody answered within 10 seconds.");
    EXPECT_EQ(t->poll(20000), Event::NONE);
}

TEST(NetTransport, BadAddressesFailBeforeAnythingIsSent) {
    NetStatus why;
    EXPECT_FALSE(NetTransport::join(setup("J"), "no such host", 0, why));
    EXPECT_EQ(why, NetStatus::ADDRESS_NOT_FOUND);
    EXPECT_STREQ(netStatusText(why), "The address was not found.");
    EXPECT_FALSE(NetTransport::join(setup("J"), "127.0.0.1:99999", 0, why));
    EXPECT_EQ(why, NetStatus::BAD_ADDRESS);
}

TEST(NetTransport, APortInUseCannotBeHosted) {
    std::unique_ptr<NetTransport> first = hostOrFail(setup("First"));
    ASSERT_TRUE(first);
    NetStatus why;
    EXPECT_FALSE(NetTransport::host(setup("Second"), first->port(), why));
    EXPECT_EQ(why, NetStatus::PORT_IN_USE);
}

TEST(NetTransport, ClosingIsSeenOnBothSides) {
    std::unique_ptr<NetTransport> host = hostOrFail(setup("Host"));
    ASSERT_TRUE(host);
    std::unique_ptr<NetTransport> joiner = joinOrFail(setup("Joiner"), host->port());
    Watched h{host.get(), {}}, j{joiner.get(), {}};
    ASSERT_TRUE(pump({&h, &j}, [&] { return h.saw(Event::READY) && j.saw(Event::READY); }));
    joiner->disconnect();
    ASSERT_TRUE(pump({&h, &j}, [&] { return h.saw(Event::CLOSED) && j.saw(Event::CLOSED); }));
    EXPECT_EQ(host->status(), NetStatus::PEER_GONE);
    EXPECT_EQ(joiner->status(), NetStatus::OK);
    EXPECT_FALSE(host->send(encodePacket(LeaveMessage{})));
}

// A joiner that goes before the match begins (it cancelled, or its game
// was closed) is seen gone at once, and the host waits for the next one on
// the same port; a host that has not lost its peer cannot wait again.
TEST(NetTransport, AHostWhoseJoinerWentBeforeTheMatchWaitsForTheNext) {
    std::unique_ptr<NetTransport> host = hostOrFail(setup("Host"));
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->waitAgain()) << "nobody has gone yet";
    for (const bool cleanly : {true, false}) {
        std::unique_ptr<NetTransport> ann = joinOrFail(setup("Ann"), host->port());
        Watched h{host.get(), {}}, a{ann.get(), {}};
        ASSERT_TRUE(pump({&h, &a}, [&] { return h.saw(Event::READY) && a.saw(Event::READY); }));
        EXPECT_FALSE(host->waitAgain()) << "the peer is still there";
        if (cleanly) {
            ann->disconnect();
            ASSERT_TRUE(pump({&h, &a}, [&] { return h.saw(Event::CLOSED); }));
        } else {
            ann.reset(); // the game went away
            ASSERT_TRUE(pump({&h}, [&] { return h.saw(Event::CLOSED); }));
        }
        ASSERT_TRUE(host->waitAgain());
        EXPECT_FALSE(host->ready());
    }
    std::unique_ptr<NetTransport> bob = joinOrFail(setup("Bob"), host->port());
    Watched h{host.get(), {}}, b{bob.get(), {}};
    ASSERT_TRUE(pump({&h, &b}, [&] { return h.saw(Event::READY) && b.saw(Event::READY); }));
    EXPECT_EQ(host->peer().player.name, "Bob");
    std::unique_ptr<NetTransport> joiner = joinOrFail(setup("Joiner"), host->port());
    EXPECT_FALSE(joiner->waitAgain()) << "only a host waits";
}
