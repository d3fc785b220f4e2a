// MatchDialog: construction, the tick of play and its repaint, sounds and
// scores, the questions and notices, and the run.
#include "match/screen/MatchDialog.h"

#include "gui/core/Gui.h"
#include "gui/core/Font.h"
#include "gui/core/LoopInput.h"
#include "gui/core/Timer.h"
#include "gui/windows/MessageBox.h"
#include "match/court/MatchTuning.h"
#include "match/court/Observations.h"
#include "match/net/NetTuning.h"
#include "match/screen/GameData.h"
#include "match/screen/KeyboardSeat.h"
#include "match/screen/ScreenTuning.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace matchscreen {
namespace {
using namespace ScreenTuning;

const char *const MATCH_MUSIC = "music/Maya.s3m";
const char *const SOUND_EFFECTS = "sfx.dat";
constexpr int ALIGN_LEFT = 0;
constexpr int ALIGN_RIGHT = 1;
// Music repeat mode 1: the match tune starts again when it ends.
constexpr int REPEAT_PIECE = 1;

// Label layout along the top edge (x, y, w, h; a negative x counts from the
// right edge); run() fits widths and heights to the match font.
constexpr int LABEL_Y = 8;
constexpr int LABEL_H = 32;
constexpr int NAME_W = 200;
constexpr int SCORE_LEFT_X = 220;
constexpr int SCORE_RIGHT_X = -320;
constexpr int SCORE_W = 100;
// The network read-out: one line of the small font in the top-left corner,
// under the left name, where the sky is empty but for the ball.
constexpr int READOUT_X = 8;
constexpr int READOUT_Y = LABEL_Y + LABEL_H + 4;
constexpr int READOUT_W = 300;
constexpr int READOUT_H = 16;
// The rules line: the small font, centred under the scores, below the
// read-out's line (the two never cover each other).
constexpr int RULES_X = 200;
constexpr int RULES_Y = READOUT_Y + READOUT_H + 2;
constexpr int RULES_W = 400;
constexpr int RULES_H = 16;
constexpr int ALIGN_CENTRE = 2;
// A match tick lasts this many milliseconds divided by the speed in
// percent: 2000 / 100 = 20 ms at 100 % (50 ticks a second), 2000 / 150 ms
// at 150 %.
constexpr long long TICK_MS_TIMES_PERCENT =
    1000LL * court::RulesTuning::classicSpeed / court::RulesTuning::ticksPerSecondAtFull;
// The lines the players write: three rows under the rules line, the
// writer's name right-aligned in a column of its own and the text after
// it (80 characters of the small font fit the row), and the open line
// under them.
constexpr int CHAT_NAME_X = 10;
constexpr int CHAT_NAME_W = 140;
constexpr int CHAT_TEXT_X = CHAT_NAME_X + CHAT_NAME_W + 6;
constexpr int CHAT_TEXT_W = 640;
constexpr int CHAT_Y = RULES_Y + RULES_H + 4;
constexpr int CHAT_H = 16;
constexpr int LINE_Y = CHAT_Y + MatchDialog::chatRows * CHAT_H + 4;
// A line is shown this long (ms), and quick phrases go out at most this
// often (ms): a function key mashed sends one, not a screenful.
constexpr int CHAT_SHOWN_MS = 5000;
constexpr int PHRASE_SPACING_MS = 1000;
const char *const PHRASES[MatchDialog::phraseCount] = {"Good game!", "Nice shot!", "Well played",
                                                         "Oops"};
// The pace falls behind the clock by at most this many ticks (slot ticks
// that came late are each still one tick); after a longer hold-up the pace
// starts afresh from the moment it noticed.
constexpr int MOST_TICKS_BEHIND = 5;
// The read-out's figures are renewed this often (ms): a number that
// changes every tick cannot be read.
constexpr int READOUT_PERIOD_MS = 1000;

// The area of (x1, y1)-(x2, y2) inside a w x h screen.
long long clippedArea(int x1, int y1, int x2, int y2, int w, int h) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, w);
    y2 = std::min(y2, h);
    if (x2 <= x1 || y2 <= y1) {
        return 0;
    }
    return static_cast<long long>(x2 - x1) * (y2 - y1);
}
} // namespace

MatchDialog::MatchDialog(session::MatchSession &session, const MatchSide &left,
                         const MatchSide &right)
    : Dialog(matchWidgets),
      session_(session), looks_{left.look, right.look}, keys_{left.keys, right.keys},
      ballSprite_(ballFrames, MatchTuning::ballFrameCount),
      blobSprites_{Sprite(leftBlobFrames, MatchTuning::blobFrameCount),
                   Sprite(rightBlobFrames, MatchTuning::blobFrameCount)} {
    layOutLabels();
    music.addFile(MATCH_MUSIC, -1);
    music.setRepeatMode(REPEAT_PIECE);
    add(background);
    add(nameLeft);
    add(nameRight);
    add(scoreLeft);
    add(scoreRight);
    add(readout);
    add(rulesLine);
    for (int r = 0; r < chatRows; ++r) {
        add(chatName[r]);
        add(chatText[r]);
    }
    add(lineName);
    add(lineEntry);
    add(music);
    add(*this);
    loadSounds();
    escapeCloses = 0;
    // The seats read the pads themselves; the toolkit's pad-as-arrow-keys
    // would only slow the loop while a pad is held.
    joystickKeys = 0;
}

MatchDialog::~MatchDialog() = default;

void MatchDialog::layOutLabels() {
    nameLeft.setup(0, LABEL_Y, NAME_W, LABEL_H, 0, 0, looks_[0].name.c_str(), ALIGN_RIGHT);
    nameRight.setup(-NAME_W, LABEL_Y, NAME_W, LABEL_H, 0, 0, looks_[1].name.c_str(), ALIGN_LEFT);
    scoreLeft.setup(SCORE_LEFT_X, LABEL_Y, SCORE_W, LABEL_H, 0, 0, "0", ALIGN_LEFT);
    scoreRight.setup(SCORE_RIGHT_X, LABEL_Y, SCORE_W, LABEL_H, 0, 0, "0", ALIGN_RIGHT);
    readout.setup(READOUT_X, READOUT_Y, READOUT_W, READOUT_H, 0, 0, "", ALIGN_LEFT);
    rulesLine.setup(RULES_X, RULES_Y, RULES_W, RULES_H, 0, 0, "", ALIGN_CENTRE);
    for (int r = 0; r < chatRows; ++r) {
        const int y = CHAT_Y + r * CHAT_H;
        chatName[r].setup(CHAT_NAME_X, y, CHAT_NAME_W, CHAT_H, 0, 0, "", ALIGN_RIGHT);
        chatText[r].setup(CHAT_TEXT_X, y, CHAT_TEXT_W, CHAT_H, 0, 0, "", ALIGN_LEFT);
    }
    lineName.setup(CHAT_NAME_X, LINE_Y, CHAT_NAME_W, CHAT_H, 0, 0, "", ALIGN_RIGHT);
    lineEntry.setup(CHAT_TEXT_X, LINE_Y, CHAT_TEXT_W, CHAT_H, 0, 0, "", ALIGN_LEFT);
}

void MatchDialog::playBy(const court::MatchRules &rules) {
    speedPercent_ = rules.speedPercent > 0 ? rules.speedPercent : court::RulesTuning::classicSpeed;
    rulesText_ = court::rulesSummary(rules, looks_[0].name, looks_[1].name);
    rulesLine.setText(rulesText_.c_str());
}

void MatchDialog::startPace() {
    stopPace();
    if (speedPercent_ == court::RulesTuning::classicSpeed) {
        return;
    }
    // The longest whole period below the match's: a slot tick comes a
    // little more often than a tick is due, so a slot tick that came late
    // is made up for by the next ones.
    const int period = std::max(1, static_cast<int>((TICK_MS_TIMES_PERCENT - 1) / speedPercent_));
    paceSlot_ = Timer::install(period);
    restartPaceClock();
}

void MatchDialog::stopPace() {
    if (paceSlot_ >= 0) {
        Timer::remove(paceSlot_);
        paceSlot_ = -1;
    }
}

void MatchDialog::restartPaceClock() {
    paceStartMs_ = gui::input().clockMs();
    pacePlayed_ = 0;
}

void MatchDialog::onTimer(int slot) {
    if (slot != paceSlot_ || paceSlot_ < 0) {
        Dialog::onTimer(slot);
        return;
    }
    if (paused_ || isClosing()) {
        return;
    }
    // The ticks due by the clock: the first at once, then one every
    // TICK_MS_TIMES_PERCENT / speed ms. A slot tick plays one of them at most, so each
    // picture moves the court by one tick; slot ticks that come early (the
    // slot's period is a little short) or that were counted while the match
    // was held up find none due.
    const long long due =
        (gui::input().clockMs() - paceStartMs_) * speedPercent_ / TICK_MS_TIMES_PERCENT + 1;
    if (due - pacePlayed_ > MOST_TICKS_BEHIND) {
        // Held up longer than a few ticks (a busy machine): the match goes
        // on from here rather than racing to catch up.
        restartPaceClock();
    } else if (pacePlayed_ >= due) {
        return;
    }
    ++pacePlayed_;
    playTick();
    if (!isClosing()) {
        flush();
    }
}

void MatchDialog::loadSounds() {
    if (Skin *s = skin()) {
        gamedata::loadSounds(s, SOUND_EFFECTS);
    }
}

void MatchDialog::setSkin(Skin *s) {
    Dialog::setSkin(s);
    for (Label *l : {&nameLeft, &scoreLeft, &nameRight, &scoreRight}) {
        l->setFontIndex(matchFont, STATE_NORMAL);
        l->setFontColor(-1, -1, STATE_NORMAL);
    }
    readout.setFontColor(makecol(255, 255, 255), -1, STATE_NORMAL);
    // Dark blue: quiet on the sky, readable over a cloud.
    rulesLine.setFontColor(makecol(20, 40, 90), -1, STATE_NORMAL);
    for (Label &l : chatText) {
        l.setFontColor(makecol(20, 40, 90), -1, STATE_NORMAL);
    }
    lineEntry.setFontColor(makecol(20, 40, 90), -1, STATE_NORMAL);
}

// Each name sits 16 pixels outside its score; a score is as wide as "29".
void MatchDialog::fitLabels() {
    Font *f = skin() ? skin()->font(matchFont) : nullptr;
    if (!f) {
        return;
    }
    int h = f->height();
    int scoreW = f->textLength(widestScore);
    nameLeft.setWidth(f->textLength(looks_[0].name.c_str()));
    nameLeft.setX(scoreLeft.x() - nameLeft.w() - nameGap);
    nameLeft.setHeight(h);
    scoreLeft.setWidth(scoreW);
    scoreLeft.setHeight(h);
    nameRight.setWidth(f->textLength(looks_[1].name.c_str()));
    scoreRight.setWidth(scoreW);
    nameRight.setX(scoreRight.x() + scoreRight.w() + nameGap);
    nameRight.setHeight(h);
    scoreRight.setHeight(h);
}

// A new match: the session from its start, the keyboard seats afresh, the
// blobs in their players' colours, the scores at 0.
void MatchDialog::beginMatch() {
    session_.begin();
    for (ai::Seat *seat : keys_) {
        if (seat) {
            seat->reset();
        }
    }
    const court::Court &c = court();
    Skin *s = skin();
    for (int side = 0; side < 2; ++side) {
        const court::PlayerLook &l = looks_[side];
        gamedata::tintBlobFrames(s, side, l.red, l.green, l.blue);
        blobSprites_[side].reset(s, c.blobs[side].x, c.blobs[side].y);
    }
    ballSprite_.reset(s, c.ball.x, c.ball.y);
    markerX_ = NO_MARKER;
    scoreLeft.setNumber(0, 1);
    scoreRight.setNumber(0, 1);
    scoresShown_[0] = 0;
    scoresShown_[1] = 0;
    decided_ = false;
    // An Escape held since before the match asks nothing until let go.
    escapeLatched_ = gui::input().held(KEY_ESC);
    escapePresses_ = gui::input().presses(KEY_ESC);
}

bool MatchDialog::run(int soundVolume, int musicVolume) {
    beginMatch();
    fitLabels();
    resume();
    gui::volume = std::clamp(soundVolume, 0, 255);
    music.setVolume(musicVolume);
    music.next();
    music.play(-1);
    startPace();
    execute(nullptr);
    stopPace();
    music.stop();
    // What was typed during play stays here: not in the menu.
    gui::input().discardTyped();
    return finished_;
}

void MatchDialog::beginWithoutLoop() {
    beginMatch();
    resume();
}

void MatchDialog::beginAsRun() {
    setSkin(skin()); // the labels' match font, as a run gives them
    beginMatch();
    fitLabels();
    resume();
}

void MatchDialog::pause() {
    paused_ = true;
    showMouse();
}

void MatchDialog::resume() {
    if (pointerInPlay()) {
        showMouse();
    } else {
        hideMouse();
    }
    paused_ = false;
    // The time the match was held up is not made up for.
    restartPaceClock();
}

bool MatchDialog::escapeAsks() {
    const unsigned presses = gui::input().presses(KEY_ESC);
    const bool tapped = presses != escapePresses_;
    escapePresses_ = presses;
    const bool held = gui::input().held(KEY_ESC);
    if (escapeLatched_ && (!held || tapped)) {
        escapeLatched_ = false;
    }
    return tapped || (held && !escapeLatched_);
}

int64_t MatchDialog::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void MatchDialog::setReadout(bool shown, int key, const std::string &path) {
    readoutShown_ = shown;
    readoutKey_ = key;
    readoutPath_ = path;
    readoutPresses_ = key ? gui::input().presses(key) : 0;
    readoutAtMs_ = -1;
}

std::string MatchDialog::readoutText(int roundTripMs, const std::string &path,
                                     double rollbacksPerSecond) {
    char text[96];
    std::snprintf(text, sizeof text, "%d ms, %s, %.1f rollbacks/s", roundTripMs, path.c_str(),
                  rollbacksPerSecond);
    return text;
}

void MatchDialog::showReadout(const std::string &text) {
    if (text == readoutShownText_) {
        return;
    }
    restoreUnder(readout);
    readout.setText(text.c_str());
    readoutShownText_ = text;
}

void MatchDialog::serveReadout(int64_t now) {
    session::LinkFigures f;
    if (!session_.linkFigures(f)) {
        return;
    }
    if (readoutKey_) {
        const unsigned presses = gui::input().presses(readoutKey_);
        if (presses != readoutPresses_) {
            // However often it was pressed since the last tick, each press
            // switches it.
            if ((presses - readoutPresses_) % 2 != 0) {
                readoutShown_ = !readoutShown_;
                readoutAtMs_ = -1;
            }
            readoutPresses_ = presses;
        }
    }
    if (readoutAtMs_ >= 0 && now - readoutAtMs_ < READOUT_PERIOD_MS) {
        return;
    }
    if (readoutAtMs_ >= 0) {
        rollbacksPerSecond_ = static_cast<double>(f.rollbacks - readoutRollbacks_) * 1000.0 /
                              static_cast<double>(now - readoutAtMs_);
    }
    readoutAtMs_ = now;
    readoutRollbacks_ = f.rollbacks;
    showReadout(readoutShown_ ? readoutText(f.roundTripMs, readoutPath_, rollbacksPerSecond_) : "");
}

void MatchDialog::onTick() {
    // The line first: the Escape that closes it is taken there and asks
    // nothing below.
    if (!paused_) {
        serveChat(nowMs());
    } else {
        forgetChatKeys();
    }
    // Looked at on every tick, paused or not, so that a press that
    // answered a question does not ask again afterwards.
    const bool escape = escapeAsks();
    serveReadout(nowMs());
    if (paused_) {
        session_.idle(nowMs());
        return;
    }
    if (escape) {
        switch (session_.escapeRule()) {
        case session::EscapeRule::LEAVE:
            endUndecided();
            return;
        case session::EscapeRule::ASK:
            askQuit();
            return;
        case session::EscapeRule::IGNORE:
            break;
        }
    }
    if (pacedBySlot()) {
        return; // the match's slot plays the ticks
    }
    playTick();
}

session::LocalInputs MatchDialog::readKeys() {
    session::LocalInputs in;
    for (int side = 0; side < 2; ++side) {
        if (keys_[side] && session_.playedByKeys(side)) {
            in.side[side] = keys_[side]->decide(court::observe(court(), side), unusedRandom_);
            if (lineOpen_) {
                // The keys go into the line, not to the blob (the seat has
                // looked at them all the same, so nothing typed is played
                // once the line closes).
                in.side[side] = court::SideInput();
            }
        }
    }
    return in;
}

void MatchDialog::playTick() {
    present(session_.tick(readKeys(), nowMs()));
    switch (session_.outcome()) {
    case session::Outcome::DECIDED:
        gameOver();
        break;
    case session::Outcome::ENDED: {
        const char *why = session_.endText();
        if (why && *why) {
            pause();
            gui::input().discardTyped();
            announceEnd(why);
        }
        endUndecided();
        break;
    }
    case session::Outcome::RUNNING:
        break;
    }
}

void MatchDialog::present(const session::TickResult &r) {
    if (r.stepped) {
        playSounds(r.events);
    }
    showScores();
    repaint();
}

void MatchDialog::endUndecided() {
    finished_ = false;
    close();
}

void MatchDialog::showScores() {
    const court::Court &c = court();
    if (c.blobs[0].score != scoresShown_[0]) {
        showScore(scoreLeft, c.blobs[0].score);
    }
    if (c.blobs[1].score != scoresShown_[1]) {
        showScore(scoreRight, c.blobs[1].score);
    }
}

void MatchDialog::playSounds(const court::TickEvents &ev) {
    Skin *s = skin();
    if (!s) {
        return;
    }
    if (ev.jumped[0] || ev.jumped[1]) {
        s->playSample(sampleJump);
    }
    if (ev.hit) {
        s->playSample(sampleHit);
    }
    if (ev.net) {
        s->playSample(sampleNet);
    }
    if (ev.whistle) {
        s->playSample(sampleWhistle);
    }
}

void MatchDialog::restoreUnder(Widget &w) {
    background.restore(w.x(), w.y(), w.w(), w.h(), false);
}

void MatchDialog::restoreSprite(const Sprite &s) {
    background.restore(s.lastX() - (s.width() >> 1), s.lastY() - (s.height() >> 1), s.width(),
                       s.height(), false);
}

// Labels are redrawn when the ball's last rectangle may have covered them
// (from `first` to `last`, left to right), after the court under them was
// restored; the ball is drawn afterwards, so a label is never drawn over
// the ball.
bool MatchDialog::ballOver(const Label &first, const Label &last) const {
    const int b = ballSprite_.width() >> 1;
    const int px = ballSprite_.lastX();
    const int py = ballSprite_.lastY();
    return px >= first.x() - b && px <= last.right() + b && py >= first.y() - b &&
           py <= last.bottom() + b;
}

void MatchDialog::redrawLabels(std::initializer_list<Label *> labels) {
    for (Label *l : labels) {
        restoreUnder(*l);
    }
    for (Label *l : labels) {
        l->draw();
    }
}

ScreenArea MatchDialog::markerArea(int x) const {
    if (x == NO_MARKER) {
        return ScreenArea();
    }
    return {x - markerHalf, markerTop, x - markerHalf + markerSize, markerTop + markerSize};
}

void MatchDialog::request(const ScreenArea &a) {
    if (!a.empty()) {
        updateRect(a.x1, a.y1, a.x2, a.y2, TR_IMMEDIATE, 1, false);
    }
}

// One rectangle when joining the two copies less, else both.
void MatchDialog::requestEither(const ScreenArea &before, const ScreenArea &after) {
    ScreenArea joined = before.joinedWith(after);
    if (joined.area() < before.area() + after.area()) {
        request(joined);
    } else {
        request(before);
        request(after);
    }
}

void MatchDialog::figures(Shown out[3]) {
    const court::Court &c = court();
    out[0] = {&ballSprite_, c.ball.x, c.ball.y, court::ballFrameIndex(c.ball)};
    for (int side = 0; side < 2; ++side) {
        const court::BlobState &b = c.blobs[side];
        out[1 + side] = {&blobSprites_[side], b.x, b.y, court::blobFrameIndex(b)};
    }
}

void MatchDialog::repaint() {
    if (!canvas) {
        return;
    }
    Skin *s = skin();
    Shown shown[3];
    figures(shown);
    bool changed[3];
    ScreenArea before[3];
    for (int i = 0; i < 3; ++i) {
        changed[i] = shown[i].sprite->needsRepaint(shown[i].x, shown[i].y, shown[i].frame);
        before[i] = shown[i].sprite->paintedArea();
    }
    // The canvas: the court under the old rectangles and the old marker, the
    // new marker, the labels the ball passed over, the figures.
    for (const Shown &f : shown) {
        restoreSprite(*f.sprite);
    }
    background.restore(ballSprite_.lastX() - markerHalf, markerTop, markerSize, markerSize, false);
    const int ballX = court().ball.x;
    rectfill(canvas, ballX - markerHalf, markerTop, ballX + markerHalf, markerTop + markerSize - 1,
             makecol_depth(bitmap_color_depth(canvas), 255, 255, 255));
    if (ballOver(nameLeft, scoreLeft)) {
        redrawLabels({&scoreLeft, &nameLeft});
    }
    if (ballOver(scoreRight, nameRight)) {
        redrawLabels({&scoreRight, &nameRight});
    }
    if (!readoutShownText_.empty() && ballOver(readout, readout)) {
        redrawLabels({&readout});
    }
    if (!rulesText_.empty() && ballOver(rulesLine, rulesLine)) {
        redrawLabels({&rulesLine});
    }
    if (chatOnScreen_) {
        for (int r = 0; r < chatRows; ++r) {
            if (*chatName[r].text() && ballOver(chatName[r], chatText[r])) {
                redrawLabels({&chatName[r], &chatText[r]});
            }
        }
        if (lineOpen_ && ballOver(lineName, lineEntry)) {
            redrawLabels({&lineName, &lineEntry});
        }
    }
    for (const Shown &f : shown) {
        f.sprite->paint(canvas, s, f.x, f.y, f.frame);
    }
    // The screen: only the pixels that can have changed. Every old figure
    // pixel lies in its painted area and every new one in its new area; an
    // unchanged figure is painted over itself, and where a restore touched it
    // the restore belongs to a changed figure, whose areas are copied. The
    // labels redrawn above request their own boxes.
    for (int i = 0; i < 3; ++i) {
        if (changed[i]) {
            requestEither(before[i], shown[i].sprite->paintedArea());
        }
    }
    // The marker is painted every tick and a label drawn after it may have
    // covered its bottom row: its area is always copied (25 pixels).
    if (ballX != markerX_) {
        requestEither(markerArea(markerX_), markerArea(ballX));
        markerX_ = ballX;
    } else {
        request(markerArea(markerX_));
    }
}

void MatchDialog::draw() {
    // A full redraw paints the court over the marker; the figures go on top
    // of the widgets, the blobs first and then the ball.
    markerX_ = NO_MARKER;
    Dialog::draw();
    if (!canvas) {
        return;
    }
    Skin *s = skin();
    Shown shown[3];
    figures(shown);
    for (int i : {1, 2, 0}) {
        const Shown &f = shown[i];
        f.sprite->paint(canvas, s, f.x, f.y, f.frame);
        const int halfW = f.sprite->width() >> 1;
        const int halfH = f.sprite->height() >> 1;
        updateRect(f.x - halfW, f.y - halfH, f.x + halfW + 1, f.y + halfH, TR_IMMEDIATE, 1);
    }
}

void MatchDialog::showScore(Label &label, int score) {
    restoreUnder(label);
    label.setNumber(score, 1);
    scoresShown_[&label == &scoreLeft ? 0 : 1] = score;
}

void MatchDialog::gameOver() {
    if (decided_) {
        return;
    }
    decided_ = true;
    pause();
    char text[128];
    std::snprintf(text, sizeof text, "%s wins!",
                  looks_[court::winner(session_.result())].name.c_str());
    // Keys typed during play must not answer the notice: only a key
    // pressed after it opened does (one held since before waits for its
    // release, DialogCore).
    gui::input().discardTyped();
    announceWinner(text);
    finished_ = true;
    close();
}

void MatchDialog::askQuit() {
    pause();
    // The Escape press that asked must not also answer the question, nor
    // may keys typed during play; keys typed after it do.
    gui::input().dropTypedThrough(KEY_ESC);
    bool leave = confirmLeave();
    // The keys that answered the question (Return on a button) neither
    // open the line nor send a phrase.
    forgetChatKeys();
    escapeLatched_ = gui::input().held(KEY_ESC);
    escapePresses_ = gui::input().presses(KEY_ESC);
    if (leave) {
        session_.leave();
        endUndecided();
    } else {
        resume();
    }
}

void MatchDialog::announceWinner(const char *text) {
    MessageBox box("Alert");
    box.setMode(MB_OK);
    box.ask(text, this, "Game over", KEEP, KEEP);
}

void MatchDialog::announceEnd(const char *text) {
    MessageBox box("Alert");
    box.setMode(MB_OK);
    box.ask(text, this, "Network game", KEEP, KEEP);
}

bool MatchDialog::confirmLeave() {
    MessageBox box("Alert");
    return box.ask("Really exit?", this, "Exit", KEEP, KEEP);
}

void MatchDialog::flush() {
    if (counter_ && active && !rects.isEmpty()) {
        int w = Widget::w();
        int h = Widget::h();
        for (const DirtyRect *r : rects) {
            counter_->pixels += clippedArea(r->x1, r->y1, r->x2, r->y2, w, h);
            ++counter_->rects;
        }
        ++counter_->flushes;
    }
    if (screen) {
        Dialog::flush();
    } else {
        discardRects(); // drawn without a screen (tests, benchmarks)
    }
}

// --- The lines the players write ---

const char *MatchDialog::phrase(int i) {
    return i >= 0 && i < phraseCount ? PHRASES[i] : "";
}

MatchDialog::ChatKeys MatchDialog::chatKeysFor(const int storedKeys[4]) {
    ChatKeys k;
    k.line = KEY_ENTER;
    const int phrases[phraseCount] = {KEY_F5, KEY_F6, KEY_F7, KEY_F8};
    std::copy(phrases, phrases + phraseCount, k.phrases);
    for (int i = 0; i < 4; ++i) {
        const int used = storedKeys[i] != 0 ? allegroKey(storedKeys[i]) : 0;
        if (used <= 0) {
            continue;
        }
        if (used == k.line) {
            k.line = 0;
        }
        for (int &p : k.phrases) {
            if (p == used) {
                p = 0;
            }
        }
    }
    return k;
}

void MatchDialog::setChat(bool otherHidden, int lineKey, const int phraseKeys[4]) {
    chatHidden_ = otherHidden;
    lineKey_ = lineKey;
    linePresses_ = lineKey ? gui::input().presses(lineKey) : 0;
    for (int i = 0; i < phraseCount; ++i) {
        phraseKeys_[i] = phraseKeys ? phraseKeys[i] : 0;
        phrasePresses_[i] = phraseKeys_[i] ? gui::input().presses(phraseKeys_[i]) : 0;
    }
}

std::vector<std::string> MatchDialog::chatShown() const {
    std::vector<std::string> out;
    for (const ChatLine &l : lines_) {
        out.push_back(looks_[l.side].name + ": " + l.text);
    }
    return out;
}

bool MatchDialog::onXChar(int c) {
    if (!lineOpen_) {
        return false;
    }
    typeKey(c & 0xFF, c >> 8);
    return true;
}

void MatchDialog::serveChat(int64_t now) {
    if (!session_.chats()) {
        return;
    }
    gui::LoopInput &in = gui::input();
    // Escape closes the open line, a tap too short to type a character
    // as well.
    if (lineOpen_ && in.presses(KEY_ESC) != escapePresses_) {
        closeLine();
    }
    // Characters the loop has not offered yet (it offers one a pass).
    TypedKey k;
    while (lineOpen_ && in.nextTyped(&k)) {
        typeKey(k.ascii, k.scan);
    }
    if (lineKey_) {
        const unsigned presses = in.presses(lineKey_);
        if (presses != linePresses_) {
            linePresses_ = presses;
            // Only while the local player stands still: no rally runs, the
            // match goes on.
            if (!lineOpen_ && !court().ball.inPlay &&
                session_.outcome() == session::Outcome::RUNNING) {
                openLine();
            }
        }
    }
    for (int i = 0; i < phraseCount; ++i) {
        if (!phraseKeys_[i]) {
            continue;
        }
        const unsigned presses = in.presses(phraseKeys_[i]);
        if (presses == phrasePresses_[i]) {
            continue;
        }
        phrasePresses_[i] = presses;
        if (lastPhraseMs_ < 0 || now - lastPhraseMs_ >= PHRASE_SPACING_MS) {
            lastPhraseMs_ = now;
            sendLine(PHRASES[i], now);
        }
    }
    std::string text;
    while (session_.heard(text)) {
        if (!chatHidden_) {
            lines_.push_back({1 - session_.writerSide(), text, now + CHAT_SHOWN_MS});
        }
    }
    showChat(now);
}

void MatchDialog::forgetChatKeys() {
    gui::LoopInput &in = gui::input();
    if (lineKey_) {
        linePresses_ = in.presses(lineKey_);
    }
    for (int i = 0; i < phraseCount; ++i) {
        if (phraseKeys_[i]) {
            phrasePresses_[i] = in.presses(phraseKeys_[i]);
        }
    }
}

void MatchDialog::typeKey(int ascii, int scan) {
    if (scan == KEY_ESC || ascii == 27) {
        closeLine();
    } else if (scan == KEY_ENTER || scan == KEY_ENTER_PAD || ascii == '\r' || ascii == '\n') {
        const std::string text = lineText_;
        closeLine();
        sendLine(text, nowMs());
    } else if (scan == KEY_BACKSPACE || ascii == 8) {
        if (!lineText_.empty()) {
            lineText_.pop_back();
        }
    } else if (ascii >= 0x20 && ascii < 0x7F &&
               lineText_.size() < static_cast<size_t>(NetTuning::maxChatLength)) {
        lineText_ += static_cast<char>(ascii);
    }
}

void MatchDialog::openLine() {
    lineOpen_ = true;
    lineText_.clear();
    // What was typed before it opened (the Return that opened it, keys of
    // play) is not the line's.
    gui::input().discardTyped();
}

// Whatever closed the line (Return, Escape) has been used: the counts of
// its keys move on, and an Escape still held asks only once let go. The
// keys typed into the line are not played either: the keyboard seats look
// afresh (a key still held waits for its release).
void MatchDialog::closeLine() {
    lineOpen_ = false;
    lineText_.clear();
    for (int side = 0; side < 2; ++side) {
        if (keys_[side] && session_.playedByKeys(side)) {
            keys_[side]->reset();
        }
    }
    gui::LoopInput &in = gui::input();
    escapePresses_ = in.presses(KEY_ESC);
    escapeLatched_ = in.held(KEY_ESC);
    if (lineKey_) {
        linePresses_ = in.presses(lineKey_);
    }
}

void MatchDialog::sendLine(const std::string &text, int64_t now) {
    const std::string sent = session_.say(text);
    if (!sent.empty()) {
        lines_.push_back({session_.writerSide(), sent, now + CHAT_SHOWN_MS});
    }
}

void MatchDialog::setChatLabel(Label &l, const std::string &text) {
    if (text == l.text()) {
        return;
    }
    restoreUnder(l);
    l.setText(text.c_str());
}

void MatchDialog::showChat(int64_t now) {
    while (lines_.size() > static_cast<size_t>(chatRows)) {
        lines_.pop_front();
    }
    while (!lines_.empty() && lines_.front().untilMs <= now) {
        lines_.pop_front();
    }
    for (int r = 0; r < chatRows; ++r) {
        if (r < static_cast<int>(lines_.size())) {
            const ChatLine &line = lines_[r];
            const court::PlayerLook &look = looks_[line.side];
            const std::string name = look.name + ":";
            if (name != chatName[r].text()) {
                chatName[r].setFontColor(makecol(look.red, look.green, look.blue), -1,
                                         STATE_NORMAL);
            }
            setChatLabel(chatName[r], name);
            setChatLabel(chatText[r], line.text);
        } else {
            setChatLabel(chatName[r], "");
            setChatLabel(chatText[r], "");
        }
    }
    if (lineOpen_) {
        const court::PlayerLook &look = looks_[session_.writerSide()];
        lineName.setFontColor(makecol(look.red, look.green, look.blue), -1, STATE_NORMAL);
        setChatLabel(lineName, look.name + ":");
        setChatLabel(lineEntry, lineText_ + "_");
    } else {
        setChatLabel(lineName, "");
        setChatLabel(lineEntry, "");
    }
    chatOnScreen_ = !lines_.empty() || lineOpen_;
}

} // namespace matchscreen
