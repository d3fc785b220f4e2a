// Test kit of online play: the real server program started with a
// configuration of the test's own (and stopped), two players that go
// through it in one process, polled in turn like two games, and a toy
// match played over the transports they end with.
#pragma once

#include "match/net/Connector.h"
#include "match/net/LobbyClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace onlinekit {
int64_t nowMs();

// Polls `step` every millisecond until it answers true or limitMs pass.
bool waitFor(const std::function<bool()> &step, int limitMs);

// jelly-jumper-server, started on a port the system chooses with the
// settings given (key = value lines), its standard output collected.
class ServerProcess {
public:
    explicit ServerProcess(const std::string &settings = "",
                           const std::vector<std::string> &extraArgs = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    bool started() const { return port_ != 0; }
    uint16_t port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    pid_t pid() const { return pid_; }
    // Reads what the server wrote so far; true once a line contains text.
    bool saw(const std::string &text);
    bool waitForLine(const std::string &text, int limitMs);
    const std::string &output() const { return output_; }
    // The last line that contains text ("" none).
    std::string lastLine(const std::string &text);
    // SIGTERM, then the exit status (-1 when it had to be killed).
    int stop();
    // The server's resident memory (KB).
    long residentKb() const;

private:
    void read();
    pid_t pid_ = -1;
    int out_ = -1;
    uint16_t port_ = 0;
    std::string output_;
    std::string configPath_;
};

// A player of the fake build both test players share.
net::LobbyIdentity identity(const std::string &name, uint64_t fingerprint = 0x70796761'6D650001ull);
net::NetSetup setupOf(const net::LobbyIdentity &me, net::Side role);

// One player going through the server: its lobby client, then its
// connector, then its transport.
struct Player {
    std::unique_ptr<net::LobbyClient> lobby;
    std::unique_ptr<net::Connector> connector;
    std::unique_ptr<net::NetTransport> transport;
    net::ConnectorOptions options;
    std::vector<net::LobbyClient::Event> events;
    net::OnlinePath path = net::OnlinePath::DIRECT;
    bool failed = false;
    std::string failure;
    int64_t matchedMs = 0;
    int64_t readyMs = 0;

    // Connected and welcomed (false once the client gave up or was refused).
    bool connect(const std::string &server, const std::string &name,
                 const net::LobbyClientOptions &options = {});
    // One poll: the lobby until MATCHED, then the connector until READY.
    void poll();
    bool ready() const { return transport != nullptr; }
    bool saw(net::LobbyClient::Event e) const;
};

// A quick match: the host offers, and once it waits the joiner offers too
// (the order decides who hosts).
bool offerQuick(Player &host, Player &joiner);

// Polls both until both are ready (or one failed) within limitMs.
bool meet(Player &a, Player &b, int limitMs);

// A toy match of `ticks` ticks over two ready transports (a left, b right):
// each side's hash of its confirmed state at the end (0 when it did not
// finish in time).
struct ToyResult {
    uint64_t hash[2] = {0, 0};
    bool confirmed = false;
    int64_t dropped = 0;
};
ToyResult playToy(net::NetTransport &left, net::NetTransport &right, int ticks);
} // namespace onlinekit
