// NetPlayerLook: NetPlayer <-> PlayerLook.
#include "match/net/NetPlayerLook.h"

#include "match/net/NetTuning.h"

#include <algorithm>

namespace net {
namespace {
uint8_t channel(int v) {
    // Clamps a colour channel to one byte: 300 becomes 255 and -5 becomes 0.
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}
} // namespace

court::PlayerLook lookOf(const NetPlayer &p) {
    court::PlayerLook l;
    l.name = p.name;
    l.red = p.red;
    l.green = p.green;
    l.blue = p.blue;
    l.type = p.type;
    return l;
}

NetPlayer netPlayerOf(const court::PlayerLook &look) {
    NetPlayer n;
    // The name is cut by bytes to the protocol's longest; a shorter name passes whole.
    n.name = look.name.substr(0, static_cast<size_t>(NetTuning::maxNameLength));
    n.red = channel(look.red);
    n.green = channel(look.green);
    n.blue = channel(look.blue);
    // A type outside 0..maxPlayerType, such as -1, is sent as 0, a person's.
    n.type = static_cast<uint8_t>(look.type >= 0 && look.type <= NetTuning::maxPlayerType ? look.type
                                                                                          : 0);
    return n;
}
} // namespace net
