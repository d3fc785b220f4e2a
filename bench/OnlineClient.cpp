// online_client: a headless game that goes online the way the game's
// windows will: through the game server (quick match, a hosted public or
// private game, the first listed game, a room code) or on this network (a
// hosting game's beacon, a query that finds it), then plays a whole match
// of the computer against the computer over whatever path was found, with
// the rollback session of a network match on the real ENet connection.
//
// It prints what the tests and the benchmarks read, one fact a line:
//   code ABCDEF                  (a private host: the code to pass on)
//   matched role=host peer=NAME  (the server introduced the two)
//   path direct|lan|relay|local  (local: joined on this network)
//   meet-ms N                    match found -> transport ready
//   first-tick-ms N              request (the click) -> first tick played
//   rtt-ms N                     ENet's round trip at the first tick
//   result ticks=N score=L:R hash=0x...   the confirmed court at the end
// and ends with status 0, or prints "error: why" and ends with 1.
//
//   online_client --name NAME MODE [options]
//   modes: --quick | --host-public GAME | --host-private GAME | --join-first |
//          --join-code CODE|@FILE | --lan-host GAME | --lan-find
//   options: --server HOST[:PORT]  --run-dir DIR  --code-file FILE
//            --strength beginner|club|champion  --tick-ms N  --ticks N
//            --bind ADDRESS  --no-direct --no-lan --no-relay  --no-lan-report
//            --game-port N  --timeout SECONDS
#include "bench/BenchCourt.h"
#include "match/ai/AiController.h"
#include "match/court/Court.h"
#include "match/court/Observations.h"
#include "match/net/Connector.h"
#include "match/net/CourtGame.h"
#include "match/net/LanDiscovery.h"
#include "match/net/LobbyClient.h"
#include "match/net/RollbackSession.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

using namespace net;

namespace {
// Milliseconds on the steady clock from an arbitrary start; the program only compares these values
// with each other and with deadlines, so a change of the wall clock cannot cut a wait short or
// stretch it.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Every polling loop sleeps a millisecond between passes so that it does not spin a core while it
// waits on the network.
void rest() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Everything the command line sets; the defaults here apply to any option that is not given.
struct Options {
    std::string name = "Player";
    std::string mode;
    std::string modeArg;
    std::string server;
    std::string runDir = JJ_DEFAULT_RUN_DIR;
    std::string codeFile;
    std::string bind;
    AiTuning::Strength strength = AiTuning::Strength::Champion;
    int tickMs = NetTuning::tickMs;
    int64_t ticks = 0; // 0: the whole match
    uint16_t gamePort = NetTuning::defaultPort;
    // One limit for the whole run: `main` turns it into a single deadline that finding a game, the
    // handshake and the match all share.
    int timeoutS = 600;
    ConnectorOptions paths;
    bool reportLan = true;
};

int fail(const std::string &why) {
    std::printf("error: %s\n", why.c_str());
    return 1;
}

bool parse(int argc, char **argv, Options &o, std::string &error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and advances `i` past it, so the loop does not read
        // that value again as an option.
        auto value = [&](std::string &out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        // The last mode on the command line wins, because each mode simply overwrites `o.mode`.
        if (a == "--quick" || a == "--join-first" || a == "--lan-find") {
            o.mode = a;
        } else if (a == "--host-public" || a == "--host-private" || a == "--join-code" ||
                   a == "--lan-host") {
            o.mode = a;
            if (!value(o.modeArg)) {
                return false;
            }
        } else if (a == "--name" || a == "--server" || a == "--run-dir" || a == "--code-file" ||
                   a == "--bind") {
            if (!value(v)) {
                return false;
            }
            (a == "--name"        ? o.name
             : a == "--server"    ? o.server
             : a == "--run-dir"   ? o.runDir
             : a == "--code-file" ? o.codeFile
                                  : o.bind) = v;
        } else if (a == "--strength") {
            if (!value(v)) {
                return false;
            }
            // Any word other than beginner or club, including a misspelt one, gives Champion.
            o.strength = v == "beginner" ? AiTuning::Strength::Beginner
                         : v == "club"   ? AiTuning::Strength::Club
                                         : AiTuning::Strength::Champion;
        } else if (a == "--tick-ms" || a == "--ticks" || a == "--game-port" || a == "--timeout") {
            if (!value(v)) {
                return false;
            }
            // No end pointer is checked, so a value that is not a number reads as 0. `--tick-ms`
            // is then clamped to at least 1. `--game-port` is cut to 16 bits, so 70000 becomes
            // 4464.
            const long n = std::strtol(v.c_str(), nullptr, 10);
            if (a == "--tick-ms") {
                o.tickMs = static_cast<int>(std::max(1L, n));
            } else if (a == "--ticks") {
                o.ticks = n;
            } else if (a == "--game-port") {
                o.gamePort = static_cast<uint16_t>(n);
            } else {
                o.timeoutS = static_cast<int>(n);
            }
        } else if (a == "--no-direct") {
            o.paths.direct = false;
        } else if (a == "--no-lan") {
            o.paths.lan = false;
        } else if (a == "--no-relay") {
            o.paths.relay = false;
        } else if (a == "--no-lan-report") {
            o.reportLan = false;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (o.mode.empty()) {
        error = "no mode (--quick, --host-public, --host-private, --join-first, --join-code, "
                "--lan-host, --lan-find)";
        return false;
    }
    // `rfind(prefix, 0)` is a prefix test: the two `--lan-` modes work without the game server,
    // and every other mode needs `--server`.
    if (o.mode.rfind("--lan-", 0) != 0 && o.server.empty()) {
        error = "--server is needed for " + o.mode;
        return false;
    }
    return true;
}

NetPlayer playerOf(const Options &o) {
    NetPlayer p;
    p.name = o.name;
    p.red = 80;
    p.green = 160;
    p.blue = 240;
    p.type = 1;
    return p;
}

// Two 32-bit draws make one 64-bit seed. Because `<<` binds tighter than `^`, the first draw fills
// the high half and the second the low half.
uint64_t newSeed() {
    std::random_device d;
    return static_cast<uint64_t>(d()) << 32 ^ d();
}

// What the way to the match produced.
struct Found {
    std::unique_ptr<NetTransport> transport;
    Side side = Side::LEFT;
    std::string path;
    // When the request that counts as the click was made; first-tick-ms is measured from this
    // moment.
    int64_t requestMs = 0;
};

// A room code given as @FILE is read once the file holds one.
bool codeOf(const Options &o, int64_t deadline, std::string &code) {
    // A code given directly is returned as typed, with no check here; only the @FILE form is
    // checked.
    if (o.modeArg.empty() || o.modeArg[0] != '@') {
        code = o.modeArg;
        return true;
    }
    // Rereads the file every 20 ms until it holds a code that is valid once normalised. A joiner
    // can therefore start before the host has written its code. The code is returned as read, not
    // normalised.
    while (nowMs() < deadline) {
        std::ifstream in(o.modeArg.substr(1));
        if (in >> code && validRoomCode(normalRoomCode(code))) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Any path other than DIRECT or LAN is named relay.
std::string pathName(OnlinePath p) {
    return p == OnlinePath::DIRECT ? "direct" : p == OnlinePath::LAN ? "lan" : "relay";
}

// Through the server: the request of the mode, the introduction, the path.
bool throughServer(const Options &o, const CourtGame &game, int64_t deadline, Found &found,
                   std::string &error) {
    LobbyIdentity me;
    me.courtFingerprint = game.fingerprint();
    me.player = LobbyPlayer{o.name, 80, 160, 240};
    LobbyClientOptions options;
    options.bindAddress = o.bind;
    options.reportLan = o.reportLan;
    OnlineStatus why;
    std::unique_ptr<LobbyClient> lobby = LobbyClient::connect(me, o.server, nowMs(), why, options);
    if (!lobby) {
        error = onlineStatusText(why);
        return false;
    }
    int64_t nextList = 0;
    bool requested = false;
    while (nowMs() < deadline) {
        const LobbyClient::Event e = lobby->poll(nowMs());
        // Either event ends the attempt; the lobby's own failure text becomes the error.
        if (e == LobbyClient::Event::CLOSED || e == LobbyClient::Event::REQUEST_FAILED) {
            error = lobby->failureText();
            return false;
        }
        // The request of the mode is sent once the lobby reports it is connected. The time is
        // taken here so the measurement starts at the request, not at the connection.
        if (e == LobbyClient::Event::CONNECTED) {
            found.requestMs = nowMs();
            if (o.mode == "--quick") {
                lobby->offer(OfferKind::QUICK, "", "");
            } else if (o.mode == "--host-public" || o.mode == "--host-private") {
                lobby->offer(o.mode == "--host-public" ? OfferKind::PUBLIC : OfferKind::PRIVATE,
                             o.modeArg, "");
            } else if (o.mode == "--join-code") {
                std::string code;
                if (!codeOf(o, deadline, code) || !lobby->joinCode(code)) {
                    error = "no room code";
                    return false;
                }
                // The time is taken again after the code is read, because waiting for an @FILE can
                // take a long while.
                found.requestMs = nowMs();
            }
            // `--join-first` has nothing to send yet: it stays unrequested until a listing shows a
            // game.
            requested = o.mode != "--join-first";
        }
        // Only a private offer carries a code to pass on; it is printed, and optionally written to
        // the code file.
        if (e == LobbyClient::Event::OFFERED && lobby->offered().kind == OfferKind::PRIVATE) {
            std::printf("code %s\n", lobby->offered().code.c_str());
            if (!o.codeFile.empty()) {
                // Written under a `.part` name and then renamed, so a joiner polling that file in
                // `codeOf` never reads a half-written code.
                std::ofstream(o.codeFile + ".part") << lobby->offered().code << "\n";
                std::rename((o.codeFile + ".part").c_str(), o.codeFile.c_str());
            }
        }
        // Asks for a listing every 200 ms until one arrives with at least one game, then joins the
        // first game in it, just once.
        if (o.mode == "--join-first" && lobby->connected() && !requested) {
            if (e == LobbyClient::Event::LISTING && !lobby->listing().games.empty()) {
                found.requestMs = nowMs();
                lobby->join(lobby->listing().games[0].gameId);
                requested = true;
            } else if (nowMs() >= nextList) {
                nextList = nowMs() + 200;
                lobby->list(0);
            }
        }
        if (e == LobbyClient::Event::MATCHED) {
            break;
        }
        rest();
    }
    // The loop can also end at the deadline. A probe token of 0 means no match was made in time.
    if (!lobby->connected() || lobby->match().probeToken == 0) {
        error = "no match before the time limit";
        return false;
    }
    const LobbyMatch match = lobby->match();
    found.side = match.role;
    std::printf("matched role=%s peer=%s same-network=%d relay=%d\n",
                match.role == Side::LEFT ? "host" : "joiner", match.peer.name.c_str(),
                match.sameNetwork ? 1 : 0, match.relayToken != 0 ? 1 : 0);
    // The Connector takes ownership of the lobby and tries the paths that `o.paths` still allows;
    // the setup carries a fresh seed for this side.
    NetSetup setup = netSetupFor(game, playerOf(o));
    setup.seed = newSeed();
    const int64_t matchedMs = nowMs();
    Connector connector(std::move(lobby), setup, nowMs(), o.paths);
    // Unlike the lobby loop, this loop checks the deadline only after polling, so a READY that
    // arrives on the last poll still counts.
    for (;;) {
        const Connector::Event e = connector.poll(nowMs());
        if (e == Connector::Event::READY) {
            break;
        }
        if (e == Connector::Event::FAILED || nowMs() > deadline) {
            error = connector.failureText();
            return false;
        }
        rest();
    }
    found.path = pathName(connector.path());
    found.transport = connector.takeTransport();
    // meet-ms runs from the MATCHED event to a ready transport, so it excludes the time spent
    // waiting in the lobby.
    std::printf("path %s\nmeet-ms %" PRId64 "\nprobes-heard %d\n", found.path.c_str(),
                nowMs() - matchedMs, connector.probesHeard());
    return true;
}

// Polls a transport until its handshake is done.
bool handshake(NetTransport &t, int64_t deadline, std::string &error) {
    // READY ends the wait successfully, while FAILED or CLOSED ends it with the transport's status
    // text. Any other event keeps polling until the deadline.
    while (nowMs() < deadline) {
        switch (t.poll(nowMs())) {
        case NetTransport::Event::READY:
            return true;
        case NetTransport::Event::FAILED:
        case NetTransport::Event::CLOSED:
            error = netStatusText(t.status());
            return false;
        default:
            break;
        }
        rest();
    }
    error = "no player before the time limit";
    return false;
}

// On this network: host with a beacon, or find a beacon and join.
bool onThisNetwork(const Options &o, const CourtGame &game, int64_t deadline, Found &found,
                   std::string &error) {
    NetSetup setup = netSetupFor(game, playerOf(o));
    NetStatus why = NetStatus::OK;
    found.requestMs = nowMs();
    found.path = "local";
    if (o.mode == "--lan-host") {
        setup.gameName = o.modeArg;
        setup.seed = newSeed();
        found.transport = NetTransport::host(setup, o.gamePort, why);
        if (!found.transport) {
            error = netStatusText(why);
            return false;
        }
        LanGameInfo info;
        info.courtFingerprint = game.fingerprint();
        // The beacon advertises the port the transport actually bound, which may differ from the
        // one asked for.
        info.gamePort = found.transport->port();
        info.gameName = setup.gameName;
        info.host = LobbyPlayer{o.name, 80, 160, 240};
        std::unique_ptr<LanBeacon> beacon = LanBeacon::open(info);
        if (!beacon) {
            error = "the discovery port is in use";
            return false;
        }
        std::printf("hosting %s on port %u\n", info.gameName.c_str(), info.gamePort);
        std::fflush(stdout);
        // Each pass lets the beacon answer queries and drives the host transport's handshake,
        // until a joiner completes it or time runs out.
        while (nowMs() < deadline && !found.transport->ready()) {
            beacon->poll(nowMs());
            NetTransport::Event e = found.transport->poll(nowMs());
            if (e == NetTransport::Event::READY) {
                break;
            }
            rest();
        }
        found.side = Side::LEFT;
        // The comma expression records the reason and yields false when no joiner arrived in time.
        return found.transport->ready() || (error = "no player came", false);
    }
    std::unique_ptr<LanQuery> query = LanQuery::open(game.fingerprint());
    if (!query) {
        error = "no socket to ask on";
        return false;
    }
    while (nowMs() < deadline) {
        query->poll(nowMs());
        // The first answer from the same build is joined; answers from other builds are skipped.
        for (const LanQuery::Found &f : query->found()) {
            if (!f.sameBuild) {
                continue;
            }
            std::printf("found \"%s\" by %s at %s ping-ms %d\n", f.info.gameName.c_str(),
                        f.info.host.name.c_str(), endpointText(f.game).c_str(), f.roundTripMs);
            found.requestMs = nowMs();
            found.transport = NetTransport::join(setup, endpointText(f.game), nowMs(), why);
            if (!found.transport) {
                error = netStatusText(why);
                return false;
            }
            found.side = Side::RIGHT;
            // The handshake is finished here, so the transport returned to `main` is already
            // ready.
            return handshake(*found.transport, deadline, error);
        }
        rest();
    }
    error = "no game found on this network";
    return false;
}

// The match: this side's computer player on the court it is shown, until
// the confirmed court is decided (or the tick count), then until the other
// side has confirmed it too.
int play(const Options &o, const CourtGame &game, Found &f, int64_t deadline) {
    NetTransport &t = *f.transport;
    using Session = RollbackSession<CourtGame>;
    // The host (LEFT) plays blob 0 and the joiner plays blob 1; this index picks the controller,
    // the observation and the seed.
    const int index = f.side == Side::LEFT ? 0 : 1;
    ai::AiController computer(index, o.strength);
    // The computer player's random stream comes from the peer's seed plus 1 and this side's index.
    court::MatchRandom random(static_cast<uint32_t>(t.peer().seed + 1 + index));
    Session s(game, game.start(), f.side, SessionConfig{}, nowMs());
    int64_t next = nowMs();
    bool firstTick = true;
    // With `--ticks N`, the match is over once this side has played N ticks and tick N-1 (ticks
    // count from 0) is confirmed. Without it, the match is over when the confirmed court is
    // decided under the match rules.
    auto over = [&] {
        return o.ticks > 0 ? s.tick() >= o.ticks && s.confirmedTick() >= o.ticks - 1
                           : court::decided(s.confirmedState(), court::MatchRules());
    };
    int64_t overMs = -1;
    while (nowMs() < deadline && s.end() == SessionEnd::RUNNING) {
        NetTransport::Event e;
        bool closed = false;
        // Drains every pending event before ticking, so all packets received so far reach the
        // session first.
        while ((e = t.poll(nowMs())) != NetTransport::Event::NONE) {
            if (e == NetTransport::Event::PACKET) {
                s.receive(t.data(), t.size(), nowMs());
            } else if (e == NetTransport::Event::CLOSED || e == NetTransport::Event::FAILED) {
                closed = true;
            }
        }
        if (closed) {
            s.peerGone();
            break;
        }
        // `next` advances by the tick length from its last value, not from now. A late pass
        // therefore catches up one tick per pass instead of drifting. For example, with 20 ms
        // ticks and `next` at 20, a pass at 45 plays a tick and sets `next` to 40, so the
        // following pass plays again.
        if (nowMs() >= next) {
            next += o.tickMs;
            // Once the match is over or the tick count is reached, the session idles instead of
            // advancing, so it can keep sending acknowledgements without adding inputs.
            if (!over() && (o.ticks == 0 || s.tick() < o.ticks)) {
                const court::SideInput keys =
                    computer.decide(court::observe(s.state(), index), random);
                s.advance(CourtGame::byteOf(keys), nowMs());
                if (firstTick) {
                    firstTick = false;
                    std::printf("first-tick-ms %" PRId64 "\nrtt-ms %d\n", nowMs() - f.requestMs,
                                t.roundTripMs());
                    std::fflush(stdout);
                }
            } else {
                s.idle(nowMs());
            }
        }
        Packet p;
        // Every packet the session has queued is handed to the transport, then flushed once per
        // pass.
        while (s.nextOutgoing(p)) {
            t.send(p);
        }
        t.flush();
        if (over()) {
            // Remembers when the end was first seen; the one-second grace period below is counted
            // from then.
            overMs = overMs < 0 ? nowMs() : overMs;
            // Done once the other side has the last inputs too (or after a
            // second of waiting for it).
            if (s.peerConfirmed(s.confirmedTick()) || nowMs() - overMs > 1000) {
                break;
            }
        }
        rest();
    }
    // Recomputed here because the loop also stops at the deadline or when the peer leaves, and in
    // those cases the match may not be over.
    const bool done = over();
    const court::Court &c = s.confirmedState();
    // The confirmed tick counts from 0, so the tick count printed is one more than it.
    std::printf("result ticks=%" PRId64 " score=%d:%d hash=0x%016" PRIx64 " rollbacks=%" PRId64
                " dropped=%" PRId64,
                s.confirmedTick() + 1, c.blobs[0].score, c.blobs[1].score, game.hash(c),
                s.stats().rollbacks, s.stats().droppedTotal());
    for (int k = 1; k < packetErrorKinds; ++k) {
        if (s.stats().dropped[k] > 0) {
            std::printf(" %s=%" PRId64, packetErrorName(static_cast<PacketError>(k)),
                        s.stats().dropped[k]);
        }
    }
    std::printf("\n");
    // After disconnecting, polls for up to a second for CLOSED so that the peer is told the match
    // ended.
    t.disconnect();
    const int64_t closing = nowMs();
    while (nowMs() - closing < 1000 && t.poll(nowMs()) != NetTransport::Event::CLOSED) {
        rest();
    }
    // A session that ended early names its own reason; otherwise the deadline came first.
    if (!done) {
        return fail(s.end() != SessionEnd::RUNNING ? sessionEndText(s.end())
                                                   : "the match did not end in time");
    }
    return 0;
}
} // namespace

int main(int argc, char **argv) {
    // Line buffering makes every fact line reach a pipe as soon as it is printed, so tests can
    // read them while the run goes on.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        std::fprintf(stderr, "online_client: %s\n", error.c_str());
        // Status 2 marks a bad command line or court setup, apart from status 1 for a failed
        // match.
        return 2;
    }
    std::unique_ptr<court::CourtSetup> setup = loadBenchCourt(o.runDir, "online_client");
    if (!setup) {
        return 2;
    }
    const CourtGame game(*setup);
    // One deadline for the whole run; it is passed into every phase below.
    const int64_t deadline = nowMs() + static_cast<int64_t>(o.timeoutS) * 1000;
    Found found;
    const bool ok = o.mode.rfind("--lan-", 0) == 0 ? onThisNetwork(o, game, deadline, found, error)
                                                   : throughServer(o, game, deadline, found, error);
    if (!ok) {
        return fail(error);
    }
    // Server paths print their path inside `throughServer`, so only the local path is printed
    // here.
    if (found.path == "local") {
        std::printf("path local\n");
    }
    // Covers any transport that is not yet ready when the search for a game returns.
    if (!found.transport->ready() && !handshake(*found.transport, deadline, error)) {
        return fail(error);
    }
    return play(o, game, found, deadline);
}
