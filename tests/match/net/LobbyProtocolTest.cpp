// The lobby's messages, the meeting's raw datagrams and the discovery
// datagrams: each kind encodes and decodes to itself, every cut-off and
// every out-of-range field is refused by name, another lobby version is
// read no further than its version, and encoding cuts what is too long.
#include "match/net/LanDiscovery.h"
#include "match/net/LobbyProtocol.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace net;

namespace {
using Bytes = std::vector<uint8_t>;

// The three fixed numbers fill the rest of LobbyPlayer, so the round trips below cover those
// fields too.
LobbyPlayer player(const std::string &name) {
    return LobbyPlayer{name, 200, 100, 50};
}

std::string full(char c, size_t n) {
    return std::string(n, c);
}

// One of each message, every field used, lists and names at their longest.
std::vector<LobbyMessage> everyMessage() {
    // Four endpoints, including port 1, port 65535 and an all-ones address. This is the most a
    // hello keeps: the five-address case below is refused, and nine are cut on encoding.
    const std::vector<Endpoint> lan = {{0x0A000002, 24650}, {0xC0A80105, 1}, {1, 65535},
                                       {0xFFFFFFFF, 7}};
    LobbyListing listing;
    listing.total = 300;
    listing.start = 16;
    // Fills the listing to gamesPerListing rows with the longest names and rules. Shifting 0xFEED
    // by i gives each row a different fingerprint.
    for (int i = 0; i < OnlineTuning::gamesPerListing; ++i) {
        listing.games.push_back(ListedGame{static_cast<uint32_t>(i + 1), 0xFEEDull << i,
                                           full('g', NetTuning::maxNameLength),
                                           player(full('h', NetTuning::maxNameLength)),
                                           full('\x01', OnlineTuning::maxRulesBytes), 65535});
    }
    LobbyMatch match;
    match.role = Side::RIGHT;
    match.probeToken = 0x1122334455667788ull;
    match.relayToken = 0x8877665544332211ull;
    match.peer = player("Bob");
    match.gameName = "Beach";
    // Rules are bytes: the zero and 0xFF must survive. The explicit length of 3 is needed because
    // building from the literal alone would stop at the zero.
    match.rules = std::string("\x00\xff\x10", 3);
    match.peerPublic = {0xCB007105, 40000};
    match.peerLan = lan;
    match.sameNetwork = true;
    // Empty names and rules in the QUICK offer, and a LobbyOffered both with and without a code,
    // check that empty strings encode too.
    return {
        LobbyHello{OnlineTuning::lobbyVersion, 7, 0xABCDEF0123456789ull, player("Ann"), lan},
        LobbyOffer{OfferKind::PRIVATE, "Ann's game", "fast"},
        LobbyOffer{OfferKind::QUICK, "", ""},
        LobbyList{65535},
        LobbyJoin{0xDEADBEEF},
        LobbyJoinCode{"ABCXYZ"},
        LobbyCancel{},
        LobbyWelcome{OnlineTuning::lobbyVersion, {0x7F000001, 5000}, true},
        LobbyRefused{LobbyReason::BUSY, 999},
        LobbyOffered{OfferKind::PRIVATE, 0, "QWERTY"},
        LobbyOffered{OfferKind::PUBLIC, 42, ""},
        listing,
        match,
        LobbyRelayReady{},
        LobbyFailed{LobbyReason::NO_SUCH_CODE},
    };
}

PacketError decode(const Bytes &b, LobbyMessage &m) {
    return decodeLobby(b.data(), b.size(), m);
}
} // namespace

// Re-encoding the decoded message and comparing bytes checks every field without an equality
// operator for each type. index() checks the variant kind, and b[0] is the type byte printed on
// failure.
TEST(LobbyProtocol, EveryMessageEncodesAndDecodesToTheSameBytes) {
    for (const LobbyMessage &m : everyMessage()) {
        const Bytes b = encodeLobby(m);
        ASSERT_LE(b.size(), static_cast<size_t>(OnlineTuning::maxLobbyMessageBytes));
        LobbyMessage back;
        ASSERT_EQ(decode(b, back), PacketError::NONE) << "type " << int(b[0]);
        EXPECT_EQ(back.index(), m.index());
        EXPECT_EQ(encodeLobby(back), b) << "type " << int(b[0]);
    }
}

// Every prefix of 0 to size-1 bytes must give TRUNCATED, so every field is required. One extra
// trailing byte gives OVERSIZED, so a message must end exactly at its last field.
TEST(LobbyProtocol, EveryCutOffAndEveryByteMoreIsRefused) {
    for (const LobbyMessage &m : everyMessage()) {
        const Bytes b = encodeLobby(m);
        for (size_t n = 0; n < b.size(); ++n) {
            LobbyMessage out;
            EXPECT_EQ(decodeLobby(b.data(), n, out), PacketError::TRUNCATED)
                << "type " << int(b[0]) << " cut to " << n;
        }
        Bytes longer = b;
        longer.push_back(0);
        LobbyMessage out;
        EXPECT_EQ(decode(longer, out), PacketError::OVERSIZED) << "type " << int(b[0]);
    }
    // A buffer one byte over maxLobbyMessageBytes is refused as OVERSIZED whatever it contains.
    Bytes huge(OnlineTuning::maxLobbyMessageBytes + 1, 0x23);
    LobbyMessage out;
    EXPECT_EQ(decode(huge, out), PacketError::OVERSIZED);
}

TEST(LobbyProtocol, FieldsOutOfTheirRangeAreRefused) {
    struct Case {
        const char *what;
        LobbyMessage message;
        size_t at; // the byte to change
        uint8_t value;
        PacketError expected;
    };
    // Each case encodes a valid message, overwrites one byte and expects a named error. In the
    // LobbyOffer rows the one-byte name "x" puts the kind at byte 1, the name length at 2, its
    // character at 3 and the rules length at 4. In the LobbyOffered row, 6 at byte 6 announces
    // bytes the message lacks, so it reads as TRUNCATED, not BAD_FIELD.
    const Case cases[] = {
        {"offer kind past quick", LobbyOffer{OfferKind::PUBLIC, "x", ""}, 1, 3,
         PacketError::BAD_FIELD},
        {"name longer than 32", LobbyOffer{OfferKind::PUBLIC, "x", ""}, 2, 33,
         PacketError::BAD_FIELD},
        {"control character in a name", LobbyOffer{OfferKind::PUBLIC, "x", ""}, 3, 0x07,
         PacketError::BAD_FIELD},
        {"rules longer than 32", LobbyOffer{OfferKind::PUBLIC, "x", ""}, 4, 33,
         PacketError::BAD_FIELD},
        {"reason 0", LobbyFailed{LobbyReason::BUSY}, 1, 0, PacketError::BAD_FIELD},
        {"reason past the last", LobbyFailed{LobbyReason::BUSY}, 1, lobbyReasonLast + 1,
         PacketError::BAD_FIELD},
        {"look-alike letter O in a code", LobbyJoinCode{"ABCDEF"}, 3, 'O',
         PacketError::BAD_FIELD},
        {"lower case in a code", LobbyJoinCode{"ABCDEF"}, 1, 'a', PacketError::BAD_FIELD},
        {"relay flag 2", LobbyWelcome{OnlineTuning::lobbyVersion, {1, 2}, false}, 9, 2,
         PacketError::BAD_FIELD},
        {"unknown type", LobbyCancel{}, 0, 0x30, PacketError::UNKNOWN_TYPE},
        {"a match type byte", LobbyCancel{}, 0, 4, PacketError::UNKNOWN_TYPE},
        {"role 2", LobbyMatch{}, 1, 2, PacketError::BAD_FIELD},
        {"public offer with a code", LobbyOffered{OfferKind::PUBLIC, 1, ""}, 6, 6,
         PacketError::TRUNCATED},
        {"listing of nine rows", LobbyListing{}, 5, 9, PacketError::BAD_FIELD},
        {"five LAN addresses",
         LobbyHello{OnlineTuning::lobbyVersion, 1, 2, player("A"), {}}, 18, 5,
         PacketError::BAD_FIELD},
    };
    // ASSERT_LT stops at once if a layout change makes the message shorter than at, instead of
    // writing past the buffer.
    for (const Case &c : cases) {
        Bytes b = encodeLobby(c.message);
        ASSERT_LT(c.at, b.size()) << c.what;
        b[c.at] = c.value;
        LobbyMessage out;
        EXPECT_EQ(decode(b, out), c.expected) << c.what;
    }
}

// The version's two bytes are little-endian: 0x02 0x00 reads as 2. The three 0xFF bytes after it
// are not rejected, and decoding still returns NONE.
TEST(LobbyProtocol, AnotherLobbyVersionIsReadOnlyAsFarAsItsVersion) {
    // A later version's hello may carry anything after its version: the
    // server still reads the version and refuses by name.
    Bytes hello = {static_cast<uint8_t>(LobbyType::HELLO), 0x02, 0x00, 0xFF, 0xFF, 0xFF};
    LobbyMessage m;
    ASSERT_EQ(decode(hello, m), PacketError::NONE);
    EXPECT_EQ(std::get<LobbyHello>(m).lobbyVersion, 2);
    // And a refusal of any version keeps its layout.
    Bytes refused = encodeLobby(LobbyRefused{LobbyReason::OTHER_VERSION, 77});
    ASSERT_EQ(decode(refused, m), PacketError::NONE);
    EXPECT_EQ(std::get<LobbyRefused>(m).lobbyVersion, 77);
}

// Encoding clamps instead of failing. The 50-character name is cut to maxNameLength and its
// newline becomes '?'. Nine LAN endpoints become maxLanAddresses, and 40 rules bytes become
// maxRulesBytes. Each result still decodes with NONE.
TEST(LobbyProtocol, EncodingCutsWhatIsTooLongAndMakesControlCharactersVisible) {
    LobbyHello h;
    h.player = player(full('n', 50) + "");
    h.player.name[3] = '\n';
    h.lan.assign(9, Endpoint{1, 2});
    LobbyMessage m;
    ASSERT_EQ(decode(encodeLobby(h), m), PacketError::NONE);
    const LobbyHello &back = std::get<LobbyHello>(m);
    EXPECT_EQ(back.player.name.size(), static_cast<size_t>(NetTuning::maxNameLength));
    EXPECT_EQ(back.player.name[3], '?');
    EXPECT_EQ(back.lan.size(), static_cast<size_t>(OnlineTuning::maxLanAddresses));

    LobbyOffer o{OfferKind::PUBLIC, "g", full('r', 40)};
    ASSERT_EQ(decode(encodeLobby(o), m), PacketError::NONE);
    EXPECT_EQ(std::get<LobbyOffer>(m).rules.size(), static_cast<size_t>(OnlineTuning::maxRulesBytes));
}

// normalRoomCode upper-cases and drops spaces and '-' without checking length or letters, so "
// KQ-7ZZ " becomes "KQ7ZZ". validRoomCode then needs exactly six alphabet characters, so that
// five-character code, "ABCDE0" and "ABCDEI" are all invalid.
TEST(LobbyProtocol, RoomCodesAreSixLettersWithoutLookAlikes) {
    const std::string alphabet = OnlineTuning::roomCodeAlphabet;
    EXPECT_EQ(alphabet.find_first_of("IO01"), std::string::npos);
    struct Case {
        const char *typed;
        const char *normal;
        bool valid;
    };
    const Case cases[] = {
        {"abcdef", "ABCDEF", true},      {" KQ-7ZZ ", "KQ7ZZ", false}, {"kq rt zz", "KQRTZZ", true},
        {"ABCDEFG", "ABCDEFG", false},   {"ABCDE", "ABCDE", false},    {"ABCDE0", "ABCDE0", false},
        {"ABCDEI", "ABCDEI", false},     {"", "", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(normalRoomCode(c.typed), c.normal) << c.typed;
        EXPECT_EQ(validRoomCode(normalRoomCode(c.typed)), c.valid) << c.typed;
    }
}

// A probe decodes whole with its token and sender. It is refused when one byte short or when read
// as a bind. A bind is refused as a probe, and a probe with 2 at byte 12, its role here, is
// refused.
TEST(LobbyProtocol, ProbesAndBindingsAreRecognisedOnlyWhole) {
    const RawDatagram probe = probeDatagram(0x0102030405060708ull, Side::RIGHT);
    ASSERT_EQ(probe.size, probeBytes);
    // ENet reads the first two bytes as a peer number beyond its peers.
    EXPECT_EQ(probe.bytes[0], 0x0F);
    EXPECT_EQ(probe.bytes[1], 0xFE);
    uint64_t token = 0;
    Side sender = Side::LEFT;
    ASSERT_TRUE(readProbe(probe.bytes, probe.size, token, sender));
    EXPECT_EQ(token, 0x0102030405060708ull);
    EXPECT_EQ(sender, Side::RIGHT);
    EXPECT_FALSE(readProbe(probe.bytes, probe.size - 1, token, sender));
    EXPECT_FALSE(readBind(probe.bytes, probe.size, token));

    const RawDatagram bind = bindDatagram(99);
    ASSERT_EQ(bind.size, bindBytes);
    ASSERT_TRUE(readBind(bind.bytes, bind.size, token));
    EXPECT_EQ(token, 99u);
    EXPECT_FALSE(readProbe(bind.bytes, bind.size, token, sender));
    RawDatagram badRole = probe;
    badRole.bytes[12] = 2;
    EXPECT_FALSE(readProbe(badRole.bytes, badRole.size, token, sender));
}

TEST(LanDiscoveryDatagrams, QueriesAndAnswersHaveOneSizeAndOneSpelling) {
    const Bytes q = encodeQuery(DiscoveryQuery{77});
    const DiscoveryAnswer a{77, LanGameInfo{1, 0xFEED, 24650, "Den", player("Ann"), "r"}};
    const Bytes b = encodeAnswer(a);
    // A query is as long as an answer: a beacon never sends more than it got.
    ASSERT_EQ(q.size(), static_cast<size_t>(OnlineTuning::discoveryDatagramBytes));
    ASSERT_EQ(b.size(), q.size());

    DiscoveryQuery qBack;
    ASSERT_TRUE(decodeQuery(q.data(), q.size(), qBack));
    EXPECT_EQ(qBack.nonce, 77u);
    DiscoveryAnswer aBack;
    ASSERT_TRUE(decodeAnswer(b.data(), b.size(), aBack));
    EXPECT_EQ(encodeAnswer(aBack), b);
    EXPECT_EQ(aBack.game.gameName, "Den");
    EXPECT_EQ(aBack.game.gamePort, 24650);

    // Each decoder refuses the other's datagram even at equal size. A datagram one byte short, a
    // nonzero trailing byte, or an answer with game port 0 is also refused.
    EXPECT_FALSE(decodeQuery(q.data(), q.size() - 1, qBack));
    EXPECT_FALSE(decodeAnswer(q.data(), q.size(), aBack));
    EXPECT_FALSE(decodeQuery(b.data(), b.size(), qBack));
    Bytes dirty = b;
    dirty.back() = 1; // something after the fields
    EXPECT_FALSE(decodeAnswer(dirty.data(), dirty.size(), aBack));
    Bytes portZero = encodeAnswer(DiscoveryAnswer{1, LanGameInfo{1, 2, 0, "x", player("y"), ""}});
    EXPECT_FALSE(decodeAnswer(portZero.data(), portZero.size(), aBack));
}
