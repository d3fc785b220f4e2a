// The screen test kit: the synthetic figures painted into a skin.
#include "tests/match/screen/ScreenKit.h"

#include "gui/core/Gui.h"
#include "gui/core/LoopInput.h"
#include "gui/core/Skin.h"
#include "match/court/MatchTuning.h"
#include "match/screen/CourtShapes.h"
#include "match/screen/KeyboardSeat.h"
#include "match/screen/ScreenTuning.h"
#include "tests/match/court/CourtKit.h"

#include <string>

namespace screenkit {
// Installs input_ as the source gui::input() reads, then advances once so reads start from it.
ScriptedKeys::ScriptedKeys() {
    gui::input().install(&input_);
    gui::input().advance();
}

// Every key is released before uninstalling, so no key stays held for whatever reads gui::input()
// next.
ScriptedKeys::~ScriptedKeys() {
    releaseAll();
    gui::input().install(nullptr);
}

void ScriptedKeys::press(int k) {
    input_.press(k);
    gui::input().advance();
}

void ScriptedKeys::release(int k) {
    input_.release(k);
    gui::input().advance();
}

// Press and release both go in before a single advance, so the key is down and up within one input
// step.
void ScriptedKeys::tap(int k) {
    input_.press(k);
    input_.release(k);
    gui::input().advance();
}

void ScriptedKeys::typeKey(int scan, int ascii) {
    input_.tap(scan, ascii);
    gui::input().advance();
}

void ScriptedKeys::releaseAll() {
    // Keys 1 to KEY_MAX - 1 are released; key 0 is skipped.
    for (int k = 1; k < KEY_MAX; ++k) {
        input_.release(k);
    }
    gui::input().advance();
}

// Returns a 32-bit bitmap of the silhouette's size, magenta (Allegro's mask colour) outside the
// shape; the caller must destroy it.
BITMAP *bitmapOf(const court::Silhouette &s, int r, int g, int b) {
    BITMAP *bmp = create_bitmap_ex(32, s.width(), s.height());
    clear_to_color(bmp, makecol32(255, 0, 255));
    const int colour = makecol32(r, g, b);
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            if (s.covers(x, y)) {
                putpixel(bmp, x, y, colour);
            }
        }
    }
    return bmp;
}

// Makes skin_ the current skin, remembering the previous one; all blob frames share one ellipse
// image and all ball frames another.
CourtSkin::CourtSkin() : skin_(new Skin()), previous_(gui::currentSkin) {
    using namespace ScreenTuning;
    gui::currentSkin = skin_;
    BITMAP *blob =
        bitmapOf(courtkit::filledEllipse(courtkit::BLOB_W, courtkit::BLOB_H), 230, 230, 230);
    for (int i = 0; i < MatchTuning::blobFrameCount; ++i) {
        skin_->setBitmap(blobFrames + i, blob, true);
        skin_->setBitmap(leftBlobFrames + i, blob, true);
        skin_->setBitmap(rightBlobFrames + i, blob, true);
    }
    destroy_bitmap(blob);
    BITMAP *ball =
        bitmapOf(courtkit::filledEllipse(courtkit::BALL_SIZE, courtkit::BALL_SIZE), 250, 240, 200);
    for (int i = 0; i < MatchTuning::ballFrameCount; ++i) {
        skin_->setBitmap(ballFrames + i, ball, true);
    }
    destroy_bitmap(ball);
    std::string why;
    // Any reason for failure in why is dropped.
    setup_ = matchscreen::courtSetupOf(skin_, &why);
}

CourtSkin::~CourtSkin() {
    // The previous skin is restored before deleting, so gui::currentSkin never points at the
    // deleted skin.
    gui::currentSkin = previous_;
    delete skin_;
}

ai::Seat *sessionSeat(ai::Seat *seat) {
    return dynamic_cast<matchscreen::KeyboardSeat *>(seat) ? nullptr : seat;
}

matchscreen::MatchSide sideOf(const char *name, ai::Seat *seat, int r, int g, int b) {
    matchscreen::MatchSide s;
    s.look.name = name;
    s.look.red = r;
    s.look.green = g;
    s.look.blue = b;
    // keys gets the seat only when it is a keyboard seat, or a null seat.
    s.keys = sessionSeat(seat) ? nullptr : seat;
    return s;
}

court::TickEvents advance(matchscreen::MatchDialog &m) {
    // One tick with empty local inputs; the result is shown on the dialog and its events returned.
    const session::TickResult r = m.session().tick(session::LocalInputs(), 0);
    m.present(r);
    return r.events;
}
} // namespace screenkit
