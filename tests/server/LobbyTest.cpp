// The server's lobby, headless and tick by tick with a clock of the test's
// own: hello and refusals, offers and listings by build, joins by id and
// by room code, quick matches, what an introduction tells each side,
// cancelling, and the bounds (silence, the most clients, one address's
// clients, the message rate, guessed codes, unreadable messages).
#include "server/Lobby.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace net;
using server::Lobby;

namespace {
// Two build fingerprints. Only their difference matters: clients of the same fingerprint are
// listed to and paired with each other, and clients of different ones are not.
constexpr uint64_t court = 0xC0FFEE;
constexpr uint64_t otherCourt = 0xBADC0DE;

// Equal lastByte values give the same address, and the port tells such clients apart. The
// per-address limit and the sameNetwork flag depend on this.
Endpoint at(uint32_t lastByte, uint16_t port = 5000) {
    return Endpoint{0xCB007100 | lastByte, port}; // 203.0.113.x
}

// A lobby with a counting random source and everything it sent, by client.
struct LobbyKit {
    // config and relay are declared before lobby and are therefore constructed first, because the
    // lobby is built from them.
    server::LobbyConfig config;
    server::RelayTable relay;
    // The random source adds 7919 on each call, starting from 1000. Its outputs (8919, 16838, ...)
    // are deterministic and never repeat.
    uint64_t counter = 1000;
    Lobby lobby;
    int64_t now = 0;
    // Every decoded message the lobby sent, in send order, paired with the client it was addressed
    // to.
    std::vector<std::pair<Lobby::ClientId, LobbyMessage>> sent;
    std::vector<Lobby::ClientId> closed;

    // The lambda captures this and advances counter, which is declared before lobby and so is
    // already 1000 when the lobby first calls it.
    explicit LobbyKit(server::LobbyConfig c = {}, server::RelayConfig r = {})
        : config(c), relay(r), lobby(config, relay, [this] { return counter += 7919; }) {}

    // Drains the lobby's outgoing messages and its list of clients to close. Each message must
    // decode cleanly; a failed ASSERT here returns from collect only, but it still fails the test.
    void collect() {
        for (Lobby::Outgoing &o : lobby.takeOutgoing()) {
            LobbyMessage m;
            ASSERT_EQ(decodeLobby(o.bytes.data(), o.bytes.size(), m), PacketError::NONE);
            sent.emplace_back(o.to, m);
        }
        for (Lobby::ClientId id : lobby.takeClosing()) {
            closed.push_back(id);
        }
    }
    // Encodes the message as a client would, delivers it at the kit's current time, and collects
    // whatever the lobby sent in reply.
    void say(Lobby::ClientId id, const LobbyMessage &m) {
        std::vector<uint8_t> b = encodeLobby(m);
        lobby.received(id, b.data(), b.size(), now);
        collect();
    }
    void connect(Lobby::ClientId id, const Endpoint &from) {
        lobby.connected(id, from, now);
        collect();
    }
    // Connected and welcomed, with a build and LAN addresses.
    void arrive(Lobby::ClientId id, const Endpoint &from, uint64_t fingerprint = court,
                std::vector<Endpoint> lan = {}) {
        connect(id, from);
        // The hello carries the current lobby and protocol versions, so it is accepted. The player
        // is named "P" followed by the id, which the later tests check against (for example "P1").
        say(id, LobbyHello{OnlineTuning::lobbyVersion, NetTuning::protocolVersion, fingerprint,
                           LobbyPlayer{"P" + std::to_string(id), 1, 2, 3}, lan});
    }
    // Advances the test clock first and then ticks the lobby, so timeouts are measured against the
    // new time.
    void tick(int64_t ms) {
        now += ms;
        lobby.tick(now);
        collect();
    }
    // The last message of type T sent to id (null if none).
    template <class T> const T *last(Lobby::ClientId id) const {
        // Searches from the newest message backwards, so the most recent message of type T to that
        // client is the one returned.
        for (auto i = sent.rbegin(); i != sent.rend(); ++i) {
            if (i->first == id) {
                // get_if returns null when the variant holds another message type, so other kinds
                // of message are skipped.
                if (const T *m = std::get_if<T>(&i->second)) {
                    return m;
                }
            }
        }
        return nullptr;
    }
    template <class T> int count(Lobby::ClientId id) const {
        int n = 0;
        for (const auto &s : sent) {
            n += s.first == id && std::holds_alternative<T>(s.second) ? 1 : 0;
        }
        return n;
    }
    bool isClosed(Lobby::ClientId id) const {
        return std::find(closed.begin(), closed.end(), id) != closed.end();
    }
};
} // namespace

TEST(Lobby, AHelloIsWelcomedWithTheAddressTheServerSees) {
    LobbyKit k;
    k.arrive(1, at(5, 40001));
    const LobbyWelcome *w = k.last<LobbyWelcome>(1);
    ASSERT_TRUE(w);
    // The welcome echoes the exact endpoint, address and port, that connected() reported. The
    // relay flag is on under the default RelayConfig.
    EXPECT_EQ(w->seenAs, at(5, 40001));
    EXPECT_TRUE(w->relay);
    EXPECT_EQ(k.lobby.clients(), 1u);
}

TEST(Lobby, AnotherLobbyVersionIsRefusedByNameAndClosed) {
    LobbyKit k;
    k.connect(1, at(1));
    LobbyHello h;
    // Only lobbyVersion is changed; the rest of the hello keeps its default values. The refusal is
    // sent, and the client closed, before anything else about it is served.
    h.lobbyVersion = OnlineTuning::lobbyVersion + 1;
    k.say(1, h);
    const LobbyRefused *r = k.last<LobbyRefused>(1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->reason, LobbyReason::OTHER_VERSION);
    EXPECT_TRUE(k.isClosed(1));
    EXPECT_EQ(k.lobby.clients(), 0u);
}

TEST(Lobby, AClientThatNeverSaysHelloIsDroppedAfterFiveSeconds) {
    LobbyKit k;
    k.connect(1, at(1));
    k.arrive(2, at(2));
    // At exactly helloTimeoutMs the silent client is still open; 300 ms later it is closed. The
    // timeout therefore applies only once that time is strictly exceeded.
    k.tick(OnlineTuning::helloTimeoutMs);
    EXPECT_FALSE(k.isClosed(1));
    k.tick(300);
    EXPECT_TRUE(k.isClosed(1));
    ASSERT_TRUE(k.last<LobbyRefused>(1));
    EXPECT_EQ(k.last<LobbyRefused>(1)->reason, LobbyReason::SILENT);
    EXPECT_FALSE(k.isClosed(2)) << "a client that said hello stays";
}

TEST(Lobby, TheMostClientsAndTheMostFromOneAddressAreRefusedWithAReason) {
    server::LobbyConfig c;
    c.maxClients = 3;
    c.clientsPerAddress = 2;
    LobbyKit k(c);
    // Trace: clients 1 and 2 fill address 1's quota of 2, so client 3 is refused at connect
    // although only 2 of 3 places are taken. Client 4 from another address brings the total to 3,
    // so client 5 is refused as SERVER_FULL.
    k.arrive(1, at(1, 1));
    k.arrive(2, at(1, 2));
    k.connect(3, at(1, 3));
    ASSERT_TRUE(k.last<LobbyRefused>(3));
    EXPECT_EQ(k.last<LobbyRefused>(3)->reason, LobbyReason::TOO_MANY_FROM_ADDRESS);
    k.arrive(4, at(2));
    k.connect(5, at(3));
    ASSERT_TRUE(k.last<LobbyRefused>(5));
    EXPECT_EQ(k.last<LobbyRefused>(5)->reason, LobbyReason::SERVER_FULL);
    // A client leaving frees its place and its address's.
    k.lobby.disconnected(1);
    k.arrive(6, at(1, 6));
    EXPECT_FALSE(k.isClosed(6));
    EXPECT_EQ(k.lobby.clients(), 3u);
}

TEST(Lobby, PublicGamesAreListedToTheSameBuildOnlyEightARow) {
    LobbyKit k;
    // Ten public games from the same build. Offers are listed in the order they were made, so
    // "Game 1" comes first.
    for (Lobby::ClientId id = 1; id <= 10; ++id) {
        k.arrive(id, at(id));
        k.say(id, LobbyOffer{OfferKind::PUBLIC, "Game " + std::to_string(id), "rules"});
        ASSERT_TRUE(k.last<LobbyOffered>(id));
    }
    k.arrive(20, at(20), otherCourt);
    k.say(20, LobbyOffer{OfferKind::PUBLIC, "Other build", ""});
    // Client 3's game is the third one offered, so the round trip set here appears in games[2] of
    // the first page.
    k.lobby.setRoundTrip(3, 42);

    k.arrive(30, at(30));
    // The argument is the offset into the list. Pages hold at most 8 games: offset 0 gives 8 of
    // the 10, offset 8 gives the last 2, and offset 500 gives none.
    k.say(30, LobbyList{0});
    const LobbyListing *first = k.last<LobbyListing>(30);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->total, 10);
    ASSERT_EQ(first->games.size(), 8u);
    EXPECT_EQ(first->games[0].gameName, "Game 1");
    EXPECT_EQ(first->games[0].host.name, "P1");
    EXPECT_EQ(first->games[0].rules, "rules");
    EXPECT_EQ(first->games[0].courtFingerprint, court);
    EXPECT_EQ(first->games[2].hostRoundTripMs, 42);
    k.say(30, LobbyList{8});
    const LobbyListing *second = k.last<LobbyListing>(30);
    ASSERT_EQ(second->games.size(), 2u);
    EXPECT_EQ(second->games[1].gameName, "Game 10");
    k.say(30, LobbyList{500});
    EXPECT_TRUE(k.last<LobbyListing>(30)->games.empty());

    // A host that leaves leaves the list.
    k.lobby.disconnected(1);
    k.say(30, LobbyList{0});
    // Disconnecting host 1 removes its game, leaving 9, and "Game 2" moves to the front.
    EXPECT_EQ(k.last<LobbyListing>(30)->total, 9);
    EXPECT_EQ(k.last<LobbyListing>(30)->games[0].gameName, "Game 2");
}

TEST(Lobby, JoiningAListedGameIntroducesBothWithRolesAddressesAndTokens) {
    LobbyKit k;
    const std::vector<Endpoint> hostLan = {{0x0A000005, 24650}};
    const std::vector<Endpoint> joinerLan = {{0x0A000009, 3333}, {0xC0A80002, 3333}};
    k.arrive(1, at(1, 1111), court, hostLan);
    k.say(1, LobbyOffer{OfferKind::PUBLIC, "Den", "r1"});
    const uint32_t id = k.last<LobbyOffered>(1)->gameId;
    k.arrive(2, at(2, 2222), court, joinerLan);
    k.say(2, LobbyJoin{id});

    const LobbyMatch *toHost = k.last<LobbyMatch>(1);
    const LobbyMatch *toJoiner = k.last<LobbyMatch>(2);
    ASSERT_TRUE(toHost && toJoiner);
    // The host takes Side::LEFT and the joiner Side::RIGHT. Each side is sent the other's name,
    // public endpoint and LAN endpoints.
    EXPECT_EQ(toHost->role, Side::LEFT);
    EXPECT_EQ(toJoiner->role, Side::RIGHT);
    EXPECT_EQ(toHost->peer.name, "P2");
    EXPECT_EQ(toJoiner->peer.name, "P1");
    EXPECT_EQ(toHost->peerPublic, at(2, 2222));
    EXPECT_EQ(toJoiner->peerPublic, at(1, 1111));
    EXPECT_EQ(toHost->peerLan, joinerLan);
    EXPECT_EQ(toJoiner->peerLan, hostLan);
    EXPECT_EQ(toJoiner->gameName, "Den");
    EXPECT_EQ(toJoiner->rules, "r1");
    // Both sides share one probe token but each gets its own nonzero relay token, and the relay
    // table records a single match for the pair.
    EXPECT_EQ(toHost->probeToken, toJoiner->probeToken);
    EXPECT_NE(toHost->relayToken, 0u);
    EXPECT_NE(toJoiner->relayToken, 0u);
    EXPECT_NE(toHost->relayToken, toJoiner->relayToken);
    EXPECT_FALSE(toHost->sameNetwork);
    EXPECT_EQ(k.relay.matches(), 1u);

    // The game is no longer open.
    k.arrive(3, at(3));
    k.say(3, LobbyJoin{id});
    ASSERT_TRUE(k.last<LobbyFailed>(3));
    EXPECT_EQ(k.last<LobbyFailed>(3)->reason, LobbyReason::GAME_GONE);
    k.say(3, LobbyList{0});
    EXPECT_EQ(k.last<LobbyListing>(3)->total, 0);
}

TEST(Lobby, QuickMatchPairsTheFirstTwoOfTheSameBuild) {
    LobbyKit k;
    k.arrive(1, at(1));
    // Client 2 has the other build, so its quick offer waits separately and never pairs with the
    // first waiting client of the main build.
    k.arrive(2, at(2), otherCourt);
    k.arrive(3, at(3));
    k.arrive(4, at(4));
    k.say(1, LobbyOffer{OfferKind::QUICK, "", ""});
    k.say(2, LobbyOffer{OfferKind::QUICK, "", ""});
    EXPECT_FALSE(k.last<LobbyMatch>(1)) << "another build never pairs";
    EXPECT_FALSE(k.last<LobbyMatch>(2));
    // Client 3 pairs with client 1, the earliest waiter of its build.
    k.say(3, LobbyOffer{OfferKind::QUICK, "", ""});
    ASSERT_TRUE(k.last<LobbyMatch>(1));
    ASSERT_TRUE(k.last<LobbyMatch>(3));
    EXPECT_EQ(k.last<LobbyMatch>(1)->role, Side::LEFT) << "the one who waited hosts";
    EXPECT_EQ(k.last<LobbyMatch>(3)->gameName, "P1's game") << "an empty name is the player's";
    // The next one waits again.
    k.say(4, LobbyOffer{OfferKind::QUICK, "", ""});
    EXPECT_FALSE(k.last<LobbyMatch>(4));
    // The count is 2: client 2 of the other build and client 4 are both waiting.
    EXPECT_EQ(k.lobby.waitingQuick(), 2u);
}

TEST(Lobby, TwoPlayersBehindOneAddressAreToldTheyShareANetwork) {
    LobbyKit k;
    // Both clients connect from the same address on different ports, so both sides of the match
    // are marked sameNetwork.
    k.arrive(1, at(7, 1000), court, {{0x0A000002, 1000}});
    k.arrive(2, at(7, 2000), court, {{0x0A000003, 2000}});
    k.say(1, LobbyOffer{OfferKind::QUICK, "", ""});
    k.say(2, LobbyOffer{OfferKind::QUICK, "", ""});
    ASSERT_TRUE(k.last<LobbyMatch>(2));
    EXPECT_TRUE(k.last<LobbyMatch>(1)->sameNetwork);
    EXPECT_TRUE(k.last<LobbyMatch>(2)->sameNetwork);
}

TEST(Lobby, APrivateGameIsJoinedByItsCodeAndNeverListed) {
    LobbyKit k;
    k.arrive(1, at(1));
    k.say(1, LobbyOffer{OfferKind::PRIVATE, "Secret", ""});
    const LobbyOffered *o = k.last<LobbyOffered>(1);
    ASSERT_TRUE(o);
    ASSERT_TRUE(validRoomCode(o->code)) << o->code;
    const std::string code = o->code;
    k.arrive(2, at(2));
    k.say(2, LobbyList{0});
    EXPECT_EQ(k.last<LobbyListing>(2)->total, 0);
    // Picks a well-formed code that differs from the real one, so the failure can only be
    // NO_SUCH_CODE.
    k.say(2, LobbyJoinCode{code == "AAAAAA" ? "BBBBBB" : "AAAAAA"});
    ASSERT_TRUE(k.last<LobbyFailed>(2));
    EXPECT_EQ(k.last<LobbyFailed>(2)->reason, LobbyReason::NO_SUCH_CODE);
    k.say(2, LobbyJoinCode{code});
    ASSERT_TRUE(k.last<LobbyMatch>(2));
    EXPECT_EQ(k.last<LobbyMatch>(2)->gameName, "Secret");
    // The code is spent.
    k.arrive(3, at(3));
    k.say(3, LobbyJoinCode{code});
    EXPECT_EQ(k.last<LobbyFailed>(3)->reason, LobbyReason::NO_SUCH_CODE);
}

TEST(Lobby, OpenCodesAreDistinct) {
    LobbyKit k;
    std::vector<std::string> codes;
    for (Lobby::ClientId id = 1; id <= 200; ++id) {
        // id % 200 maps id 200 to last byte 0, so all 200 clients have distinct addresses and stay
        // within the per-address limit.
        k.arrive(id, at(id % 200, static_cast<uint16_t>(id)));
        k.say(id, LobbyOffer{OfferKind::PRIVATE, "", ""});
        ASSERT_TRUE(k.last<LobbyOffered>(id));
        codes.push_back(k.last<LobbyOffered>(id)->code);
    }
    std::sort(codes.begin(), codes.end());
    // After sorting, std::unique returns end() only when no two neighbouring codes are equal, that
    // is, when all 200 codes differ.
    EXPECT_EQ(std::unique(codes.begin(), codes.end()), codes.end());
}

TEST(Lobby, GuessingCodesIsCutOffAfterAFewAMinute) {
    LobbyKit k;
    k.arrive(1, at(1));
    k.say(1, LobbyOffer{OfferKind::PRIVATE, "", ""});
    const std::string code = k.last<LobbyOffered>(1)->code;
    k.arrive(2, at(2));
    // Differs from the real code in its first character, so each of these guesses is wrong.
    const std::string wrong = code[0] == 'A' ? "BBBBBB" : "AAAAAA";
    for (int i = 0; i < OnlineTuning::codeGuessesPerMinute; ++i) {
        k.say(2, LobbyJoinCode{wrong});
        EXPECT_EQ(k.last<LobbyFailed>(2)->reason, LobbyReason::NO_SUCH_CODE) << i;
        k.now += 150; // well within the message rate
    }
    k.say(2, LobbyJoinCode{wrong});
    EXPECT_EQ(k.last<LobbyFailed>(2)->reason, LobbyReason::TOO_FAST);
    // The right code still works once the minute has refilled a guess.
    k.now += 60000 / OnlineTuning::codeGuessesPerMinute + 1;
    k.say(2, LobbyJoinCode{code});
    EXPECT_TRUE(k.last<LobbyMatch>(2));
}

TEST(Lobby, JoiningAGameOfAnotherBuildIsRefusedByName) {
    LobbyKit k;
    k.arrive(1, at(1), otherCourt);
    k.say(1, LobbyOffer{OfferKind::PRIVATE, "", ""});
    const std::string code = k.last<LobbyOffered>(1)->code;
    k.arrive(2, at(2));
    k.say(2, LobbyJoinCode{code});
    ASSERT_TRUE(k.last<LobbyFailed>(2));
    EXPECT_EQ(k.last<LobbyFailed>(2)->reason, LobbyReason::OTHER_BUILD);
    // The host of the other build gets no match either; the refused join leaves its offer
    // untouched.
    EXPECT_FALSE(k.last<LobbyMatch>(1));
}

TEST(Lobby, RequestsWhileOfferingOrMeetingAreBusyAndCancelFreesThem) {
    LobbyKit k;
    k.arrive(1, at(1));
    k.arrive(2, at(2));
    k.say(1, LobbyOffer{OfferKind::PUBLIC, "", ""});
    // Client 1 already has a public offer, so a second offer of any kind is refused as BUSY.
    k.say(1, LobbyOffer{OfferKind::QUICK, "", ""});
    EXPECT_EQ(k.last<LobbyFailed>(1)->reason, LobbyReason::BUSY);
    // The public offer's LobbyOffered is still the latest one, because the refused quick offer was
    // answered with LobbyFailed instead.
    const uint32_t id = k.last<LobbyOffered>(1)->gameId;
    k.say(1, LobbyJoin{id});
    EXPECT_EQ(k.last<LobbyFailed>(1)->reason, LobbyReason::BUSY) << "not its own game";
    k.say(1, LobbyCancel{});
    k.say(2, LobbyList{0});
    EXPECT_EQ(k.last<LobbyListing>(2)->total, 0) << "a cancelled offer is not listed";

    k.say(1, LobbyOffer{OfferKind::QUICK, "", ""});
    k.say(2, LobbyOffer{OfferKind::QUICK, "", ""});
    ASSERT_TRUE(k.last<LobbyMatch>(2));
    // One side gives up while meeting: the other is told.
    k.say(2, LobbyCancel{});
    ASSERT_TRUE(k.last<LobbyFailed>(1));
    EXPECT_EQ(k.last<LobbyFailed>(1)->reason, LobbyReason::PARTNER_LEFT);
    // Both may offer again.
    k.say(1, LobbyOffer{OfferKind::PUBLIC, "", ""});
    // Trace of LobbyOffered messages to client 1: the first public offer (1), the second quick
    // offer (2), and this public offer (3). The quick offer refused as BUSY sent none, while an
    // accepted quick offer does send one.
    EXPECT_EQ(k.count<LobbyOffered>(1), 3);
}

TEST(Lobby, AFloodOfMessagesIsCutToTheRateAndThenDisconnected) {
    LobbyKit k;
    k.arrive(1, at(1));
    int listings = 0;
    // The clock never advances, so all these requests fall in one instant and only the burst
    // allowance can serve them.
    for (int i = 0; i < 200 && !k.isClosed(1); ++i) {
        k.say(1, LobbyList{0});
        listings = k.count<LobbyListing>(1);
    }
    EXPECT_LE(listings, OnlineTuning::messageBurst);
    // The client is warned by one LobbyFailed and then refused with TOO_FAST and closed, rather
    // than being sent a failure for every extra message.
    EXPECT_EQ(k.count<LobbyFailed>(1), 1) << "told once, not once a message";
    EXPECT_TRUE(k.isClosed(1));
    EXPECT_EQ(k.last<LobbyRefused>(1)->reason, LobbyReason::TOO_FAST);
}

TEST(Lobby, AClientKeepingToTheRateIsNeverCut) {
    LobbyKit k;
    k.arrive(1, at(1));
    for (int i = 0; i < 300; ++i) {
        // Requests are spaced at exactly the default rate, so all 300 are served and the client
        // stays open.
        k.now += 1000 / OnlineTuning::defaultMessagesPerSecond;
        k.say(1, LobbyList{0});
    }
    EXPECT_EQ(k.count<LobbyListing>(1), 300);
    EXPECT_FALSE(k.isClosed(1));
}

TEST(Lobby, UnreadableMessagesAreDroppedUntilTheLimit) {
    LobbyKit k;
    k.arrive(1, at(1));
    const uint8_t garbage[] = {0x99, 1, 2, 3};
    for (int i = 0; i < OnlineTuning::badMessageLimit - 1; ++i) {
        // The 200 ms spacing keeps these messages within the rate limit, so only the bad-message
        // count can close the client.
        k.now += 200;
        k.lobby.received(1, garbage, sizeof garbage, k.now);
        k.collect();
    }
    EXPECT_FALSE(k.isClosed(1));
    k.say(1, LobbyList{0});
    EXPECT_TRUE(k.last<LobbyListing>(1)) << "a good message is still served";
    // A message that decodes but is of a kind a client may not send is not served. Here it closes
    // the client with BAD_MESSAGE after the earlier unreadable ones.
    k.say(1, LobbyWelcome{}); // only the server sends this
    EXPECT_TRUE(k.isClosed(1));
    EXPECT_EQ(k.last<LobbyRefused>(1)->reason, LobbyReason::BAD_MESSAGE);
}

// Until a hello is accepted, requests get neither a listing nor an offer confirmation.
TEST(Lobby, MessagesBeforeHelloAreNotServed) {
    LobbyKit k;
    k.connect(1, at(1));
    k.say(1, LobbyList{0});
    k.say(1, LobbyOffer{OfferKind::QUICK, "", ""});
    EXPECT_FALSE(k.last<LobbyListing>(1));
    EXPECT_FALSE(k.last<LobbyOffered>(1));
}

TEST(Lobby, WithoutTheRelayNoRelayTokensAreGiven) {
    server::RelayConfig off;
    off.enabled = false;
    // With the relay disabled, the welcome says so and both sides of a match get relay token 0.
    LobbyKit k({}, off);
    k.arrive(1, at(1));
    EXPECT_FALSE(k.last<LobbyWelcome>(1)->relay);
    k.arrive(2, at(2));
    k.say(1, LobbyOffer{OfferKind::QUICK, "", ""});
    k.say(2, LobbyOffer{OfferKind::QUICK, "", ""});
    ASSERT_TRUE(k.last<LobbyMatch>(1));
    EXPECT_EQ(k.last<LobbyMatch>(1)->relayToken, 0u);
    EXPECT_EQ(k.last<LobbyMatch>(2)->relayToken, 0u);
}

TEST(Lobby, BothBindingsMakeTheRelayReadyForBothPlayers) {
    LobbyKit k;
    k.arrive(1, at(1));
    k.arrive(2, at(2));
    k.say(1, LobbyOffer{OfferKind::QUICK, "", ""});
    k.say(2, LobbyOffer{OfferKind::QUICK, "", ""});
    uint32_t match = 0;
    // Each side binds its own relay token from a new endpoint. The first bind reports BOUND; the
    // second reports BOTH_BOUND and fills in the match id passed to relayReady.
    ASSERT_EQ(k.relay.bind(k.last<LobbyMatch>(1)->relayToken, at(1, 7), k.now, match),
              server::RelayTable::Bind::BOUND);
    ASSERT_EQ(k.relay.bind(k.last<LobbyMatch>(2)->relayToken, at(2, 7), k.now, match),
              server::RelayTable::Bind::BOTH_BOUND);
    // relayReady is called directly rather than through say, so collect is needed to pick up the
    // two LobbyRelayReady messages.
    k.lobby.relayReady(match);
    k.collect();
    EXPECT_EQ(k.count<LobbyRelayReady>(1), 1);
    EXPECT_EQ(k.count<LobbyRelayReady>(2), 1);
}

TEST(Lobby, ShutdownTellsEveryClient) {
    LobbyKit k;
    k.arrive(1, at(1));
    k.connect(2, at(2));
    k.lobby.shutdown();
    k.collect();
    // The refusal reaches client 2 as well, although it never said hello, and the lobby ends with
    // no clients.
    for (Lobby::ClientId id : {1u, 2u}) {
        ASSERT_TRUE(k.last<LobbyRefused>(id));
        EXPECT_EQ(k.last<LobbyRefused>(id)->reason, LobbyReason::SHUTTING_DOWN);
        EXPECT_TRUE(k.isClosed(id));
    }
    EXPECT_EQ(k.lobby.clients(), 0u);
}

TEST(Lobby, AGameThatGivesUpWhileMeetingIsToldToTheOtherAQuietOneIsNot) {
    LobbyKit k;
    for (Lobby::ClientId id : {1u, 2u, 3u, 4u}) {
        k.arrive(id, at(id));
    }
    k.say(1, LobbyOffer{OfferKind::QUICK, "", ""});
    k.say(2, LobbyOffer{OfferKind::QUICK, "", ""});
    k.say(3, LobbyOffer{OfferKind::QUICK, "", ""});
    k.say(4, LobbyOffer{OfferKind::QUICK, "", ""});
    // 2 found its path and leaves quietly; 4 gave up.
    k.lobby.disconnected(2, false);
    k.lobby.disconnected(4, true);
    k.collect();
    EXPECT_FALSE(k.last<LobbyFailed>(1));
    ASSERT_TRUE(k.last<LobbyFailed>(3));
    EXPECT_EQ(k.last<LobbyFailed>(3)->reason, LobbyReason::PARTNER_LEFT);
}
