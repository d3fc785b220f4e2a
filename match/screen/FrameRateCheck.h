// FrameRateCheck: how fast this machine draws a match.
//
// The check plays the match of a screen (its session: two random seats in
// the two players' colours) for a given time, every tick stepped, repainted
// and copied to the screen as fast as the machine can, a decided match
// starting again; the figure is the ticks drawn per second. It drives the
// match screen's own drawing, outside the screen's loop and its timer, so
// the match screen itself knows nothing of measuring.
#pragma once

namespace matchscreen {
class MatchDialog;

// Plays `screen`'s match flat out for `milliseconds` and answers the ticks
// drawn per second (at least 1). The screen is left paused.
int measureFrameRate(MatchDialog &screen, int milliseconds);
} // namespace matchscreen
