// NetPlayerLook: a player's look on the wire and back.
//
// The handshake carries a player as NetPlayer (a name of at most
// NetTuning::maxNameLength bytes, one byte per colour channel and for the
// kind); a match shows and records a court::PlayerLook. The two
// conversions live here, once.
#pragma once

#include "match/court/PlayerLook.h"
#include "match/net/NetProtocol.h"

namespace net {
// The look of a player that came over the network.
court::PlayerLook lookOf(const NetPlayer &p);
// A look as the handshake carries it: the name cut to its longest, the
// colours clamped to a byte, a kind the protocol does not know sent as a
// person's.
NetPlayer netPlayerOf(const court::PlayerLook &look);
} // namespace net
