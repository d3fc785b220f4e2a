// Writes the seed corpus of the lobby fuzz target into a folder: one file
// per kind of lobby message (as this build sends them), the raw datagrams
// of the meeting and of games on this network, and a few series of
// messages from clients as the lobby target reads them (a client byte, a
// length byte, the message): hello, offers, a listing, joins, cancels.
//
//   lobby_message_corpus DIR
#include "match/net/CourtGame.h"
#include "match/net/LanDiscovery.h"
#include "match/net/LobbyProtocol.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace net;

namespace {
using Bytes = std::vector<uint8_t>;

bool write(const std::string &dir, const std::string &name, const Bytes &b) {
    const std::string path = dir + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

// Messages from clients: (client 0..3, message) pairs.
Bytes series(const std::vector<std::pair<uint8_t, LobbyMessage>> &said) {
    Bytes out;
    for (const auto &s : said) {
        const Bytes b = encodeLobby(s.second);
        out.push_back(static_cast<uint8_t>(s.first + 4));
        out.push_back(static_cast<uint8_t>(b.size()));
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

LobbyHello hello(const std::string &name) {
    return LobbyHello{OnlineTuning::lobbyVersion, NetTuning::protocolVersion, 0x1234,
                      LobbyPlayer{name, 1, 2, 3}, {{0x0A000002, 24650}}};
}
} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lobby_message_corpus DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Rules as a game offers them: the court's bytes of rally point to 21.
    court::MatchRules rally;
    rally.pointsToWin = 21;
    rally.scoring = court::Scoring::RALLY_POINT;
    const std::string rules = rulesBytes(rally);
    LobbyListing listing;
    listing.total = 2;
    listing.games.push_back(ListedGame{5, 0x1234, "Game", LobbyPlayer{"Host", 1, 2, 3}, "r", 40});
    listing.games.push_back(
        ListedGame{6, 0x1234, "Rally", LobbyPlayer{"Dot", 4, 5, 6}, rules, 12});
    LobbyMatch match;
    match.probeToken = 77;
    match.relayToken = 78;
    match.peer = LobbyPlayer{"Bob", 4, 5, 6};
    match.gameName = "Game";
    match.rules = rules;
    match.peerPublic = {0xCB007105, 40000};
    match.peerLan = {{0x0A000003, 40000}};
    const std::vector<std::pair<std::string, LobbyMessage>> one = {
        {"hello", hello("Ann")},
        {"offer", LobbyOffer{OfferKind::PRIVATE, "Game", "rules"}},
        {"offer-rally-point", LobbyOffer{OfferKind::PUBLIC, "Rally", rules}},
        {"list", LobbyList{0}},
        {"join", LobbyJoin{1}},
        {"join-code", LobbyJoinCode{"ABCDEF"}},
        {"cancel", LobbyCancel{}},
        {"welcome", LobbyWelcome{OnlineTuning::lobbyVersion, {0x7F000001, 5}, true}},
        {"refused", LobbyRefused{LobbyReason::SERVER_FULL, 1}},
        {"offered", LobbyOffered{OfferKind::PRIVATE, 0, "QWERTY"}},
        {"listing", listing},
        {"match", match},
        {"relay-ready", LobbyRelayReady{}},
        {"failed", LobbyFailed{LobbyReason::GAME_GONE}},
    };
    bool ok = true;
    for (const auto &m : one) {
        ok = ok && write(dir, m.first, encodeLobby(m.second));
    }
    const RawDatagram probe = probeDatagram(77, Side::RIGHT);
    const RawDatagram bind = bindDatagram(7);
    ok = ok && write(dir, "raw-probe", Bytes(probe.bytes, probe.bytes + probe.size)) &&
         write(dir, "raw-bind", Bytes(bind.bytes, bind.bytes + bind.size)) &&
         write(dir, "discovery-query", encodeQuery(DiscoveryQuery{3})) &&
         write(dir, "discovery-answer",
               encodeAnswer(DiscoveryAnswer{3, LanGameInfo{1, 2, 24650, "Den", {"Ann", 1, 2, 3}, ""}}));
    ok = ok && write(dir, "series-quick",
                     series({{0, hello("Ann")},
                             {1, hello("Bob")},
                             {0, LobbyOffer{OfferKind::QUICK, "", ""}},
                             {1, LobbyOffer{OfferKind::QUICK, "", ""}},
                             {1, LobbyCancel{}}}));
    ok = ok && write(dir, "series-public",
                     series({{0, hello("Ann")},
                             {0, LobbyOffer{OfferKind::PUBLIC, "Game", ""}},
                             {2, hello("Cid")},
                             {2, LobbyList{0}},
                             {2, LobbyJoin{1}},
                             {3, hello("Dee")},
                             {3, LobbyJoinCode{"ABCDEF"}}}));
    return ok ? 0 : 1;
}
