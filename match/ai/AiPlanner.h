// AiPlanner: the computer opponent's search for its next touch.
//
// Given the ball, the own blob and the touches used so far, the planner
// follows the ball's free flight once, then tries many plans against it on
// the model: every place within reach (walking steps of 6 pixels), standing
// or jumping, with the jump started at different ticks and held for
// different times (the variable jump). For each plan it finds the first
// touch, follows the ball on (with the blob still carrying out the plan for
// a few ticks, which catches a ball that rolls on and is touched again) and
// judges where the ball ends up:
//  - over the net and down on the other side: good, better the harder it is
//    for the other blob to reach in time (it too takes a moment to react),
//    and the more safely it clears the net; less good when the other blob
//    can meet it high near the net, where it can drive it back flat;
//  - back on the own side with a touch to spare: a set, as good as the ball
//    rises high and comes down in the attacking band near the net;
//  - down on the own side with no touch left, or a fourth touch: lost.
// Because the shapes are only modelled, a plan's worth is blended with its
// neighbours' (one step aside, one tick earlier or later): the blob prefers
// a shot that still works when it is a little off.
//
// A wide search judges thousands of plans, on a surprising ball more than a
// tick's time. So it can be spread over ticks: beginSearch lists the plans,
// searchOn judges them a fixed amount of work at a time, and
// searchResult picks the best and refines it from where the ball and the
// blob are by then. The amount is counted in simulated steps, not in time,
// so that a match plays the same on any machine; best() is the same search
// done at once.
#pragma once

#include "match/ai/AiCourtModel.h"
#include "match/ai/AiPlan.h"
#include "match/ai/AiTuning.h"

#include <cstddef>
#include <vector>

namespace ai {
// What the planner is told.
struct PlanSituation {
    BallState ball;
    BlobState blob;
    int otherX = 600;
    // Touches of the own side in a row so far (0 after a serve or the other
    // side's touch), and whether the ball touched the own blob last tick.
    int touches = 0;
    bool touchingNow = false;
};

// Where a plan sends the ball.
struct Outcome {
    enum Kind { OVER, SET, LOST, OPEN };
    Kind kind = OPEN;
    int contactTick = -1;
    // OVER: where it lands (x at the start of the landing tick), how many
    // ticks after the plan's start, its lowest clearance over the net top,
    // and how easily the other blob could still reach it (pixels to spare;
    // negative: out of its reach).
    int landX = 0;
    int landTick = 0;
    double clearance = 0.0;
    double ease = -1.0;
    // The other blob can meet it high near the net.
    bool volley = false;
    // SET: where it comes down to the blob's height, when, and its apex.
    int fallX = 0;
    int fallTick = 0;
    int apexY = 0;
    int touches = 0;
};

class AiPlanner {
public:
    // A planner on `model` that uses as much of its plans as `values` say
    // (a set's worth, a placed shot's worth).
    AiPlanner(const AiCourtModel &model, const AiTuning::StrengthValues &values)
        : model_(model), values_(values) {}
    AiPlanner(const AiPlanner &) = delete;
    AiPlanner &operator=(const AiPlanner &) = delete;

    // The best plan for the situation, searched widely; `tried`, when
    // given, receives every plan judged in the wide search.
    AiPlan best(const PlanSituation &s, std::vector<AiPlan> *tried = nullptr);
    // The best plan near `around` (made `elapsed` ticks ago), and `around`
    // itself re-judged from now; cheaper than best().
    AiPlan refine(const PlanSituation &s, const AiPlan &around, int elapsed);
    // Judge one plan (sets its contactTick and score).
    Outcome judge(const PlanSituation &s, AiPlan &p);

    // The wide search spread over ticks: list the plans for s; judge plans
    // worth up to `work` more steps (each charged the most a plan can cost;
    // true once every plan is judged); the best
    // of them refined from the situation `now`, `elapsed` ticks after the
    // search began (a jump it should have begun by then begins now).
    void beginSearch(const PlanSituation &s);
    bool searchOn(long work);
    bool searching() const { return searching_; }
    AiPlan searchResult(const PlanSituation &now, int elapsed);
    void endSearch() { searching_ = false; }
    // Steps simulated so far (each a blob's or a ball's tick on the model),
    // and the steps charged to the last searchOn.
    long workDone() const { return work_; }
    long lastCharge() const { return charged_; }

    // Whether the ball's free flight from s reaches the own side before it
    // lands (or lies there now).
    bool comesToOwnSide(const PlanSituation &s);
    // How many plans were judged so far (benchmark figures).
    long plansJudged() const { return judged_; }
    // Where the ball's free flight (from the last situation looked at) first
    // comes down to a standing blob on the own side, or lands: a first idea
    // of where to go while the search runs.
    int roughPlace() const;

private:
    void followFlight(const BallState &b);
    Outcome afterContact(const PlanSituation &s, const AiPlan &p, BallState ball, BlobState blob,
                         int t, int touches, bool touching, bool lastMe) const;
    void freeFlight(BallState start, int t, int touches, int otherX, int reactFrom,
                    Outcome &o) const;
    double worth(const PlanSituation &s, const AiPlan &p, const Outcome &o) const;
    void judgeAll(const PlanSituation &s, std::vector<AiPlan> &plans);
    void collectTargets(const PlanSituation &s, std::vector<int> &targets) const;
    void passesOver(int x, int &first, int &last) const;
    void robustScores(const std::vector<AiPlan> &plans, std::vector<double> &robust) const;
    // The index of the best plan by robust worth (`keep`, the plan being
    // followed, is favoured by the switching margin) and that worth.
    std::size_t bestOf(const std::vector<AiPlan> &plans, double &score, const AiPlan *keep) const;

    const AiCourtModel &model_;
    const AiTuning::StrengthValues &values_;
    // The free flight from the situation's ball: the half-way state of each
    // step and the state after it.
    std::vector<MidStep> mids_;
    std::vector<BallState> after_;
    // The flight lands in step landStep_ (-1: not within the horizon).
    int landStep_ = -1;
    int landX_ = 0;
    long judged_ = 0;
    // Steps simulated in judging (unlike time, the same on every machine).
    mutable long work_ = 0;
    // The search being spread over ticks: its situation and flight, its
    // plans and how many of them are judged.
    bool searching_ = false;
    PlanSituation searchSituation_;
    std::vector<MidStep> searchMids_;
    std::vector<BallState> searchAfter_;
    int searchLandStep_ = -1;
    int searchLandX_ = 0;
    std::vector<AiPlan> searchPlans_;
    std::size_t searchNext_ = 0;
    long charged_ = 0;
    // Swap the search's flight with the planner's current one.
    void swapFlights();
};
} // namespace ai
