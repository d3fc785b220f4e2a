// jelly-jumper-server: the game server. Keeps the lobby of open games,
// introduces two players to each other so that they connect directly, and
// relays the matches of those who cannot. Runs in the foreground, logs to
// standard output, and ends cleanly on SIGTERM or SIGINT.
#include "server/ServerConfig.h"
#include "server/ServerHost.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>

#ifndef JJ_VERSION
#define JJ_VERSION "unknown"
#endif

namespace {
// The longest wait for the socket before the housekeeping runs again (ms).
constexpr int serveWaitMs = 50;
// Time given to ENet to tell the clients that the server stops (ms).
constexpr int shutdownMs = 1000;

const char *usage =
    "Usage: jelly-jumper-server [--config FILE] [--port PORT]\n"
    "\n"
    "The Jelly-Jumper game server: a lobby of open games (public ones listed,\n"
    "private ones joined by a room code, quick matches), the introduction of\n"
    "two players so that their games connect directly through their routers,\n"
    "and a relay for the matches that cannot. Runs in the foreground, logs to\n"
    "standard output, and stops cleanly on SIGTERM or SIGINT.\n"
    "\n"
    "  --config FILE  read the settings from FILE (key = value lines: port,\n"
    "                 max_clients, max_clients_per_address, relay, max_relays,\n"
    "                 messages_per_second, relay_datagrams_per_second,\n"
    "                 status_seconds)\n"
    "  --port PORT    listen on this UDP port (overrides the file; default 24660)\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n";

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A descriptor that becomes readable when SIGTERM or SIGINT arrives (the
// signals are blocked, so nothing else happens on them).
int stopDescriptor() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    if (sigprocmask(SIG_BLOCK, &stop, nullptr) != 0) {
        return -1;
    }
    return signalfd(-1, &stop, SFD_CLOEXEC | SFD_NONBLOCK);
}
} // namespace

int main(int argc, char **argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    server::ServerConfig config;
    std::string configPath;
    std::string portText;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("jelly-jumper-server %s\n", JJ_VERSION);
            return 0;
        }
        if ((a == "--config" || a == "--port") && i + 1 < argc) {
            (a == "--config" ? configPath : portText) = argv[++i];
            continue;
        }
        std::fprintf(stderr, "jelly-jumper-server: unknown option \"%s\"\n%s", a.c_str(), usage);
        return 2;
    }
    std::string error;
    if (!configPath.empty() && !server::loadServerConfig(configPath, config, error)) {
        std::fprintf(stderr, "jelly-jumper-server: %s\n", error.c_str());
        return 2;
    }
    if (!portText.empty() &&
        !server::readServerConfig("port = " + portText, "--port", config, error)) {
        std::fprintf(stderr, "jelly-jumper-server: %s\n", error.c_str());
        return 2;
    }
    const int stopFd = stopDescriptor();
    if (stopFd < 0) {
        std::fprintf(stderr, "jelly-jumper-server: cannot watch for signals: %s\n",
                     std::strerror(errno));
        return 1;
    }
    std::unique_ptr<server::ServerHost> host = server::ServerHost::open(config, stdout, error);
    if (!host) {
        std::fprintf(stderr, "jelly-jumper-server: %s\n", error.c_str());
        close(stopFd);
        return 1;
    }
    std::printf("jelly-jumper-server %s listening on UDP port %u (%s)\n", JJ_VERSION,
                static_cast<unsigned>(host->port()), server::describeConfig(config).c_str());
    while (host->serve(stopFd, serveWaitMs, nowMs())) {
    }
    std::printf("stopping: telling %zu clients\n", host->lobby().clients());
    host->shutdown(shutdownMs);
    close(stopFd);
    return 0;
}
