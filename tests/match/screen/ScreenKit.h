// Screen test kit: the court test kit's synthetic figures as pictures in a
// skin, as the game's loaders would have put the real ones there.
//
// The frames are painted from the kit's silhouettes (the ellipse filling
// the blob frame, the disc filling the ball frame) in one colour on magenta,
// into the game's slots; the court is then taken from the skin as the game
// takes it (courtSetupOf), so it is the court test kit's round court. Runs
// without a screen (memory bitmaps).
#pragma once

#include "gui/core/ScriptedInput.h"
#include "match/ai/Seat.h"
#include "match/court/CourtSetup.h"
#include "match/screen/MatchDialog.h"
#include "match/session/LocalSession.h"

#include <allegro.h>
#include <memory>

class Skin;

namespace screenkit {
// A seat as a local session plays it: none for a keyboard seat (the match
// screen reads the keys and hands them to the session), the seat itself
// otherwise.
ai::Seat *sessionSeat(ai::Seat *seat);
// A side of the screen: the name and colour, and the seat when the screen
// reads it (a keyboard seat).
matchscreen::MatchSide sideOf(const char *name, ai::Seat *seat, int r = 255, int g = 255,
                              int b = 255);

// A local session of its own, for a match dialog made on it: a test's
// dialog derives from this first, so the session is made before the
// dialog and outlives it.
struct OwnSession {
    OwnSession(const court::CourtSetup &s, ai::Seat *left, ai::Seat *right, uint32_t seed)
        : own(s, sessionSeat(left), sessionSeat(right), seed) {}
    session::LocalSession own;
};

// One tick of the screen's session shown (its sounds, scores and figures),
// without the end of a decided match: the tick's events.
court::TickEvents advance(matchscreen::MatchDialog &m);

// The keyboard as the match screen reads it: the toolkit's loop input, fed
// by a scripted backend installed for the object's lifetime (the Allegro
// one comes back after). Each change is followed by one frame taken, as a
// pass of the loop takes it: press() and release() are whole frames of
// their own; tap() puts the press and the release in the same frame (a
// key down and up between two frames, which no held state shows).
class ScriptedKeys {
public:
    ScriptedKeys();
    ~ScriptedKeys();
    ScriptedKeys(const ScriptedKeys &) = delete;
    ScriptedKeys &operator=(const ScriptedKeys &) = delete;
    void press(int k);
    void release(int k);
    void tap(int k);
    // A whole keystroke that types a character (down, the character, up)
    // in one frame, as a person typing.
    void typeKey(int scan, int ascii);
    // Every key still held comes up (in one frame).
    void releaseAll();
    ScriptedInput &script() { return input_; }

private:
    ScriptedInput input_;
};

// A 32-bit bitmap of a silhouette: its pixels in (r, g, b), the rest
// magenta. The caller destroys it.
BITMAP *bitmapOf(const court::Silhouette &s, int r, int g, int b);

// A skin made current with the synthetic blob frames in slots 42..71 and
// ball frames in 72..119 (the skin's own copies), and the court made from
// them. Deletes the skin (and restores the old current skin) when it goes.
class CourtSkin {
public:
    CourtSkin();
    ~CourtSkin();
    CourtSkin(const CourtSkin &) = delete;
    CourtSkin &operator=(const CourtSkin &) = delete;
    Skin *skin() const { return skin_; }
    // Null when the frames did not make a court.
    const court::CourtSetup *setup() const { return setup_.get(); }

private:
    Skin *skin_;
    Skin *previous_;
    std::unique_ptr<court::CourtSetup> setup_;
};
} // namespace screenkit
