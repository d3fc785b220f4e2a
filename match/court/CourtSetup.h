// CourtSetup: what a court is made of besides its state: the silhouettes of
// the blob's and the ball's frames, and the limits that follow from their
// sizes. One set-up serves every match of a run and every court copied
// from it; it is built once, when the game data loads (or by a test from
// shapes of its own), and never changes.
//
// The limits are those of an 800x600 court: a blob stays on its own half
// and keeps its half width and a gap clear of the net band; the ball's
// centre may pass a wall by a margin; the net band stops the ball's centre
// half a ball short of it.
#pragma once

#include "match/court/CourtLimits.h"
#include "match/court/MatchRules.h"
#include "match/court/Silhouette.h"

#include <cstdint>
#include <string>
#include <vector>

namespace court {
class CourtSetup {
public:
    // The blob's wobble frames (MatchTuning::blobFrameCount of them) and the
    // ball's frames (MatchTuning::ballFrameCount). When they are not a usable
    // set (a count is wrong, a frame is empty, the frames of one figure
    // differ in size) the set-up is not valid() and problem() says why.
    CourtSetup(std::vector<Silhouette> blobFrames, std::vector<Silhouette> ballFrames);

    bool valid() const { return problem_.empty(); }
    const std::string &problem() const { return problem_; }

    const Silhouette &blobFrame(int i) const { return blob_[i]; }
    const Silhouette &ballFrame(int i) const { return ball_[i]; }
    int blobWidth() const { return blobW_; }
    int blobHeight() const { return blobH_; }
    int ballWidth() const { return ballW_; }
    int ballHeight() const { return ballH_; }

    // The horizontal limits of a blob's centre on side 0 (left) or 1.
    const BlobRange &blobRange(int side) const { return blobRange_[side]; }
    int blobMinX(int side) const { return blobRange_[side].minX; }
    int blobMaxX(int side) const { return blobRange_[side].maxX; }
    // The walls and the net band for the ball's centre.
    const BallLimits &ballLimits() const { return ballLimits_; }
    int ballMinX() const { return ballLimits_.minX; }
    int ballMaxX() const { return ballLimits_.maxX; }
    int netLeft() const { return ballLimits_.netLeft; }
    int netRight() const { return ballLimits_.netRight; }
    int netTop() const { return ballLimits_.netTop; }
    // The box around a blob inside which the ball's centre may touch it.
    const TouchReach &touchReach() const { return touchReach_; }

    // The rules a match on this court is played by (the classic ones unless
    // a set-up was made withRules), and a copy of this set-up playing by
    // other rules: a match's own set-up, made when the match is set up.
    const MatchRules &rules() const { return rules_; }
    CourtSetup withRules(const MatchRules &r) const;

    // A fingerprint of the court: every tuning constant of its physics and
    // rules, every silhouette, and the match rules when they are not the
    // classic ones (so a classic court keeps the fingerprint it always
    // had). Two courts that could play a match differently have different
    // fingerprints.
    uint64_t fingerprint() const;

private:
    std::vector<Silhouette> blob_;
    std::vector<Silhouette> ball_;
    std::string problem_;
    int blobW_ = 0;
    int blobH_ = 0;
    int ballW_ = 0;
    int ballH_ = 0;
    BlobRange blobRange_[2];
    BallLimits ballLimits_;
    TouchReach touchReach_;
    MatchRules rules_;
};
} // namespace court
