// Application: the object that lives for the whole run.
//
// It refers to the configuration (the shell owns it) and owns the court's
// set-up (the silhouettes of the game's frames), made when the game data
// loads. The shell creates it after the first graphics mode is set and hands
// it to the front-end run (FrontEnd.h), which owns that run's player
// database and menu.
//
// The match operations take what the menu asked for (a MatchRequest: who
// plays, where, how loud) and the player database the statistics go to:
// playMatch and measureFrameRate are the match's side of the menu's
// "Practise" and "Profile" choices. Every match is set up in one place
// (MatchSetup) and played on the match screen; when it was played to its
// end, its result goes into the players' statistics. Every match played is
// kept as a replay. A network match has one local player: only its record
// counts the match.
#pragma once

#include "app/GamePaths.h"
#include "match/court/Court.h"
#include "match/court/CourtSetup.h"
#include "match/court/ReplayFile.h"
#include "match/session/MatchRequest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace net {
class NetTransport;
} // namespace net

class GameConfig;
class PlayerDatabase;

class Application {
public:
    // `playerFile` is where the player database lives (GamePaths).
    explicit Application(GameConfig &config, std::string playerFile = gamepaths::playerFileName);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // At the start of every front-end run: the match fonts, the blob and
    // ball frames (into the current skin) and the court made from them.
    // Missing blob or ball frames end the program with a report naming
    // what is missing.
    void loadGameData();
    // One match on this keyboard between the request's two players, at
    // its volumes; the result goes into both players' statistics when the
    // match was played to its end. False, without a match, when the
    // request does not name two different entries of `players`.
    bool playMatch(const session::MatchRequest &r, PlayerDatabase &players);
    // One network match over `transport` (its handshake done): this
    // machine plays the request's local side with its player; the other
    // side's look came in the handshake. `seed` is the match's (chosen by
    // the host), `gameName` the hosted game's, shown in the window's title
    // while the match lasts. Only the local player's statistics count, and
    // only for a match played to its end; the other player is not added to
    // the database. The match is kept as a replay. False, without a match,
    // when the local player is not an entry. `path` is how the match is
    // connected, for the read-out (shown as the settings' net_readout says;
    // F2 switches it, and the choice goes back into the settings).
    bool playNetMatch(const session::MatchRequest &r, PlayerDatabase &players,
                      net::NetTransport &transport, uint64_t seed, const std::string &gameName,
                      const std::string &path = "direct");
    // Play a replay on the match screen at the given volumes. False, without
    // playing, when it was recorded on another court (*why says so).
    bool playReplay(const court::Replay &r, int soundVolume, int musicVolume, std::string *why);

    // What watching a replay in the theatre came to.
    struct Watched {
        bool played = false;    // false: it could not be played (why says why)
        std::string why;
        bool takeOver = false;  // the player asked to play on from a moment
        court::Court moment;    // that moment
        court::Replay replay;   // the replay watched
    };
    // Watch the replay file `path` on the match screen with the theatre's
    // controls (pause, speeds, seeking, the keys overlay, take over).
    Watched watchReplay(const std::string &path, int soundVolume, int musicVolume);
    // Play on from `w.moment`: the side `side` (0 left) played by `person`'s
    // keys, the other by the computer at `computer`; both keep the replay's
    // looks. A practice: no statistics, no replay kept. False, without a
    // match, when the replay's court is not this one.
    bool playFromMoment(const Watched &w, int side, const session::PlayerChoice &person,
                        AiTuning::Strength computer, int soundVolume, int musicVolume);
    // The frame-rate check for the request's two players: a few seconds of a
    // match between random inputs in their colours, drawn as fast as the
    // machine can, then the box with the frames per second. False, without
    // a check, when the request does not name two different entries of
    // `players`.
    bool measureFrameRate(const session::MatchRequest &r, PlayerDatabase &players);
    // The figure of the last check (0 before any).
    int lastFrameRate() const { return lastFrameRate_; }

    // The last match played (its replay, whether kept or not) and the file
    // it was kept in ("" when it was not kept); null before any match, or
    // when the last one was left before its first tick.
    const court::Replay *lastMatch() const { return lastMatch_.ticks.empty() ? nullptr : &lastMatch_; }
    const std::string &lastMatchFile() const { return lastMatchFile_; }

    // The court of the loaded game data (null before loadGameData).
    const court::CourtSetup *courtSetup() const { return courtSetup_.get(); }
    // Where every match is kept as a replay ("replays" unless set).
    void setReplayFolder(const std::string &folder) { replayFolder_ = folder; }
    const std::string &replayFolder() const { return replayFolder_; }

    GameConfig &config() const { return config_; }
    // Where the front-end run finds its player database.
    const std::string &playerFile() const { return playerFile_; }
    // What the player is to be told when the menu opens next (a failed save
    // of the settings, say): added by the shell, taken by the front-end run.
    void addNotice(const std::string &text) { notices_.push_back(text); }
    std::vector<std::string> takeNotices() { return std::move(notices_); }

private:
    // Keep a played match as a replay (a failure is reported, not fatal):
    // it becomes the last match.
    void keepReplay(const court::Replay &r);

    GameConfig &config_;
    std::string playerFile_;
    std::vector<std::string> notices_;
    std::unique_ptr<court::CourtSetup> courtSetup_;
    std::string replayFolder_ = "replays";
    int lastFrameRate_ = 0;
    court::Replay lastMatch_;
    std::string lastMatchFile_;
};
