// AiReadyPlace: the last shots and the place that reaches most of them.
#include "match/ai/AiReadyPlace.h"

#include "match/ai/AiTuning.h"
#include "match/court/MatchTuning.h"

#include <cstdlib>

namespace ai {
namespace {
using namespace AiTuning;

constexpr int NET_X = MatchTuning::courtWidth / 2;
constexpr int MIDDLE = NET_X - readyDistance;
constexpr int BLOB_MAX_X = NET_X - (blobFrameW >> 1) - MatchTuning::blobNetGap;
} // namespace

AiReadyPlace::AiReadyPlace(int reactionTicks) : reactionTicks_(reactionTicks), place_(MIDDLE) {}

void AiReadyPlace::clear() {
    shots_.clear();
    next_ = 0;
    place_ = MIDDLE;
}

void AiReadyPlace::note(int x, int ticks) {
    Shot s{x, ticks};
    if (static_cast<int>(shots_.size()) < readyMemory) {
        shots_.push_back(s);
    } else {
        shots_[next_] = s;
        next_ = (next_ + 1) % readyMemory;
    }
    choose();
}

// Every place a walking step apart is tried; a shot counts as reached when
// the blob could have walked under it before it came down.
void AiReadyPlace::choose() {
    if (static_cast<int>(shots_.size()) < readyShotsNeeded) {
        place_ = MIDDLE;
        return;
    }
    double best = -1.0;
    for (int x = MIDDLE % MatchTuning::walkStep; x <= BLOB_MAX_X; x += MatchTuning::walkStep) {
        int reached = 0;
        for (const Shot &s : shots_) {
            int walk = MatchTuning::walkStep * (s.ticks - reactionTicks_);
            reached += std::abs(s.x - x) <= walk + readyReach ? 1 : 0;
        }
        double worth = reached - readyMiddlePull * std::abs(x - MIDDLE);
        if (worth > best) {
            best = worth;
            place_ = x;
        }
    }
}
} // namespace ai
