// AiPlanner: the free flight, the plans tried against it, and their worth.
#include "match/ai/AiPlanner.h"

#include "match/ai/AiTuning.h"
#include "match/court/CourtMotion.h"
#include "match/court/MatchTuning.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

namespace ai {
namespace {
using namespace AiTuning;

constexpr int NET_X = MatchTuning::courtWidth / 2;
constexpr int BLOB_MAX_X = AiCourtModel::ownRange.maxX;
constexpr int NET_TOP = AiCourtModel::limits.netTop;
constexpr int NET_BAND = AiCourtModel::limits.netRight - NET_X;
constexpr int WALK = MatchTuning::walkStep;
// The box around a blob's centre inside which the ball's centre can touch it.
constexpr int REACH_X = AiCourtModel::reach.x;
constexpr int REACH_Y = AiCourtModel::reach.y;

bool near(const BallState &b, const BlobState &blob) {
    return court::withinReach(AiCourtModel::reach, b.x - blob.x, b.y - blob.y);
}

// How high a blob with the jump band `band` can be above the floor t ticks
// from now, jumping at once with the key held (pixels): the best it can do
// to reach a high ball. One table per band the rules offer, made once.
class JumpReach {
public:
    explicit JumpReach(int band) {
        BlobState b;
        b.y = MatchTuning::blobFloorY;
        BlobInput in;
        in.jump = true;
        int best = 0;
        for (int k = 0; k < size; ++k) {
            reach_[k] = best;
            court::stepBlob(b, in, AiCourtModel::ownRange, band);
            best = std::max(best, MatchTuning::blobFloorY - b.y);
        }
    }
    int at(int t) const { return reach_[std::clamp(t, 0, size - 1)]; }

private:
    static constexpr int size = horizon + outcomeHorizon + touchFollowTicks + 1;
    int reach_[size];
};

int jumpReach(int t, int band) {
    static const JumpReach classic(court::RulesTuning::jumpBandClassic);
    static const JumpReach higher(court::RulesTuning::jumpBandHigher);
    static const JumpReach muchHigher(court::RulesTuning::jumpBandMuchHigher);
    if (band == court::RulesTuning::jumpBandHigher) {
        return higher.at(t);
    }
    if (band == court::RulesTuning::jumpBandMuchHigher) {
        return muchHigher.at(t);
    }
    return classic.at(t);
}

// How much the other blob, standing at otherX now, has to spare to reach a
// ball at b at tick t, walking and jumping at once from tick `from` (pixels
// of walk or of height to spare; negative: it cannot reach it then).
double otherSlack(const BallState &b, int t, int from, int otherX, int otherBand) {
    t = std::max(0, t - from);
    if (b.x <= NET_X) {
        return -1e9;
    }
    // The places within a touch of the ball that the other blob may stand on.
    int lo = std::max(b.x - REACH_X, NET_X + (NET_X - BLOB_MAX_X));
    int hi = std::min(b.x + REACH_X, MatchTuning::courtWidth);
    if (lo > hi) {
        return -1e9;
    }
    int walk = otherX < lo ? lo - otherX : (otherX > hi ? otherX - hi : 0);
    double aside = WALK * t - walk;
    double below = b.y - (MatchTuning::blobFloorY - REACH_Y - jumpReach(t, otherBand));
    return std::min(aside, below);
}

// What the other side could do with the ball at b at tick t: how easily it
// reaches it, and whether it meets it high near the net, where it can drive
// it flat into the own back corner.
void noteOther(const BallState &b, int t, int from, int otherX, int otherBand, Outcome &o) {
    double slack = otherSlack(b, t, from, otherX, otherBand);
    o.ease = std::max(o.ease, slack);
    if (slack >= 0.0 && b.x - NET_X < volleyBand && b.y < volleyHeight) {
        o.volley = true;
    }
}

double clamp01(double v) {
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}
} // namespace

void AiPlanner::followFlight(const BallState &start) {
    mids_.clear();
    after_.clear();
    landStep_ = -1;
    BallState b = start;
    for (int t = 0; t < horizon; ++t) {
        MidStep m = model_.beginStep(b);
        BallEvents ev = model_.finishStep(m, nullptr, b);
        mids_.push_back(m);
        after_.push_back(b);
        if (ev.landed) {
            landStep_ = t;
            landX_ = ev.landedFrom;
            break;
        }
        if (m.resting) {
            break;
        }
    }
}

bool AiPlanner::comesToOwnSide(const PlanSituation &s) {
    followFlight(s.ball);
    if (s.ball.x < NET_X) {
        return true;
    }
    for (const BallState &b : after_) {
        if (b.x < NET_X + NET_BAND) {
            return true;
        }
    }
    return false;
}

// The blob carries the plan on for a few ticks after the first touch (a ball
// rolling over it is touched again); then the ball flies free.
Outcome AiPlanner::afterContact(const PlanSituation &s, const AiPlan &p, BallState ball,
                                BlobState blob, int t, int touches, bool touching,
                                bool lastMe) const {
    Outcome o;
    o.contactTick = p.contactTick;
    for (int k = 0; k < touchFollowTicks && ball.live; ++k, ++t) {
        ++work_;
        model_.moveBlob(blob, p.inputsAt(t, blob.x));
        BallEvents ev = model_.step(ball, &blob);
        noteOther(ball, t, p.contactTick + otherReactionTicks, s.otherX, model_.otherJumpBand(), o);
        if (ev.touched) {
            touches = court::touchesInARow(touches, lastMe, touching);
            lastMe = true;
            touching = true;
            if (court::tooManyTouches(touches, model_.touchesLimited())) {
                o.kind = Outcome::LOST;
                o.landX = p.targetX;
                return o;
            }
        } else {
            touching = false;
        }
        if (ev.landed) {
            bool own = ev.landedFrom < NET_X;
            o.kind = own ? Outcome::LOST : Outcome::OVER;
            o.landX = ev.landedFrom;
            o.landTick = t;
            o.clearance = netClearanceWanted;
            return o;
        }
    }
    o.touches = touches;
    freeFlight(ball, t, touches, s.otherX, p.contactTick + otherReactionTicks, o);
    return o;
}

// Where the ball goes when nothing touches it any more (followed in the
// quick form: only a judgement hangs on it).
void AiPlanner::freeFlight(BallState start, int t, int touches, int otherX, int reactFrom,
                           Outcome &o) const {
    FastBall ball = model_.fast(start);
    o.clearance = 1000.0;
    o.apexY = ball.y;
    o.fallTick = -1;
    const int end = t + outcomeHorizon;
    int prevY = ball.y;
    BallState seen;
    for (; t < end; ++t) {
        ++work_;
        BallEvents ev = model_.stepFast(ball);
        seen.x = ball.x;
        seen.y = ball.y;
        noteOther(seen, t, reactFrom, otherX, model_.otherJumpBand(), o);
        if (ev.net) {
            o.clearance = std::min(o.clearance, -10.0);
        }
        if (std::abs(ball.x - NET_X) <= NET_BAND) {
            o.clearance = std::min(o.clearance, static_cast<double>(NET_TOP - ball.y));
        }
        o.apexY = std::min(o.apexY, ball.y);
        if (o.fallTick < 0 && ball.y > prevY && ball.y >= setFallY && ball.x < NET_X) {
            o.fallTick = t;
            o.fallX = ball.x;
        }
        prevY = ball.y;
        if (ev.landed) {
            bool own = ev.landedFrom < NET_X;
            o.landX = ev.landedFrom;
            o.landTick = t;
            if (!own) {
                o.kind = Outcome::OVER;
            } else {
                o.kind = court::tooManyTouches(touches + 1, model_.touchesLimited()) ? Outcome::LOST
                                                                                     : Outcome::SET;
            }
            return;
        }
    }
    o.kind = ball.x < NET_X ? Outcome::SET : Outcome::OVER;
    o.landX = ball.x;
    o.landTick = t;
}

Outcome AiPlanner::judge(const PlanSituation &s, AiPlan &p) {
    ++judged_;
    BlobState blob = s.blob;
    bool touching = s.touchingNow;
    const bool lastMe = s.touches > 0;
    p.contactTick = -1;
    for (int t = 0; t < static_cast<int>(mids_.size()); ++t) {
        ++work_;
        model_.moveBlob(blob, p.inputsAt(t, blob.x));
        const MidStep &m = mids_[t];
        if (!m.resting && m.ball.live && near(m.ball, blob)) {
            BallState b;
            BallEvents ev = model_.finishStep(m, &blob, b);
            if (ev.touched) {
                p.contactTick = t;
                int touches = court::touchesInARow(s.touches, lastMe, touching);
                Outcome o;
                if (court::tooManyTouches(touches, model_.touchesLimited())) {
                    o.kind = Outcome::LOST;
                    o.contactTick = t;
                    o.landX = p.targetX;
                } else {
                    o = afterContact(s, p, b, blob, t + 1, touches, true, true);
                }
                p.score = worth(s, p, o);
                return o;
            }
        }
        touching = false;
    }
    Outcome o;
    if (landStep_ >= 0) {
        o.kind = landX_ < NET_X ? Outcome::LOST : Outcome::OVER;
        o.landX = landX_;
        o.landTick = landStep_;
        o.clearance = netClearanceWanted;
        for (int t = 0; t <= landStep_; ++t) {
            noteOther(after_[t], t, 0, s.otherX, model_.otherJumpBand(), o);
        }
    }
    p.score = worth(s, p, o);
    return o;
}

namespace {
// A set is worth most when it comes down in the attacking band near the net
// and gives the blob time to get under it; any set is worth something.
double setWorth(const Outcome &o, double use) {
    double quality = 0.0;
    if (o.fallTick >= 0) {
        double dist = NET_X - o.fallX;
        double band = 1.0;
        if (dist < setBandNear) {
            band = dist / setBandNear;
        } else if (dist > setBandFar) {
            band = 1.0 - (dist - setBandFar) / setBandFade;
        }
        double time = (o.fallTick - o.contactTick) / setTimeWanted;
        quality = clamp01(band) * clamp01(time);
    }
    return scoreSet * (setFloor + (1.0 - setFloor) * quality * use);
}
} // namespace

double AiPlanner::worth(const PlanSituation &s, const AiPlan &p, const Outcome &o) const {
    double v = 0.0;
    switch (o.kind) {
    case Outcome::OVER: {
        double kill = o.ease < 0.0 ? 1.0 : clamp01(1.0 - o.ease / easeScale);
        v = scoreOver + killWorth * kill * values_.aimUse -
            netClearanceWorth * std::max(0.0, netClearanceWanted - o.clearance) -
            (o.volley ? volleyCost : 0.0);
        break;
    }
    case Outcome::SET:
        v = setWorth(o, values_.setUse);
        break;
    case Outcome::LOST:
        // Lost or not, a blob goes for the ball: the nearer it ends to where
        // the ball comes down, the better (a touch the model did not see may
        // still save it).
        v = scoreLost - chaseWorth * std::abs(p.targetX - o.landX) / WALK;
        break;
    case Outcome::OPEN:
        v = scoreUnknown;
        break;
    }
    if (p.jump) {
        v -= jumpCost;
    }
    v -= stepCost * std::abs(p.targetX - s.blob.x) / WALK;
    return v;
}

// Places within a walk of the ball's path while it can be reached: every
// step from where the blob stands, and the two ends of the half.
void AiPlanner::collectTargets(const PlanSituation &s, std::vector<int> &targets) const {
    int lo = BLOB_MAX_X;
    int hi = 0;
    for (const MidStep &m : mids_) {
        if (m.ball.live && m.ball.y >= highestReach && m.ball.x < NET_X + NET_BAND) {
            lo = std::min(lo, m.ball.x - REACH_X);
            hi = std::max(hi, m.ball.x + REACH_X);
        }
    }
    targets.clear();
    for (int k = -maxSteps; k <= maxSteps; ++k) {
        int x = s.blob.x + k * WALK;
        if (x >= lo && x <= hi && x >= 0 && x <= BLOB_MAX_X) {
            targets.push_back(x);
        }
    }
    if (lo <= 0) {
        targets.push_back(0);
    }
    if (hi >= BLOB_MAX_X) {
        targets.push_back(BLOB_MAX_X);
    }
    if (targets.empty()) {
        targets.push_back(s.blob.x);
    }
}

void AiPlanner::judgeAll(const PlanSituation &s, std::vector<AiPlan> &plans) {
    for (AiPlan &p : plans) {
        judge(s, p);
    }
}

// A plan's worth blended with the worst of its neighbours in the list (the
// same kind of plan one step aside or one tick off): a shot that only works
// exactly is trusted less.
void AiPlanner::robustScores(const std::vector<AiPlan> &plans, std::vector<double> &robust) const {
    auto key = [](const AiPlan &p, int dx, int dt) {
        long long hold = p.jump ? p.jumpFor + 1 : 0;
        return ((hold * 4096 + (p.targetX + dx + 1024)) * 4096) + (p.jumpAt + dt + 1024);
    };
    std::unordered_map<long long, std::size_t> index;
    index.reserve(plans.size() * 2);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        index.emplace(key(plans[i], 0, 0), i);
    }
    robust.resize(plans.size());
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const AiPlan &p = plans[i];
        double worst = p.score;
        const int aside[][2] = {{-WALK, 0}, {WALK, 0}, {0, -1}, {0, 1}};
        for (const auto &d : aside) {
            if (d[1] != 0 && !p.jump) {
                continue;
            }
            auto it = index.find(key(p, d[0], d[1]));
            if (it != index.end()) {
                worst = std::min(worst, plans[it->second].score);
            }
        }
        robust[i] = (1.0 - neighbourWeight) * p.score + neighbourWeight * worst;
    }
}

std::size_t AiPlanner::bestOf(const std::vector<AiPlan> &plans, double &score,
                              const AiPlan *keep) const {
    std::vector<double> robust;
    robustScores(plans, robust);
    std::size_t bestIndex = 0;
    score = -1e18;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        double r = robust[i];
        if (keep && plans[i].targetX == keep->targetX && plans[i].jump == keep->jump &&
            plans[i].jumpAt == keep->jumpAt && plans[i].jumpFor == keep->jumpFor) {
            // The plan being followed keeps its place unless clearly beaten.
            r += switchMargin;
        }
        if (r > score) {
            score = r;
            bestIndex = i;
        }
    }
    return bestIndex;
}

// The ticks in which the ball passes within a touch of a blob standing at
// x: [first, last], or first > last when it never does.
void AiPlanner::passesOver(int x, int &first, int &last) const {
    first = 1;
    last = 0;
    for (int t = 0; t < static_cast<int>(mids_.size()); ++t) {
        const BallState &b = mids_[t].ball;
        if (b.live && b.y >= highestReach && std::abs(b.x - x) <= REACH_X + WALK) {
            first = first > last ? t : first;
            last = t;
        }
    }
}

void AiPlanner::beginSearch(const PlanSituation &s) {
    followFlight(s.ball);
    std::vector<int> targets;
    collectTargets(s, targets);
    searchPlans_.clear();
    for (int x : targets) {
        AiPlan p;
        p.targetX = x;
        searchPlans_.push_back(p);
        // Jumps that can meet the ball over this place: started at most a
        // rise before it arrives, and no later than it leaves.
        int first, last;
        passesOver(x, first, last);
        for (int hold : jumpHolds) {
            for (int at = std::max(0, first - jumpLead); at <= last; at += jumpAtStep) {
                AiPlan j = p;
                j.jump = true;
                j.jumpAt = at;
                j.jumpFor = hold;
                searchPlans_.push_back(j);
            }
        }
    }
    searchSituation_ = s;
    searchMids_ = mids_;
    searchAfter_ = after_;
    searchLandStep_ = landStep_;
    searchLandX_ = landX_;
    searchNext_ = 0;
    searching_ = true;
}

void AiPlanner::swapFlights() {
    std::swap(mids_, searchMids_);
    std::swap(after_, searchAfter_);
    std::swap(landStep_, searchLandStep_);
    std::swap(landX_, searchLandX_);
}

// Each plan is charged the most it can cost (the whole flight, the touch
// followed on, the outcome followed to its horizon), not what it did cost:
// that depends on the exact silhouettes, which differ by a pixel between
// the two sides, and a search must be divided among ticks alike on both, so
// that mirrored courts still give mirrored inputs.
bool AiPlanner::searchOn(long work) {
    const long perPlan = static_cast<long>(searchMids_.size()) + touchFollowTicks + outcomeHorizon;
    charged_ = 0;
    swapFlights();
    while (searchNext_ < searchPlans_.size() && charged_ < work) {
        judge(searchSituation_, searchPlans_[searchNext_++]);
        charged_ += perPlan;
    }
    swapFlights();
    return searchNext_ == searchPlans_.size();
}

AiPlan AiPlanner::searchResult(const PlanSituation &now, int elapsed) {
    searching_ = false;
    double bestScore;
    std::size_t bestIndex = bestOf(searchPlans_, bestScore, nullptr);
    AiPlan chosen = searchPlans_[bestIndex];
    chosen.score = bestScore;
    if (elapsed > 0 && chosen.jump) {
        chosen.jumpAt = std::max(chosen.jumpAt, elapsed);
    }
    return refine(now, chosen, elapsed);
}

AiPlan AiPlanner::best(const PlanSituation &s, std::vector<AiPlan> *tried) {
    beginSearch(s);
    searchOn(std::numeric_limits<long>::max() / 2);
    if (tried) {
        *tried = searchPlans_;
    }
    return searchResult(s, 0);
}

int AiPlanner::roughPlace() const {
    int lastY = after_.empty() ? 0 : after_.front().y;
    for (const BallState &b : after_) {
        bool falling = b.y > lastY;
        lastY = b.y;
        if (b.x < NET_X && falling && b.y >= setFallY) {
            return std::clamp(b.x, 0, BLOB_MAX_X);
        }
    }
    return std::clamp(landStep_ >= 0 ? landX_ : (after_.empty() ? NET_X : after_.back().x), 0,
                      BLOB_MAX_X);
}

AiPlan AiPlanner::refine(const PlanSituation &s, const AiPlan &around, int elapsed) {
    if (elapsed > 0) {
        followFlight(s.ball);
    }
    AiPlan centre = around;
    centre.jumpAt -= elapsed;
    bool started = centre.jump && centre.jumpAt <= 0;
    std::vector<AiPlan> plans;
    for (int dx = -2; dx <= 2; ++dx) {
        int x = std::clamp(centre.targetX + dx * WALK, 0, BLOB_MAX_X);
        AiPlan still;
        still.targetX = x;
        if (!started) {
            plans.push_back(still);
        }
        if (!centre.jump) {
            continue;
        }
        for (int dt = -2; dt <= 2; ++dt) {
            if (started && dt != 0) {
                continue;
            }
            for (int dh = -2; dh <= 2; ++dh) {
                AiPlan j = centre;
                j.targetX = x;
                j.jumpAt = started ? centre.jumpAt : std::max(0, centre.jumpAt + dt);
                j.jumpFor = std::max(1, centre.jumpFor + dh);
                plans.push_back(j);
            }
        }
    }
    judgeAll(s, plans);
    double bestScore;
    std::size_t bestIndex = bestOf(plans, bestScore, &centre);
    AiPlan chosen = plans[bestIndex];
    chosen.score = bestScore;
    return chosen;
}
} // namespace ai
