// ReportPicture: a match report drawn: the score chart, the figures as
// lines of text, and the whole report as one picture (the one saved as a
// PNG beside the replay).
//
// The chart shows both sides' scores against the time of play as two
// staircases in the players' colours: flat while nobody scores, one step up
// in the tick a point is scored. The time runs along the bottom axis from
// the first tick to the last, the points up the left one from 0 to the
// highest score, with a faint grid line every 1, 2, 5, 10 ... points. The
// two lines lie side by side (the left player's above and left of the right
// player's), so where the scores are level both stay visible. A legend
// names the players in their colours with their final scores.
//
// Everything here draws into a bitmap it is given, in that bitmap's colour
// depth, with a font it is given: the report window shows the chart in an
// image and the figures in labels, the saved picture draws both, and tests
// draw into memory bitmaps without a screen.
#pragma once

#include "gui/core/Font.h"
#include "match/court/PlayerLook.h"
#include "match/session/MatchReport.h"

#include <allegro.h>
#include <string>
#include <vector>

namespace report {
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
};

// The colour a side is drawn in on the chart: the player's own, lifted
// halfway to white when it is too dark to be seen on the chart.
Rgb lineColour(const court::PlayerLook &look);
Rgb chartBackground();
Rgb chartAxis();

// Where the chart's plot lies in an area, and how ticks and points map
// onto it. The axes run along the plot's left and bottom edges.
class ChartScale {
public:
    // The plot inside the area (x, y, w, h) of a chart of `r`, with room
    // for the axes' numbers in font `f`.
    ChartScale(int x, int y, int w, int h, const session::MatchReport &r, const Font &f);

    int left() const { return left_; }
    int top() const { return top_; }
    int right() const { return right_; }
    int bottom() const { return bottom_; } // the time axis' row
    // The highest score shown, and the points between two grid lines.
    int topScore() const { return topScore_; }
    int gridStep() const { return gridStep_; }
    // The column of a tick and the row of a score, for the left side's
    // line; the right side's lies chartLineWidth further right and down.
    int xOf(long tick) const;
    int yOf(int score) const;

private:
    int left_, top_, right_, bottom_;
    long ticks_;
    int topScore_;
    int gridStep_;
};

// The chart of `r` into the area (x, y, w, h) of `bmp`.
void drawScoreChart(BITMAP *bmp, int x, int y, int w, int h, const session::MatchReport &r,
                    const court::PlayerLook looks[2], const Font &f);

// The figures as text: one line for each figure kept per side
// (SIDE_LINES of them), and the lines about the whole match (who won and
// how, the rallies; at most MOST_MATCH_LINES).
constexpr int SIDE_LINES = 6;
constexpr int MOST_MATCH_LINES = 4;
struct SideLine {
    std::string caption;
    std::string value[2];
};
std::vector<SideLine> sideLines(const session::MatchReport &r);
std::vector<std::string> matchLines(const session::MatchReport &r,
                                    const court::PlayerLook looks[2]);
// A time of play as "m:ss" ("h:mm:ss" from an hour on), of a match played
// at `speed` percent.
std::string playTime(long ticks, int speed = court::RulesTuning::classicSpeed);
// Seconds with one decimal ("12.4 s"), likewise.
std::string seconds(long ticks, int speed = court::RulesTuning::classicSpeed);

// The whole report (chart, names, figures) as a new 32-bit bitmap of
// pictureWidth across; the caller destroys it.
BITMAP *reportPicture(const session::MatchReport &r, const court::PlayerLook looks[2],
                      const Font &f);

// Write the report's picture as the PNG file `path`, through a temporary
// file renamed over it (SafeFile): 0, or the errno of the failure, in which
// case `path` is as it was.
int writePicture(const std::string &path, const session::MatchReport &r,
                 const court::PlayerLook looks[2], const Font &f);

// The name of a replay's picture: its path with ".png" for ".jjr" (added
// when the path has no ".jjr").
std::string picturePath(const std::string &replayPath);
} // namespace report
