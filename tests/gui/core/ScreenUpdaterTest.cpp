// ScreenUpdater without a screen: the pieces of every transition, collecting
// rectangles, and splitting them around the windows lying on top.
#include "gui/core/ScreenUpdater.h"

#include "gui/core/Dialog.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A piece as written in the tables below: area (sx, sy, w, h) to (dx, dy).
struct P {
    // alpha -1 means a plain copy with no blending. The stream operator prints alpha only when it
    // is 0 or more.
    int sx, sy, w, h, dx, dy, alpha;
    bool operator==(const P &o) const {
        return sx == o.sx && sy == o.sy && w == o.w && h == o.h && dx == o.dx && dy == o.dy &&
               alpha == o.alpha;
    }
};

std::ostream &operator<<(std::ostream &os, const P &p) {
    return os << "(" << p.sx << "," << p.sy << " " << p.w << "x" << p.h << " -> " << p.dx << ","
              << p.dy << (p.alpha >= 0 ? " a" + std::to_string(p.alpha) : "") << ")";
}

// Keeps the pieces in the order transitionPieces emits them, and the tables compare that order
// too.
class Recorder : public PieceSink {
public:
    std::vector<P> pieces;
    void piece(const TransitionPiece &t) override {
        pieces.push_back(P{t.sx, t.sy, t.w, t.h, t.dx, t.dy, t.alpha});
    }
};

// By default the rectangle is (10, 20) to (18, 28); x2 and y2 are exclusive, so it is 8x8.
std::vector<P> piecesOf(int type, int step, int steps, int x1 = 10, int y1 = 20, int x2 = 18,
                        int y2 = 28) {
    DirtyRect r(x1, y1, x2, y2, type, steps);
    r.step = step;
    Recorder rec;
    transitionPieces(r, rec);
    return rec.pieces;
}

// In place: the area goes to where it is.
P at(int x, int y, int w, int h) {
    // w and h are the size, not an end corner.
    return P{x, y, w, h, x, y, -1};
}
P moved(int sx, int sy, int w, int h, int dx, int dy) {
    return P{sx, sy, w, h, dx, dy, -1};
}

TEST(Transitions, WithOneStepEveryTypeCopiesTheWholeRectangle) {
    // -1, 27 and 28 lie outside the known types, yet with one step they too copy the whole
    // rectangle.
    for (int type = -1; type <= 28; ++type) {
        EXPECT_EQ(piecesOf(type, 0, 1), (std::vector<P>{at(10, 20, 8, 8)})) << "type " << type;
    }
}

TEST(Transitions, TheLastStepAlwaysCopiesTheWholeRectangle) {
    for (int type = 0; type <= 26; ++type) {
        for (int steps : {2, 3, 4, 7}) {
            // (3, 5) to (14, 12) is 11x7.
            EXPECT_EQ(piecesOf(type, steps - 1, steps, 3, 5, 14, 12),
                      (std::vector<P>{at(3, 5, 11, 7)}))
                << "type " << type << " steps " << steps;
        }
    }
}

// The first of two steps of an 8 x 8 rectangle at (10, 20): the middle is at
// (14, 24), k = 1, and every "k / n" or "(s + 1) / n" fraction is one half.
TEST(Transitions, FirstOfTwoStepsOfEachType) {
    // Type 1's alpha follows ((s + 1) / n)^2: step 0 of 2 gives 256 * 1 / 4 = 64. Type 2 moves the
    // lower half (rows 24 to 27) to the top (row 20).
    const std::vector<std::vector<P>> expected = {
        /* 0 */ {at(10, 20, 8, 8)},
        /* 1 */ {P{10, 20, 8, 8, 10, 20, 64}},
        /* 2 */ {moved(10, 24, 8, 4, 10, 20)},
        /* 3 */ {moved(10, 20, 8, 4, 10, 24)},
        /* 4 */ {moved(10, 20, 4, 8, 14, 20)},
        /* 5 */ {moved(14, 20, 4, 8, 10, 20)},
        /* 6 */ {at(10, 20, 8, 4)},
        /* 7 */ {at(10, 24, 8, 4)},
        /* 8 */ {at(14, 20, 4, 8)},
        /* 9 */ {at(10, 20, 4, 8)},
        /* 10 */ {at(10, 22, 8, 1), at(10, 26, 8, 1)},
        /* 11 */ {at(10, 26, 8, 1)},
        /* 12 */ {at(16, 20, 1, 8)},
        /* 13 */ {at(12, 20, 1, 8), at(16, 20, 1, 8)},
        /* 14 */ {moved(10, 20, 8, 2, 10, 22), moved(10, 26, 8, 2, 10, 24)},
        /* 15 */ {moved(10, 20, 2, 8, 12, 20), moved(16, 20, 2, 8, 14, 20)},
        /* 16 */
        {moved(10, 20, 2, 2, 12, 22), moved(16, 20, 2, 2, 14, 22), moved(10, 26, 2, 2, 12, 24),
         moved(16, 26, 2, 2, 14, 24)},
        /* 17 */ {at(10, 22, 8, 4)},
        /* 18 */ {at(12, 20, 4, 8)},
        /* 19 */ {at(12, 22, 4, 4)},
        /* 20 */ {moved(10, 22, 8, 2, 10, 20), moved(10, 24, 8, 2, 10, 26)},
        /* 21 */ {moved(12, 20, 2, 8, 10, 20), moved(14, 20, 2, 8, 16, 20)},
        /* 22 */
        {moved(12, 22, 2, 2, 10, 20), moved(14, 22, 2, 2, 16, 20), moved(12, 24, 2, 2, 10, 26),
         moved(14, 24, 2, 2, 16, 26)},
        /* 23 */ {at(10, 20, 8, 2), at(10, 26, 8, 2)},
        /* 24 */ {at(10, 20, 2, 8), at(16, 20, 2, 8)},
        /* 25 */ {at(10, 20, 2, 2), at(16, 20, 2, 2), at(10, 26, 2, 2), at(16, 26, 2, 2)},
        /* 26 */ {at(10, 20, 8, 2), at(10, 26, 8, 2), at(10, 20, 2, 8), at(16, 20, 2, 8)},
    };
    // The table must hold exactly types 0 to 26.
    ASSERT_EQ(expected.size(), 27u);
    for (int type = 0; type <= 26; ++type) {
        EXPECT_EQ(piecesOf(type, 0, 2), expected[type]) << "type " << type;
    }
}

TEST(Transitions, HorizontalBlindsOfFourStepsCopyRowsOneTwoThreeOfEachBand) {
    auto rows = [](int step) {
        std::vector<int> ys;
        // A 6x12 rectangle in four steps makes bands of 4 rows, and step s copies row s + 1 of
        // each band.
        for (const P &p : piecesOf(10, step, 4, 0, 0, 6, 12)) {
            EXPECT_EQ(p.w, 6);
            EXPECT_EQ(p.h, 1);
            ys.push_back(p.sy);
        }
        return ys;
    };
    EXPECT_EQ(rows(0), (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(rows(1), (std::vector<int>{2, 6, 10}));
    EXPECT_EQ(rows(2), (std::vector<int>{3, 7, 11}));
    // The last step copies the whole rectangle rather than the row left in each band.
    EXPECT_EQ(piecesOf(10, 3, 4, 0, 0, 6, 12), (std::vector<P>{at(0, 0, 6, 12)}));
}

TEST(Transitions, BlindsNeverReachOutsideTheRectangle) {
    // Two rows high, four steps: the step-0 offset of type 11 is 5, below
    // the rectangle; nothing outside it may be copied.
    EXPECT_TRUE(piecesOf(11, 0, 4, 0, 0, 10, 2).empty());
    // Type 12 is the same check for columns, on a rectangle two columns wide.
    EXPECT_TRUE(piecesOf(12, 0, 4, 0, 0, 2, 10).empty());
}

TEST(Transitions, SlidesMoveStepByStep) {
    // Type 2 over 4 steps of a 12-high rectangle: 9, 6, 3 rows still hidden.
    EXPECT_EQ(piecesOf(2, 0, 4, 0, 0, 5, 12), (std::vector<P>{moved(0, 9, 5, 3, 0, 0)}));
    // 6 rows remain hidden, so source row 6, height 6, goes to row 0.
    EXPECT_EQ(piecesOf(2, 1, 4, 0, 0, 5, 12), (std::vector<P>{moved(0, 6, 5, 6, 0, 0)}));
    EXPECT_EQ(piecesOf(2, 2, 4, 0, 0, 5, 12), (std::vector<P>{moved(0, 3, 5, 9, 0, 0)}));
    // The cross-fade's alpha grows with the square of the step.
    EXPECT_EQ(piecesOf(1, 1, 4, 0, 0, 5, 5)[0].alpha, 256 * 4 / 16);
    // Step 2 of 4 gives (3 / 4)^2, which is 256 * 9 / 16 = 144.
    EXPECT_EQ(piecesOf(1, 2, 4, 0, 0, 5, 5)[0].alpha, 256 * 9 / 16);
}

TEST(Transitions, EmptyRectanglesHaveNoPieces) {
    // x1 equals x2, so the width is zero.
    EXPECT_TRUE(piecesOf(0, 0, 1, 5, 5, 5, 9).empty());
    // y1 equals y2, so the height is zero.
    EXPECT_TRUE(piecesOf(16, 0, 3, 5, 5, 9, 5).empty());
}

// --- Collecting rectangles ----------------------------------------------------

std::vector<DirtyRect> pending(const ScreenUpdater &u) {
    // Copies the pending rectangles in list order, and the tests index that order.
    std::vector<DirtyRect> out;
    for (const DirtyRect *r : u.rects) {
        out.push_back(*r);
    }
    return out;
}

TEST(Collecting, NothingWhileNotActive) {
    ScreenUpdater u;
    // Inactive, so the rectangle is ignored.
    u.updateRect(0, 0, 10, 10, 0, 1, false);
    EXPECT_TRUE(u.rects.isEmpty());
    u.active = 1;
    // Recorded with step 0 and the transition and step count as given.
    u.updateRect(0, 0, 10, 10, 5, 3, false);
    u.addRect(DirtyRect(1, 2, 3, 4, 9, 9));
    u.updateRect(4, 4, 4, 10, 0, 1, false); // empty: nothing to copy
    std::vector<DirtyRect> r = pending(u);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].transition, 5);
    EXPECT_EQ(r[0].steps, 3);
    EXPECT_EQ(r[0].step, 0);
    EXPECT_EQ(r[1].transition, 0); // addRect is immediate
    EXPECT_EQ(r[1].x2, 3);
    u.discardRects();
    EXPECT_TRUE(u.rects.isEmpty());
    u.active = 0;
}

TEST(Collecting, DirtyRectHasAtLeastOneStep) {
    // A step count of zero or less becomes 1, as does the default; the default transition is 0.
    EXPECT_EQ(DirtyRect(0, 0, 1, 1, 3, 0).steps, 1);
    EXPECT_EQ(DirtyRect(0, 0, 1, 1, 3, -4).steps, 1);
    DirtyRect d;
    EXPECT_EQ(d.steps, 1);
    EXPECT_EQ(d.transition, 0);
}

// A dialog with one window on top of it, for splitting.
struct Covered {
    Dialog base{2};
    Dialog window{1};
    // base sits at the origin, so the window's position inside it equals its screen position.
    Covered(int wx, int wy, int ww, int wh) {
        base.shape(0, 0, 200, 200, true);
        base.active = 1;
        window.shape(wx, wy, ww, wh, true);
        window.setParent(&base);
        base.addOverlay(&window);
    }
    // Drops pending rectangles and overlay links so that nothing outlives the pair.
    ~Covered() {
        base.discardRects();
        base.active = 0;
        base.clearOverlays();
    }
};

// Every pixel of the rectangle: true where some pending rectangle covers it.
std::vector<std::vector<int>> coverage(const ScreenUpdater &u, int w, int h) {
    // Counts rather than flags, so a pixel covered by two parts shows 2 and fails the wanted 1.
    std::vector<std::vector<int>> grid(h, std::vector<int>(w, 0));
    for (const DirtyRect &r : pending(u)) {
        for (int y = r.y1; y < r.y2; ++y) {
            for (int x = r.x1; x < r.x2; ++x) {
                if (x >= 0 && x < w && y >= 0 && y < h) {
                    ++grid[y][x];
                }
            }
        }
    }
    return grid;
}

TEST(Splitting, ARectangleWhollyUnderAWindowIsDropped) {
    Covered c(10, 10, 50, 50);
    // (20, 20) to (40, 40) lies wholly inside the window at (10, 10) to (60, 60).
    c.base.updateRect(20, 20, 40, 40, 0, 1, false);
    EXPECT_TRUE(c.base.rects.isEmpty());
    c.base.updateRect(20, 20, 40, 40, 0, 1, true); // unless splitting is off
    EXPECT_EQ(c.base.rects.count(), 1);
}

TEST(Splitting, PartsAroundAWindowCoverEverythingElseOnce) {
    struct Case {
        const char *name;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"around (quarters)", 0, 0, 120, 100},
        {"top-left corner inside", 50, 50, 120, 100},
        {"top-right corner inside", 10, 50, 55, 100},
        {"both top corners", 42, 50, 58, 100},
        {"bottom-left corner inside", 50, 0, 120, 45},
        {"both left", 50, 42, 120, 58},
        {"bottom-right corner inside", 0, 0, 45, 45},
        {"both right", 0, 42, 45, 58},
        {"both bottom", 42, 0, 58, 45},
        {"a band across", 0, 45, 120, 55},
    };
    for (const Case &k : cases) {
        Covered c(40, 40, 20, 20); // the window covers (40, 40)-(60, 60)
        // Every part keeps transition 3 and 2 steps, as checked at the end.
        c.base.updateRect(k.x1, k.y1, k.x2, k.y2, 3, 2, false);
        auto grid = coverage(c.base, 200, 200);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                bool inRect = x >= k.x1 && x < k.x2 && y >= k.y1 && y < k.y2;
                bool underWindow = x >= 40 && x < 60 && y >= 40 && y < 60;
                int want = (inRect && !underWindow) ? 1 : 0;
                if (grid[y][x] != want) {
                    ADD_FAILURE() << k.name << ": pixel (" << x << ", " << y << ") covered "
                                  << grid[y][x] << " times";
                    // Ends both loops at the first wrong pixel, so each case reports at most one
                    // failure.
                    x = y = 200;
                }
            }
        }
        for (const DirtyRect &r : pending(c.base)) {
            EXPECT_EQ(r.transition, 3) << k.name;
            EXPECT_EQ(r.steps, 2) << k.name;
        }
    }
}

TEST(Splitting, TheTopLeftCaseKeepsTheTwoPartsOfTheTable) {
    Covered c(40, 40, 20, 20);
    // Against the window at (40, 40) to (60, 60), the part right of the window comes first, then
    // the part below it from x 50 to 60.
    c.base.updateRect(50, 50, 120, 100, 0, 1, false);
    std::vector<DirtyRect> r = pending(c.base);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ((std::vector<int>{r[0].x1, r[0].y1, r[0].x2, r[0].y2}),
              (std::vector<int>{60, 50, 120, 100}));
    EXPECT_EQ((std::vector<int>{r[1].x1, r[1].y1, r[1].x2, r[1].y2}),
              (std::vector<int>{50, 60, 60, 100}));
}

TEST(Splitting, WindowPositionsCountFromTheirParent) {
    Dialog base(1);
    base.shape(100, 100, 200, 200, true);
    base.active = 1;
    Dialog parent(1);
    parent.shape(100, 100, 200, 200, true);
    Dialog window(1);
    window.shape(10, 10, 20, 20, true); // (110, 110) on the screen
    window.setParent(&parent);
    base.addOverlay(&window);
    int index = 5;
    // Areas passed to findOverlay count from base's position (100, 100), and the window's position
    // counts from its parent's. (5, 5) to (15, 15) is (105, 105) to (115, 115) on the screen and
    // meets the window at (110, 110) to (130, 130): the result is false, with index 0.
    EXPECT_FALSE(base.findOverlay(5, 5, 15, 15, &index));
    EXPECT_EQ(index, 0);
    // (130, 130) to (140, 140) only touches the window, so the result is true with index -1.
    EXPECT_TRUE(base.findOverlay(30, 30, 40, 40, &index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(base.findOverlay(0, 0, 10, 10, &index)); // touching is no overlap
    base.clearOverlays();
    base.active = 0;
}

TEST(Overlays, ANewWindowLiesOnTopOfTheOthersToo) {
    Dialog base(1), first(1), second(1);
    base.addOverlay(&first);
    base.addOverlay(&second);
    base.addOverlay(&second); // listed already: nothing
    ASSERT_EQ(base.overlays.count(), 2);
    // The newest overlay goes to index 0. It is also added to the earlier overlay, so first lists
    // second.
    EXPECT_EQ(base.overlay(0), &second);
    EXPECT_EQ(base.overlay(1), &first);
    EXPECT_TRUE(first.hasOverlay(&second));
    EXPECT_FALSE(second.hasOverlay(&first));
    // Removal takes second off base and off first.
    base.removeOverlay(&second);
    EXPECT_FALSE(base.hasOverlay(&second));
    EXPECT_FALSE(first.hasOverlay(&second));
    EXPECT_TRUE(base.hasOverlay(&first));
    base.clearOverlays();
    EXPECT_TRUE(base.overlays.isEmpty());
}

} // namespace
