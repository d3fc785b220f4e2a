// AiReadyPlace: where the computer opponent waits for the other side's shot.
//
// A fixed place in the middle of the half covers an average opponent; a real
// one has habits (drives into the back corner, drops just over the net) that
// depend on its side of the court, since the court's touches are not mirror
// images. The opponent therefore remembers where the other side's last
// shots came down on its half and how soon, and waits where the most of them
// could have been reached in time (walking 6 pixels a tick after a moment's
// reaction), the middle of its half breaking ties. Until it has seen a few
// shots it waits in the middle.
#pragma once

#include <vector>

namespace ai {
class AiReadyPlace {
public:
    // A blob that needs `reactionTicks` ticks before it starts for a shot.
    explicit AiReadyPlace(int reactionTicks);
    AiReadyPlace(const AiReadyPlace &) = delete;
    AiReadyPlace &operator=(const AiReadyPlace &) = delete;

    // A shot of the other side came down at own x `x`, `ticks` after it
    // was played.
    void note(int x, int ticks);
    // Where to wait (own frame x).
    int place() const { return place_; }
    void clear();

private:
    struct Shot {
        int x;
        int ticks;
    };
    void choose();

    int reactionTicks_;
    std::vector<Shot> shots_;
    int next_ = 0;
    int place_;
};
} // namespace ai
