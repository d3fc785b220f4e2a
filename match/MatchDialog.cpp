// MatchDialog: construction, the per-tick step and repaint, notifications,
// the two questions and the run.
#include "match/MatchDialog.h"

#include "gui/core/Gui.h"
#include "gui/windows/Font.h"
#include "gui/windows/MessageBox.h"
#include "match/Ball.h"
#include "match/GameData.h"
#include "match/MatchTuning.h"
#include "match/Observations.h"
#include "match/Player.h"

#include <algorithm>
#include <cstdio>

namespace {
using namespace MatchTuning;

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

const char *nameOf(Player *p) {
    return p ? p->name() : "";
}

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

MatchDialog::MatchDialog(Player *left, Player *right, Ball *ball)
    : Dialog(matchWidgets), left_(left), right_(right), ball_(ball) {
    layOutLabels();
    if (left_) {
        left_->place(leftBlobStartX, blobStartY);
    }
    if (right_) {
        right_->place(rightBlobStartX, blobStartY);
    }
    if (ball_) {
        ball_->place(ballStartX, ballStartY);
    }
    music.addFile(MATCH_MUSIC, -1);
    music.setRepeatMode(REPEAT_PIECE);
    add(background);
    add(nameLeft);
    add(nameRight);
    add(scoreLeft);
    add(scoreRight);
    if (left_) {
        add(*left_);
    }
    if (right_) {
        add(*right_);
    }
    if (ball_) {
        add(*ball_);
    }
    add(music);
    add(*this);
    loadSounds();
    escapeCloses = 0;
}

// The borrowed figures outlive the dialog: the Dialog base gives them a
// private copy of their records when it goes.
MatchDialog::~MatchDialog() = default;

void MatchDialog::layOutLabels() {
    nameLeft.setup(0, LABEL_Y, NAME_W, LABEL_H, 0, 0, nameOf(left_), ALIGN_RIGHT);
    nameRight.setup(-NAME_W, LABEL_Y, NAME_W, LABEL_H, 0, 0, nameOf(right_), ALIGN_LEFT);
    scoreLeft.setup(SCORE_LEFT_X, LABEL_Y, SCORE_W, LABEL_H, 0, 0, "0", ALIGN_LEFT);
    scoreRight.setup(SCORE_RIGHT_X, LABEL_Y, SCORE_W, LABEL_H, 0, 0, "0", ALIGN_RIGHT);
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
}

// Each name sits 16 pixels outside its score; a score is as wide as "29".
void MatchDialog::fitLabels() {
    Font *f = skin() ? skin()->font(matchFont) : nullptr;
    if (!f) {
        return;
    }
    int h = f->height();
    int scoreW = f->textLength(widestScore);
    nameLeft.setWidth(f->textLength(nameLeft.text() ? nameLeft.text() : ""));
    nameLeft.setX(scoreLeft.x() - nameLeft.w() - nameGap);
    nameLeft.setHeight(h);
    scoreLeft.setWidth(scoreW);
    scoreLeft.setHeight(h);
    nameRight.setWidth(f->textLength(nameRight.text() ? nameRight.text() : ""));
    scoreRight.setWidth(scoreW);
    nameRight.setX(scoreRight.x() + scoreRight.w() + nameGap);
    nameRight.setHeight(h);
    scoreRight.setHeight(h);
}

bool MatchDialog::run(int soundVolume, int musicVolume) {
    fitLabels();
    decided_ = false;
    escapeLatched_ = false;
    resume();
    gui::volume = std::clamp(soundVolume, 0, 255);
    music.setVolume(musicVolume);
    music.next();
    music.play(-1);
    execute(nullptr);
    music.stop();
    return finished_;
}

void MatchDialog::beginWithoutLoop() {
    decided_ = false;
    escapeLatched_ = false;
    broadcast(MSG_START, 0);
    resume();
}

void MatchDialog::pause() {
    paused_ = true;
    showMouse();
}

void MatchDialog::resume() {
    hideMouse();
    paused_ = false;
}

void MatchDialog::onTick() {
    if (escapeLatched_ && !::key[KEY_ESC]) {
        escapeLatched_ = false;
    }
    if (paused_) {
        return;
    }
    advance();
    repaint();
}

void MatchDialog::advance() {
    if (!left_ || !right_ || !ball_) {
        return;
    }
    left_->control(observe(*left_, *right_, *ball_, false));
    left_->move();
    right_->control(observe(*right_, *left_, *ball_, true));
    right_->move();
    ball_->step(left_, right_);
}

void MatchDialog::restoreUnder(Widget &w) {
    background.restore(w.x(), w.y(), w.w(), w.h(), false);
}

void MatchDialog::restoreFigure(const Figure &f) {
    background.restore(f.prevX() - (f.w() >> 1), f.prevY() - (f.h() >> 1), f.w(), f.h(), false);
}

// The labels from `first` to `last` (left to right) are redrawn when the
// ball's previous rectangle may have covered them, after the court under
// them was restored; the ball is drawn afterwards, so a label is never drawn
// over the ball.
void MatchDialog::refreshLabelsUnderBall(Label &first, Label &last) {
    int b = ball_->w() >> 1;
    int px = ball_->prevX();
    int py = ball_->prevY();
    if (px < first.x() - b || px > last.right() + b || py < first.y() - b ||
        py > last.bottom() + b) {
        return;
    }
    Label &score = (&first == &nameLeft) ? scoreLeft : scoreRight;
    Label &name = (&first == &nameLeft) ? nameLeft : nameRight;
    restoreUnder(score);
    restoreUnder(name);
    score.draw();
    name.draw();
}

ScreenArea MatchDialog::markerArea(int x) const {
    if (x == NO_MARKER) {
        return ScreenArea();
    }
    return {x - markerHalf, markerTop, x - markerHalf + markerSize, markerTop + markerSize};
}

void MatchDialog::request(const ScreenArea &a) {
    if (!a.empty()) {
        updateRect(a.x1, a.y1, a.x2, a.y2, 0, 1, false);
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

void MatchDialog::repaint() {
    if (!canvas || !left_ || !right_ || !ball_) {
        return;
    }
    Figure *figures[] = {ball_, left_, right_};
    bool changed[3];
    ScreenArea before[3];
    for (int i = 0; i < 3; ++i) {
        changed[i] = figures[i]->needsRepaint();
        before[i] = figures[i]->paintedArea();
    }
    // The canvas: the court under the old rectangles and the old marker, the
    // new marker, the labels the ball passed over, the figures.
    for (Figure *f : figures) {
        restoreFigure(*f);
    }
    background.restore(ball_->prevX() - markerHalf, markerTop, markerSize, markerSize, false);
    rectfill(canvas, ball_->x() - markerHalf, markerTop, ball_->x() + markerHalf,
             markerTop + markerSize - 1, makecol_depth(bitmap_color_depth(canvas), 255, 255, 255));
    refreshLabelsUnderBall(nameLeft, scoreLeft);
    refreshLabelsUnderBall(scoreRight, nameRight);
    for (Figure *f : figures) {
        f->paint();
    }
    // The screen: only the pixels that can have changed. Every old figure
    // pixel lies in its painted area and every new one in its new area; an
    // unchanged figure is painted over itself, and where a restore touched it
    // the restore belongs to a changed figure, whose areas are copied. The
    // labels redrawn above request their own boxes.
    for (int i = 0; i < 3; ++i) {
        if (changed[i]) {
            requestEither(before[i], figures[i]->paintedArea());
        }
    }
    // The marker is painted every tick and a label drawn after it may have
    // covered its bottom row: its area is always copied (25 pixels).
    if (ball_->x() != markerX_) {
        requestEither(markerArea(markerX_), markerArea(ball_->x()));
        markerX_ = ball_->x();
    } else {
        request(markerArea(markerX_));
    }
}

void MatchDialog::draw() {
    // A full redraw paints the court over the marker.
    markerX_ = NO_MARKER;
    Dialog::draw();
}

void MatchDialog::showScore(Label &label, Player *p) {
    restoreUnder(label);
    label.setNumber(p ? p->score() : 0, 1);
}

// The restore runs whether or not the serve happened; on the screen it
// shows with the ball's areas in this tick's repaint.
void MatchDialog::serveFrom(Player *p) {
    ball_->serve(p);
    restoreFigure(*ball_);
    background.restore(ball_->prevX() - markerHalf, markerTop, markerSize, markerSize, false);
}

void MatchDialog::notify(Widget *w, int msg, int arg) {
    if (!ball_) {
        return;
    }
    if (w == ball_) {
        switch (msg) {
        case MSG_POINT_LEFT:
            showScore(scoreLeft, left_);
            break;
        case MSG_POINT_RIGHT:
            showScore(scoreRight, right_);
            break;
        case MSG_ASK_QUIT:
            if (!escapeLatched_) {
                askQuit();
            }
            break;
        case MSG_GAME_OVER:
            gameOver();
            break;
        default:
            break;
        }
    } else if (msg == MSG_ACTIVATE && w && (w == left_ || w == right_)) {
        serveFrom(static_cast<Player *>(w));
    }
}

void MatchDialog::addStatistics() {
    Player *winner = right_->score() < left_->score() ? left_ : right_;
    ++winner->gamesWon;
    ++left_->gamesPlayed;
    left_->pointsWon += left_->score();
    left_->pointsLost += right_->score();
    ++right_->gamesPlayed;
    right_->pointsWon += right_->score();
    right_->pointsLost += left_->score();
}

void MatchDialog::gameOver() {
    if (decided_ || !left_ || !right_) {
        return;
    }
    decided_ = true;
    pause();
    Player *winner = right_->score() < left_->score() ? left_ : right_;
    char text[128];
    std::snprintf(text, sizeof text, "%s wins!", winner->name());
    addStatistics();
    announceWinner(text);
    finished_ = true;
    close();
}

void MatchDialog::askQuit() {
    pause();
    // The Escape press that asked must not also answer the question.
    clear_keybuf();
    bool leave = confirmLeave();
    escapeLatched_ = ::key[KEY_ESC] != 0;
    if (leave) {
        finished_ = false;
        close();
    } else {
        resume();
    }
}

void MatchDialog::announceWinner(const char *text) {
    MessageBox box("Alert");
    box.setMode(MB_OK);
    box.ask(text, this, "Game over", KEEP, KEEP);
}

bool MatchDialog::confirmLeave() {
    MessageBox box("Alert");
    return box.ask("Really exit?", this, "Exit", KEEP, KEEP);
}

void MatchDialog::flush() {
    if (active && !rects.isEmpty()) {
        int w = Widget::w();
        int h = Widget::h();
        for (ListNode *n = rects.first(); n; n = n->next()) {
            const DirtyRect *r = static_cast<const DirtyRect *>(n->item());
            pixelsCopied_ += clippedArea(r->x1, r->y1, r->x2, r->y2, w, h);
            ++rectsCopied_;
        }
        ++flushesCopying_;
    }
    if (screen) {
        Dialog::flush();
    } else {
        discardRects(); // drawn without a screen (tests, benchmarks)
    }
}

void MatchDialog::resetCopyCounters() {
    pixelsCopied_ = 0;
    rectsCopied_ = 0;
    flushesCopying_ = 0;
}
