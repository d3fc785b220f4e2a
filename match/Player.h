// Player: one record of the player database and, during a match, its blob.
//
// One class serves both: the database holds Player objects (name, kind,
// keys, colour, statistics), the player editor changes them, and a match
// borrows two of them as figures of the match dialog. The name is the label
// text. The blob's motion (move) and its controllers (control) run once per
// tick; the controller sets the four inputs and move acts on them, so a
// keyboard, a random and a computer player all move by the same rules.
//
// Statistics are kept as ints but stored in 16 bits in the file; colours and
// key codes in one byte each.
#pragma once

#include "match/Figure.h"

struct Observations;

// Who controls a player (the value stored in the player file).
enum PlayerType { HUMAN = 0, AI = 1, RANDOM = 3 };

class Player : public Figure {
public:
    // Keys Left/Right/Up/Space, HUMAN, jump band 90, statistics 0, colour
    // white (untinted) until the creator sets one.
    Player();
    ~Player() override;

    // Reset at the start of every match: the figure reset, score 0, no
    // movement, the tinted frames rebuilt, all inputs off. velocityY is kept.
    void onStart() override;

    // Rebuild the tinted frames bitmapIndex..+frameCount-1 from the untinted
    // blob frames 42.. : every non-magenta pixel multiplied by the colour
    // (channel * tint >> 8). Leaves frame at frameCount - 1, so each blob
    // starts a match with one wobble back to frame 0.
    void recolour();

    // Set the four inputs for this tick from the controller of the player's
    // type; the observations are those of the computer opponent's contract.
    void control(const Observations &o);
    // One tick of the blob: serve request, walking, the variable jump,
    // gravity, limits, wobble, and the displacement moveX/moveY.
    void move();

    // One 49-byte record of the player file. readFrom answers false when the
    // stream ended before the record was complete (the player then holds
    // what was read); writeTo answers false on a write error.
    bool readFrom(PACKFILE *f);
    bool writeTo(PACKFILE *f);
    // Name, keys, type, colour and statistics of p (not the match state).
    void copyRecordFrom(const Player &p);

    // The name ("" when none).
    const char *name() const { return text_ ? text_ : ""; }
    void setName(const char *name);

    void setKeys(int left, int right, int jump, int serve);
    int keyLeft() const { return keyLeft_; }
    int keyRight() const { return keyRight_; }
    int keyJump() const { return keyJump_; }
    int keyServe() const { return keyServe_; }
    int type() const { return type_; }
    void setType(int t) { type_ = t; }
    void setColour(int r, int g, int b);
    int red() const { return red_; }
    int green() const { return green_; }
    int blue() const { return blue_; }

    int score() const { return score_; }
    void addPoint() { ++score_; }
    void setScore(int s) { score_ = s; }

    int velocityY() const { return velocityY_; }
    void setVelocityY(int v) { velocityY_ = v; }
    int jumpHeight() const { return jumpHeight_; }
    int moveX() const { return moveX_; }
    int moveY() const { return moveY_; }

    // The inputs of the current tick.
    bool wantLeft = false;
    bool wantRight = false;
    bool wantJump = false;
    bool wantServe = false;
    void clearInputs();

    // Running statistics.
    int gamesPlayed = 0;
    int gamesWon = 0;
    int pointsWon = 0;
    int pointsLost = 0;

private:
    bool jump(int y);
    void wobble();

    int score_ = 0;
    int velocityY_ = 0;
    int jumpHeight_;
    int red_ = 255;
    int green_ = 255;
    int blue_ = 255;
    int type_ = HUMAN;
    int keyLeft_ = 0;
    int keyRight_ = 0;
    int keyJump_ = 0;
    int keyServe_ = 0;
    int moveX_ = 0;
    int moveY_ = 0;
};
