// The court over real ENet on 127.0.0.1, between two processes: the host
// and the joiner shake hands with the court's fingerprint, each runs its
// own computer player on the court it is shown, and both end on the same
// confirmed court after the same ticks. Ticks are faster than the game's
// so that the test stays short; nothing else differs from a real match.
#include "match/ai/AiController.h"
#include "match/court/Court.h"
#include "match/court/Observations.h"
#include "match/net/CourtGame.h"
#include "match/net/NetTransport.h"
#include "match/net/RollbackSession.h"
#include "tests/match/GameFramesKit.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace net;

namespace {
using Session = RollbackSession<CourtGame>;
using Event = NetTransport::Event;

// At tickMs of 4 ms these 1500 ticks take at least 6 s of wall time per side, well inside the 60 s
// limit in playSide. Both sides must advance and confirm exactly this many ticks.
constexpr int64_t matchTicks = 1500; // 30 s of play
constexpr int tickMs = 4;

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The parent reads this struct straight from a pipe with read and sizeof, so it holds only plain
// fields and a fixed char array. ok stays 0 on every early return from playSide.
struct SideResult {
    int ok = 0;
    uint64_t hash = 0;
    int64_t ticks = 0;
    int64_t rollbacks = 0;
    int64_t dropped = 0;
    int scores[2] = {0, 0};
    // The array has one byte more than the longest name, and strncpy copies at most maxNameLength
    // bytes into this zeroed array, so the name always ends in a terminator.
    char peerName[NetTuning::maxNameLength + 1] = {};
};

// Both processes call this with the same game. The two setups differ only in the name, which each
// side later reports back as peerName.
NetSetup setupOf(const CourtGame &game, const char *name) {
    NetPlayer p;
    p.name = name;
    p.type = 1;
    NetSetup s = netSetupFor(game, p);
    s.gameName = "Loopback";
    s.seed = 77;
    return s;
}

// The handshake, then the match with a computer player on this side until
// both sides have confirmed every tick; then a clean close.
SideResult playSide(const CourtGame &game, NetTransport &t, Side side) {
    SideResult r;
    const int64_t start = nowMs();
    // Polls each millisecond until the handshake is done. A FAILED event, or 10 s without ready,
    // returns r with ok 0, so the test fails instead of hanging.
    while (!t.ready()) {
        Event e = t.poll(nowMs());
        if (e == Event::FAILED || nowMs() - start > 10000) {
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::strncpy(r.peerName, t.peer().player.name.c_str(), NetTuning::maxNameLength);
    // LEFT uses index 0 and RIGHT uses index 1. The index picks the observed player, the
    // controller and the random seed (100 or 101), so the two processes produce different inputs.
    const int index = side == Side::LEFT ? 0 : 1;
    ai::AiController computer(index);
    court::MatchRandom random(static_cast<uint32_t>(100 + index));
    Session s(game, game.start(), side, SessionConfig{}, nowMs());
    // Adding tickMs instead of resetting to now keeps the average pace at one tick per 4 ms. A
    // late pass still only takes one tick, and later passes catch up.
    int64_t nextTick = nowMs();
    // Ticks 0 to 1499 have all been advanced, and tick 1499 is confirmed, meaning the peer's
    // inputs for every tick have arrived.
    auto complete = [&] { return s.tick() == matchTicks && s.confirmedTick() == matchTicks - 1; };
    while (nowMs() - start < 60000 && s.end() == SessionEnd::RUNNING) {
        Event e;
        bool closed = false;
        // Drains every event waiting now, so every packet received so far reaches the session
        // before this pass ticks.
        while ((e = t.poll(nowMs())) != Event::NONE) {
            if (e == Event::PACKET) {
                s.receive(t.data(), t.size(), nowMs());
            } else if (e == Event::CLOSED) {
                closed = true;
            }
        }
        // The peer may close once it is finished. This side gets one last idle call and counts as
        // ok only if it had completed too.
        if (closed) {
            s.idle(nowMs());
            r.ok = complete() ? 1 : 0;
            break;
        }
        if (nowMs() >= nextTick) {
            nextTick += tickMs;
            // Past matchTicks no input is made, but idle keeps the session running so the peer can
            // still confirm the last ticks.
            if (s.tick() < matchTicks) {
                const court::SideInput keys =
                    computer.decide(court::observe(s.state(), index), random);
                s.advance(CourtGame::byteOf(keys), nowMs());
            } else {
                s.idle(nowMs());
            }
        }
        Packet p;
        // Each pass hands everything the session queued to the transport and flushes it, so
        // nothing waits for the next poll.
        while (s.nextOutgoing(p)) {
            t.send(p);
        }
        t.flush();
        // Leaving on local completion alone could close the connection before the peer has the
        // inputs it still needs to confirm tick 1499.
        if (complete() && s.peerConfirmed(matchTicks - 1)) {
            r.ok = 1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The results come from the confirmed court, so both processes compare states built from the
    // same inputs on both sides.
    const court::Court &c = s.confirmedState();
    r.hash = game.hash(c);
    r.scores[0] = c.blobs[0].score;
    r.scores[1] = c.blobs[1].score;
    r.ticks = s.tick();
    r.rollbacks = s.stats().rollbacks;
    r.dropped = s.stats().droppedTotal();
    t.disconnect();
    // Gives the transport up to 1 s to finish the close before it is destroyed.
    const int64_t closing = nowMs();
    while (nowMs() - closing < 1000 && t.poll(nowMs()) != Event::CLOSED) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return r;
}
} // namespace

TEST(CourtOverEnet, TwoProcessesPlayTheCourtToTheSameConfirmedCourt) {
    framekit::GameFrames frames;
    ASSERT_TRUE(frames.ok()) << "the game's content is missing";
    const CourtGame game(frames.setup());
    // portPipe carries the host's port from the parent to the child. resultPipe carries the
    // child's SideResult back.
    int portPipe[2];
    int resultPipe[2];
    ASSERT_EQ(pipe(portPipe), 0);
    ASSERT_EQ(pipe(resultPipe), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child is the joiner and plays RIGHT. It writes its result even after a failure, then
    // leaves with _exit so this forked copy does not go on to run the rest of the gtest program.
    // Exit code 3 marks a short write.
    if (child == 0) {
        close(portPipe[1]);
        close(resultPipe[0]);
        uint16_t port = 0;
        SideResult r;
        if (read(portPipe[0], &port, sizeof port) == sizeof port) {
            NetStatus why;
            std::unique_ptr<NetTransport> t = NetTransport::join(
                setupOf(game, "Joiner"), "127.0.0.1:" + std::to_string(port), nowMs(), why);
            if (t) {
                r = playSide(game, *t, Side::RIGHT);
            }
        }
        ssize_t written = write(resultPipe[1], &r, sizeof r);
        _exit(written == sizeof r ? 0 : 3);
    }
    close(portPipe[0]);
    close(resultPipe[1]);
    NetStatus why;
    // Port 0 lets the host take a free port. The child cannot join before the port is written
    // below, so the host is already listening by then.
    std::unique_ptr<NetTransport> host = NetTransport::host(setupOf(game, "Host"), 0, why);
    ASSERT_TRUE(host) << netStatusText(why);
    uint16_t port = host->port();
    ASSERT_EQ(write(portPipe[1], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    SideResult mine = playSide(game, *host, Side::LEFT);
    SideResult theirs;
    // This read blocks until the child's playSide has returned and the child has written its
    // result.
    ASSERT_EQ(read(resultPipe[0], &theirs, sizeof theirs), static_cast<ssize_t>(sizeof theirs));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(mine.ok, 1);
    EXPECT_EQ(theirs.ok, 1);
    EXPECT_EQ(mine.ticks, matchTicks);
    EXPECT_EQ(theirs.ticks, matchTicks);
    EXPECT_EQ(mine.hash, theirs.hash);
    // A match that never advanced would give two equal start hashes, so the confirmed court must
    // also differ from the start.
    EXPECT_NE(mine.hash, game.hash(game.start()));
    EXPECT_EQ(mine.scores[0], theirs.scores[0]);
    EXPECT_EQ(mine.scores[1], theirs.scores[1]);
    EXPECT_STREQ(mine.peerName, "Joiner");
    EXPECT_STREQ(theirs.peerName, "Host");
    EXPECT_EQ(mine.dropped, 0);
    EXPECT_EQ(theirs.dropped, 0);
    std::printf("court over ENet, %lld ticks of %d ms: score %d:%d, rollbacks %lld and %lld\n",
                static_cast<long long>(matchTicks), tickMs, mine.scores[0], mine.scores[1],
                static_cast<long long>(mine.rollbacks), static_cast<long long>(theirs.rollbacks));
}
