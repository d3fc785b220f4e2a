// Test kit of the match: a skin with synthetic court figures, ready-made
// players and a ball placed on the 800x600 court, and a dialog that records
// the match's notifications. Runs without a screen (memory bitmaps).
//
// The synthetic frames have simple, known shapes so that contact points can
// be placed exactly: a blob frame is a filled ellipse over the whole 75x116
// frame, a ball frame a filled circle of radius 27 in a 56x56 frame, both
// on magenta.
#pragma once

#include "gui/core/Dialog.h"
#include "match/Ball.h"
#include "match/Player.h"

#include <allegro.h>
#include <vector>

namespace matchkit {
constexpr int BLOB_W = 75;
constexpr int BLOB_H = 116;
constexpr int BALL_SIZE = 55;

// A skin made current, with blob frames 42..71 and ball frames 72..119
// (the bitmaps are the skin's own). Deletes the skin (and restores the old
// current skin) when it goes.
class CourtSkin {
public:
    CourtSkin();
    ~CourtSkin();
    CourtSkin(const CourtSkin &) = delete;
    CourtSkin &operator=(const CourtSkin &) = delete;
    Skin *skin() const { return skin_; }

private:
    Skin *skin_;
    Skin *previous_;
};

// Frame bitmaps of the synthetic shapes (the caller destroys them).
BITMAP *makeBlobFrame();
BITMAP *makeBallFrame();
int magenta(BITMAP *b);

// A player set up as a match sets it up: frames, limits, reset, standing on
// the floor at x.
void prepareLeft(Player &p, int x);
void prepareRight(Player &p, int x);
// The ball with its frames and limits, reset, then placed at (x, y) with the
// given speed and angle, on the side of the net that x lies on.
void prepareBall(Ball &b, int x, int y, float speed, float angle);

// One notification.
struct Note {
    Widget *sender;
    int code;
};

// A dialog that records every notification. When `serves` is set, a serve
// request from a player is passed to the ball as the match screen does.
class RecordingDialog : public Dialog {
public:
    RecordingDialog();
    void notify(Widget *w, int msg, int arg) override;
    int countOf(int code) const;

    std::vector<Note> notes;
    Ball *ball = nullptr;
    bool serves = false;
};

// Holds Allegro's Escape key state for the lifetime of the object.
class EscapeHeld {
public:
    EscapeHeld() { key[KEY_ESC] = 1; }
    ~EscapeHeld() { key[KEY_ESC] = 0; }
    EscapeHeld(const EscapeHeld &) = delete;
    EscapeHeld &operator=(const EscapeHeld &) = delete;
};
} // namespace matchkit
