// Application: the game data of a front-end run and the start of a match.
#include "app/Application.h"

#include "frontend/GameConfig.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerRecord.h"
#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/ai/PlayerType.h"
#include "match/net/NetTransport.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/FrameRateBox.h"
#include "match/screen/FrameRateCheck.h"
#include "match/screen/GameData.h"
#include "match/screen/KeyboardSeat.h"
#include "match/screen/MatchDialog.h"
#include "match/screen/MatchSetup.h"
#include "match/screen/ReplayScreen.h"
#include "match/screen/ReplayStore.h"
#include "match/screen/ScreenTuning.h"
#include "match/session/LocalSession.h"
#include "match/session/ReplaySession.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

namespace {
// The data files loadGameData hands to the gamedata loaders: the blob frames, the ball frames,
// then the match font and the list font in the order loadFonts takes them.
const char *const BLOB_DATA = "jelly.dat";
const char *const BALL_DATA = "ball.dat";
const char *const MATCH_FONT = "font1.pcx";
const char *const LIST_FONT = "font2.pcx";

// Declared [[noreturn]], so loadGameData never goes on past a missing file; fatalMessage must
// therefore not return once it has shown the text built from `what`.
[[noreturn]] void missingData(const std::string &what) {
    fatalMessage(gamedata::missingDataText(what).c_str());
}

// A new seed for every match: the seats' random numbers differ from match
// to match, and the replay keeps the seed.
uint32_t newSeed() {
    // steady_clock's epoch is unspecified, so only the differences matter; the nanosecond count
    // keeps just its low 32 bits, e.g. a count of 4294967301 (2^32 + 5) gives the seed 5.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// Plays a prepared match on the match screen; true when it was decided.
bool playOnScreen(matchscreen::PreparedMatch &m, int soundVolume, int musicVolume) {
    // The screen holds the prepared session and both sides, so `m` must outlive it; it does here
    // because the screen is local to this call.
    matchscreen::MatchDialog screen(*m.session, m.sides[0], m.sides[1]);
    screen.playBy(m.setup->rules());
    return screen.run(soundVolume, musicVolume);
}

// The player of `players` a request's choice names (null: none).
PlayerRecord *recordOf(PlayerDatabase &players, const session::PlayerChoice &c) {
    // A record below 0 marks a choice with no database entry, e.g. -1 gives null without asking
    // the database.
    return c.record >= 0 ? players.get(c.record) : nullptr;
}
} // namespace

Application::Application(GameConfig &config, std::string playerFile)
    : config_(config), playerFile_(std::move(playerFile)) {}

Application::~Application() = default;

void Application::loadGameData() {
    Skin *skin = gui::currentSkin;
    // Without a current skin nothing loads and courtSetup_ stays null, so every match operation
    // afterwards returns false.
    if (!skin) {
        return;
    }
    gamedata::loadFonts(skin, MATCH_FONT, LIST_FONT);
    std::string missing;
    // The `||` stops at the first failure: when the blob frames fail, the ball frames are not
    // loaded and `missing` names the blob data.
    if (!gamedata::loadBlobFrames(skin, BLOB_DATA, &missing) ||
        !gamedata::loadBallFrames(skin, BALL_DATA, &missing)) {
        missingData(missing);
    }
    // Built from the frames just loaded into the skin, so it must come after them.
    courtSetup_ = matchscreen::courtSetupOf(skin, &missing);
    if (!courtSetup_) {
        missingData(missing);
    }
}

bool Application::playMatch(const session::MatchRequest &r, PlayerDatabase &players) {
    PlayerRecord *left = recordOf(players, r.players[0]);
    PlayerRecord *right = recordOf(players, r.players[1]);
    // The last test stops one entry from playing both sides: two choices both naming record 3 give
    // false with no match.
    if (!courtSetup_ || !left || !right || r.players[0].record == r.players[1].record) {
        return false;
    }
    // A fresh seed per match; the prepared match carries it into the replay.
    matchscreen::PreparedMatch m = matchscreen::prepareLocalMatch(r, *courtSetup_, newSeed());
    const bool decided = playOnScreen(m, r.soundVolume, r.musicVolume);
    // Only a decided match counts: blobs[0]'s score goes to the left record, blobs[1]'s to the
    // right.
    if (decided) {
        const court::Court &c = m.session->result();
        addMatchStatistics(*left, *right, c.blobs[0].score, c.blobs[1].score);
    }
    // Kept whether decided or not; keepReplay alone drops a match that has no tick.
    keepReplay(matchscreen::replayOf(m, decided));
    return true;
}

bool Application::playNetMatch(const session::MatchRequest &r, PlayerDatabase &players,
                               net::NetTransport &transport, uint64_t seed,
                               const std::string &gameName, const std::string &path) {
    // Only the local side needs a database entry; the other choice may name none.
    const int side = r.localSide();
    PlayerRecord *own = recordOf(players, r.players[side]);
    if (!courtSetup_ || !own) {
        return false;
    }
    const std::string title = "Jelly-Jumper: " + gameName;
    // The title holds for the match only and is put back once the screen is gone.
    set_window_title(title.c_str());
    matchscreen::PreparedMatch m = matchscreen::prepareNetMatch(
        r, *courtSetup_, transport, config_.netDelay, static_cast<uint32_t>(seed));
    bool decided = false;
    {
        // Scoped so the screen is destroyed before the title is reset and the statistics are
        // added.
        matchscreen::MatchDialog screen(*m.session, m.sides[0], m.sides[1]);
        // Both sides play by the host's rules, at its speed.
        screen.playBy(m.setup->rules());
        // F2 shows and hides the read-out, unless the local player plays
        // with it.
        int readoutKey = KEY_F2;
        for (int code : r.players[side].keys) {
            // A key code of 0 is an unset key and is skipped; any set key that maps to F2 turns
            // the toggle off by passing key 0.
            if (code != 0 && matchscreen::allegroKey(code) == KEY_F2) {
                readoutKey = 0;
            }
        }
        screen.setReadout(config_.netReadout != 0, readoutKey, path);
        // Return opens the line the players write in and F5 to F8 send the
        // quick phrases, each unless the local player plays with it.
        const matchscreen::MatchDialog::ChatKeys chat =
            matchscreen::MatchDialog::chatKeysFor(r.players[side].keys);
        screen.setChat(r.chatHidden, chat.line, chat.phrases);
        decided = screen.run(r.soundVolume, r.musicVolume);
        // The readout's state at the end goes back into the settings, so an F2 switch lasts beyond
        // this match.
        config_.netReadout = screen.readoutShown() ? 1 : 0;
    }
    set_window_title("Jelly-Jumper");
    if (decided) {
        // The other side's record lives only for this match: only the
        // local player's statistics count.
        PlayerRecord other;
        const court::Court &c = m.session->result();
        // `other` gets the other side's share and is discarded; with side 1 the local record is
        // passed as the right one.
        addMatchStatistics(side == 0 ? *own : other, side == 0 ? other : *own, c.blobs[0].score,
                           c.blobs[1].score);
    }
    keepReplay(matchscreen::replayOf(m, decided));
    return true;
}

bool Application::playReplay(const court::Replay &r, int soundVolume, int musicVolume,
                             std::string *why) {
    if (!courtSetup_) {
        *why = "the game data is not loaded";
        return false;
    }
    // The court is set up with the replay's own rules before comparing, so a replay recorded under
    // other rules still matches this court.
    if (r.fingerprint != courtSetup_->withRules(r.rules).fingerprint()) {
        *why = "it was recorded on another court (another version of the game)";
        return false;
    }
    matchscreen::PreparedMatch m = matchscreen::prepareReplay(r, *courtSetup_);
    // Whether it was decided does not matter for a replay; nothing is counted or kept.
    playOnScreen(m, soundVolume, musicVolume);
    // The court as last shown gives the score printed on standard output.
    const court::Court &c = m.session->shown();
    std::printf("Replay: %s %d : %d %s\n", r.players[0].name.c_str(), c.blobs[0].score,
                c.blobs[1].score, r.players[1].name.c_str());
    return true;
}

bool Application::measureFrameRate(const session::MatchRequest &r, PlayerDatabase &players) {
    if (!courtSetup_ || !recordOf(players, r.players[0]) || !recordOf(players, r.players[1]) ||
        r.players[0].record == r.players[1].record) {
        return false;
    }
    // Two random players in the two players' colours, silent: thousands of
    // restarted samples a second are noise, not a measure of drawing.
    session::MatchRequest check = r;
    // Every player of the copy becomes RANDOM; the menu's request is left untouched.
    for (session::PlayerChoice &p : check.players) {
        p.look.type = RANDOM;
    }
    const int volume = gui::volume;
    // The global volume is silenced for the check and restored after the block, so the screen and
    // match are gone before sound or the box come back.
    gui::volume = 0;
    {
        matchscreen::PreparedMatch m =
            matchscreen::prepareLocalMatch(check, *courtSetup_, newSeed());
        matchscreen::MatchDialog screen(*m.session, m.sides[0], m.sides[1]);
        lastFrameRate_ = matchscreen::measureFrameRate(screen, ScreenTuning::frameRateCheckMs);
    }
    gui::volume = volume;
    FrameRateBox box(lastFrameRate_);
    box.popup(nullptr);
    return true;
}

Application::Watched Application::watchReplay(const std::string &path, int soundVolume,
                                              int musicVolume) {
    // `played` starts false, so each early return reports failure with `why` set.
    Watched w;
    if (!courtSetup_) {
        w.why = "the game data is not loaded";
        return w;
    }
    // load fills both w.replay and w.why; any fault other than NONE ends the watch.
    if (matchscreen::ReplayStore::load(path, w.replay, &w.why) != court::ReplayFault::NONE) {
        return w;
    }
    // The replay plays on this court set up with its own rules.
    const court::CourtSetup ruled = courtSetup_->withRules(w.replay.rules);
    if (w.replay.fingerprint != ruled.fingerprint()) {
        w.why = "it was recorded on another court (another version of the game)";
        return w;
    }
    // Set before the screen runs, so playFromMoment accepts this result even when the viewer left
    // early.
    w.played = true;
    session::ReplaySession watching(ruled, w.replay);
    matchscreen::MatchSide sides[2];
    for (int side = 0; side < 2; ++side) {
        // Only the looks are set; the sides get no keys, the replay supplies the inputs.
        sides[side].look = w.replay.players[side];
    }
    matchscreen::ReplayScreen screen(watching, sides[0], sides[1]);
    // Its 1x is the speed it was played at.
    screen.playBy(w.replay.rules);
    screen.run(soundVolume, musicVolume);
    // Read after run returns: whether take-over was asked and the court shown at that moment.
    w.takeOver = screen.takeOverAsked();
    w.moment = watching.shown();
    return w;
}

bool Application::playFromMoment(const Watched &w, int side, const session::PlayerChoice &person,
                                 AiTuning::Strength computer, int soundVolume, int musicVolume) {
    if (!courtSetup_ || !w.played) {
        return false;
    }
    // The match goes on by the replay's rules.
    const court::CourtSetup ruled = courtSetup_->withRules(w.replay.rules);
    if (w.replay.fingerprint != ruled.fingerprint()) {
        return false;
    }
    // Folds any int to 0 or 1: 2 becomes 0, 3 and -1 become 1.
    side &= 1;
    session::PlayerChoice players[2];
    players[side] = person;
    players[side].look = w.replay.players[side];
    players[side].look.type = HUMAN;
    players[1 - side].look = w.replay.players[1 - side];
    players[1 - side].look.type = AI;
    players[1 - side].strength = computer;
    std::unique_ptr<ai::Seat> seats[2];
    matchscreen::MatchSide sides[2];
    for (int s = 0; s < 2; ++s) {
        // Both seats are made, but the session gets null for the person's side and the computer's
        // seat for the other; the person's seat only feeds the screen's keys.
        seats[s] = matchscreen::seatFor(players[s], s);
        sides[s].look = players[s].look;
    }
    sides[side].keys = seats[side].get();
    session::LocalSession match(ruled, side == 0 ? nullptr : seats[0].get(),
                                side == 1 ? nullptr : seats[1].get(), newSeed(), w.moment);
    matchscreen::MatchDialog screen(match, sides[0], sides[1]);
    screen.playBy(ruled.rules());
    screen.run(soundVolume, musicVolume);
    return true;
}

void Application::keepReplay(const court::Replay &r) {
    // Stored even without ticks; lastMatch() then gives null because the ticks are empty, and the
    // file is cleared first so no older name stays.
    lastMatch_ = r;
    lastMatchFile_.clear();
    if (r.ticks.empty()) {
        return; // left before the first tick: nothing to replay
    }
    std::string why;
    // save gives the file's path, or "" with `why` filled on failure; the failure is only printed.
    lastMatchFile_ = matchscreen::ReplayStore(replayFolder_).save(r, &why);
    if (lastMatchFile_.empty()) {
        std::fprintf(stderr, "Jelly-Jumper could not keep the replay of this match: %s\n",
                     why.c_str());
    }
}

