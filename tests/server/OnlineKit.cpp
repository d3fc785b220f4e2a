// Test kit of online play: the server process, the players, the toy match.
#include "tests/server/OnlineKit.h"

#include "match/net/RollbackSession.h"
#include "match/net/ToyGame.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace net;

namespace onlinekit {
// Steady-clock milliseconds: the epoch is arbitrary, so only differences between two calls mean
// anything, and they never jump with the wall clock.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Polls until `step` answers true, so `step` must be safe to call many times. One last call after
// the deadline lets a condition that came true during the final sleep still count. A limit of 0 or
// less means `step` runs exactly once.
bool waitFor(const std::function<bool()> &step, int limitMs) {
    const int64_t end = nowMs() + limitMs;
    while (nowMs() < end) {
        if (step()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return step();
}

// Each early return leaves port_ at 0, so started() reports false; after a successful fork, port_
// stays 0 if the port line does not appear within 5000 ms.
ServerProcess::ServerProcess(const std::string &settings, const std::vector<std::string> &extraArgs) {
    char path[] = "/tmp/jj-server-testXXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        return;
    }
    configPath_ = path;
    // The kit's two keys come first and the caller's key = value lines follow on their own lines.
    const std::string text = "port = 0\nstatus_seconds = 1\n" + settings;
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        close(fd);
        return;
    }
    close(fd);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return;
    }
    pid_ = fork();
    // In the child, stdout and stderr both go into the pipe, so output_ interleaves them. execv
    // does not search PATH, so JJ_SERVER_BIN must be a path. _exit(127) ends the forked copy of
    // the test if exec fails, without running its destructors.
    if (pid_ == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<std::string> args = {JJ_SERVER_BIN, "--config", configPath_};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char *> argv;
        for (std::string &a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent closes its copy of the write end so that reads see end-of-file once the child
    // exits.
    close(pipeFds[1]);
    out_ = pipeFds[0];
    // Non-blocking reads let read() drain whatever is there and return, instead of stalling the
    // polling loop.
    fcntl(out_, F_SETFL, O_NONBLOCK);
    waitFor(
        [&] {
            read();
            const size_t at = output_.find("listening on UDP port ");
            if (at != std::string::npos) {
                // 22 is the length of the searched prefix, so atoi starts at the digits and stops
                // at the first non-digit.
                port_ = static_cast<uint16_t>(std::atoi(output_.c_str() + at + 22));
                return true;
            }
            return false;
        },
        5000);
}

ServerProcess::~ServerProcess() {
    stop();
    if (out_ >= 0) {
        close(out_);
    }
    if (!configPath_.empty()) {
        unlink(configPath_.c_str());
    }
}

// Appends everything available, stopping when read returns 0 at end-of-file or -1 when nothing is
// waiting.
void ServerProcess::read() {
    char buffer[4096];
    ssize_t n;
    while (out_ >= 0 && (n = ::read(out_, buffer, sizeof buffer)) > 0) {
        output_.append(buffer, static_cast<size_t>(n));
    }
}

// Searches all output collected since start, so text seen once stays seen on later calls.
bool ServerProcess::saw(const std::string &text) {
    read();
    return output_.find(text) != std::string::npos;
}

bool ServerProcess::waitForLine(const std::string &text, int limitMs) {
    return waitFor([&] { return saw(text); }, limitMs);
}

// Example: in "a\nxyz\n" with text "y", at=3, from=1 and to=5, which gives substr(2, 3) = "xyz".
// With no newline before the match, from is npos and to - from - 1 wraps to `to`, so the line is
// still cut from 0.
std::string ServerProcess::lastLine(const std::string &text) {
    read();
    const size_t at = output_.rfind(text);
    if (at == std::string::npos) {
        return "";
    }
    const size_t from = output_.rfind('\n', at);
    const size_t to = output_.find('\n', at);
    return output_.substr(from == std::string::npos ? 0 : from + 1,
                          to == std::string::npos ? std::string::npos : to - from - 1);
}

// Returns -1 at once if never started or already stopped. waitpid with WNOHANG answers 0 while the
// child runs, so done == 0 after 5 s means SIGTERM was ignored and SIGKILL plus a blocking wait
// follow. After a normal exit, read() collects the last output; a signal death yields -1.
int ServerProcess::stop() {
    if (pid_ <= 0) {
        return -1;
    }
    kill(pid_, SIGTERM);
    int status = 0;
    pid_t done = 0;
    waitFor([&] { return (done = waitpid(pid_, &status, WNOHANG)) != 0; }, 5000);
    if (done == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return -1;
    }
    read();
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Scans /proc/<pid>/status token by token; the token after "VmRSS:" is the size in kB. Returns 0
// when the file cannot be read or has no such key.
long ServerProcess::residentKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

LobbyIdentity identity(const std::string &name, uint64_t fingerprint) {
    LobbyIdentity me;
    me.courtFingerprint = fingerprint;
    me.player = LobbyPlayer{name, 10, 20, 30};
    return me;
}

// Only the LEFT role gets a game name and a seed, and the seed grows with the name's length ("Ann"
// adds 3); RIGHT keeps NetSetup's defaults.
NetSetup setupOf(const LobbyIdentity &me, Side role) {
    NetSetup s;
    s.courtFingerprint = me.courtFingerprint;
    s.player.name = me.player.name;
    s.player.red = me.player.red;
    s.player.green = me.player.green;
    s.player.blue = me.player.blue;
    s.player.type = 1;
    if (role == Side::LEFT) {
        s.gameName = me.player.name + "'s game";
        s.seed = 0x5EED0000 + me.player.name.size();
    }
    return s;
}

// A null client is an immediate failure with its reason. Otherwise the client is polled past its
// own answer limit, with 3000 ms to spare, and the result is true only if CONNECTED was among the
// events.
bool Player::connect(const std::string &server, const std::string &name,
                     const LobbyClientOptions &clientOptions) {
    OnlineStatus why;
    lobby = LobbyClient::connect(identity(name), server, nowMs(), why, clientOptions);
    if (!lobby) {
        failure = onlineStatusText(why);
        return false;
    }
    // Until welcomed, or closed (the client's own limit ends a silent
    // server's wait).
    return waitFor(
        [&] {
            poll();
            return saw(LobbyClient::Event::CONNECTED) || saw(LobbyClient::Event::CLOSED);
        },
        OnlineTuning::serverAnswerTimeoutMs + 3000) &&
           saw(LobbyClient::Event::CONNECTED);
}

// Looks through the whole event history, so an event stays seen.
bool Player::saw(LobbyClient::Event e) const {
    return std::find(events.begin(), events.end(), e) != events.end();
}

// The setup is built from the lobby in the statement before the lobby is moved into the connector.
// The break leaves any later lobby events to that hand-over. The connector is polled once per
// call, and its path, transport or failure text is taken before it is reset.
void Player::poll() {
    if (lobby) {
        LobbyClient::Event e;
        while ((e = lobby->poll(nowMs())) != LobbyClient::Event::NONE) {
            events.push_back(e);
            if (e == LobbyClient::Event::MATCHED) {
                matchedMs = nowMs();
                const NetSetup setup = setupOf(lobby->identity(), lobby->match().role);
                connector.reset(new Connector(std::move(lobby), setup, nowMs(), options));
                break;
            }
        }
    }
    if (connector) {
        switch (connector->poll(nowMs())) {
        case Connector::Event::READY:
            path = connector->path();
            transport = connector->takeTransport();
            readyMs = nowMs();
            connector.reset();
            break;
        case Connector::Event::FAILED:
            failed = true;
            failure = connector->failureText();
            connector.reset();
            break;
        case Connector::Event::NONE:
            break;
        }
    }
}

// The joiner offers only after the host saw OFFERED, so the host's offer is already waiting; the
// joiner's own offer is not awaited.
bool offerQuick(Player &host, Player &joiner) {
    host.lobby->offer(OfferKind::QUICK, "", "");
    if (!waitFor([&] { host.poll(); return host.saw(LobbyClient::Event::OFFERED); }, 3000)) {
        return false;
    }
    joiner.lobby->offer(OfferKind::QUICK, "", "");
    return true;
}

// Stops early when either side fails, but answers true only if both hold a transport at the end.
bool meet(Player &a, Player &b, int limitMs) {
    return waitFor(
        [&] {
            a.poll();
            b.poll();
            return (a.ready() && b.ready()) || a.failed || b.failed;
        },
        limitMs) &&
           a.ready() && b.ready();
}

ToyResult playToy(NetTransport &left, NetTransport &right, int ticks) {
    using Session = RollbackSession<ToyGame>;
    const ToyGame game;
    const uint64_t seed = left.peer().seed;
    ToyResult r;
    NetTransport *t[2] = {&left, &right};
    // Both sessions start from the same seed, so they begin in the same state.
    Session s0(game, ToyGame::start(seed), Side::LEFT, SessionConfig{}, nowMs());
    Session s1(game, ToyGame::start(seed), Side::RIGHT, SessionConfig{}, nowMs());
    Session *s[2] = {&s0, &s1};
    // Pacing: next advances by one tick per due loop, so a late loop catches up one tick per
    // iteration rather than all at once.
    constexpr int tickMs = 4;
    int64_t next = nowMs();
    // Ticks count from 0: with 300 ticks a side is complete at tick() 300 with tick 299 confirmed.
    auto complete = [&](int i) {
        return s[i]->tick() == ticks && s[i]->confirmedTick() == ticks - 1;
    };
    waitFor(
        [&] {
            for (int i = 0; i < 2; ++i) {
                NetTransport::Event e;
                while ((e = t[i]->poll(nowMs())) != NetTransport::Event::NONE) {
                    if (e == NetTransport::Event::PACKET) {
                        s[i]->receive(t[i]->data(), t[i]->size(), nowMs());
                    }
                }
            }
            const bool due = nowMs() >= next;
            if (due) {
                next += tickMs;
            }
            for (int i = 0; i < 2; ++i) {
                if (due && s[i]->tick() < ticks) {
                    const Side side = i == 0 ? Side::LEFT : Side::RIGHT;
                    s[i]->advance(toyPlayer(seed, side, s[i]->state(), s[i]->tick()), nowMs());
                } else {
                    s[i]->idle(nowMs());
                }
                Packet p;
                while (s[i]->nextOutgoing(p)) {
                    t[i]->send(p);
                }
                t[i]->flush();
            }
            // The wait also ends early once either session stops RUNNING.
            return complete(0) && complete(1) && s0.end() == SessionEnd::RUNNING &&
                   s1.end() == SessionEnd::RUNNING;
        },
        30000);
    r.confirmed = complete(0) && complete(1);
    for (int i = 0; i < 2; ++i) {
        // A match that did not complete reports hash 0 on both sides.
        r.hash[i] = r.confirmed ? game.hash(s[i]->confirmedState()) : 0;
        r.dropped += s[i]->stats().droppedTotal();
    }
    return r;
}
} // namespace onlinekit
