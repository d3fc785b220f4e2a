// Fuzz target: the network packet decoder, and a rollback session fed with
// datagrams.
//
// Each input is used twice:
//  1. as one datagram for decodePacket, which must answer without reading
//     outside the bytes; a message it accepts (of this protocol version)
//     must encode back to exactly the same bytes (the format has one
//     spelling per message, so nothing unread can hide in a packet); a
//     line the players wrote is read with the characters no font draws
//     dropped, so its spelling is the cleaned one: it encodes to a packet
//     that reads back to the same line;
//  2. as a series of datagrams, each a length byte and that many bytes,
//     received by a session of the toy game that advances one tick after
//     each (the key bits taken from the length byte) and idles now and then:
//     whatever arrives, the session must neither crash nor step further
//     than its snapshots reach, nor let a confirmed tick run ahead of what
//     it stepped.
#include "match/net/RollbackSession.h"
#include "match/net/ToyGame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
void checkRoundTrip(const uint8_t *data, size_t size) {
    net::Message m;
    if (net::decodePacket(data, size, m) != net::PacketError::NONE) {
        return;
    }
    if (const auto *h = std::get_if<net::HelloMessage>(&m)) {
        if (h->version != NetTuning::protocolVersion) {
            return; // read only as far as its version
        }
    }
    if (const auto *w = std::get_if<net::WelcomeMessage>(&m)) {
        if (w->version != NetTuning::protocolVersion) {
            return;
        }
    }
    net::Packet p = net::encodePacket(m);
    if (const auto *c = std::get_if<net::ChatMessage>(&m)) {
        net::Message again;
        if (net::decodePacket(p.bytes, p.size, again) != net::PacketError::NONE ||
            std::get<net::ChatMessage>(again).text != c->text ||
            c->text.size() > static_cast<size_t>(NetTuning::maxChatLength)) {
            __builtin_trap();
        }
        return;
    }
    if (p.size != size || std::memcmp(p.bytes, data, size) != 0) {
        __builtin_trap();
    }
}

void feedSession(const uint8_t *data, size_t size) {
    const net::ToyGame game;
    net::SessionConfig config;
    config.inputDelay = size > 0 ? data[0] % (NetTuning::maxInputDelay + 1) : 0;
    net::RollbackSession<net::ToyGame> s(game, net::ToyGame::start(size), net::Side::RIGHT, config,
                                         0);
    int64_t now = 0;
    size_t at = 0;
    while (at < size) {
        size_t length = data[at++];
        size_t take = length < size - at ? length : size - at;
        s.receive(data + at, take, now);
        at += take;
        now += NetTuning::tickMs;
        if (length % 7 == 0) {
            s.idle(now);
        } else {
            s.advance(static_cast<uint8_t>(length & net::INPUT_KEYS), now);
        }
        net::Packet out;
        while (s.nextOutgoing(out)) {
        }
        if (s.tick() - s.exchange().remoteConfirmed() > NetTuning::snapshotWindow + 1 ||
            s.confirmedTick() >= s.tick()) {
            __builtin_trap();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    checkRoundTrip(data, size);
    feedSession(data, size);
    return 0;
}
