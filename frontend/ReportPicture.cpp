// ReportPicture: the chart's scale and drawing, the figures' text, and the
// picture of the whole report.
#include "frontend/ReportPicture.h"

#include "frontend/FrontEndTuning.h"
#include "frontend/ListLook.h"
#include "frontend/SafeFile.h"
#include "gui/core/PngFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

using namespace FrontEndTuning;

namespace report {
namespace {
// Characters of the rules named on the first line of the match.
constexpr int REPORT_RULES_COLUMNS = 44;
// Only this exact ending is swapped for PICTURE_EXTENSION in picturePath; any other path gets the
// picture extension added after it.
constexpr const char *REPLAY_EXTENSION = ".jjr";
constexpr const char *PICTURE_EXTENSION = ".png";
// Seconds in a minute and in an hour.
constexpr long MINUTE = 60;
// 3600 seconds: from this total on, playTime adds an hours field.
constexpr long HOUR = 60 * MINUTE;
// Rec. 601 luma weights, in thousandths.
constexpr int LUMA_RED = 299, LUMA_GREEN = 587, LUMA_BLUE = 114, LUMA_SCALE = 1000;

// Turns an Rgb into a pixel value in the target bitmap's own colour depth, so the same drawing
// code serves the 32-bit picture and a chart in the screen's depth.
int colourIn(BITMAP *bmp, const Rgb &c) {
    return makecol_depth(bitmap_color_depth(bmp), c.r, c.g, c.b);
}

std::string number(long n) {
    return std::to_string(n);
}

// The grid's step: 1, 2, 5, 10, 20, 50 ... points, the first that needs no
// more than chartMostGridLines lines up to `top`.
int gridStepFor(int top) {
    // Tries 1, 2, 5, then 10, 20, 50, and so on, and answers the first step whose number of lines
    // up to `top` is within the limit. For example, were the limit 10, a top of 37 tries 1 (37
    // lines), 2 (18), then 5 (7) and answers 5. The loop's only exit is the return.
    for (int scale = 1;; scale *= 10) {
        for (int step : {scale, 2 * scale, 5 * scale}) {
            if (top / step <= chartMostGridLines) {
                return step;
            }
        }
    }
}

int highestScore(const session::MatchReport &r) {
    // Starts at 1, so topScore_ is never 0: yOf divides by it and gridStepFor gets a positive top.
    int top = 1;
    for (const session::ScorePoint &p : r.chart) {
        top = std::max({top, p.score[0], p.score[1]});
    }
    // The final score counts too, so a report with an empty chart still scales up to the score the
    // legend shows.
    return std::max({top, r.finalScore[0], r.finalScore[1]});
}

// One side's staircase: flat between the ticks its score changed, a step
// at each of them.
void drawLine(BITMAP *bmp, const ChartScale &s, const session::MatchReport &r, int side,
              int colour) {
    // Side 0 gets offset 0 and side 1 is shifted one line width right and down, so where the
    // scores are level both staircases stay visible.
    const int o = side * chartLineWidth;
    // rectfill includes both corners, so adding chartLineWidth - 1 gives lines exactly
    // chartLineWidth pixels thick.
    const int thick = chartLineWidth - 1;
    long from = 0;
    // The staircase starts at the first recorded score, or at the starting score when nothing was
    // recorded.
    int level = r.chart.empty() ? r.startScore[side] : r.chart.front().score[side];
    // Draws the flat run at the current level from the last step's tick `from` to `to`.
    auto flat = [&](long to) {
        rectfill(bmp, s.xOf(from) + o, s.yOf(level) + o, s.xOf(to) + o + thick,
                 s.yOf(level) + o + thick, colour);
    };
    for (const session::ScorePoint &p : r.chart) {
        // A point where only the other side's score changed adds no step to this side.
        if (p.score[side] == level) {
            continue;
        }
        flat(p.tick);
        // The vertical step at the tick runs from the new score's row down to the old level's row;
        // rows grow downward, so a higher score has the smaller y.
        rectfill(bmp, s.xOf(p.tick) + o, s.yOf(p.score[side]) + o, s.xOf(p.tick) + o + thick,
                 s.yOf(level) + o + thick, colour);
        from = p.tick;
        level = p.score[side];
    }
    // The last flat run reaches the match's final tick, even when no point was scored.
    flat(r.ticks);
}

// A colour swatch as high as the font and the text after it; answers the
// x after the text.
int drawKey(BITMAP *bmp, int x, int y, const Font &f, const std::string &text, int colour) {
    const int h = f.height();
    // The swatch is a square with the font's height as its side.
    rectfill(bmp, x, y, x + h - 1, y + h - 1, colour);
    f.textout(bmp, text.c_str(), x + h + chartGap, y, colour, -1);
    // The answer is the x just past the text; the caller adds its own spacing before the next key.
    return x + h + chartGap + f.textLength(text.c_str());
}
} // namespace

Rgb lineColour(const court::PlayerLook &look) {
    // Each channel is clamped into 0..channelMax before the brightness test.
    Rgb c{std::clamp(look.red, 0, channelMax), std::clamp(look.green, 0, channelMax),
          std::clamp(look.blue, 0, channelMax)};
    // Integer luma in channel units: for example, pure blue (0, 0, 255) gives 114 * 255 / 1000 =
    // 29.
    const int luma = (LUMA_RED * c.r + LUMA_GREEN * c.g + LUMA_BLUE * c.b) / LUMA_SCALE;
    if (luma < chartDarkestLuma) {
        // Each channel moves to the midpoint between itself and channelMax, which keeps the hue
        // while making it brighter.
        c = Rgb{(c.r + channelMax) / 2, (c.g + channelMax) / 2, (c.b + channelMax) / 2};
    }
    return c;
}

Rgb chartBackground() {
    return Rgb{chartBackRed, chartBackGreen, chartBackBlue};
}

Rgb chartAxis() {
    return Rgb{chartAxisRed, chartAxisGreen, chartAxisBlue};
}

ChartScale::ChartScale(int x, int y, int w, int h, const session::MatchReport &r, const Font &f)
    : ticks_(std::max(r.ticks, 1L)), topScore_(highestScore(r)), gridStep_(gridStepFor(topScore_)) {
    // The width of the highest score's digits reserves room for the score numbers left of the
    // plot.
    const int numbers = f.textLength(number(topScore_).c_str());
    left_ = x + chartGap + numbers + chartGap;
    // The legend above the plot, the time's numbers below it.
    top_ = y + chartGap + f.height() + chartGap;
    right_ = x + w - 1 - chartGap;
    bottom_ = y + h - 1 - chartGap - f.height() - chartGap;
}

int ChartScale::xOf(long tick) const {
    // Two line widths are taken off the span so the right side's line, shifted by one width, stays
    // inside the plot; long long holds span times a large tick count.
    const long long span = right_ - left_ - 2 * chartLineWidth;
    // The tick is clamped into 0..ticks_. For example, with left 40, right 400 and width 2, the
    // span is 356, and tick 50 of 100 maps to 40 + 1 + 178 = 219.
    return left_ + 1 + static_cast<int>(span * std::clamp(tick, 0L, ticks_) / ticks_);
}

int ChartScale::yOf(int score) const {
    // Score 0 maps to bottom_ - 2 * chartLineWidth and topScore_ maps to top_. For example, with
    // top 20, bottom 220, width 2 and a top score of 10, the span is 196 and score 5 lands at 216
    // - 98 = 118.
    const long long span = bottom_ - 2 * chartLineWidth - top_;
    return bottom_ - 2 * chartLineWidth -
           static_cast<int>(span * std::clamp(score, 0, topScore_) / topScore_);
}

void drawScoreChart(BITMAP *bmp, int x, int y, int w, int h, const session::MatchReport &r,
                    const court::PlayerLook looks[2], const Font &f) {
    const ChartScale s(x, y, w, h, r, f);
    const int axis = colourIn(bmp, chartAxis());
    const int grid = colourIn(bmp, Rgb{chartGridRed, chartGridGreen, chartGridBlue});
    const int half = f.height() / 2;
    rectfill(bmp, x, y, x + w - 1, y + h - 1, colourIn(bmp, chartBackground()));
    // Each grid step from 0 to topScore gets a number; 0 gets no grid line, because the time axis
    // lies there.
    for (int v = 0; v <= s.topScore(); v += s.gridStep()) {
        // The bottom row of the left side's line at score v, so grid lines and numbers match the
        // lines drawn at that score.
        const int row = s.yOf(v) + chartLineWidth - 1;
        if (v > 0) {
            hline(bmp, s.left() + 1, row, s.right(), grid);
        }
        // Right-aligned a gap before the axis and raised half a font height, so each number is
        // centred on its row.
        f.textoutRight(bmp, number(v).c_str(), s.left() - chartGap, row - half, axis, -1);
    }
    vline(bmp, s.left(), s.top(), s.bottom(), axis);
    hline(bmp, s.left(), s.bottom(), s.right(), axis);
    const int timeRow = s.bottom() + chartGap;
    // The start time sits at the axis's left end, and the match's length is right-aligned at its
    // right end.
    f.textout(bmp, playTime(0, r.rules.speedPercent).c_str(), s.left(), timeRow, axis, -1);
    f.textoutRight(bmp, playTime(r.ticks, r.rules.speedPercent).c_str(), s.right() + 1, timeRow,
                   axis, -1);
    int keyX = s.left();
    for (int side = 0; side < 2; ++side) {
        const int colour = colourIn(bmp, lineColour(looks[side]));
        drawLine(bmp, s, r, side, colour);
        // Each key reads as the name, two spaces and the final score; the keys are spaced four
        // gaps apart.
        const std::string key = looks[side].name + "  " + number(r.finalScore[side]);
        keyX = drawKey(bmp, keyX, y + chartGap, f, key, colour) + 4 * chartGap;
    }
}

std::string playTime(long ticks, int speed) {
    // Negative ticks count as 0; the seconds depend on the speed percentage through secondsOf.
    const long total = static_cast<long>(session::secondsOf(std::max(ticks, 0L), speed));
    char text[32];
    // For example, 3725 seconds gives "1:02:05", and 125 seconds gives "2:05".
    if (total >= HOUR) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / HOUR, total % HOUR / MINUTE,
                      total % MINUTE);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", total / MINUTE, total % MINUTE);
    }
    return text;
}

std::string seconds(long ticks, int speed) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", session::secondsOf(ticks, speed));
    return text;
}

std::vector<SideLine> sideLines(const session::MatchReport &r) {
    std::vector<SideLine> lines;
    // Each call makes one row by applying `value` to both sides' figures; rows keep the order of
    // the calls below, six in all, matching SIDE_LINES.
    auto add = [&](const char *caption, auto value) {
        SideLine l;
        l.caption = caption;
        for (int s = 0; s < 2; ++s) {
            l.value[s] = value(r.side[s]);
        }
        lines.push_back(l);
    };
    add("Points won", [](const session::SideFigures &f) { return number(f.points); });
    add("Points won on own serve",
        [](const session::SideFigures &f) { return number(f.pointsOnServe); });
    add("Rallies won", [](const session::SideFigures &f) { return number(f.ralliesWon); });
    add("Serves over the net", [](const session::SideFigures &f) {
        return number(f.servesOver) + " of " + number(f.serves);
    });
    add("Aces", [](const session::SideFigures &f) { return number(f.aces); });
    add("Touches in a row: 1 / 2 / 3 / 4+", [](const session::SideFigures &f) {
        std::string t;
        for (int k = 0; k < session::TOUCH_BUCKETS; ++k) {
            // The separator goes only before the second and later buckets: {12, 5, 3, 1} gives "12
            // / 5 / 3 / 1".
            t += (k ? " / " : "") + number(f.possessions[k]);
        }
        return t;
    });
    return lines;
}

std::vector<std::string> matchLines(const session::MatchReport &r,
                                    const court::PlayerLook looks[2]) {
    std::vector<std::string> lines;
    const std::string score = number(r.finalScore[0]) + " : " + number(r.finalScore[1]);
    // A winner is named only when the match was decided and `winner` is an index; otherwise the
    // line reads like "Left at 9 : 7 after 4:10".
    std::string first =
        r.decided && r.winner >= 0
            ? looks[r.winner].name + " won " + score + " in " +
                  playTime(r.ticks, r.rules.speedPercent)
            : "Left at " + score + " after " + playTime(r.ticks, r.rules.speedPercent);
    // Rules other than the classic ones are named after it (cut after a
    // whole part where the line would run out of the window).
    const std::string rules = listlook::cutList(
        court::rulesSummary(r.rules, looks[0].name, looks[1].name), REPORT_RULES_COLUMNS);
    // Classic rules give an empty summary, so nothing is appended.
    if (!rules.empty()) {
        first += " (" + rules + ")";
    }
    lines.push_back(first);
    std::string rallies =
        "Rallies played: " + number(r.rallies) + ", side-outs: " + number(r.sideOuts);
    if (r.unfinishedRally) {
        rallies += ", one left unfinished";
    }
    lines.push_back(rallies);
    // With no rallies, `longest` is not read at all; a single touch takes the singular.
    lines.push_back(r.rallies == 0 ? std::string("Longest rally: none")
                                   : "Longest rally: " + number(r.longest.touches) +
                                         (r.longest.touches == 1 ? " touch, " : " touches, ") +
                                         seconds(r.longest.ticks, r.rules.speedPercent));
    // Together with the three lines above, this makes at most four lines, matching
    // MOST_MATCH_LINES.
    if (!r.matchesRecord) {
        lines.push_back("Stepped again, the match did not end as recorded");
    }
    return lines;
}

BITMAP *reportPicture(const session::MatchReport &r, const court::PlayerLook looks[2],
                      const Font &f) {
    const std::vector<std::string> top = matchLines(r, looks);
    const std::vector<SideLine> rows = sideLines(r);
    const int lineH = f.height() + chartGap;
    // The height is the chart, a gap, one line per match line, one for the names and one per
    // figure, then a bottom gap. For example, three match lines and six figures make ten lines.
    const int h = pictureChartHeight + chartGap +
                  static_cast<int>(top.size() + 1 + rows.size()) * lineH + chartGap;
    // Always 32-bit, whatever the screen's depth, so the PNG is encoded from one known format.
    BITMAP *pic = create_bitmap_ex(32, pictureWidth, h);
    if (!pic) {
        return nullptr;
    }
    drawScoreChart(pic, 0, 0, pictureWidth, pictureChartHeight, r, looks, f);
    const int text = colourIn(pic, chartAxis());
    const int back = colourIn(pic, chartBackground());
    // Only the area under the chart is filled, because drawScoreChart fills its own area.
    rectfill(pic, 0, pictureChartHeight, pictureWidth - 1, h - 1, back);
    // Captions from the left, each side's values in a column of its own.
    const int captionX = 2 * chartGap;
    // The right edges of the value columns are three quarters across and near the right edge, each
    // 4 gaps in.
    const int columnRight[2] = {pictureWidth * 3 / 4 - 4 * chartGap, pictureWidth - 4 * chartGap};
    int y = pictureChartHeight + chartGap;
    for (const std::string &line : top) {
        f.textout(pic, line.c_str(), captionX, y, text, -1);
        y += lineH;
    }
    for (int s = 0; s < 2; ++s) {
        // Each name is right-aligned over its value column in the colour of that side's line.
        f.textoutRight(pic, looks[s].name.c_str(), columnRight[s], y,
                       colourIn(pic, lineColour(looks[s])), -1);
    }
    y += lineH;
    for (const SideLine &row : rows) {
        f.textout(pic, row.caption.c_str(), captionX, y, text, -1);
        for (int s = 0; s < 2; ++s) {
            f.textoutRight(pic, row.value[s].c_str(), columnRight[s], y, text, -1);
        }
        y += lineH;
    }
    return pic;
}

int writePicture(const std::string &path, const session::MatchReport &r,
                 const court::PlayerLook looks[2], const Font &f) {
    BITMAP *pic = reportPicture(r, looks, f);
    std::string bytes;
    // The bitmap is destroyed after encoding, whether or not encoding worked.
    const bool encoded = PngFile::encode(pic, PngFile::Alpha::OPAQUE, bytes);
    if (pic) {
        destroy_bitmap(pic);
    }
    // When encoding fails, ENOMEM is answered and SafeFile is not called, so the file at `path` is
    // left as it was.
    return encoded ? SafeFile::replace(path, bytes) : ENOMEM;
}

std::string picturePath(const std::string &replayPath) {
    const std::string ext = REPLAY_EXTENSION;
    // For example, "a.jjr" gives "a.png", and "a.rep" gives "a.rep.png".
    if (replayPath.size() >= ext.size() &&
        replayPath.compare(replayPath.size() - ext.size(), ext.size(), ext) == 0) {
        return replayPath.substr(0, replayPath.size() - ext.size()) + PICTURE_EXTENSION;
    }
    return replayPath + PICTURE_EXTENSION;
}
} // namespace report
