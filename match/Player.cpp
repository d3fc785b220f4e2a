// Player: reset, tint, controllers, blob motion and the database record.
#include "match/Player.h"

#include "match/Controllers.h"
#include "match/MatchTuning.h"
#include "match/Observations.h"
#include "match/PixelAccess.h"

#include <cstring>

namespace {
// Bytes of the name field of a record: a 32-character name has no zero.
constexpr int NAME_BYTES = 32;
// Statistics are written in 16 bits, so larger values lose their high bits: 70000 & 0xFFFF is
// 4464.
constexpr int STAT_MASK = 0xFFFF;
constexpr int BYTE_MASK = 0xFF;
} // namespace

Player::Player() : jumpHeight_(MatchTuning::defaultJumpHeight) {
    setKeys(KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_SPACE);
}

Player::~Player() = default;

void Player::setKeys(int left, int right, int jump, int serve) {
    keyLeft_ = left;
    keyRight_ = right;
    keyJump_ = jump;
    keyServe_ = serve;
}

void Player::setColour(int r, int g, int b) {
    red_ = r;
    green_ = g;
    blue_ = b;
}

void Player::setName(const char *name) {
    setText(name ? name : "");
}

void Player::clearInputs() {
    wantLeft = wantRight = wantJump = wantServe = false;
}

void Player::onStart() {
    // The figure's own reset runs before the player's fields are set.
    Figure::onStart();
    score_ = 0;
    moveX_ = 0;
    moveY_ = 0;
    recolour();
    clearInputs();
}

void Player::recolour() {
    Skin *s = skin();
    // With no skin there are no untinted frames to copy from, and the tinted frames are left as
    // they are.
    if (!s) {
        return;
    }
    for (int i = 0; i < frameCount_; ++i) {
        BITMAP *from = s->bitmap(MatchTuning::blobFrames + i);
        // Setting frame_ to i points bitmap() at tinted frame i; after the loop it stays at the
        // last frame.
        frame_ = static_cast<float>(i);
        BITMAP *to = bitmap();
        if (!from || !to) {
            continue;
        }
        PixelAccess source(from);
        PixelAccess target(to);
        int fromDepth = source.depth();
        int toDepth = target.depth();
        int fromMagenta = makecol_depth(fromDepth, 255, 0, 255);
        // The target is cleared to magenta so that skipped pixels stay magenta; only the overlap
        // of the two frame sizes is copied.
        clear_to_color(to, makecol_depth(toDepth, 255, 0, 255));
        int w = from->w < to->w ? from->w : to->w;
        int h = from->h < to->h ? from->h : to->h;
        for (int j = 0; j < h; ++j) {
            for (int k = 0; k < w; ++k) {
                int c = source.get(k, j);
                if (c == fromMagenta) {
                    continue;
                }
                // Each channel is scaled by tint/256, so the white tint 255 turns 200 into 199 and
                // a tint of 128 halves it.
                target.set(k, j,
                           makecol_depth(toDepth, (getr_depth(fromDepth, c) * red_) >> 8,
                                         (getg_depth(fromDepth, c) * green_) >> 8,
                                         (getb_depth(fromDepth, c) * blue_) >> 8));
            }
        }
    }
}

void Player::control(const Observations &o) {
    switch (type_) {
    case HUMAN:
        controllers::keyboard(*this);
        break;
    case RANDOM:
        controllers::random(*this);
        break;
    // Every type other than HUMAN and RANDOM, including any odd value read from the file, gets the
    // computer opponent.
    default:
        controllers::computer(*this, o);
        break;
    }
}

// Step 4 of the move: the variable jump. The push is applied on every tick
// in which the blob is not falling and is still inside the jump band,
// strongest near the floor. Answers whether it pushed.
bool Player::jump(int y) {
    // A positive velocityY_ means falling, so the push stops once the blob starts to come down.
    if (!wantJump || velocityY_ > 0) {
        return false;
    }
    if (y == floorY_) {
        playEffect(MatchTuning::sampleJump);
    }
    // With a jump band of 90, heights 0..21 get the low push, 22..44 the middle push, 45..89 the
    // high push, and 90 or more get none.
    int height = floorY_ - y;
    int push = 0;
    if (height < jumpHeight_ / 4) {
        push = MatchTuning::jumpPushLow;
    } else if (height < jumpHeight_ / 2) {
        push = MatchTuning::jumpPushMiddle;
    } else if (height < jumpHeight_) {
        push = MatchTuning::jumpPushHigh;
    }
    if (push == 0) {
        return false;
    }
    velocityY_ -= push;
    frameStep_ = 1.0f;
    return true;
}

// Step 7: the wobble runs forwards to the last frame, then back to frame 0.
void Player::wobble() {
    frame_ += frameStep_;
    if (frame_ >= static_cast<float>(frameCount_)) {
        frameStep_ = -1.0f;
        frame_ = static_cast<float>(frameCount_ - 1);
    } else if (frame_ < 0.0f) {
        frameStep_ = 1.0f;
        frame_ = 0.0f;
    }
}

void Player::move() {
    int x = this->x();
    int y = this->y();
    // A blob in the middle of a wobble goes on animating until it is back at frame 0.
    bool animate = frame_ != 0.0f;
    prevX_ = x;
    prevY_ = y;
    // The serve request goes to the parent on every tick the input is set.
    if (wantServe) {
        notifyParent(MSG_ACTIVATE, 0);
    }
    if (wantLeft) {
        x -= MatchTuning::walkStep;
        animate = animate || y == floorY_;
    }
    if (wantRight) {
        x += MatchTuning::walkStep;
        animate = animate || y == floorY_;
    }
    if (jump(y)) {
        animate = true;
    }
    // The current velocity moves the blob before gravity is added, so gravity takes effect from
    // the next tick on.
    y += velocityY_;
    velocityY_ += MatchTuning::blobGravity;
    if (x < minX_) {
        x = minX_;
    } else if (x > maxX_) {
        x = maxX_;
    }
    // Landing clamps the blob to the floor and stops its vertical speed.
    if (y > floorY_) {
        y = floorY_;
        velocityY_ = 0;
    }
    if (animate) {
        wobble();
    }
    // The blob is placed only when something changed. moveX_ and moveY_ hold this tick's
    // displacement, which is 0 when it stood still.
    if (animate || x != prevX_ || y != prevY_) {
        moveX_ = x - prevX_;
        moveY_ = y - prevY_;
        place(x, y);
    } else {
        moveX_ = 0;
        moveY_ = 0;
    }
    clearDirty();
}

bool Player::readFrom(PACKFILE *f) {
    // One byte more than the field, so a 32-character name is still terminated.
    char name[NAME_BYTES + 1];
    std::memset(name, 0, sizeof name);
    long got = pack_fread(name, NAME_BYTES, f);
    name[NAME_BYTES] = '\0';
    // The name is set even after a short read, so the player keeps what arrived.
    setName(name);
    if (got != NAME_BYTES) {
        return false;
    }
    int bytes[9];
    // Nine single bytes follow the name: four keys, the type, three colour channels and a reserved
    // byte. Together with four 16-bit words this makes the 49-byte record.
    for (int &b : bytes) {
        b = pack_getc(f);
        if (b == EOF) {
            return false;
        }
    }
    setKeys(bytes[0], bytes[1], bytes[2], bytes[3]);
    type_ = bytes[4];
    setColour(bytes[5], bytes[6], bytes[7]);
    // bytes[8] is the reserved byte.
    int stats[4];
    for (int &s : stats) {
        s = pack_igetw(f);
        if (s == EOF) {
            return false;
        }
    }
    gamesPlayed = stats[0];
    gamesWon = stats[1];
    pointsWon = stats[2];
    pointsLost = stats[3];
    return true;
}

bool Player::writeTo(PACKFILE *f) {
    char name[NAME_BYTES];
    std::memset(name, 0, sizeof name);
    // strncpy pads the field with zeros; a 32-character name is written without a terminator.
    std::strncpy(name, this->name(), NAME_BYTES);
    bool ok = pack_fwrite(name, NAME_BYTES, f) == NAME_BYTES;
    const int bytes[] = {keyLeft_, keyRight_, keyJump_, keyServe_, type_, red_, green_, blue_, 0};
    for (int b : bytes) {
        // The write comes before && ok so that every byte is still written after a failure; ok
        // stays false once any write has failed.
        ok = pack_putc(b & BYTE_MASK, f) != EOF && ok;
    }
    const int stats[] = {gamesPlayed, gamesWon, pointsWon, pointsLost};
    for (int s : stats) {
        ok = pack_iputw(s & STAT_MASK, f) != EOF && ok;
    }
    return ok;
}

// Score, velocity and the other match state are not copied.
void Player::copyRecordFrom(const Player &p) {
    setName(p.name());
    setKeys(p.keyLeft_, p.keyRight_, p.keyJump_, p.keyServe_);
    type_ = p.type_;
    setColour(p.red_, p.green_, p.blue_);
    gamesPlayed = p.gamesPlayed;
    gamesWon = p.gamesWon;
    pointsWon = p.pointsWon;
    pointsLost = p.pointsLost;
}
