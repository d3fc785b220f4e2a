// ServerConfig: the server's settings, from its configuration file and its
// command line.
//
// The file has one "key = value" a line; blank lines and lines starting
// with '#' or ';' are ignored. Keys (each optional; the default in
// brackets):
//   port                        UDP port of the lobby and the relay; 0 lets
//                               the system choose one (tests) [24660]
//   max_clients                 players connected at once, 1..4000 [2000]
//   max_clients_per_address     players from one IP address, 1..4000 [16]
//   relay                       on or off: relay matches no direct path
//                               joins [on]
//   max_relays                  relayed matches at once, 0..100000 [1000]
//   messages_per_second         lobby messages a player may send, 1..1000 [10]
//   relay_datagrams_per_second  datagrams one side of a relayed match may
//                               send, 60..10000 [150]
//   status_seconds              how often the figures are logged, 1..86400 [60]
// An unknown key, a value out of its range or a line without '=' is an
// error that names the file and the line: a server does not start on a
// setting it misread.
#pragma once

#include "server/Lobby.h"
#include "server/RelayTable.h"

#include <cstdint>
#include <string>

namespace server {
struct ServerConfig {
    uint16_t port = OnlineTuning::defaultServerPort;
    LobbyConfig lobby;
    RelayConfig relay;
    int statusMs = OnlineTuning::statusLogMs;
};

// Reads the text of a configuration file over `config`; false with
// "NAME:LINE: what" in error.
bool readServerConfig(const std::string &text, const std::string &name, ServerConfig &config,
                      std::string &error);
// Reads the file at path (at most 64 KB); false with why in error.
bool loadServerConfig(const std::string &path, ServerConfig &config, std::string &error);
// One line with every setting, for the log.
std::string describeConfig(const ServerConfig &config);
} // namespace server
