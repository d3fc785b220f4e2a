// Writes the seed corpus of the network packet fuzz target into a folder:
// one file per kind of message (well-formed, as this build sends them), and
// a few series of length-prefixed datagrams as a peer would send them in a
// match (inputs that run on, repeat, acknowledge; a hash; lines the players
// write; a leave).
//
//   net_packet_corpus DIR
#include "match/net/CourtGame.h"
#include "match/net/NetProtocol.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace net;

namespace {
using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const Message &m) {
    Packet p = encodePacket(m);
    return Bytes(p.bytes, p.bytes + p.size);
}

bool write(const std::string &dir, const std::string &name, const Bytes &b) {
    std::string path = dir + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

InputsMessage inputs(uint32_t first, int count, uint32_t ack, uint32_t tick) {
    InputsMessage m;
    m.firstTick = first;
    m.count = static_cast<uint8_t>(count);
    for (int i = 0; i < count; ++i) {
        m.keys[i] = static_cast<uint8_t>((first + i) / 8 % 16);
    }
    m.ack = ack;
    m.tick = tick;
    return m;
}

// Datagrams as the fuzz target reads a series: a length byte before each.
Bytes series(const std::vector<Message> &messages) {
    Bytes out;
    for (const Message &m : messages) {
        Bytes b = bytesOf(m);
        out.push_back(static_cast<uint8_t>(b.size()));
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}
} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: net_packet_corpus DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    HelloMessage hello;
    hello.courtFingerprint = 0x1234;
    hello.player.name = "Player";
    hello.player.type = 1;
    WelcomeMessage welcome;
    welcome.seed = 99;
    welcome.gameName = "Game";
    welcome.player.name = "Host";
    welcome.rules = rulesBytes(court::MatchRules());
    // A host under rally point to 5 with a handicap, at 150 %.
    WelcomeMessage ruled = welcome;
    court::MatchRules rally;
    rally.pointsToWin = 5;
    rally.scoring = court::Scoring::RALLY_POINT;
    rally.startPoints[1] = 2;
    rally.aid[1] = court::Aid::JUMP_HIGHER;
    rally.speedPercent = 150;
    ruled.rules = rulesBytes(rally);
    // A welcome of the version before (no rules): read only to its version.
    WelcomeMessage older = welcome;
    older.rules.clear();
    Bytes olderBytes = bytesOf(older);
    olderBytes[1] = 1;
    olderBytes[2] = 0;
    olderBytes.pop_back(); // its rules' length byte: that version had none
    RefusedMessage refused;
    refused.reason = Refusal::OTHER_COURT;
    HashMessage hash;
    hash.tick = 50;
    hash.hash = 0xDEADBEEF;

    bool ok = write(dir, "hello", bytesOf(hello)) && write(dir, "welcome", bytesOf(welcome)) &&
              write(dir, "welcome-rally-point", bytesOf(ruled)) &&
              write(dir, "welcome-version-1", olderBytes) &&
              write(dir, "refused", bytesOf(refused)) &&
              write(dir, "inputs-keepalive", bytesOf(inputs(3, 0, 0, 1))) &&
              write(dir, "inputs-odd", bytesOf(inputs(0, 5, 0, 2))) &&
              write(dir, "inputs-full", bytesOf(inputs(0, NetTuning::maxInputsPerPacket, 0, 1))) &&
              write(dir, "hash", bytesOf(hash)) && write(dir, "leave", bytesOf(LeaveMessage{})) &&
              write(dir, "chat", bytesOf(ChatMessage{"Good game!"})) &&
              write(dir, "chat-longest",
                    bytesOf(ChatMessage{std::string(NetTuning::maxChatLength, 'w')})) &&
              write(dir, "chat-empty", bytesOf(ChatMessage{}));
    // A line as a peer without our cleaning might send it: control
    // characters, delete and the upper half inside (read with them dropped).
    const std::string raw = " ok\x1b[2J\n\x7f\xe9 ";
    Bytes rawChat = {static_cast<uint8_t>(MessageType::CHAT), static_cast<uint8_t>(raw.size())};
    rawChat.insert(rawChat.end(), raw.begin(), raw.end());
    ok = ok && write(dir, "chat-raw", rawChat);

    std::vector<Message> match;
    for (uint32_t t = 0; t < 60; ++t) {
        uint32_t first = t > 4 ? t - 4 : 0;
        match.push_back(inputs(first, static_cast<int>(t - first + 1), t, t));
    }
    std::vector<Message> withHash(match);
    hash.hash = 1;
    withHash.push_back(hash);
    std::vector<Message> talking(match.begin(), match.begin() + 20);
    talking.insert(talking.begin() + 5, ChatMessage{"Nice shot!"});
    talking.insert(talking.begin() + 12, ChatMessage{"Oops"});
    std::vector<Message> leaving(match.begin(), match.begin() + 10);
    leaving.push_back(LeaveMessage{});
    ok = ok && write(dir, "series-match", series(match)) &&
         write(dir, "series-hash", series(withHash)) && write(dir, "series-leave", series(leaving)) &&
         write(dir, "series-chat", series(talking));
    return ok ? 0 : 1;
}
