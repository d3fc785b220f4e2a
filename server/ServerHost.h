// ServerHost: the server's socket. One ENet host on the configured UDP port
// serves the lobby's connections (Lobby) and, before ENet reads anything,
// the relay: a binding datagram is handed to the RelayTable, and a datagram
// from a bound address is sent on to the other side unread (see
// RelayTable.h). Everything else is ENet's.
//
// ENet gives each connection a peer; the host numbers them with client ids
// of its own (never reused) for the lobby, limits the peers of one IP
// address (beyond the lobby's limit plus a few slots to refuse with a
// reason, ENet drops new connections unanswered), and keeps ENet's
// reassembly small (4 KB a packet).
//
// The program (main.cpp) calls serve() in a loop with the time; serve()
// waits at most the given time for the socket or the stop descriptor, then
// serves what arrived, sends what the lobby queued, and runs the
// housekeeping (time-outs, the relay's expiry, the round trips, the status
// line) when due. Log lines go to the FILE given.
#pragma once

#include "match/net/EnetService.h"
#include "server/Lobby.h"
#include "server/RelayTable.h"
#include "server/ServerConfig.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>

namespace server {
class ServerHost final : private net::RawHandler {
public:
    // Opens the port (0: one the system chooses); null with why in error.
    static std::unique_ptr<ServerHost> open(const ServerConfig &config, FILE *log,
                                            std::string &error);
    ~ServerHost();
    ServerHost(const ServerHost &) = delete;
    ServerHost &operator=(const ServerHost &) = delete;

    uint16_t port() const;
    // Waits up to waitMs for a datagram or for stopFd (-1: none) to become
    // readable, then serves. Answers false once stopFd was readable.
    bool serve(int stopFd, int waitMs, int64_t nowMs);
    // Tells every client the server stops, and gives ENet up to limitMs to
    // deliver it.
    void shutdown(int64_t limitMs);

    const Lobby &lobby() const { return lobby_; }
    const RelayTable &relay() const { return relay_; }

private:
    ServerHost(const ServerConfig &config, ENetHost *host, FILE *log);
    bool rawDatagram(ENetHost *host, const net::Endpoint &from, const uint8_t *data,
                     size_t size) override;
    void handle(const ENetEvent &e, int64_t nowMs);
    void dispatch();
    void housekeeping(int64_t nowMs);
    void logLine(const std::string &line);

    ServerConfig config_;
    ENetHost *host_;
    FILE *log_;
    std::mt19937_64 random_;
    RelayTable relay_;
    Lobby lobby_;
    std::unordered_map<Lobby::ClientId, ENetPeer *> peers_;
    Lobby::ClientId nextClient_ = 1;
    int64_t nowMs_ = 0;
    int64_t nextTickMs_ = 0;
    int64_t nextSecondMs_ = 0;
    int64_t nextStatusMs_ = 0;
};
} // namespace server
