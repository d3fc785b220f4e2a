// AiBlobShape: what the computer opponent believes the blob and the ball
// look like, pixel row by pixel row, and the contact it expects between them.
//
// The court decides a touch pixel by pixel: the ball's frame is laid over the
// blob's frame where the two are drawn, and the middle of the lowest row of
// ball pixels over blob pixels is the contact. The opponent cannot read those
// pixels; it rebuilds the two silhouettes from the shapes the content draws
// (a jelly dome over a flat foot in ten wobble frames, a round ball) and runs
// the court's own search (CourtMotion's lowestTouch) on them.
//
// Everything here is in the opponent's own frame, where its net lies to the
// right. Both silhouettes are symmetric about a middle column and the court's
// contact rule is too, so the search is the same for either player.
#pragma once

#include "match/ai/AiTuning.h"
#include "match/court/CourtMotion.h"
#include "match/court/Silhouette.h"

namespace ai {
// Which player the opponent is: the court is the same seen from either
// side, save for which way its frame is mirrored.
enum class Handedness { LEFT, RIGHT };

class AiBlobShape {
public:
    // The silhouettes of all blob frames and of the ball.
    AiBlobShape();
    AiBlobShape(const AiBlobShape &) = delete;
    AiBlobShape &operator=(const AiBlobShape &) = delete;

    // The one shared model (built on first use).
    static const AiBlobShape &instance();

    // The contact of a ball whose centre lies at (offX, offY) relative to
    // the blob's centre (ball x - blob x, ball y - blob y, own frame) with
    // blob frame `frame` (0..9): true and where it touched (in the ball
    // frame's own pixels, of the own frame) when some ball pixel lies over a
    // blob pixel.
    bool contact(int offX, int offY, int frame, court::Touch &t) const;

    // Whether blob frame `frame` covers pixel (k, l) of its picture (tests).
    bool blobCovers(int frame, int k, int l) const;
    // Whether the ball's frame covers pixel (i, j).
    bool ballCovers(int i, int j) const;

private:
    void buildBlobFrame(int frame);
    void buildBall();

    static constexpr int BLOB_W = AiTuning::blobFrameW;
    static constexpr int BLOB_H = AiTuning::blobFrameH;
    static constexpr int BALL = AiTuning::ballSize;
    static constexpr int FRAMES = AiTuning::blobFrames;
    court::Silhouette blob_[FRAMES];
    court::Silhouette ball_;
};
} // namespace ai
