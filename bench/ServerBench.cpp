// bench_server: what one game server costs, measured on loopback.
//
//  1. The lobby alone (no sockets): 10,000 players offering public games
//     of one build, and how many listing pages a second one core answers
//     (the first page and the last).
//  2. The real server program with N idle players connected (10, 100,
//     1,000: each a LobbyClient on its own loopback address, welcomed, in
//     the lobby): its resident memory and CPU, in all and per player.
//  3. The same players paired by quick match and their matches relayed
//     (N/2 matches): each side binds a relay socket with the token the
//     server gave it and sends 50 datagrams of 40 bytes a second through
//     the relay, as a match's inputs do; the server's CPU, in all and per
//     relayed match, the datagrams it forwarded, and how many matches one
//     core would relay at that cost.
//
//   bench_server [seconds per measurement]
#include "match/net/EnetService.h"
#include "match/net/LobbyClient.h"
#include "server/Lobby.h"

#include <arpa/inet.h>
#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace net;

namespace {
using Clock = std::chrono::steady_clock;

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
}

// --- 1. The lobby alone ---

void benchListing() {
    server::RelayTable relay(server::RelayConfig{});
    server::LobbyConfig config;
    config.maxClients = 20000;
    config.clientsPerAddress = 20000;
    config.messagesPerSecond = 1000000;
    uint64_t counter = 1;
    server::Lobby lobby(config, relay, [&] { return ++counter * 0x9E3779B97F4A7C15ull; });
    constexpr int players = 10000;
    const LobbyHello hello{OnlineTuning::lobbyVersion, NetTuning::protocolVersion, 1,
                           LobbyPlayer{"Player", 1, 2, 3}, {}};
    const std::vector<uint8_t> h = encodeLobby(hello);
    for (uint32_t id = 1; id <= players; ++id) {
        lobby.connected(id, Endpoint{0x0A000000 + id, 5000}, 0);
        lobby.received(id, h.data(), h.size(), 0);
        const std::vector<uint8_t> o =
            encodeLobby(LobbyOffer{OfferKind::PUBLIC, "Game " + std::to_string(id), ""});
        lobby.received(id, o.data(), o.size(), 0);
        lobby.takeOutgoing();
    }
    lobby.takeLog();
    for (uint16_t start : {uint16_t(0), uint16_t(players - 8)}) {
        const std::vector<uint8_t> list = encodeLobby(LobbyList{start});
        const auto begin = Clock::now();
        int64_t pages = 0;
        int64_t bytes = 0;
        // The lobby's clock moves a millisecond a request, so that the
        // player's (raised) message rate never cuts it.
        static int64_t ms = 0;
        while (std::chrono::duration<double>(Clock::now() - begin).count() < 1.0) {
            for (int i = 0; i < 100; ++i) {
                lobby.received(1, list.data(), list.size(), ++ms);
                for (const server::Lobby::Outgoing &out : lobby.takeOutgoing()) {
                    bytes += static_cast<int64_t>(out.bytes.size());
                    ++pages;
                }
            }
        }
        const double s = std::chrono::duration<double>(Clock::now() - begin).count();
        std::printf("lobby of %d public games: listing pages from row %u: %.0f a second on one "
                    "core (%.0f bytes each)\n",
                    players, start, pages / s, pages ? double(bytes) / pages : 0.0);
    }
}

// --- The server program ---

struct Server {
    pid_t pid = -1;
    uint16_t port = 0;
    std::string config;
    std::string log;

    bool start(const std::string &settings) {
        char path[] = "/tmp/jj-bench-serverXXXXXX";
        int fd = mkstemp(path);
        if (fd < 0 || write(fd, settings.data(), settings.size()) < 0) {
            return false;
        }
        close(fd);
        config = path;
        // The log goes to a file beside the settings (a pipe nobody reads
        // would stop the server when full).
        log = config + ".log";
        pid = fork();
        if (pid == 0) {
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            execl(JJ_SERVER_BIN, JJ_SERVER_BIN, "--config", path, static_cast<char *>(nullptr));
            _exit(127);
        }
        for (int waited = 0; waited < 5000 && port == 0; waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(log);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const size_t at = text.find("listening on UDP port ");
            if (at != std::string::npos) {
                port = static_cast<uint16_t>(std::atoi(text.c_str() + at + 22));
            }
        }
        return port != 0;
    }
    ~Server() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (!config.empty()) {
            unlink(config.c_str());
            unlink(log.c_str());
        }
    }
    long residentKb() const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string key;
        while (status >> key) {
            if (key == "VmRSS:") {
                long kb = 0;
                status >> kb;
                return kb;
            }
        }
        return 0;
    }
    // CPU time used so far (seconds).
    double cpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string field;
        double ticks = 0;
        for (int i = 1; i <= 15 && stat >> field; ++i) {
            if (i == 14 || i == 15) {
                ticks += std::atof(field.c_str());
            }
        }
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
};

struct Player {
    std::unique_ptr<LobbyClient> lobby;
    int relaySocket = -1;
    bool relayReady = false;
};

void pollAll(std::vector<Player> &players) {
    for (Player &p : players) {
        LobbyClient::Event e;
        while ((e = p.lobby->poll(nowMs())) != LobbyClient::Event::NONE) {
        }
    }
}

// Serves the players for `seconds`, sending relay traffic when asked; the
// server's CPU over that time (share of one core).
double measure(Server &server, std::vector<Player> &players, double seconds, bool relayTraffic,
               int64_t &datagrams) {
    const double cpu0 = server.cpuSeconds();
    const auto begin = Clock::now();
    int64_t nextSend = nowMs();
    uint8_t payload[40] = {1};
    char sink[2048];
    while (std::chrono::duration<double>(Clock::now() - begin).count() < seconds) {
        pollAll(players);
        if (relayTraffic && nowMs() >= nextSend) {
            nextSend += 20;
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(server.port);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            for (Player &p : players) {
                if (p.relaySocket >= 0) {
                    sendto(p.relaySocket, payload, sizeof payload, 0,
                           reinterpret_cast<sockaddr *>(&to), sizeof to);
                }
            }
        }
        for (Player &p : players) {
            while (p.relaySocket >= 0 && recv(p.relaySocket, sink, sizeof sink, 0) > 0) {
                ++datagrams;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    return (server.cpuSeconds() - cpu0) / wall;
}

void benchServer(int players, double seconds) {
    Server server;
    if (!server.start("port = 0\nmax_clients = 4000\nmax_clients_per_address = 4000\n"
                      "max_relays = 2000\nstatus_seconds = 3600\n")) {
        std::printf("the server did not start\n");
        return;
    }
    const long baseKb = server.residentKb();
    std::vector<Player> all(static_cast<size_t>(players));
    LobbyIdentity me;
    me.courtFingerprint = 1;
    me.player = LobbyPlayer{"Bench", 1, 2, 3};
    LobbyClientOptions options;
    options.reportLan = false;
    const std::string address = "127.0.0.1:" + std::to_string(server.port);
    for (int i = 0; i < players; ++i) {
        OnlineStatus why;
        options.bindAddress = "127.0." + std::to_string(2 + i / 250) + "." + std::to_string(1 + i % 250);
        all[static_cast<size_t>(i)].lobby = LobbyClient::connect(me, address, nowMs(), why, options);
        if (!all[static_cast<size_t>(i)].lobby) {
            std::printf("player %d could not connect: %s\n", i, onlineStatusText(why).c_str());
            return;
        }
    }
    const int64_t deadline = nowMs() + 20000;
    auto welcomed = [&] {
        int n = 0;
        for (Player &p : all) {
            n += p.lobby->connected() ? 1 : 0;
        }
        return n;
    };
    while (welcomed() < players && nowMs() < deadline) {
        pollAll(all);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (welcomed() < players) {
        std::printf("only %d of %d players were welcomed\n", welcomed(), players);
        return;
    }
    int64_t ignored = 0;
    const double idleCpu = measure(server, all, seconds, false, ignored);
    const long idleKb = server.residentKb();
    std::printf("%5d idle players: server %ld KB resident (%+.1f KB a player), CPU %.2f%% of a "
                "core (%.4f%% a player)\n",
                players, idleKb, double(idleKb - baseKb) / players, idleCpu * 100,
                idleCpu * 100 / players);

    // Pairs by quick match (the second offers once the first waits), relay
    // sockets bound with the tokens.
    int matched = 0;
    for (int i = 0; i + 1 < players; i += 2) {
        LobbyClient &first = *all[static_cast<size_t>(i)].lobby;
        LobbyClient &second = *all[static_cast<size_t>(i + 1)].lobby;
        first.offer(OfferKind::QUICK, "", "");
        const int64_t limit = nowMs() + 5000;
        while (first.poll(nowMs()) != LobbyClient::Event::OFFERED && nowMs() < limit) {
        }
        second.offer(OfferKind::QUICK, "", "");
        bool a = false;
        bool b = false;
        while (!(a && b) && nowMs() < limit) {
            a = a || first.poll(nowMs()) == LobbyClient::Event::MATCHED;
            b = b || second.poll(nowMs()) == LobbyClient::Event::MATCHED;
        }
        matched += (a ? 1 : 0) + (b ? 1 : 0);
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int i = 0;
    for (Player &p : all) {
        p.relaySocket = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(0x7F000000u | (40u << 16) | static_cast<uint32_t>(i++));
        bind(p.relaySocket, reinterpret_cast<sockaddr *>(&local), sizeof local);
        const RawDatagram b = bindDatagram(p.lobby->match().relayToken);
        sendto(p.relaySocket, b.bytes, b.size, 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    }
    const long beforeRelayKb = server.residentKb();
    int64_t forwarded = 0;
    measure(server, all, 1.0, true, forwarded); // settle
    forwarded = 0;
    const double relayCpu = measure(server, all, seconds, true, forwarded);
    const int matches = players / 2;
    const double perMatch = (relayCpu - idleCpu) / matches;
    // What one core relays, from the cost of a datagram: this program may
    // not keep up its 50 datagrams a second a side with many matches, so
    // the datagrams it did send decide, and a match is 100 a second.
    const double relayedPerSecond = forwarded / seconds;
    const double perDatagram = relayedPerSecond > 0 ? (relayCpu - idleCpu) / relayedPerSecond : 0;
    std::printf("%5d relayed matches (%d of %d sides matched): server CPU %.2f%% of a core "
                "(%.4f%% a match beyond idle), %ld KB (%+.1f KB a match), %.0f datagrams "
                "relayed a second; one core: about %.0f datagrams a second, %.0f relayed "
                "matches\n",
                matches, matched, players, relayCpu * 100, perMatch * 100, server.residentKb(),
                double(server.residentKb() - beforeRelayKb) / matches, relayedPerSecond,
                perDatagram > 0 ? 1.0 / perDatagram : 0.0,
                perDatagram > 0 ? 1.0 / perDatagram / 100 : 0.0);
    for (Player &p : all) {
        close(p.relaySocket);
    }
}
} // namespace

int main(int argc, char **argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    rlimit files;
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    benchListing();
    for (int players : {10, 100, 1000}) {
        benchServer(players, seconds);
    }
    return 0;
}
