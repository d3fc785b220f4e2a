// The pointer's picture, which is Allegro's mouse sprite and so needs its
// mouse driver under a real X server: an edit box shows the text cursor
// while the pointer is over it, a window shows the resize cursor of the
// edge under the pointer. The input itself is scripted, as in the headless
// tests of the same controls.
#include "gui/controls/EditBox.h"
#include "gui/windows/Window.h"
#include "tests/gui/LoopKit.h"

using kit::LoopRun;
using kit::NoteDialog;
using kit::Script;

namespace {

// A running full-screen dialog with a script, and a modeless window to add.
class PointerCursor : public kit::ScreenTest {
protected:
    void SetUp() override {
        kit::ScreenTest::SetUp();
        skin_ = gui::currentSkin;
        parent = std::make_unique<NoteDialog>(10);
        parent->add(script);
        win = std::make_unique<Window>("Modeless", 2);
    }
    void TearDown() override {
        win.reset();
        parent.reset();
        kit::ScreenTest::TearDown();
    }

    Skin *skin_ = nullptr;
    std::unique_ptr<NoteDialog> parent;
    std::unique_ptr<Window> win;
    Script script;
};

TEST_F(PointerCursor, ThePointerShowsTheTextCursorOverTheBox) {
    Skin &skin = *gui::currentSkin;
    BITMAP *arrow = create_bitmap(8, 8);
    BITMAP *beam = create_bitmap(8, 8);
    clear_to_color(arrow, makecol(255, 0, 0));
    clear_to_color(beam, makecol(0, 0, 255));
    skin.setCursor(MOUSE_NORMAL, arrow, false, 0, 0);
    skin.setCursor(MOUSE_TEXTSELECT, beam, false, 0, 0);
    gui::mouseShown = true;
    {
        NoteDialog d(2);
        EditBox box("text", 10);
        d.add(box, 100, 100, 200, 24);
        LoopRun run(d);
        run.pass();
        mouse.at(150, 110);
        run.passes(2);
        EXPECT_EQ(mouse_sprite, beam);
        mouse.at(150, 300);
        run.passes(2);
        EXPECT_EQ(mouse_sprite, arrow);
    }
    gui::mouseShown = false;
    show_mouse(nullptr);
    skin.setCursor(MOUSE_NORMAL, nullptr, false, 0, 0);
    skin.setCursor(MOUSE_TEXTSELECT, nullptr, false, 0, 0);
    set_mouse_sprite(nullptr);
    destroy_bitmap(arrow);
    destroy_bitmap(beam);
}

TEST_F(PointerCursor, EachZoneHasItsCursorAndHoveringAnEdgeShowsIt) {
    // Five distinct cursor pictures in the skin.
    const int slots[] = {MOUSE_NORMAL, MOUSE_SIZE_HORIZONTAL, MOUSE_SIZE_VERTICAL,
                         MOUSE_SIZE_DIAGONAL1, MOUSE_SIZE_DIAGONAL2};
    for (int i = 0; i < 5; ++i) {
        BITMAP *b = create_bitmap(8 + i, 8);
        clear_to_color(b, makecol(40 * i, 0, 0));
        skin_->setCursor(slots[i], b, true, 0, 0);
        destroy_bitmap(b);
    }
    auto image = [this](int slot) { return skin_->cursor(slot).image; };
    struct Case {
        int zone, slot;
    } cases[] = {{ZONE_LEFT, MOUSE_SIZE_HORIZONTAL},
                 {ZONE_RIGHT, MOUSE_SIZE_HORIZONTAL},
                 {ZONE_TOP, MOUSE_SIZE_VERTICAL},
                 {ZONE_BOTTOM, MOUSE_SIZE_VERTICAL},
                 {ZONE_TOP_LEFT, MOUSE_SIZE_DIAGONAL1},
                 {ZONE_BOTTOM_RIGHT, MOUSE_SIZE_DIAGONAL1},
                 {ZONE_TOP_RIGHT, MOUSE_SIZE_DIAGONAL2},
                 {ZONE_BOTTOM_LEFT, MOUSE_SIZE_DIAGONAL2},
                 {ZONE_TITLE, MOUSE_NORMAL},
                 {ZONE_CLIENT, MOUSE_NORMAL},
                 {ZONE_NONE, MOUSE_NORMAL}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        win->setZoneCursor(ZONE_LEFT == c.zone ? ZONE_TOP : ZONE_LEFT);
        win->setZoneCursor(c.zone);
        EXPECT_EQ(mouse_sprite, image(c.slot));
    }
    win->setZoneCursor(ZONE_LEFT);
    win->setZoneCursor(11); // above the zones: nothing changes
    EXPECT_EQ(mouse_sprite, image(MOUSE_SIZE_HORIZONTAL));

    win->setFlag(W_RESIZABLE);
    LoopRun run(*parent);
    run.passes(3);
    win->addTo(*parent, 200, 100, 240, 120);
    BITMAP *onEdge = nullptr, *inside = nullptr;
    script.then(50, [&] { mouse.at(200 + 247, 100 + 70); })
        .then(150, [&] { onEdge = mouse_sprite; })
        .then(20, [&] { mouse.at(300, 200); })
        .then(150, [&] { inside = mouse_sprite; })
        .then(20, [&] { mouse.at(790, 590); });
    run.passUntil([&] { return script.done(); }, 5000);
    EXPECT_EQ(onEdge, image(MOUSE_SIZE_HORIZONTAL));
    EXPECT_EQ(inside, image(MOUSE_NORMAL));
    EXPECT_EQ(mouse_sprite, image(MOUSE_NORMAL)); // put back on leaving
    for (int slot : slots) {
        skin_->setCursor(slot, nullptr, false, 0, 0);
    }
    set_mouse_sprite(nullptr);
}

} // namespace
