// AiBlobShape: what the computer opponent believes the blob and the ball
// look like, pixel row by pixel row, and the contact it expects between them.
//
// The court decides a touch pixel by pixel: the ball's frame is laid over the
// blob's frame where the two are drawn, and the middle of the lowest row of
// ball pixels over blob pixels is the contact. The opponent cannot read those
// pixels; it rebuilds the two silhouettes from the shapes the content draws
// (a jelly dome over a flat foot in ten wobble frames, a round ball) and runs
// the same search on them.
//
// Everything here is in the opponent's own frame, where its net lies to the
// right. Both silhouettes are symmetric about a middle column and the court's
// contact rule is too, so the search is the same for either player.
#pragma once

#include "match/ai/AiTuning.h"

namespace ai {
// Which player the opponent is: the court is the same seen from either
// side, save for which way its frame is mirrored.
enum class Handedness { LEFT, RIGHT };

// Where the ball touched, in the ball frame's own pixels (of the own frame):
// the lowest touching row and the run of touching columns in it.
struct Contact {
    int first = 0;
    int last = 0;
    int cy = 0;
};

class AiBlobShape {
public:
    // The silhouettes of all blob frames and of the ball.
    AiBlobShape();
    AiBlobShape(const AiBlobShape &) = delete;
    AiBlobShape &operator=(const AiBlobShape &) = delete;

    // The one shared model (built on first use).
    static const AiBlobShape &instance();

    // The contact of a ball whose frame lies at (offX, offY) relative to the
    // blob's centre (ball x - blob x, ball y - blob y, own frame) with blob
    // frame `frame` (0..9): true and the contact point when some ball pixel
    // lies over a blob pixel.
    bool contact(int offX, int offY, int frame, Contact &c) const;

    // Whether blob frame `frame` covers pixel (k, l) of its picture (tests).
    bool blobCovers(int frame, int k, int l) const;
    // Whether the ball's frame covers pixel (i, j).
    bool ballCovers(int i, int j) const;

private:
    struct Span {
        int lo = 1;
        int hi = 0; // lo > hi: an empty row
    };
    void buildBlobFrame(int frame);
    void buildBall();

    static constexpr int BLOB_W = AiTuning::blobFrameW;
    static constexpr int BLOB_H = AiTuning::blobFrameH;
    static constexpr int BALL = AiTuning::ballSize;
    static constexpr int FRAMES = AiTuning::blobFrames;
    Span blob_[FRAMES][BLOB_H];
    Span ball_[BALL];
};
} // namespace ai
