// AiPlan: one way for the computer opponent's blob to meet the ball.
//
// A plan names a place to walk to and, if it jumps, the tick the jump key
// goes down and how long it stays down, counted from the tick the plan was
// made. Following a plan is a pure function of the plan, the tick and where
// the blob stands, so the planner that tries a plan on its model and the
// controller that carries it out on the court give the blob the same inputs.
#pragma once

#include "match/ai/AiCourtModel.h"
#include "match/ai/AiTuning.h"

namespace ai {
struct AiPlan {
    // The place to walk to (own frame x); the blob stops within half a step.
    int targetX = 0;
    // Whether it jumps, the tick the jump key goes down (negative once the
    // plan is older than that) and for how many ticks it stays down.
    bool jump = false;
    int jumpAt = 0;
    int jumpFor = 0;

    // What the plan predicts: the tick of the first touch (-1 none), and its
    // worth (AiTuning's score points).
    int contactTick = -1;
    double score = 0.0;

    // The inputs at tick t of the plan for a blob standing at x. Walking
    // moves 6 pixels a tick: a place within half a step is reached.
    BlobInput inputsAt(int t, int x) const {
        BlobInput in;
        in.left = x - targetX > AiTuning::closeEnough;
        in.right = targetX - x > AiTuning::closeEnough;
        in.jump = jump && t >= jumpAt && t < jumpAt + jumpFor;
        return in;
    }
};
} // namespace ai
