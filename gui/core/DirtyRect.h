// DirtyRect: one rectangle of a dialog's canvas waiting to reach the screen.
//
// A plain value: the canvas area (x2 and y2 exclusive), the transition that
// brings it to the screen and how far that transition has got. The screen
// updater advances `step` once per flush and drops the record when `step`
// reaches `steps`.
#pragma once

struct DirtyRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int steps = 1;      // total steps, at least 1
    int step = 0;       // steps done
    int transition = 0; // 0..26; anything else completes as 0

    DirtyRect() = default;
    DirtyRect(int ax1, int ay1, int ax2, int ay2, int type, int total)
        : x1(ax1), y1(ay1), x2(ax2), y2(ay2), steps(total < 1 ? 1 : total), step(0),
          transition(type) {}
};
