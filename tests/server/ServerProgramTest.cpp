// The server as a program: its help, version and refusals of a bad
// configuration; SIGTERM tells the connected games and ends it cleanly; and
// it keeps serving through garbage, a flood of datagrams and a thousand
// connections that never speak (which it drops after their time-out).
#include "match/net/EnetService.h"
#include "tests/server/OnlineKit.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace net;
using namespace onlinekit;

namespace {
// Runs the server program with args; its exit status and output.
int runServer(const std::vector<std::string> &args, std::string &output) {
    // JJ_SERVER_BIN is the server's path, fixed at build time; each argument is wrapped in single
    // quotes so that the shell passes it as one word.
    std::string command = JJ_SERVER_BIN;
    for (const std::string &a : args) {
        command += " '" + a + "'";
    }
    // Standard error is merged into the captured text, so refusals printed there are seen as well.
    command += " 2>&1";
    FILE *p = popen(command.c_str(), "r");
    if (!p) {
        return -1;
    }
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) {
        output.append(buffer, n);
    }
    // pclose gives a wait status; an end by signal returns -1, the same as a popen failure.
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Client options bound to the given loopback address with LAN reporting off; giving each player
// its own 127.x address makes them distinct hosts to the server.
LobbyClientOptions on(const char *address) {
    LobbyClientOptions o;
    o.bindAddress = address;
    o.reportLan = false;
    return o;
}

// The number of clients in the server's newest status line (-1 none yet).
int clientsInStatus(ServerProcess &server) {
    const std::string line = server.lastLine("status: ");
    const size_t at = line.find("status: ");
    // The offset 8 is the length of "status: ", so atoi reads the number right after it and stops
    // at the first non-digit.
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 8);
}
} // namespace

TEST(ServerProgram, HelpVersionAndABadConfigurationAreAnswered) {
    std::string out;
    EXPECT_EQ(runServer({"--help"}, out), 0);
    EXPECT_NE(out.find("Usage: jelly-jumper-server"), std::string::npos);
    out.clear();
    EXPECT_EQ(runServer({"--version"}, out), 0);
    EXPECT_EQ(out.rfind("jelly-jumper-server ", 0), 0u) << out;
    out.clear();
    // An unknown option, like a bad configuration, ends the program with status 2.
    EXPECT_EQ(runServer({"--frobnicate"}, out), 2);
    EXPECT_NE(out.find("unknown option \"--frobnicate\""), std::string::npos);

    char path[] = "/tmp/jj-bad-configXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string text = "port = 24660\nrelay = sometimes\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    out.clear();
    EXPECT_EQ(runServer({"--config", path}, out), 2);
    EXPECT_NE(out.find(std::string(path) + ":2: relay is on or off"), std::string::npos) << out;
    unlink(path);
    out.clear();
    // A port given on the command line goes through the same check as the file, with "--port"
    // named as the file and 1 as the line.
    EXPECT_EQ(runServer({"--port", "http"}, out), 2);
    EXPECT_NE(out.find("--port:1: port is a whole number"), std::string::npos) << out;
}

// Ann makes an offer and waits until it is OFFERED, so she is fully in the lobby when SIGTERM
// arrives; she must then see CLOSED with REFUSED and the shutdown text, and the server must exit
// with 0.
TEST(ServerProgram, SigtermTellsTheGamesAndEndsCleanly) {
    ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    Player ann;
    ASSERT_TRUE(ann.connect(server.address(), "Ann", on("127.0.0.2")));
    ann.lobby->offer(OfferKind::PUBLIC, "", "");
    ASSERT_TRUE(waitFor([&] { ann.poll(); return ann.saw(LobbyClient::Event::OFFERED); }, 3000));
    ASSERT_EQ(kill(server.pid(), SIGTERM), 0);
    ASSERT_TRUE(waitFor([&] { ann.poll(); return ann.saw(LobbyClient::Event::CLOSED); }, 3000));
    EXPECT_EQ(ann.lobby->status(), OnlineStatus::REFUSED);
    EXPECT_EQ(ann.lobby->failureText(), "The server is shutting down.");
    EXPECT_EQ(server.stop(), 0);
    EXPECT_NE(server.output().find("stopping: telling 1 clients"), std::string::npos);
    EXPECT_NE(server.output().find("stopped"), std::string::npos);
}

TEST(ServerProgram, GarbageAndAFloodOfDatagramsLeaveItServing) {
    ServerProcess server;
    ASSERT_TRUE(server.started()) << server.output();
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A fixed seed, so every run sends the same datagrams.
    std::mt19937 random(12345);
    std::vector<uint8_t> d(1600);
    // Random bytes of every length, and datagrams shaped like the server's
    // own: bindings with tokens nobody was given, probes, ENet headers.
    for (int i = 0; i < 30000; ++i) {
        // Sizes run from 0 to 1599 bytes, empty datagrams included.
        const size_t size = random() % d.size();
        for (size_t k = 0; k < size; ++k) {
            d[k] = static_cast<uint8_t>(random());
        }
        // One datagram in five (i % 5 == 1, when at least 12 bytes long) is a binding with a
        // random token; only bind.size bytes of it are sent.
        if (i % 5 == 1 && size >= 12) {
            const RawDatagram bind = bindDatagram(random());
            std::copy(bind.bytes, bind.bytes + bind.size, d.begin());
            sendto(s, d.data(), bind.size, 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
            continue;
        }
        if (i % 5 == 2 && size >= 4) {
            d[0] = 0x0F; // ENet's "no peer yet" header, then anything
            d[1] = 0xFF;
        }
        sendto(s, d.data(), size, 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    }
    close(s);
    // Signal 0 sends nothing; it only checks that the process still exists.
    EXPECT_EQ(kill(server.pid(), 0), 0) << "the server is alive";
    Player ann, bob;
    ASSERT_TRUE(ann.connect(server.address(), "Ann", on("127.0.0.2"))) << ann.failure;
    ASSERT_TRUE(bob.connect(server.address(), "Bob", on("127.0.0.3"))) << bob.failure;
    // After the flood, two real players must still find each other and meet within 8 seconds.
    ASSERT_TRUE(offerQuick(ann, bob));
    ASSERT_TRUE(meet(ann, bob, 8000)) << ann.failure << " / " << bob.failure;
}

TEST(ServerProgram, AThousandConnectionsThatNeverSpeakAreServedAroundAndDropped) {
    // The limits are raised so that the 1,008 silent connections fit: 2000 in all, and 16 from
    // each address.
    ServerProcess server("max_clients = 2000\nmax_clients_per_address = 16\n");
    ASSERT_TRUE(server.started()) << server.output();
    ASSERT_TRUE(enetStarted());
    // 63 sockets on 127.0.1.x with 16 connections each: 1,008 in all.
    std::vector<ENetHost *> silent;
    ENetAddress serverAddress;
    enet_address_set_host_ip(&serverAddress, "127.0.0.1");
    serverAddress.port = server.port();
    for (int i = 1; i <= 63; ++i) {
        ENetAddress local;
        enet_address_set_host_ip(&local, ("127.0.1." + std::to_string(i)).c_str());
        local.port = 0;
        // Room for 16 peers on two channels, with no bandwidth limits, to match the 16 connects
        // made from this host.
        ENetHost *h = enet_host_create(&local, 16, 2, 0, 0);
        ASSERT_TRUE(h);
        for (int k = 0; k < 16; ++k) {
            enet_host_connect(h, &serverAddress, 2, 0);
        }
        silent.push_back(h);
    }
    int connected = 0;
    // Services every silent host so that ENet can finish handshakes and answer the server, but
    // sends nothing of its own; it counts CONNECT events and destroys any packet received.
    auto serveSilent = [&] {
        for (ENetHost *h : silent) {
            ENetEvent e;
            while (enet_host_service(h, &e, 0) > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    ++connected;
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    enet_packet_destroy(e.packet);
                }
            }
        }
    };
    // 63 * 16 = 1008 connections must all complete within 10 seconds.
    EXPECT_TRUE(waitFor([&] { serveSilent(); return connected == 63 * 16; }, 10000)) << connected;
    // Memory is read while every silent connection is held, which is its peak for this test.
    const long residentKb = server.residentKb();
    // A game arriving now is served as ever.
    Player ann;
    bool welcomed = false;
    OnlineStatus why;
    ann.lobby = LobbyClient::connect(identity("Ann"), server.address(), nowMs(), why, on("127.0.0.9"));
    ASSERT_TRUE(ann.lobby);
    EXPECT_TRUE(waitFor(
        [&] {
            serveSilent();
            ann.poll();
            welcomed = ann.saw(LobbyClient::Event::CONNECTED);
            // The wait also ends on CLOSED, so a refusal stops it at once instead of after the
            // full 5 seconds.
            return welcomed || ann.saw(LobbyClient::Event::CLOSED);
        },
        5000));
    EXPECT_TRUE(welcomed);
    // The status line must count the silent connections too: at least 1000 clients while they are
    // held.
    EXPECT_TRUE(waitFor([&] { serveSilent(); ann.poll(); return clientsInStatus(server) >= 1000; }, 4000))
        << server.lastLine("status: ");
    // After their time-out only the game that spoke is left.
    EXPECT_TRUE(waitFor(
        [&] {
            serveSilent();
            ann.poll();
            return clientsInStatus(server) == 1;
        },
        OnlineTuning::helloTimeoutMs + 5000))
        << server.lastLine("status: ");
    // Ann, who spoke, must not have been dropped along with the silent connections.
    EXPECT_FALSE(ann.saw(LobbyClient::Event::CLOSED));
    std::printf("server resident memory with %d silent connections: %ld KB\n", connected,
                residentKb);
    // 100 * 1024 KB, that is 100 MB.
    EXPECT_LT(residentKb, 100 * 1024);
    for (ENetHost *h : silent) {
        enet_host_destroy(h);
    }
}
