// Application: the game data of a front-end run and the start of a match.
#include "app/Application.h"

#include "frontend/GameConfig.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerRecord.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/ai/RandomSeat.h"
#include "match/ai/ReplaySeat.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/FrameRateBox.h"
#include "match/screen/GameData.h"
#include "match/net/CourtGame.h"
#include "match/net/NetTransport.h"
#include "match/screen/MatchDialog.h"
#include "match/screen/NetMatchDialog.h"
#include "match/screen/ReplayStore.h"
#include "match/screen/ScreenTuning.h"
#include "match/screen/Seats.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

namespace {
const char *const BLOB_DATA = "jelly.dat";
const char *const BALL_DATA = "ball.dat";
const char *const MATCH_FONT = "font1.pcx";
const char *const LIST_FONT = "font2.pcx";

[[noreturn]] void missingData(const std::string &what) {
    fatalMessage(gamedata::missingDataText(what).c_str());
}

matchscreen::MatchSide sideOf(const PlayerRecord &p, ai::Seat *seat) {
    matchscreen::MatchSide s;
    s.name = p.name();
    s.red = p.red();
    s.green = p.green();
    s.blue = p.blue();
    s.seat = seat;
    return s;
}

court::ReplayPlayer replayPlayerOf(const PlayerRecord &p) {
    court::ReplayPlayer r;
    r.name = p.name();
    r.red = p.red();
    r.green = p.green();
    r.blue = p.blue();
    r.type = p.type();
    return r;
}

matchscreen::MatchSide sideOf(const court::ReplayPlayer &p, ai::Seat *seat) {
    matchscreen::MatchSide s;
    s.name = p.name;
    s.red = p.red;
    s.green = p.green;
    s.blue = p.blue;
    s.seat = seat;
    return s;
}

// The seat that plays side `side` for a stored player: its keys, its kind,
// its strength.
std::unique_ptr<ai::Seat> seatOf(const PlayerRecord &p, int side) {
    const int keys[4] = {p.keyLeft(), p.keyRight(), p.keyJump(), p.keyServe()};
    return matchscreen::makeSeat(p.type(), keys, side, p.strength());
}

// A new seed for every match: the seats' random numbers differ from match
// to match, and the replay keeps the seed.
uint32_t newSeed() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}
} // namespace

Application::Application(GameConfig &config, std::string playerFile)
    : config_(config), playerFile_(std::move(playerFile)) {}

Application::~Application() = default;

void Application::loadGameData() {
    Skin *skin = gui::currentSkin;
    if (!skin) {
        return;
    }
    gamedata::loadFonts(skin, MATCH_FONT, LIST_FONT);
    std::string missing;
    if (!gamedata::loadBlobFrames(skin, BLOB_DATA, &missing) ||
        !gamedata::loadBallFrames(skin, BALL_DATA, &missing)) {
        missingData(missing);
    }
    courtSetup_ = matchscreen::courtSetupOf(skin, &missing);
    if (!courtSetup_) {
        missingData(missing);
    }
}

bool Application::playMatch(PlayerDatabase &players, int first, int second, int soundVolume,
                            int musicVolume) {
    if (!courtSetup_ || first == second) {
        return false;
    }
    PlayerRecord *a = players.get(first);
    PlayerRecord *b = players.get(second);
    if (!a || !b) {
        return false;
    }
    std::unique_ptr<ai::Seat> seatA = seatOf(*a, 0);
    std::unique_ptr<ai::Seat> seatB = seatOf(*b, 1);
    matchscreen::MatchDialog match(*courtSetup_, sideOf(*a, seatA.get()), sideOf(*b, seatB.get()),
                                   newSeed());
    const bool decided = match.run(soundVolume, musicVolume);
    const court::Court &c = match.court();
    if (decided) {
        addMatchStatistics(*a, *b, c.blobs[0].score, c.blobs[1].score);
    }
    keepReplay(replayOf(*a, *b, match.seed(), match.inputs(), decided, c));
    return true;
}

bool Application::playNetMatch(PlayerDatabase &players, net::NetTransport &transport,
                               net::Side local, int player, uint64_t seed,
                               const std::string &gameName, int soundVolume, int musicVolume) {
    if (!courtSetup_) {
        return false;
    }
    PlayerRecord *own = players.get(player);
    if (!own) {
        return false;
    }
    // The other side's record lives only for this match.
    const net::NetPlayer &peer = transport.peer().player;
    PlayerRecord other;
    other.setName(peer.name.c_str());
    other.setColour(peer.red, peer.green, peer.blue);
    other.setType(peer.type);
    const int side = local == net::Side::LEFT ? 0 : 1;
    PlayerRecord &left = side == 0 ? *own : other;
    PlayerRecord &right = side == 0 ? other : *own;
    std::unique_ptr<ai::Seat> seat = seatOf(*own, side);
    const net::CourtGame game(*courtSetup_);
    const std::string title = "Jelly-Jumper: " + gameName;
    set_window_title(title.c_str());
    matchscreen::NetMatchDialog match(game, transport, local, config_.netDelay,
                                      sideOf(left, side == 0 ? seat.get() : nullptr),
                                      sideOf(right, side == 1 ? seat.get() : nullptr),
                                      static_cast<uint32_t>(seed));
    const bool decided = match.run(soundVolume, musicVolume);
    set_window_title("Jelly-Jumper");
    const court::Court &c = match.confirmedCourt();
    if (decided) {
        addMatchStatistics(left, right, c.blobs[0].score, c.blobs[1].score);
    }
    keepReplay(replayOf(left, right, static_cast<uint32_t>(seed), match.confirmedInputs(), decided,
                        c));
    return true;
}

court::Replay Application::replayOf(const PlayerRecord &left, const PlayerRecord &right,
                                   uint32_t seed, const std::vector<court::TickInput> &ticks,
                                   bool decided, const court::Court &c) const {
    court::Replay r;
    r.date = static_cast<int64_t>(std::time(nullptr));
    r.fingerprint = courtSetup_->fingerprint();
    r.seed = seed;
    r.players[0] = replayPlayerOf(left);
    r.players[1] = replayPlayerOf(right);
    r.ticks = ticks;
    r.decided = decided;
    r.finalScore[0] = c.blobs[0].score;
    r.finalScore[1] = c.blobs[1].score;
    r.finalHash = court::courtHash(c);
    return r;
}

void Application::keepReplay(const court::Replay &r) {
    if (r.ticks.empty()) {
        return; // left before the first tick: nothing to replay
    }
    std::string why;
    if (matchscreen::ReplayStore(replayFolder_).save(r, &why).empty()) {
        std::fprintf(stderr, "Jelly-Jumper could not keep the replay of this match: %s\n",
                     why.c_str());
    }
}

bool Application::playReplay(const court::Replay &r, int soundVolume, int musicVolume,
                             std::string *why) {
    if (!courtSetup_) {
        *why = "the game data is not loaded";
        return false;
    }
    if (r.fingerprint != courtSetup_->fingerprint()) {
        *why = "it was recorded on another court (another version of the game)";
        return false;
    }
    ai::ReplaySeat left(r.ticks, 0);
    ai::ReplaySeat right(r.ticks, 1);
    matchscreen::MatchDialog match(*courtSetup_, sideOf(r.players[0], &left),
                                   sideOf(r.players[1], &right), r.seed);
    match.setPlayback(static_cast<long>(r.ticks.size()));
    match.run(soundVolume, musicVolume);
    const court::Court &c = match.court();
    std::printf("Replay: %s %d : %d %s\n", r.players[0].name.c_str(), c.blobs[0].score,
                c.blobs[1].score, r.players[1].name.c_str());
    return true;
}

bool Application::measureFrameRate(PlayerDatabase &players, int first, int second) {
    if (!courtSetup_ || first == second) {
        return false;
    }
    PlayerRecord *a = players.get(first);
    PlayerRecord *b = players.get(second);
    if (!a || !b) {
        return false;
    }
    // Two random players in the two players' colours, silent: thousands of
    // restarted samples a second are noise, not a measure of drawing.
    ai::RandomSeat seats[2];
    const int volume = gui::volume;
    gui::volume = 0;
    {
        matchscreen::MatchDialog check(*courtSetup_, sideOf(*a, &seats[0]),
                                       sideOf(*b, &seats[1]), newSeed());
        lastFrameRate_ = check.measureFrameRate(ScreenTuning::frameRateCheckMs);
    }
    gui::volume = volume;
    FrameRateBox box(lastFrameRate_);
    box.popup(nullptr);
    return true;
}
