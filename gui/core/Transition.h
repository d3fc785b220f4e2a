// Transition: how a redrawn rectangle of a dialog's canvas reaches the
// screen (ScreenUpdater::updateRect, Widget::update).
//
// A transition takes `steps` flushes, one per GUI tick; the step count of a
// widget's transition is its skin element's "animation_length", the type its
// "animation_type" (so a skin file stores these numbers, and they never
// change). Types outside the table complete at once, like TR_IMMEDIATE.
#pragma once

enum Transition : int {
    TR_IMMEDIATE = 0,                // the whole rectangle, at once
    TR_CROSS_FADE = 1,               // the new picture fades in over the old
    TR_SLIDE_DOWN = 2,               // slides in from the top edge
    TR_SLIDE_UP = 3,                 // slides in from the bottom edge
    TR_SLIDE_LEFT = 4,               // slides in from the right edge
    TR_SLIDE_RIGHT = 5,              // slides in from the left edge
    TR_WIPE_DOWN = 6,                // revealed from the top downwards
    TR_WIPE_UP = 7,                  // revealed from the bottom upwards
    TR_WIPE_LEFT = 8,                // revealed from the right leftwards
    TR_WIPE_RIGHT = 9,               // revealed from the left rightwards
    TR_BLINDS_ROWS = 10,             // one row of every band of four, top first
    TR_BLINDS_ROWS_BACK = 11,        // the same, bottom row of a band first
    TR_BLINDS_COLUMNS = 12,          // one column of every band of four, right first
    TR_BLINDS_COLUMNS_BACK = 13,     // the same, left column of a band first
    TR_SPLIT_ROWS = 14,              // halves slide apart from the middle row
    TR_SPLIT_COLUMNS = 15,           // halves slide apart from the middle column
    TR_SPLIT_QUARTERS = 16,          // quarters slide apart from the centre
    TR_OPEN_ROWS = 17,               // a band grows from the middle row
    TR_OPEN_COLUMNS = 18,            // a band grows from the middle column
    TR_OPEN_CENTRE = 19,             // a box grows from the centre
    TR_HALVES_IN_ROWS = 20,          // halves slide in from the top and bottom
    TR_HALVES_IN_COLUMNS = 21,       // halves slide in from the left and right
    TR_QUARTERS_IN = 22,             // quarters slide in from the corners
    TR_CLOSE_ROWS = 23,              // bands grow from the top and bottom edges
    TR_CLOSE_COLUMNS = 24,           // bands grow from the left and right edges
    TR_CLOSE_CORNERS = 25,           // blocks grow from the four corners
    TR_CLOSE_EDGES = 26,             // bands grow from all four edges
    TRANSITION_COUNT = 27,
};
