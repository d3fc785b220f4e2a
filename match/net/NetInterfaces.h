// NetInterfaces: this machine's IPv4 addresses, as online play needs them:
// the LAN addresses a player reports to the server (so that two players in
// one home can meet without leaving it), and the broadcast addresses a
// query for games on this network goes to.
#pragma once

#include <cstdint>
#include <vector>

namespace net {
// The IPv4 addresses of the interfaces that are up, loopback left out
// (a.b.c.d as a<<24|b<<16|c<<8|d), in the system's order.
std::vector<uint32_t> lanAddresses();
// The broadcast address of every interface that is up and has one.
std::vector<uint32_t> broadcastAddresses();
} // namespace net
