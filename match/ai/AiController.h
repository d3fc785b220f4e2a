// AiController: the computer opponent, one per computer player.
//
// Each tick the controller is told the eight observations of its own frame
// (Observations: its half lies away from the net, 0 radians points at the
// net) and sets its player's four inputs; it reads nothing else of the match.
// It works in three named steps:
//  - follow: it rebuilds the court from the observations and compares the
//    ball with where its model said the ball would be. A ball that flew as
//    foreseen flew freely or was touched by its own blob as foreseen; one
//    that jumped far was served; one that turned near the other blob was
//    touched by the other side. From this it knows whether a rally runs
//    (a ball lying on the floor has ended it), whose serve it was, and how
//    many touches in a row its side has used, by the court's touch rule;
//  - plan: while the ball is on its way to the own side, it asks the planner
//    (AiPlanner) for the best way to meet it, keeps that plan, refines it
//    every few ticks and makes it afresh when the ball surprises it;
//  - act: it walks towards the plan's place, jumps when the plan says, and
//    otherwise waits where the other side's shots have been coming down
//    (AiReadyPlace; the middle of its half at first). With no rally running it
//    walks into its serve zone and asks to serve; when the request does not
//    take it has found out that the other side serves and goes to wait.
//
// How well it plays is its strength (AiTuning's value sets): how late it
// reacts, how far off its estimate of the ball's flight is, how often it
// misjudges a ball and how much of its plan it uses. Every strength sees,
// presses and moves the same; the errors are drawn from the match's random
// source.
//
// One thing the observations cannot say comes from the seat it is given:
// which half it plays on, so that "towards the net" becomes the Left or the
// Right key, and which way the court's frames are mirrored in its own frame
// (AiBlobShape's handedness). The decision procedure itself is the same on
// both sides: mirrored courts give mirrored inputs.
#pragma once

#include "match/ai/AiCourtModel.h"
#include "match/ai/AiPlan.h"
#include "match/ai/AiPlanner.h"
#include "match/ai/AiReadyPlace.h"
#include "match/ai/Seat.h"

namespace ai {
// The inputs in the own frame: towards the net or away from it.
struct OwnInputs {
    bool back = false;
    bool forward = false;
    bool jump = false;
    bool serve = false;
};

class AiController : public Seat {
public:
    // The computer opponent playing side `side` (0 left, 1 right) at
    // `strength`.
    explicit AiController(int side = 0, AiTuning::Strength strength = AiTuning::Strength::Champion);
    AiController(const AiController &) = delete;
    AiController &operator=(const AiController &) = delete;

    // One tick: the decision, turned into the side's keys.
    court::SideInput decide(const court::Observations &o, court::MatchRandom &random) override;
    // One tick's decision in the own frame.
    OwnInputs decideOwn(const court::Observations &o, court::MatchRandom &random);
    // Forget everything seen (a new match).
    void reset() override;
    // The match's rules: its touches, jumps and the other side's slower
    // ball enter its predictions.
    void setRules(const court::MatchRules &rules) override { model_.setRules(rules); }
    Handedness handedness() const { return model_.handedness(); }
    AiTuning::Strength strength() const { return strength_; }
    // The opponent misjudges a ball now and then and, below Champion,
    // estimates every ball a little off (numbers drawn from the match's
    // random source); tests switch both off to have its play depend
    // on the court alone. On unless switched off.
    void setMisjudging(bool on) { misjudging_ = on; }

    // What it believes (tests and the simulator's figures).
    bool rallyRunning() const { return live_; }
    int touchesUsed() const { return lastToucherMe_ ? touches_ : 0; }
    bool hasPlan() const { return havePlan_; }
    const AiPlan &plan() const { return plan_; }
    long plansJudged() const { return planner_.plansJudged(); }
    // Steps simulated by its planner so far.
    long planningWork() const { return planner_.workDone(); }
    // Ticks in which the own blob touched the ball as the model foresaw it,
    // and in which it touched it otherwise (the model's misses).
    long touchesForeseen() const { return foreseen_; }
    long touchesUnforeseen() const { return unforeseen_; }

private:
    // What the observations say, in the own frame.
    struct View {
        int ownX = 0;
        int ownY = 0;
        int otherX = 0;
        int otherY = 0;
        BallState ball;
    };
    // What happened to the ball in the last tick.
    enum class BallNews {
        FIRST_LOOK,
        FLEW,
        OWN_TOUCH,
        SERVED,
        OTHER_TOUCH,
        OWN_TOUCH_UNFORESEEN,
        UNEXPLAINED
    };
    View read(const court::Observations &o) const;
    BallNews explain(const View &v, BallState &seen) const;
    void follow(const View &v);
    void followBlob(const View &v);
    void followBall(const View &v);
    void ownTouch();
    void react();
    // Forget the plan and any search for one.
    void dropPlan();
    void noteShot(const BallState &shot);
    OwnInputs serveOrWait(const View &v);
    OwnInputs play(const View &v, court::MatchRandom &random);
    OwnInputs walkTo(int x, int ownX) const;
    int drawMisjudgement(court::MatchRandom &random) const;
    bool matches(const BallState &seen, const BallState &expected) const;

    AiTuning::Strength strength_;
    const AiTuning::StrengthValues &values_;
    AiCourtModel model_;
    AiPlanner planner_;
    AiReadyPlace ready_;
    bool have_ = false;
    long tick_ = 0;
    // The own blob as the model carries it (vertical speed and wobble are
    // not observed), and as it should stand after this tick's move.
    BlobState blob_;
    BlobState expectedBlob_;
    OwnInputs last_;
    // The ball as seen last tick, with what the model knows of it.
    BallState ball_;
    bool live_ = false;
    // The surprise of this tick: the ball did not fly as foreseen.
    bool surprised_ = false;
    // The court's touch rule from the own side's view.
    int touches_ = 0;
    bool lastToucherMe_ = false;
    bool touchingNow_ = false;
    // The plan being carried out, made at tick planTick_.
    bool havePlan_ = false;
    AiPlan plan_;
    long planTick_ = 0;
    // The search for a fresh plan began at this tick.
    long searchTick_ = 0;
    // Until this tick it still reacts to the other side's last touch.
    long reactUntil_ = 0;
    // How far it misjudges the ball now coming (pixels, own frame).
    int misjudge_ = 0;
    // Serving: ticks spent asking in the zone, and whether it found out
    // that the other side serves.
    int serveTicks_ = 0;
    bool refused_ = false;
    long foreseen_ = 0;
    long unforeseen_ = 0;
    // Ticks the ball has lain still without anybody serving.
    int stillTicks_ = 0;
    bool misjudging_ = true;
};
} // namespace ai
