// Fuzz target: the game server's readers of outside data, and its lobby fed
// with them.
//
// Each input is used three times:
//  1. as one lobby message for decodeLobby, which must answer without
//     reading outside the bytes; a message it accepts (of this lobby
//     version) must encode back to exactly the same bytes;
//  2. as one raw datagram for the readers of probes, relay bindings and
//     discovery queries and answers, and for the relay table;
//  3. as a series of messages from four clients (each a byte naming the
//     client and the time step, a length byte and that many bytes), fed to
//     a lobby with a clock of its own and ticked after each: whatever
//     arrives, the lobby must neither crash nor send anything it could not
//     read itself, and its counts must stay within its bounds.
#include "match/net/LanDiscovery.h"
#include "match/net/LobbyProtocol.h"
#include "server/Lobby.h"
#include "server/RelayTable.h"

#include <cstddef>
#include <cstdint>

namespace {
void checkRoundTrip(const uint8_t *data, size_t size) {
    net::LobbyMessage m;
    if (net::decodeLobby(data, size, m) != net::PacketError::NONE) {
        return;
    }
    if (const auto *h = std::get_if<net::LobbyHello>(&m)) {
        if (h->lobbyVersion != OnlineTuning::lobbyVersion) {
            return;
        }
    }
    if (const auto *w = std::get_if<net::LobbyWelcome>(&m)) {
        if (w->lobbyVersion != OnlineTuning::lobbyVersion) {
            return;
        }
    }
    const std::vector<uint8_t> back = net::encodeLobby(m);
    if (back.size() != size || !std::equal(back.begin(), back.end(), data)) {
        __builtin_trap();
    }
}

void readRaw(const uint8_t *data, size_t size) {
    uint64_t token;
    net::Side sender;
    net::readProbe(data, size, token, sender);
    net::DiscoveryQuery q;
    net::DiscoveryAnswer a;
    if (net::decodeAnswer(data, size, a) &&
        net::encodeAnswer(a) != std::vector<uint8_t>(data, data + size)) {
        __builtin_trap();
    }
    net::decodeQuery(data, size, q);
    server::RelayTable relay(server::RelayConfig{});
    relay.open(1, 7, 8, 0);
    uint32_t match;
    const net::Endpoint from{0xC0000201, static_cast<uint16_t>(size)};
    if (net::readBind(data, size, token)) {
        relay.bind(token, from, 0, match);
    }
    net::Endpoint to;
    relay.forward(from, size, 1, to);
}

void feedLobby(const uint8_t *data, size_t size) {
    server::LobbyConfig config;
    config.maxClients = 3;
    config.clientsPerAddress = 2;
    server::RelayTable relay(server::RelayConfig{});
    uint64_t counter = 1;
    server::Lobby lobby(config, relay, [&] { return counter = counter * 6364136223846793005ull + 1; });
    int64_t now = 0;
    bool connected[4] = {false, false, false, false};
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t head = data[at++];
        const size_t length = data[at++];
        const size_t take = length < size - at ? length : size - at;
        const uint32_t id = head % 4 + 1;
        now += head / 4 * 37;
        if (!connected[id - 1] || head % 64 == 63) {
            lobby.connected(id, net::Endpoint{0xCB007100 + id % 2, static_cast<uint16_t>(id)}, now);
            connected[id - 1] = true;
        }
        lobby.received(id, data + at, take, now);
        at += take;
        if (head % 16 == 15) {
            lobby.disconnected(id, head % 32 == 31);
            connected[id - 1] = false;
        }
        lobby.tick(now);
        for (const server::Lobby::Outgoing &o : lobby.takeOutgoing()) {
            net::LobbyMessage m;
            if (net::decodeLobby(o.bytes.data(), o.bytes.size(), m) != net::PacketError::NONE) {
                __builtin_trap();
            }
        }
        for (server::Lobby::ClientId id : lobby.takeClosing()) {
            lobby.disconnected(id);
            connected[id - 1] = false;
        }
        lobby.takeLog();
        if (lobby.clients() > 4 || lobby.openGames() > lobby.clients()) {
            __builtin_trap();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    checkRoundTrip(data, size);
    readRaw(data, size);
    feedLobby(data, size);
    return 0;
}
