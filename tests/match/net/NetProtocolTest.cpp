// The wire format: every message comes back as it was sent, every message
// fits its datagram, and the decoder answers a named error for bytes that
// are not exactly one well-formed message: cut at every length, longer than
// the message, an unknown type, fields out of range.
#include "match/net/NetProtocol.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace net;

namespace {
// Builds a player with fixed colours, one channel at each extreme (17 low, 255 the top of a byte),
// so the round trip checks every colour byte. Only the name and type vary between calls.
NetPlayer player(const std::string &name, uint8_t type) {
    NetPlayer p;
    p.name = name;
    p.red = 200;
    p.green = 17;
    p.blue = 255;
    p.type = type;
    return p;
}

HelloMessage hello() {
    HelloMessage m;
    m.courtFingerprint = 0x0123456789ABCDEFull;
    // Keep this name at 8 bytes. The offset helloType below counts 8 name bytes to reach the
    // player's type byte, and the 24-byte hello size in the size test also depends on it.
    m.player = player("Gertrude", 0);
    return m;
}

WelcomeMessage welcome() {
    WelcomeMessage m;
    m.courtFingerprint = 0xFEDCBA9876543210ull;
    m.seed = 0x8000000000000001ull;
    // Both names sit at the longest length allowed, so with full rules this welcome is the largest
    // message; the size test expects 122 bytes for it.
    m.gameName = std::string(NetTuning::maxNameLength, 'g');
    m.player = player(std::string(NetTuning::maxNameLength, 'p'), 1);
    // Rules are opaque bytes here, any of them: the longest allowed.
    for (int i = 0; i < NetTuning::maxRulesBytes; ++i) {
        // i * 37 wraps through char, so the rules hold zero, control bytes (i = 7 gives 259, which
        // is 3) and bytes above 127 (i = 4 gives 148). The round trip then shows rules are carried
        // untouched, not cleaned like names.
        m.rules.push_back(static_cast<char>(i * 37));
    }
    return m;
}

InputsMessage inputs(int count) {
    InputsMessage m;
    // Ticks close to 2^32 (4294967295) make every byte of the 32-bit fields nonzero and set the
    // high bit, so a narrower or signed field would fail the comparison.
    m.firstTick = 4000000000u;
    m.count = static_cast<uint8_t>(count);
    for (int i = 0; i < count; ++i) {
        // Each key is kept to four bits because the wire packs two keys into one byte. The size
        // test shows this: 7 keys take 4 bytes, 64 keys take 32.
        m.keys[i] = static_cast<uint8_t>((i * 7 + 3) & 0x0F);
    }
    m.ack = 3999999990u;
    m.tick = 4000000003u;
    // -128 is the lowest int8_t, which checks that the sign of the advantage byte survives the
    // trip.
    m.advantage = -128;
    return m;
}

// Copies only the first p.size bytes of the packet, so the vector's length is the length on the
// wire that the size and cut tests measure.
std::vector<uint8_t> bytesOf(const Message &m) {
    Packet p = encodePacket(m);
    return std::vector<uint8_t>(p.bytes, p.bytes + p.size);
}

PacketError decode(const std::vector<uint8_t> &b, Message &out) {
    return decodePacket(b.data(), b.size(), out);
}

bool samePlayer(const NetPlayer &a, const NetPlayer &b) {
    return a.name == b.name && a.red == b.red && a.green == b.green && a.blue == b.blue &&
           a.type == b.type;
}

// Field by field: what went out is what came back.
bool same(const Message &a, const Message &b) {
    // The alternatives are compared first, so each std::get<T>(b) below is only reached when b
    // holds that T and cannot throw std::bad_variant_access.
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto *x = std::get_if<HelloMessage>(&a)) {
        const auto &y = std::get<HelloMessage>(b);
        return x->version == y.version && x->courtFingerprint == y.courtFingerprint &&
               samePlayer(x->player, y.player);
    }
    if (const auto *x = std::get_if<WelcomeMessage>(&a)) {
        const auto &y = std::get<WelcomeMessage>(b);
        return x->version == y.version && x->courtFingerprint == y.courtFingerprint &&
               x->seed == y.seed && x->gameName == y.gameName && samePlayer(x->player, y.player) &&
               x->rules == y.rules;
    }
    if (const auto *x = std::get_if<RefusedMessage>(&a)) {
        const auto &y = std::get<RefusedMessage>(b);
        return x->reason == y.reason && x->version == y.version;
    }
    if (const auto *x = std::get_if<InputsMessage>(&a)) {
        const auto &y = std::get<InputsMessage>(b);
        // Only the first count keys are compared, because only those are sent. Slots past count in
        // either message are never looked at.
        bool keys = x->count == y.count;
        for (int i = 0; keys && i < x->count; ++i) {
            keys = x->keys[i] == y.keys[i];
        }
        return keys && x->firstTick == y.firstTick && x->ack == y.ack && x->tick == y.tick &&
               x->advantage == y.advantage;
    }
    if (const auto *x = std::get_if<HashMessage>(&a)) {
        const auto &y = std::get<HashMessage>(b);
        return x->tick == y.tick && x->hash == y.hash;
    }
    if (const auto *x = std::get_if<ChatMessage>(&a)) {
        return x->text == std::get<ChatMessage>(b).text;
    }
    // Any alternative not tested above counts as equal once its index matches.
    return true; // LEAVE has no fields
}

struct Named {
    const char *name;
    Message message;
};

// Each entry is a boundary case: empty and longest names and chat lines, 0, 1, odd and maximal
// input counts, and tick and hash values near their type's maximum. Every test that loops over
// this list covers all of them.
std::vector<Named> everyMessage() {
    RefusedMessage busy;
    RefusedMessage version;
    version.reason = Refusal::OTHER_VERSION;
    version.version = 65535;
    RefusedMessage court;
    court.reason = Refusal::OTHER_COURT;
    HashMessage hash;
    hash.tick = 4294967250u;
    hash.hash = 0xFFFFFFFFFFFFFFFFull;
    HelloMessage unnamed = hello();
    unnamed.player.name = "";
    return {{"hello", hello()},
            {"hello without a name", unnamed},
            {"welcome with the longest names", welcome()},
            {"refused busy", busy},
            {"refused other version", version},
            {"refused other court", court},
            {"inputs keep-alive", inputs(0)},
            {"inputs one", inputs(1)},
            {"inputs odd", inputs(7)},
            {"inputs full", inputs(NetTuning::maxInputsPerPacket)},
            {"hash", hash},
            {"leave", LeaveMessage{}},
            {"chat", ChatMessage{"Good game!"}},
            {"chat of the longest line", ChatMessage{std::string(NetTuning::maxChatLength, 'w')}},
            {"chat without text", ChatMessage{}}};
}
} // namespace

// SCOPED_TRACE puts the case's name on any failure inside the loop.
TEST(NetProtocol, EveryMessageComesBackAsItWasSent) {
    for (const Named &n : everyMessage()) {
        SCOPED_TRACE(n.name);
        Message back;
        ASSERT_EQ(decode(bytesOf(n.message), back), PacketError::NONE);
        EXPECT_TRUE(same(n.message, back));
    }
}

TEST(NetProtocol, MessagesHaveTheirDocumentedSizes) {
    // The largest message is 89 bytes up to the rules' length (the sum welcomeRules below), then 1
    // length byte and 32 rule bytes, which gives 122. With 10 rule bytes the same sum gives 100.
    EXPECT_EQ(bytesOf(welcome()).size(), 122u); // the longest message
    WelcomeMessage today = welcome();
    today.rules.resize(10);
    EXPECT_EQ(bytesOf(today).size(), 100u);
    // Hello bytes: type, version, fingerprint, name length, the 8 bytes of "Gertrude", then red,
    // green, blue and type.
    EXPECT_EQ(bytesOf(hello()).size(), 1u + 2 + 8 + 1 + 8 + 4);
    // An inputs message without keys has 15 bytes: type 1, first tick 4, count 1, ack 4, tick 4,
    // advantage 1. Keys add half a byte each, rounded up: 7 keys give 15 + 4 = 19.
    EXPECT_EQ(bytesOf(inputs(0)).size(), 15u);
    EXPECT_EQ(bytesOf(inputs(7)).size(), 19u);
    EXPECT_EQ(bytesOf(inputs(NetTuning::maxInputsPerPacket)).size(), 47u);
    EXPECT_EQ(bytesOf(HashMessage{}).size(), 13u);
    EXPECT_EQ(bytesOf(RefusedMessage{}).size(), 4u);
    EXPECT_EQ(bytesOf(LeaveMessage{}).size(), 1u);
    // A 200-character line is cut by the encoder to 80, and type and length bytes make 82.
    EXPECT_EQ(bytesOf(ChatMessage{std::string(200, 'w')}).size(), 82u);
}

TEST(NetProtocol, InputsTravelUnreliablyAndEverythingElseReliably) {
    for (const Named &n : everyMessage()) {
        SCOPED_TRACE(n.name);
        Channel expected =
            std::holds_alternative<InputsMessage>(n.message) ? Channel::INPUTS : Channel::CONTROL;
        EXPECT_EQ(channelOf(n.message), expected);
        // channelOf and the channel that encodePacket stamps on the packet must agree for every
        // message.
        EXPECT_EQ(encodePacket(n.message).channel, expected);
    }
}

TEST(NetProtocol, EncodingCutsLongNamesAndHidesControlCharacters) {
    HelloMessage m = hello();
    // A 44-character name with a newline at index 3. The decoder refuses control characters in
    // names (see the table below), so the encoder must cut the name to maxNameLength and put '?'
    // in place of the newline before sending.
    m.player.name = std::string(40, 'x') + "tail";
    m.player.name[3] = '\n';
    Message back;
    ASSERT_EQ(decode(bytesOf(m), back), PacketError::NONE);
    std::string expected(NetTuning::maxNameLength, 'x');
    expected[3] = '?';
    EXPECT_EQ(std::get<HelloMessage>(back).player.name, expected);
}

TEST(NetProtocol, EveryCutMessageIsTruncated) {
    for (const Named &n : everyMessage()) {
        std::vector<uint8_t> whole = bytesOf(n.message);
        // Every proper prefix is tried, from the empty one up to one byte short. Each must be
        // TRUNCATED and never read as a shorter valid message.
        for (size_t len = 0; len < whole.size(); ++len) {
            SCOPED_TRACE(std::string(n.name) + " cut to " + std::to_string(len));
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + len);
            Message out;
            EXPECT_EQ(decode(cut, out), PacketError::TRUNCATED);
        }
    }
}

TEST(NetProtocol, BytesAfterAMessageMakeItOversized) {
    for (const Named &n : everyMessage()) {
        SCOPED_TRACE(n.name);
        std::vector<uint8_t> b = bytesOf(n.message);
        // A single trailing zero byte must be OVERSIZED, even after messages that end in a
        // variable-length field.
        b.push_back(0);
        Message out;
        EXPECT_EQ(decode(b, out), PacketError::OVERSIZED);
    }
}

// A valid message with one byte changed (offset, value), or other bytes.
struct Malformed {
    const char *name;
    std::vector<uint8_t> bytes;
    PacketError error;
};

std::vector<uint8_t> patched(const Message &m, size_t at, uint8_t value) {
    std::vector<uint8_t> b = bytesOf(m);
    // at() throws std::out_of_range for an offset past the message, so a wrong offset fails the
    // test rather than writing past the vector.
    b.at(at) = value;
    return b;
}

class NetProtocolMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(NetProtocolMalformed, IsRefusedByName) {
    Message out;
    // The message prints the name of the error actually returned, so a failure shows what the
    // decoder answered.
    EXPECT_EQ(decode(GetParam().bytes, out), GetParam().error)
        << packetErrorName(decode(GetParam().bytes, out));
}

// Offsets: hello: type 0, version 1-2, fingerprint 3-10, name length 11,
// name 12.., then red, green, blue, type. Inputs: type 0, first tick 1-4,
// count 5, keys 6...
const size_t helloName = 11;
// Hello offsets: name bytes 12 to 19, then red 20, green 21, blue 22, so 23 is the player's type
// byte.
const size_t helloType = 12 + 8 + 3; // after the 8-byte name "Gertrude"
// Welcome: type, version, fingerprint, seed, the game's name and the
// player's (32 bytes each), then the rules' length.
const size_t welcomeRules = 1 + 2 + 8 + 8 + 33 + 33 + 4;

// Several cases fix which check wins. A length past the allowed range is BAD_FIELD even when the
// datagram is too short (name length 255). A length within range that runs past the end is
// TRUNCATED (30 name bytes from offset 12 need 42 of 24). A length shorter than the bytes present
// is OVERSIZED. With 3 keys, count 40 needs 20 key bytes where 2 were sent.
INSTANTIATE_TEST_SUITE_P(
    Table, NetProtocolMalformed,
    testing::Values(
        Malformed{"empty", {}, PacketError::TRUNCATED},
        Malformed{"longer than any datagram",
                  std::vector<uint8_t>(NetTuning::maxPacketBytes + 1, 5), PacketError::OVERSIZED},
        Malformed{"a huge datagram", std::vector<uint8_t>(65536, 4), PacketError::OVERSIZED},
        Malformed{"type 0", {0}, PacketError::UNKNOWN_TYPE},
        Malformed{"type 8", {8, 0, 0, 0}, PacketError::UNKNOWN_TYPE},
        Malformed{"chat longer than 80", patched(ChatMessage{"hi"}, 1, 81), PacketError::BAD_FIELD},
        Malformed{"chat length 255", patched(ChatMessage{"hi"}, 1, 255), PacketError::BAD_FIELD},
        Malformed{"chat length past the end", patched(ChatMessage{"hi"}, 1, 3),
                  PacketError::TRUNCATED},
        Malformed{"chat shorter than the bytes sent", patched(ChatMessage{"hi"}, 1, 1),
                  PacketError::OVERSIZED},
        Malformed{"chat without its length", {7}, PacketError::TRUNCATED},
        Malformed{"type 255", {255}, PacketError::UNKNOWN_TYPE},
        Malformed{"name longer than 32", patched(hello(), helloName, 33), PacketError::BAD_FIELD},
        Malformed{"name length 255 in a short datagram", patched(hello(), helloName, 255),
                  PacketError::BAD_FIELD},
        Malformed{"name length past the end", patched(hello(), helloName, 30),
                  PacketError::TRUNCATED},
        Malformed{"control character in a name", patched(hello(), helloName + 2, 0x07),
                  PacketError::BAD_FIELD},
        Malformed{"delete in a name", patched(hello(), helloName + 1, 0x7f),
                  PacketError::BAD_FIELD},
        Malformed{"player type 4", patched(hello(), helloType, 4), PacketError::BAD_FIELD},
        Malformed{"rules longer than 32 bytes", patched(welcome(), welcomeRules, 33),
                  PacketError::BAD_FIELD},
        Malformed{"rules shorter than the bytes sent", patched(welcome(), welcomeRules, 31),
                  PacketError::OVERSIZED},
        Malformed{"refusal reason 0", patched(RefusedMessage{}, 1, 0), PacketError::BAD_FIELD},
        Malformed{"refusal reason 4", patched(RefusedMessage{}, 1, 4), PacketError::BAD_FIELD},
        Malformed{"65 inputs", patched(inputs(NetTuning::maxInputsPerPacket), 5, 65),
                  PacketError::BAD_FIELD},
        Malformed{"255 inputs", patched(inputs(3), 5, 255), PacketError::BAD_FIELD},
        Malformed{"count larger than the keys sent", patched(inputs(3), 5, 40),
                  PacketError::TRUNCATED},
        Malformed{"key bits in the unused half byte", patched(inputs(3), 7, 0x13),
                  PacketError::BAD_FIELD},
        Malformed{"ticks past the last tick there is",
                  [] {
                      // Four ticks from 0xFFFFFFFE would reach 0x100000001, past the 32-bit tick
                      // range, so the decoder answers BAD_FIELD, not a wrapped tick.
                      InputsMessage m = inputs(4);
                      m.firstTick = 0xFFFFFFFEu;
                      return bytesOf(m);
                  }(),
                  PacketError::BAD_FIELD}),
    [](const testing::TestParamInfo<Malformed> &i) {
        std::string s;
        for (const char *c = i.param.name; *c; ++c) {
            // Test names may hold only letters, digits and underscores, so every other character
            // becomes '_'. The cast to unsigned char keeps std::isalnum defined for bytes above
            // 127.
            s += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return s;
    });

TEST(NetProtocol, AHelloOfAnotherVersionIsReadNoFurtherThanItsVersion) {
    // Another version's hello may have any layout after its version.
    // The version before this one (its welcome had no rules) is such a one.
    static_assert(NetTuning::protocolVersion == 2, "the test names the version before");
    // Version 1 in two bytes, low byte first, then bytes no layout of this version would accept.
    // Because the version differs, decoding stops after it and succeeds.
    std::vector<uint8_t> other = {static_cast<uint8_t>(MessageType::HELLO), 1, 0, 0xFF, 0xEE};
    Message out;
    ASSERT_EQ(decode(other, out), PacketError::NONE);
    // The player is not read, so its name stays at its default, empty.
    EXPECT_EQ(std::get<HelloMessage>(out).version, 1);
    EXPECT_TRUE(std::get<HelloMessage>(out).player.name.empty());

    // 0x34 then 0x12 reads as 0x1234, which confirms the version is little-endian.
    std::vector<uint8_t> welcomeFromAfar = {static_cast<uint8_t>(MessageType::WELCOME), 0x34, 0x12};
    ASSERT_EQ(decode(welcomeFromAfar, out), PacketError::NONE);
    EXPECT_EQ(std::get<WelcomeMessage>(out).version, 0x1234);
}

TEST(NetProtocol, AllSixteenKeyCombinationsSurviveThePacking) {
    InputsMessage m;
    m.count = 16;
    for (int i = 0; i < 16; ++i) {
        // Values 15 down to 0 use every four-bit pattern once. With pairs packed into 8 bytes,
        // each half of a byte carries both high and low values.
        m.keys[i] = static_cast<uint8_t>(15 - i);
    }
    Message back;
    ASSERT_EQ(decode(bytesOf(m), back), PacketError::NONE);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(std::get<InputsMessage>(back).keys[i], 15 - i);
    }
}

// What a player writes and what the other side reads: the same cleaning on
// both sides of the wire, and a peer that sends bytes our encoder would
// not have sent is read with them dropped, never refused for them.
struct ChatCase {
    const char *name;
    std::string written;
    std::string read;
};

class NetProtocolChat : public testing::TestWithParam<ChatCase> {};

TEST_P(NetProtocolChat, ArrivesCleaned) {
    const ChatCase &c = GetParam();
    EXPECT_EQ(chatText(c.written), c.read);
    Message back;
    ASSERT_EQ(decode(bytesOf(ChatMessage{c.written}), back), PacketError::NONE);
    EXPECT_EQ(std::get<ChatMessage>(back).text, c.read);
    // The raw bytes as a peer without our encoder might send them (cut to
    // the longest line the decoder takes).
    std::string raw = c.written.substr(0, NetTuning::maxChatLength);
    std::vector<uint8_t> b = {static_cast<uint8_t>(MessageType::CHAT),
                              static_cast<uint8_t>(raw.size())};
    b.insert(b.end(), raw.begin(), raw.end());
    ASSERT_EQ(decode(b, back), PacketError::NONE);
    // Unclean bytes from a peer are cleaned on decode with the same chatText rules, never refused.
    EXPECT_EQ(std::get<ChatMessage>(back).text, chatText(raw));
}

// Cleaning runs before the cut, and trimming runs after it. In the long-line case the 10 newlines
// go first, then 80 of the 100 'c' remain. In the last case the cut leaves 79 'd' and a space, and
// trimming drops the space.
INSTANTIATE_TEST_SUITE_P(
    Table, NetProtocolChat,
    testing::Values(
        ChatCase{"plain", "Nice shot!", "Nice shot!"},
        ChatCase{"every printable character", " !~azAZ09{|}", "!~azAZ09{|}"},
        ChatCase{"control characters dropped", "go\nod\r \tga\x1bme\x07", "good game"},
        ChatCase{"delete and the upper half dropped", "ol\x7f\xe9\xff\x80" "e", "ole"},
        ChatCase{"a command is only text", "/quit \\x00 %s%n", "/quit \\x00 %s%n"},
        ChatCase{"spaces around taken off", "   well played  ", "well played"},
        ChatCase{"only spaces is nothing", "     ", ""},
        ChatCase{"only control characters is nothing", "\x01\x02\n\x7f", ""},
        ChatCase{"empty", "", ""},
        ChatCase{"80 characters kept whole", std::string(80, 'a'), std::string(80, 'a')},
        ChatCase{"81 characters cut to 80", std::string(81, 'b'), std::string(80, 'b')},
        ChatCase{"a long line cut after cleaning",
                 std::string(10, '\n') + std::string(100, 'c'), std::string(80, 'c')},
        ChatCase{"a space at the cut taken off", std::string(79, 'd') + " e",
                 std::string(79, 'd')}),
    [](const testing::TestParamInfo<ChatCase> &i) {
        std::string s;
        for (const char *c = i.param.name; *c; ++c) {
            s += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return s;
    });
