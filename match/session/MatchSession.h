// MatchSession: one match, whoever steps it, as the match screen sees it.
//
// Why a session. A match on one keyboard, the playback of a replay and a
// match against a player on another machine differ in who steps the court
// and from what: seats on this machine, a recorded file, a rollback session
// that guesses the other side's keys and corrects itself. The screen that
// shows a match should not care: it reads the keys of the sides played at
// this keyboard, draws a court, plays the sounds of a tick's events, and
// says how the match ended. So every kind of match sits behind this one
// interface, in the way the movement code of a networked game is one rule
// that both the prediction on a player's machine and the authority use:
//
//   tick(keys, now)  one tick of play: the keys read at this keyboard for
//                    the sides played by keys here (the other sides play by
//                    their seats, the file, or the other machine); answers
//                    whether a tick was stepped and its events (each tick's
//                    events are answered once, never again when a network
//                    correction steps it anew);
//   idle(now)        a tick while the screen is paused (a question is up):
//                    nothing is stepped, a network match is served;
//   shown()          the court to draw now;
//   outcome()        running, decided (the winner on the deciding court),
//                    or ended without a winner (left, the other side gone,
//                    a replay's end), with the words to tell the player.
//
// The session has no clock of its own (the time comes in as a number, so
// tests step it tick by tick) and no screen: it never draws, plays a sound
// or reads a device. What a match leaves behind (the inputs of every tick,
// the court they give, the seed) is the replay of the match and the
// statistics' source, read from the session when it is over.
#pragma once

#include "match/court/Court.h"

#include <cstdint>
#include <string>
#include <vector>

namespace session {
// What the keys at this keyboard said in one tick, for the sides played by
// keys here (the other entries are ignored).
struct LocalInputs {
    court::SideInput side[2];
};

// What one tick did.
struct TickResult {
    bool stepped = false;   // a tick was stepped (its events below)
    court::TickEvents events; // answered the first time the tick is stepped
};

enum class Outcome {
    RUNNING, // play on
    DECIDED, // the match has a winner (on result())
    ENDED    // over without a winner; endText() may say why
};

// How a network match's connection fares (for the screen's read-out).
struct LinkFigures {
    int roundTripMs = 0;   // the transport's measure of the round trip
    int64_t rollbacks = 0; // corrections so far (guesses proved wrong)
};

// How Escape acts on the screen of a session.
enum class EscapeRule {
    ASK,    // "Really exit?" (a match)
    LEAVE,  // leave at once (a replay)
    IGNORE  // not now (a network match waiting for the last confirmation)
};

class MatchSession {
public:
    virtual ~MatchSession() = default;

    // The match from its start (the seats forget the last one).
    virtual void begin() = 0;
    // One tick of play (see above).
    virtual TickResult tick(const LocalInputs &keys, int64_t nowMs) = 0;
    // A tick while the screen is paused.
    virtual void idle(int64_t nowMs) {}
    // The player leaves ("Really exit?" answered with OK): a network
    // match tells the other side.
    virtual void leave() {}

    // The court to draw now.
    virtual const court::Court &shown() const = 0;
    virtual Outcome outcome() const = 0;
    // Why an ended match ended, for a notice ("" when nothing is to be
    // told: the player left, or a replay is over).
    virtual const char *endText() const { return ""; }
    virtual EscapeRule escapeRule() const { return EscapeRule::ASK; }
    // Whether side 0 (left) or 1 is played by the keys at this keyboard.
    virtual bool playedByKeys(int side) const = 0;
    // A network match's figures now; false for every other match.
    virtual bool linkFigures(LinkFigures &out) const { return false; }

    // --- Lines the players write (a network match) ---
    // Whether the players can write to each other.
    virtual bool chats() const { return false; }
    // A line to the other side: the text as sent (cleaned and cut), "" when
    // nothing was sent (nothing left to say, or no one to say it to).
    virtual std::string say(const std::string &text) { return ""; }
    // The oldest line from the other side not taken yet; false when none.
    virtual bool heard(std::string &text) { return false; }
    // The side whose player writes at this machine (0 left, 1 right).
    virtual int writerSide() const { return 0; }

    // --- What the match leaves behind ---
    // The court that decides the match (for a network match the court
    // both machines have), the inputs of every tick that led to it, and
    // the seed of the seats' random numbers.
    virtual const court::Court &result() const = 0;
    virtual const std::vector<court::TickInput> &record() const = 0;
    virtual uint32_t seed() const = 0;
};
} // namespace session
