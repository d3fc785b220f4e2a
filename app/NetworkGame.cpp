// NetworkGame: the host's wait, the joiner's lookup and connection, and the
// match between them.
#include "app/NetworkGame.h"

#include "app/Application.h"
#include "frontend/GameConfig.h"
#include "frontend/ConnectWindow.h"
#include "frontend/FrontEndTuning.h"
#include "frontend/ListLook.h"
#include "frontend/MainMenu.h"
#include "frontend/OnlinePlay.h"
#include "frontend/OnlineWindow.h"
#include "frontend/PlayerDatabase.h"
#include "gui/windows/MessageBox.h"
#include "match/net/CourtGame.h"
#include "match/net/LanDiscovery.h"
#include "match/net/NetPlayerLook.h"
#include "match/net/NetTransport.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {
// Characters of the join window's line that tells the host's rules.
constexpr int JOIN_RULES_COLUMNS = 60;

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void notice(Dialog *parent, const char *text) {
    MessageBox box("Network game");
    box.setMode(MB_OK);
    box.ask(text, parent);
}

// The joiner's lookup and the start of its connection, on a thread of its
// own: the resolver may take long. The result is picked up by the window's
// poll; when the window has gone (Cancel) the thread finishes alone and the
// shared state frees what it made.
struct JoinAttempt {
    std::mutex lock;
    bool done = false;
    std::unique_ptr<net::NetTransport> transport;
    net::NetStatus status = net::NetStatus::OK;
};

void startJoin(const std::shared_ptr<JoinAttempt> &attempt, const net::NetSetup &setup,
               const std::string &address) {
    std::thread([attempt, setup, address] {
        net::NetStatus why = net::NetStatus::OK;
        std::unique_ptr<net::NetTransport> t =
            net::NetTransport::join(setup, address, nowMs(), why);
        std::lock_guard<std::mutex> hold(attempt->lock);
        attempt->transport = std::move(t);
        attempt->status = why;
        attempt->done = true;
    }).detach();
}

// Ends the connection cleanly: what is queued (the leave message) goes
// first, and the other side learns at once that this one has gone (for at
// most a second; a peer that does not confirm by then is simply left).
void closeCleanly(net::NetTransport &t) {
    t.disconnect();
    const int64_t until = nowMs() + 1000;
    while (nowMs() < until) {
        net::NetTransport::Event e = t.poll(nowMs());
        if (e == net::NetTransport::Event::CLOSED || e == net::NetTransport::Event::FAILED) {
            break;
        }
        if (e == net::NetTransport::Event::NONE) {
            rest(5);
        }
    }
}

// The match once the handshake is done; the transport is closed cleanly
// afterwards.
bool playOver(Application &app, const session::MatchRequest &r, PlayerDatabase &players,
              net::NetTransport &t, uint64_t seed, const std::string &gameName,
              const std::string &path = "direct") {
    bool played = app.playNetMatch(r, players, t, seed, gameName, path);
    closeCleanly(t);
    return played;
}
} // namespace

bool hostNetworkGame(Application &app, MainMenu &menuRef, PlayerDatabase &players) {
    MainMenu *menu = &menuRef;
    const session::MatchRequest request = menu->matchRequest();
    const session::PlayerChoice &own = request.players[request.localSide()];
    if (!app.courtSetup() || !players.get(own.record)) {
        return false;
    }
    // The host plays by its own rules (the menu's); the welcome carries them.
    net::NetSetup setup =
        net::netSetupFor(*app.courtSetup(), request.rules, net::netPlayerOf(own.look));
    setup.gameName = request.gameName;
    if (setup.gameName.empty()) {
        setup.gameName = own.look.name + "'s game";
    }
    if (setup.gameName.size() > static_cast<size_t>(NetTuning::maxNameLength)) {
        setup.gameName.resize(NetTuning::maxNameLength);
    }
    setup.seed = net::newMatchSeed();
    const int port = app.config().netPort;
    net::NetStatus why = net::NetStatus::OK;
    std::unique_ptr<net::NetTransport> t =
        net::NetTransport::host(setup, static_cast<uint16_t>(port), why);
    if (!t) {
        notice(menu, net::netStatusText(why));
        return false;
    }
    char second[96];
    std::snprintf(second, sizeof second, "Game \"%s\" on UDP port %d", setup.gameName.c_str(),
                  static_cast<int>(t->port()));
    // Games on this network find this one while it waits (without it, when
    // the discovery port is taken: another game on this machine answers).
    net::LanGameInfo info;
    info.courtFingerprint = setup.courtFingerprint;
    info.gamePort = t->port();
    info.gameName = setup.gameName;
    info.rules = setup.rules;
    info.host = net::LobbyPlayer{setup.player.name, setup.player.red, setup.player.green,
                                 setup.player.blue};
    std::unique_ptr<net::LanBeacon> beacon = net::LanBeacon::open(info);
    ConnectWindow window("Host network game");
    int64_t readyAt = -1;
    const bool ready = window.wait(menu, "Waiting for a player...", second, [&] {
        if (beacon) {
            beacon->poll(nowMs());
        }
        for (;;) {
            switch (t->poll(nowMs())) {
            case net::NetTransport::Event::NONE:
                return readyAt >= 0 && nowMs() - readyAt >= FrontEndTuning::networkGreetingMs;
            case net::NetTransport::Event::READY: {
                readyAt = nowMs();
                const std::string who = t->peer().player.name + " joins the game.";
                window.setLines(who.c_str(), second);
                break;
            }
            case net::NetTransport::Event::CLOSED: {
                // The joiner went before the match began (it cancelled):
                // no match starts; the next joiner is waited for.
                const std::string who = t->peer().player.name + " left. Waiting for a player...";
                if (t->waitAgain()) {
                    readyAt = -1;
                    window.setLines(who.c_str(), second);
                }
                break;
            }
            default:
                break; // a refused joiner, or early inputs (repeated later)
            }
        }
    });
    beacon.reset();
    if (!ready) {
        return false;
    }
    return playOver(app, request, players, *t, setup.seed, setup.gameName);
}

namespace {
// Joins the game at request.address and plays it.
bool joinAndPlay(Application &app, MainMenu *menu, PlayerDatabase &players,
                 session::MatchRequest request, const std::string &path = "direct") {
    const session::PlayerChoice &own = request.players[request.localSide()];
    if (!app.courtSetup() || !players.get(own.record)) {
        return false;
    }
    const std::string &text = request.address;
    std::string address;
    uint16_t port = 0;
    net::NetStatus bad = net::parseAddress(text, address, port);
    if (bad != net::NetStatus::OK) {
        notice(menu, net::netStatusText(bad));
        return false;
    }
    // The joiner reads the host's rules from the welcome and plays by them.
    const net::NetSetup setup =
        net::netSetupFor(*app.courtSetup(), request.rules, net::netPlayerOf(own.look));
    auto attempt = std::make_shared<JoinAttempt>();
    startJoin(attempt, setup, text);
    const int64_t lookupLimit = nowMs() + NetTuning::answerTimeoutMs;
    std::unique_ptr<net::NetTransport> t;
    net::NetStatus failure = net::NetStatus::OK;
    char second[96];
    std::snprintf(second, sizeof second, "%s, UDP port %d", address.c_str(),
                  static_cast<int>(port));
    ConnectWindow window("Join network game");
    int64_t readyAt = -1;
    // A failure is told over the window, which then closes.
    auto failed = [&](net::NetStatus why) {
        failure = why;
        window.tell(net::netStatusText(why));
        return true;
    };
    const bool over = window.wait(menu, "Joining the game at", second, [&] {
        if (!t) {
            net::NetStatus why = net::NetStatus::OK;
            {
                std::lock_guard<std::mutex> hold(attempt->lock);
                if (attempt->done) {
                    t = std::move(attempt->transport);
                    why = t ? net::NetStatus::OK : attempt->status;
                } else if (nowMs() > lookupLimit) {
                    why = net::NetStatus::ADDRESS_NOT_FOUND;
                } else {
                    return false;
                }
            }
            if (!t) {
                return failed(why);
            }
        }
        for (;;) {
            switch (t->poll(nowMs())) {
            case net::NetTransport::Event::NONE:
                return readyAt >= 0 && nowMs() - readyAt >= FrontEndTuning::networkGreetingMs;
            case net::NetTransport::Event::READY: {
                readyAt = nowMs();
                const net::NetPeer &host = t->peer();
                // The handshake has read the host's rules already.
                net::readRulesBytes(host.rules, request.rules);
                // Rules other than the classic ones are told on the third
                // line, cut after a whole part where they would not fit.
                const std::string rules = listlook::cutList(
                    net::hostRulesSentence(request.rules, host.player.name, own.look.name),
                    JOIN_RULES_COLUMNS);
                const std::string game = "Joined \"" + host.gameName + "\"";
                const std::string by = "hosted by " + host.player.name;
                window.setLines(game.c_str(), by.c_str(), rules.c_str());
                break;
            }
            case net::NetTransport::Event::FAILED:
            case net::NetTransport::Event::CLOSED:
                return failed(t->status() == net::NetStatus::OK ? net::NetStatus::PEER_GONE
                                                                : t->status());
            default:
                break;
            }
        }
    });
    if (!over || failure != net::NetStatus::OK || !t || !t->ready()) {
        // Abandoned (Cancel) once connected: the host learns at once, so
        // that its match never starts, or ends with its notice.
        if (t && failure == net::NetStatus::OK) {
            closeCleanly(*t);
        }
        return false;
    }
    const net::NetPeer peer = t->peer();
    return playOver(app, request, players, *t, peer.seed, peer.gameName, path);
}
} // namespace

bool joinNetworkGame(Application &app, MainMenu &menu, PlayerDatabase &players) {
    return joinAndPlay(app, &menu, players, menu.matchRequest());
}

bool playOnline(Application &app, MainMenu &menuRef, PlayerDatabase &players) {
    MainMenu *menu = &menuRef;
    session::MatchRequest request = menu->matchRequest();
    // The menu's Player 1 plays online, on whichever side the server gives.
    const session::PlayerChoice own = request.players[0];
    if (!app.courtSetup() || !players.get(own.record)) {
        return false;
    }
    const net::NetSetup setup =
        net::netSetupFor(*app.courtSetup(), request.rules, net::netPlayerOf(own.look));
    OnlinePlay play(setup, request.gameName);
    OnlineWindow window(play, &app.config());
    const OnlineWindow::Result result = window.run(menu);
    // The window may have switched the other side's lines off or on.
    request.chatHidden = app.config().chatHidden != 0;
    switch (result) {
    case OnlineWindow::Result::CLOSED:
        return false;
    case OnlineWindow::Result::LAN_GAME:
        request.place = session::MatchPlace::JOIN;
        request.players[1] = own;
        request.address = play.lanAddress();
        return joinAndPlay(app, menu, players, request, net::onlinePathText(net::OnlinePath::LAN));
    case OnlineWindow::Result::MATCH:
        break;
    }
    std::unique_ptr<net::NetTransport> t = play.takeTransport();
    if (!t || !t->ready()) {
        return false;
    }
    request.place = play.hosting() ? session::MatchPlace::HOST : session::MatchPlace::JOIN;
    // The host's rules (its own, when this side hosts) as the handshake
    // carried them.
    if (!play.hosting() && !net::readRulesBytes(play.matchRules(), request.rules)) {
        return false;
    }
    request.players[request.localSide()] = own;
    // A match through the server's relay says so in the window's title for
    // as long as it lasts (the greeting said it for a second).
    std::string title = play.matchName();
    if (play.path() == net::OnlinePath::RELAY) {
        title += std::string(" (") + net::onlinePathText(play.path()) + ")";
    }
    return playOver(app, request, players, *t, play.seed(), title,
                    net::onlinePathText(play.path()));
}
