// CourtGame: the court's step, hash and fingerprint for the rollback session.
#include "match/net/CourtGame.h"

namespace net {
static_assert(INPUT_LEFT == 0x01 && INPUT_RIGHT == 0x02 && INPUT_JUMP == 0x04 &&
                  INPUT_SERVE == 0x08,
              "the wire's input bits are the court's SideInput byte");

CourtGame::CourtGame(const court::CourtSetup &setup)
    : setup_(setup), fingerprint_(setup.fingerprint()) {}

court::SideInput CourtGame::inputOf(uint8_t keys) {
    court::SideInput in;
    court::SideInput::fromByte(static_cast<uint8_t>(keys & INPUT_KEYS), in);
    return in;
}

CourtGame::Events CourtGame::step(State &s, uint8_t left, uint8_t right) const {
    court::TickInput in;
    in.side[0] = inputOf(left);
    in.side[1] = inputOf(right);
    return court::step(setup_, s, in);
}

NetSetup netSetupFor(const CourtGame &game, const NetPlayer &player) {
    NetSetup s;
    s.courtFingerprint = game.fingerprint();
    s.player = player;
    return s;
}
} // namespace net
