// Tuning constants of the computer opponent: what it believes about the
// figures' shapes, how far and how finely it searches for a shot, and how it
// weighs the outcomes. Each value carries its unit and the reason for it.
//
// The opponent knows the court's physics from MatchTuning (gravity, drag,
// bounce, walls, net, floor); what it cannot see, the exact pixels of the
// blob and the ball, it models here as the shapes the game's content draws:
// a jelly dome over a flat base that squashes and stretches through ten
// wobble frames, and a round ball. Positions are pixels in the opponent's
// own frame (it always thinks of itself as the left player: its half is
// x < 400, the net lies to its right), times are ticks of 20 ms.
#pragma once

namespace AiTuning {
// --- The shapes it believes in (pixels) ---
// The ball's frame is a square of this size; its disc fills it.
constexpr int ballSize = 55;
constexpr double ballRadius = 27.5; // the disc fills the frame
// A blob's frame, and where its silhouette sits in it: the base on the
// bottom row, the dome centred on the frame's middle column.
constexpr int blobFrameW = 75;
constexpr int blobFrameH = 116;
constexpr double blobRestHeight = 103.0; // from the base to the top of the dome at rest
constexpr double blobRestHalfWidth = 32.0;
// The widest row sits this far up the body (fraction of the height); the
// dome above it is a superellipse of this exponent, the base below it a
// flatter one, so the blob stands on a broad foot.
constexpr double blobWaist = 0.34;
constexpr double blobDomePower = 2.3;
constexpr double blobBasePower = 4.0;
// The wobble: the height changes by at most this fraction over 1.25 cycles
// from frame 0 to frame 9, and a squash widens the foot more than the top.
constexpr double blobWobble = 0.085;
constexpr double blobWobbleTurns = 1.25;
constexpr double blobBulge = 0.6;
constexpr int blobFrames = 10;

// --- Seeing the court ---
// A ball observed further than this from where the model put it (pixels),
// or with a speed or direction this different (pixels per tick, radians),
// was touched, served or bounced in a way the free flight did not foresee:
// the plan is made afresh. (A pixel of slack: the right player's direction
// comes mirrored, and the mirror rounds.)
constexpr int surprisePixels = 1;
constexpr float surpriseSpeed = 0.05f;
constexpr float surpriseAngle = 0.02f;
// A ball that moved further than this in one tick and flies at the speed a
// serve has one tick after its launch (28 pixels per tick less a tick of
// gravity and drag: 26.84) was served (pixels, pixels per tick). Both sides
// look at the court at the start of a tick, so a serve is always seen a
// tick after its launch.
constexpr int teleportPixels = 45;
constexpr float serveSpeedLow = 26.5f;
constexpr float serveSpeedHigh = 27.2f;

// --- Planning a shot ---
// How far ahead the ball's flight is followed (ticks): a serve's toss falls
// back in about 70 ticks, the highest lobs in about 100.
constexpr int horizon = 150;
// The outcome of a hit is followed this long (ticks) before it is judged
// from where the ball is.
constexpr int outcomeHorizon = 160;
// Candidate places to stand: every walking step (6 pixels) within this many
// steps of where the blob is.
constexpr int maxSteps = 60;
// Candidate jump starts: from this many ticks before the ball comes within
// a touch of the place (a full jump rises for about 25 ticks) until it has
// passed.
constexpr int jumpLead = 30;
// Jump starts are tried every this many ticks in the wide search (the
// refinement then tries every tick around the best).
constexpr int jumpAtStep = 2;
// How long the jump key is held (ticks): a hop, a low, a middle and the full
// jump (the push stops after about 8 ticks, above the 90-pixel band).
constexpr int jumpHolds[] = {1, 3, 5, 9};
// The highest a ball centre can be touched (screen y): a full jump lifts the
// blob's centre to about y 197, and a ball touches it up to 86 pixels above.
constexpr int highestReach = 100;
// After the first touch the blob goes on with its plan for this many ticks
// (a ball rolling over it is touched again); then the ball is followed free.
constexpr int touchFollowTicks = 8;
// A plan's worth is blended with the worst of its neighbours by this weight.
constexpr double neighbourWeight = 0.5;
// A plan is made again at most every this many ticks while nothing
// surprising happens: the blob's wobble changes its shape, and the
// model's small errors grow with the time to the contact.
constexpr int replanEvery = 6;
// A fresh plan's wide search judges plans worth at most this many simulated
// steps (a blob's or a ball's tick on the model, 10 to 25 ns each; a plan is
// charged the most it can cost) in one tick and goes on in the next: so
// that no decision takes more than a couple of milliseconds, while small
// searches still end in their first tick.
constexpr long searchWorkPerTick = 50000;
// A new plan replaces the one being followed only when it is better by this
// much (score points): the blob does not swap between near-equal plans and
// so does not dither around its target.
constexpr double switchMargin = 4.0;

// --- Judging an outcome (score points) ---
// The ball lands on the other side.
constexpr double scoreOver = 100.0;
// ... worth up to this much more the harder it is for the other blob to
// reach: nothing when it could still reach the ball with this much to spare
// (pixels of walking or jumping), all of it when it cannot reach it at all.
constexpr double killWorth = 60.0;
constexpr double easeScale = 400.0;
// A ball the other blob can meet within this far of the net (pixels) and
// above this height (screen y) it can drive flat into the own back corner:
// worth this much less.
constexpr int volleyBand = 110;
constexpr int volleyHeight = 300;
constexpr double volleyCost = 12.0;
// The ball should clear the net top by a margin (pixels): the shapes are
// only modelled, so a ball that scrapes the net may well hit it.
constexpr double netClearanceWanted = 14.0;
constexpr double netClearanceWorth = 1.2;
// A ball kept on the own side for another touch: worth up to this much when
// it comes down in the attacking band this far from the net (pixels), and at
// least this share of it wherever it comes down.
constexpr double scoreSet = 55.0;
constexpr double setFloor = 0.3;
constexpr double setBandNear = 60.0;
constexpr double setBandFar = 180.0;
// Outside the band a set is worth less, to nothing this far beyond it
// (pixels); it should give the blob this long to get under it (ticks).
constexpr double setBandFade = 150.0;
constexpr double setTimeWanted = 30.0;
// A set "comes down" where it falls through this height (screen y): about
// where a standing blob meets it.
constexpr int setFallY = 380;
// The ball falls on the own side with no touch left, or is left untouched.
constexpr double scoreLost = -100.0;
// A lost ball is chased all the same: a plan loses this much per step its
// place lies from where the ball comes down.
constexpr double chaseWorth = 0.5;
// The ball is still in the air on the own side when the outcome horizon ends.
constexpr double scoreUnknown = 0.0;
// Preferences between plans of equal outcome: stand still rather than jump,
// walk less rather than more (score points per tick of jumping and per step).
constexpr double jumpCost = 0.6;
constexpr double stepCost = 0.05;

// --- Human error ---
// After the other side touches or serves the ball, the blob goes on as it
// was for a strength's reaction time before it plans (Champion: 8 ticks,
// 160 ms, a quick person's reaction), and it expects the other side to need
// this long (ticks).
constexpr int otherReactionTicks = 8;
// A person misjudges a ball now and then; so does the opponent, by the
// match's seeded random numbers (so a seed plays the same match each time):
// for a strength's share of balls (per mille) it sees the ball's flight
// shifted sideways by between two distances (pixels), and plans its touch
// for that flight. Without it two computer players return everything and a
// rally between them never ends.

// --- Strengths ---
// How well the opponent plays is set by what a person lacks, never by
// cheating or by slowing the blob: every strength sees the same eight
// observations, presses the same four inputs and moves the same blob. A
// weaker player reacts later, estimates where the ball comes down less
// precisely, misjudges more balls, and uses less of what it could plan: a
// beginner only tries to get the ball back over the net, a champion sets
// the ball up near the net and places its shot where the other blob cannot
// reach it. Players choose one in the player editor; the player file keeps
// it in a record's reserved byte.
enum class Strength { Beginner, Club, Champion };

struct StrengthValues {
    // Ticks after the other side's touch or serve before the blob plans.
    int reactionTicks;
    // Every new ball is seen shifted sideways by up to this much either way
    // (pixels, uniformly drawn; 0: the landing is estimated exactly).
    int estimateError;
    // Balls in a thousand seen shifted further, by between the two distances
    // (pixels): the occasional plain misjudgement.
    int misjudgePerMille;
    int misjudgeLeast;
    int misjudgeMost;
    // How much of the plan it uses (fractions of the full worth, 0 to 1):
    // a set for a later touch (0: a set is only the last resort, better
    // than losing the ball but never chosen over a ball sent straight back),
    // and a shot placed out of the other blob's reach (0: any ball over the
    // net will do).
    double setUse;
    double aimUse;
};

// A person new to the game: a slow reaction (500 ms), the landing guessed
// within two thirds of a blob's reach (45 pixels of the 64 at which it can
// touch the ball at all), every other ball misjudged by a further 30 to 70
// pixels; every ball goes straight back over the net. It still returns most
// balls it reaches, but gets only about one serve in three over the net;
// against the human-like script it wins about half of its matches (the
// estimate's error is what sets that share: at 50 pixels it falls to about
// two in five, at 60 to one in four).
constexpr StrengthValues beginner{25, 45, 500, 30, 70, 0.0, 0.0};
// A player of some practice: a reaction of 240 ms, the landing guessed
// within a walking step or two, one ball in four misjudged; it sets up now
// and then and places its shots half as keenly as a champion.
constexpr StrengthValues club{12, 10, 250, 10, 30, 0.5, 0.5};
// The strongest opponent: a quick person's reaction (160 ms), the landing
// estimated exactly but for one ball in four misjudged by 8 to 24 pixels;
// it uses its whole plan.
constexpr StrengthValues champion{8, 0, 250, 8, 24, 1.0, 1.0};

constexpr const StrengthValues &valuesOf(Strength s) {
    return s == Strength::Beginner ? beginner : (s == Strength::Club ? club : champion);
}

// --- Standing ready ---
// With the ball on the other side the blob waits this far from the net
// (pixels), in the middle of its half: most returns land within a second's
// walk of it.
constexpr int readyDistance = 190;
// It remembers where the other side's last this many shots came down, and
// waits where it could have reached the most of them once it has seen this
// many; a shot counts as reached when the blob gets this near it (pixels:
// well inside the 65 pixels at which it can touch the ball at all). A place
// further from the middle needs this many more shots reached per pixel.
constexpr int readyMemory = 40;
constexpr int readyShotsNeeded = 8;
constexpr int readyReach = 40;
constexpr double readyMiddlePull = 0.01;
// The blob is close enough to a place when within half a step (pixels).
constexpr int closeEnough = 3;

// --- Serving ---
// The serve zone begins this far from the net (pixels: the outer quarter of
// an 800-pixel court); the blob serves from a little further out.
constexpr int serveZone = 200;
constexpr int serveDistance = 206;
// Serve requests are pressed this many ticks in the zone before the blob
// concludes that the other side serves.
constexpr int serveTries = 8;
// When the ball has lain still this long (ticks, 10 s) after the blob found that
// the other side serves and nobody has served, it tries again: its picture
// of the last rally may have been wrong.
constexpr int serveRetryTicks = 500;
} // namespace AiTuning
