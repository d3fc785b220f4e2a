/*
 * Turns the outcome of a connection attempt and the way a session ended into the sentence the
 * player is shown, with an empty string wherever nothing needs saying.
 */
#include "match/net/NetResult.h"

namespace net {
const char *netStatusText(NetStatus s) {
    switch (s) {
    case NetStatus::OK:
        return "";
    case NetStatus::NO_NETWORK:
        return "The network could not be started.";
    case NetStatus::PORT_IN_USE:
        return "The port is already in use by another program.";
    case NetStatus::BAD_ADDRESS:
        return "Type the host's address as address or address:port.";
    case NetStatus::ADDRESS_NOT_FOUND:
        return "The address was not found.";
    case NetStatus::NO_ANSWER:
        return "Nobody answered within 10 seconds.";
    case NetStatus::HOST_BUSY:
        return "The host is already playing.";
    case NetStatus::OTHER_BUILD:
        return "The two builds differ.";
    case NetStatus::UNKNOWN_RULES:
        return "The host plays by rules this game does not know.";
    case NetStatus::PEER_GONE:
        return "The other player left the match.";
    }
    // Reached only for a value outside the enumerators, since every case above returns; such a
    // value yields an empty sentence.
    return "";
}

const char *sessionEndText(SessionEnd e) {
    switch (e) {
    case SessionEnd::RUNNING:
    // Leaving oneself needs no explanation, so it shares the empty text of a running session.
    case SessionEnd::LOCAL_LEFT:
        return "";
    case SessionEnd::PEER_LEFT:
    // A leave message and silence read the same to the player: the other side is gone.
    case SessionEnd::PEER_SILENT:
        return "The other player left the match.";
    case SessionEnd::DESYNC:
        return "The two games went out of step.";
    case SessionEnd::BAD_PEER:
        return "The other player's game sent damaged data.";
    }
    return "";
}
} // namespace net
