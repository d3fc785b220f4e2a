// The match test kit: synthetic frames, prepared figures, recording dialog.
#include "tests/match/MatchTestKit.h"

#include "gui/core/Gui.h"
#include "gui/core/Skin.h"
#include "match/MatchTuning.h"

namespace matchkit {
using namespace MatchTuning;

// Magenta packed for the bitmap's own colour depth, which Allegro treats as the mask colour, so a
// frame drawn on it reads as its shape alone.
int magenta(BITMAP *b) {
    return makecol_depth(bitmap_color_depth(b), 255, 0, 255);
}

BITMAP *makeBlobFrame() {
    BITMAP *b = create_bitmap_ex(32, BLOB_W, BLOB_H);
    clear_to_color(b, magenta(b));
    // The vertical radius is half the height less one so the ellipse stays inside the frame:
    // centre 58 and radius 57 cover rows 1 to 115, while 37 across covers columns 0 to 74 of 75.
    ellipsefill(b, BLOB_W / 2, BLOB_H / 2, BLOB_W / 2, BLOB_H / 2 - 1,
                makecol_depth(32, 230, 230, 230));
    return b;
}

BITMAP *makeBallFrame() {
    BITMAP *b = create_bitmap_ex(32, BALL_SIZE, BALL_SIZE);
    clear_to_color(b, magenta(b));
    // With BALL_SIZE 55 the centre is 27 and the radius 26, so the disc covers pixels 1 to 53 in
    // each direction.
    circlefill(b, BALL_SIZE / 2, BALL_SIZE / 2, BALL_SIZE / 2 - 1,
               makecol_depth(32, 250, 240, 200));
    return b;
}

CourtSkin::CourtSkin() : skin_(new Skin()), previous_(gui::currentSkin) {
    gui::currentSkin = skin_;
    BITMAP *blob = makeBlobFrame();
    // The same bitmap fills the neutral, left and right blob ranges, so every slot starts with the
    // same shape.
    for (int i = 0; i < blobFrameCount; ++i) {
        skin_->setBitmap(blobFrames + i, blob, true);
        skin_->setBitmap(leftBlobFrames + i, blob, true);
        skin_->setBitmap(rightBlobFrames + i, blob, true);
    }
    // The local bitmap can go once the loops end, because the skin keeps bitmaps of its own.
    destroy_bitmap(blob);
    BITMAP *ball = makeBallFrame();
    for (int i = 0; i < ballFrameCount; ++i) {
        skin_->setBitmap(ballFrames + i, ball, true);
    }
    destroy_bitmap(ball);
}

CourtSkin::~CourtSkin() {
    gui::currentSkin = previous_;
    delete skin_;
}

namespace {
// setVelocityY(0) comes after onStart because the reset keeps the vertical speed; the previous
// point is set equal to the new one so the figure starts with no earlier position to move from.
void prepare(Player &p, int frames, int minX, int maxX, int x) {
    p.setFrameCount(blobFrameCount);
    p.setBitmapIndex(frames);
    p.setLimits(minX, maxX, blobFloorY);
    p.onStart();
    p.place(x, blobFloorY);
    p.setPrevious(x, blobFloorY);
    p.setFrame(0.0f);
    p.setVelocityY(0);
}
} // namespace

void prepareLeft(Player &p, int x) {
    // Integer halves: BLOB_W / 2 is 37, so the left blob's centre stays between 0 and the net
    // minus 37 and the gap.
    prepare(p, leftBlobFrames, 0, courtWidth / 2 - BLOB_W / 2 - blobNetGap, x);
}

void prepareRight(Player &p, int x) {
    prepare(p, rightBlobFrames, courtWidth / 2 + BLOB_W / 2 + blobNetGap, courtWidth, x);
}

void prepareBall(Ball &b, int x, int y, float speed, float angle) {
    b.setFrameCount(ballFrameCount);
    b.setBitmapIndex(ballFrames);
    b.setLimits(-wallMargin, courtWidth + wallMargin, ballFloorY);
    b.onStart();
    b.place(x, y);
    b.setPrevious(x, y);
    b.setMotion(speed, angle);
    // Side 0 is left of netLeft(), 1 right of netRight(), and 2 anywhere from netLeft() to
    // netRight(), over the net.
    b.setSide(x < b.netLeft() ? 0 : (x > b.netRight() ? 1 : 2));
}

RecordingDialog::RecordingDialog() : Dialog(8) {}

void RecordingDialog::notify(Widget *w, int msg, int arg) {
    // Every notification is recorded before the serve check, so countOf also sees the serve
    // requests that were passed on.
    notes.push_back({w, msg});
    // Only MSG_ACTIVATE is passed on, and the cast treats its sender as a Player.
    if (serves && ball && msg == MSG_ACTIVATE) {
        ball->serve(static_cast<Player *>(w));
    }
}

int RecordingDialog::countOf(int code) const {
    int n = 0;
    for (const Note &note : notes) {
        n += note.code == code ? 1 : 0;
    }
    return n;
}
} // namespace matchkit
