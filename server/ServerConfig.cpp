// ServerConfig: the reader of the configuration file.
#include "server/ServerConfig.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

namespace server {
namespace {
// Upper limit on the file's size; loadServerConfig checks it after each 4 KB chunk, so it reads at
// most one chunk past the limit before giving up.
constexpr size_t maxConfigBytes = 64 * 1024;

// Strips spaces, tabs and the carriage return a CRLF file leaves on each line, so "  port = 5 "
// with a trailing CR becomes "port = 5"; a line of only these characters gives the empty string.
std::string trimmed(const std::string &s) {
    size_t from = s.find_first_not_of(" \t\r");
    if (from == std::string::npos) {
        return "";
    }
    return s.substr(from, s.find_last_not_of(" \t\r") - from + 1);
}

// A whole number from min to max, nothing else.
bool number(const std::string &text, long min, long max, long &out) {
    // Allowing nine digits at most keeps strtol's result within even a 32-bit long before the
    // range check; signs, spaces and other characters fail, while leading zeros pass, so "007"
    // reads as 7.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    out = std::strtol(text.c_str(), nullptr, 10);
    return out >= min && out <= max;
}

bool onOff(const std::string &text, bool &out) {
    // Matched exactly, case included, so "On" or "YES" is refused.
    if (text == "on" || text == "yes" || text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "off" || text == "no" || text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

// One row for each whole-number key: its name, its inclusive range and a setter that stores the
// value in the right part of ServerConfig.
struct IntKey {
    const char *key;
    long min;
    long max;
    std::function<void(ServerConfig &, long)> set;
};
} // namespace

bool readServerConfig(const std::string &text, const std::string &name, ServerConfig &config,
                      std::string &error) {
    const IntKey ints[] = {
        {"port", 0, 65535, [](ServerConfig &c, long v) { c.port = static_cast<uint16_t>(v); }},
        {"max_clients", 1, OnlineTuning::maxClientsLimit,
         [](ServerConfig &c, long v) { c.lobby.maxClients = static_cast<int>(v); }},
        {"max_clients_per_address", 1, OnlineTuning::maxClientsLimit,
         [](ServerConfig &c, long v) { c.lobby.clientsPerAddress = static_cast<int>(v); }},
        {"max_relays", 0, 100000,
         [](ServerConfig &c, long v) { c.relay.maxMatches = static_cast<int>(v); }},
        {"messages_per_second", 1, 1000,
         [](ServerConfig &c, long v) { c.lobby.messagesPerSecond = static_cast<int>(v); }},
        {"relay_datagrams_per_second", 60, 10000,
         [](ServerConfig &c, long v) {
             // This key also sets the burst, at twice the rate, so 150 gives a bucket of 300
             // datagrams; the burst has no key of its own.
             c.relay.datagramsPerSecond = static_cast<int>(v);
             c.relay.burst = static_cast<int>(2 * v);
         }},
        {"status_seconds", 1, 86400,
         [](ServerConfig &c, long v) { c.statusMs = static_cast<int>(v * 1000); }},
    };
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // lineNo counts skipped lines too, so an error names the line as it is numbered in the file.
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = name + ":" + std::to_string(lineNo) + ": ";
        std::string t = trimmed(line);
        // Only whole lines can be comments: a '#' after a value stays part of the value and makes
        // its parse fail.
        if (t.empty() || t[0] == '#' || t[0] == ';') {
            continue;
        }
        // Splits at the first '=' only, so the value itself may contain '='.
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            error = where + "expected key = value";
            return false;
        }
        const std::string key = trimmed(t.substr(0, eq));
        const std::string value = trimmed(t.substr(eq + 1));
        if (key == "relay") {
            if (!onOff(value, config.relay.enabled)) {
                error = where + "relay is on or off, not \"" + value + "\"";
                return false;
            }
            continue;
        }
        bool known = false;
        // A key seen twice keeps its last value, and keys missing from the text leave config as it
        // was; main reads "port = N" this way after the file, so --port wins.
        for (const IntKey &k : ints) {
            if (key != k.key) {
                continue;
            }
            known = true;
            long v;
            if (!number(value, k.min, k.max, v)) {
                error = where + key + " is a whole number from " + std::to_string(k.min) +
                        " to " + std::to_string(k.max) + ", not \"" + value + "\"";
                // Lines before the bad one have already been applied to config when false is
                // returned.
                return false;
            }
            k.set(config, v);
        }
        if (!known) {
            error = where + "unknown setting \"" + key + "\"";
            return false;
        }
    }
    return true;
}

bool loadServerConfig(const std::string &path, ServerConfig &config, std::string &error) {
    // Binary mode keeps the bytes unchanged; trimmed() later removes the carriage returns.
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, n);
        if (text.size() > maxConfigBytes) {
            std::fclose(f);
            error = path + ": longer than 64 KB; not a configuration file";
            return false;
        }
    }
    // fread returning 0 means either end of file or an error; ferror tells the two apart.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = path + ": could not be read";
        return false;
    }
    return readServerConfig(text, path, config, error);
}

std::string describeConfig(const ServerConfig &c) {
    return "port " + std::to_string(c.port) + ", max_clients " +
           std::to_string(c.lobby.maxClients) + ", max_clients_per_address " +
           std::to_string(c.lobby.clientsPerAddress) + ", relay " +
           (c.relay.enabled ? "on" : "off") + ", max_relays " +
           std::to_string(c.relay.maxMatches) + ", messages_per_second " +
           std::to_string(c.lobby.messagesPerSecond) + ", relay_datagrams_per_second " +
           std::to_string(c.relay.datagramsPerSecond);
}
} // namespace server
