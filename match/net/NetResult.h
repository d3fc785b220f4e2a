// NetResult: how a connection attempt and a network match end, each with
// the sentence the player is shown.
#pragma once

namespace net {
// The outcome of opening, joining or serving a connection.
enum class NetStatus {
    OK = 0,
    NO_NETWORK,        // the network library could not start
    PORT_IN_USE,       // the host's port could not be opened
    BAD_ADDRESS,       // not "address" or "address:port" with a port 1..65535
    ADDRESS_NOT_FOUND, // the name does not resolve to an IPv4 address
    NO_ANSWER,         // nobody connected and answered within 10 s
    HOST_BUSY,         // the host is already playing with someone else
    OTHER_BUILD,       // the other side's protocol version or court differs
    UNKNOWN_RULES,     // (joiner) the host's rules cannot be read by this game
    PEER_GONE          // the connection was closed or timed out
};

// What the player is told ("" for OK).
const char *netStatusText(NetStatus s);

// How a rollback session ended.
enum class SessionEnd {
    RUNNING = 0,
    LOCAL_LEFT,  // this side left (a leave message went out)
    PEER_LEFT,   // the other side sent its leave message
    PEER_SILENT, // nothing valid heard for 5 s, or the connection closed
    DESYNC,      // the hashes of a confirmed tick differ
    BAD_PEER     // the other side kept sending packets that had to be dropped
};

// What the player is told ("" while running and after leaving oneself).
const char *sessionEndText(SessionEnd e);
} // namespace net
