// The match report drawn without a screen: the score chart's axes and its
// two staircases at the pixels the scale gives (in the depths a screen may
// have), the colours of dark players lifted, the grid's step, the figures'
// text, and the picture written as a PNG through a temporary file.
#include "frontend/ReportPicture.h"
#include "frontend/FrontEndTuning.h"

#include <algorithm>
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace report {
// Colours in failure messages.
std::ostream &operator<<(std::ostream &os, const Rgb &c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
} // namespace report

namespace {
using report::Rgb;

court::PlayerLook look(const char *name, int r, int g, int b) {
    court::PlayerLook l;
    l.name = name;
    l.red = r;
    l.green = g;
    l.blue = b;
    return l;
}

session::ScorePoint point(long tick, int left, int right) {
    session::ScorePoint p;
    p.tick = tick;
    p.score[0] = left;
    p.score[1] = right;
    return p;
}

// A match of 1000 ticks: the left side scores at 200 and 800, the right at
// 500; 2 : 1, left while it ran.
session::MatchReport smallMatch() {
    session::MatchReport r;
    r.ticks = 1000;
    r.chart = {point(0, 0, 0), point(200, 1, 0), point(500, 1, 1), point(800, 2, 1)};
    r.finalScore[0] = 2;
    r.finalScore[1] = 1;
    r.matchesRecord = true;
    return r;
}

Rgb at(BITMAP *b, int x, int y) {
    const int c = getpixel(b, x, y);
    const int d = bitmap_color_depth(b);
    return Rgb{getr_depth(d, c), getg_depth(d, c), getb_depth(d, c)};
}

// A colour as a bitmap of that depth keeps it.
Rgb inDepth(int depth, const Rgb &c) {
    const int v = makecol_depth(depth, c.r, c.g, c.b);
    return Rgb{getr_depth(depth, v), getg_depth(depth, v), getb_depth(depth, v)};
}

class Chart : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        bmp = create_bitmap_ex(GetParam(), W, H);
        ASSERT_NE(bmp, nullptr);
        clear_to_color(bmp, makecol_depth(GetParam(), 255, 0, 255));
    }
    void TearDown() override { destroy_bitmap(bmp); }

    Rgb colour(const court::PlayerLook &l) const {
        return inDepth(GetParam(), report::lineColour(l));
    }

    static constexpr int X = 10, Y = 5, W = 420, H = 220;
    BITMAP *bmp = nullptr;
    Font font; // the built-in font
    court::PlayerLook looks[2] = {look("Ann", 255, 40, 40), look("Bob", 40, 255, 40)};
};

// Each side's line is two pixels thick at its level, the left side's
// above and left of the right side's: at 0 : 0 both lie just above the time
// axis; each rises in the column of the tick it scored.
TEST_P(Chart, EachSideIsAStaircaseInItsColourRisingAtTheTickItScored) {
    const session::MatchReport r = smallMatch();
    report::drawScoreChart(bmp, X, Y, W - X, H - Y, r, looks, font);
    const report::ChartScale s(X, Y, W - X, H - Y, r, font);
    const Rgb left = colour(looks[0]), right = colour(looks[1]);
    const Rgb back = inDepth(GetParam(), report::chartBackground());
    const Rgb axis = inDepth(GetParam(), report::chartAxis());
    const int lw = FrontEndTuning::chartLineWidth;
    ASSERT_EQ(lw, 2);
    // The axes along the plot's left and bottom edges.
    EXPECT_EQ(at(bmp, s.left(), (s.top() + s.bottom()) / 2), axis);
    EXPECT_EQ(at(bmp, (s.left() + s.right()) / 2, s.bottom()), axis);
    EXPECT_EQ(s.yOf(0) + 2 * lw - 1, s.bottom() - 1) << "0 points just above the axis";
    struct Level {
        long tick;
        int left, right;
    };
    const Level levels[] = {{100, 0, 0}, {300, 1, 0}, {600, 1, 1}, {900, 2, 1}, {1000, 2, 1}};
    for (const Level &l : levels) {
        const int x = s.xOf(l.tick) + lw - 1;
        const std::string where = "tick " + std::to_string(l.tick);
        for (int row = 0; row < lw; ++row) {
            EXPECT_EQ(at(bmp, x, s.yOf(l.left) + row), left) << where;
            EXPECT_EQ(at(bmp, x + lw, s.yOf(l.right) + lw + row), right) << where;
        }
        // Neither line anywhere else in its column of the plot: above the
        // higher line lies the background (or a grid line).
        const int above = s.yOf(std::max(l.left, l.right)) - 1;
        for (int y = s.top(); y <= above; ++y) {
            EXPECT_NE(at(bmp, x, y), left) << where << " y " << y;
            EXPECT_NE(at(bmp, x, y), right) << where << " y " << y;
        }
    }
    // The steps: the left side's at tick 200 from 0 to 1, the right side's
    // at 500.
    for (int y = s.yOf(1); y <= s.yOf(0) + lw - 1; ++y) {
        EXPECT_EQ(at(bmp, s.xOf(200), y), left) << "y " << y;
    }
    for (int y = s.yOf(1) + lw; y <= s.yOf(0) + 2 * lw - 1; ++y) {
        EXPECT_EQ(at(bmp, s.xOf(500) + lw, y), right) << "y " << y;
    }
    EXPECT_EQ(at(bmp, s.xOf(150), (s.yOf(1) + s.yOf(0)) / 2), back) << "no step before the point";
    // The chart stays inside its area; the rest of the bitmap is untouched.
    EXPECT_EQ(at(bmp, X - 1, Y + 10), inDepth(GetParam(), Rgb{255, 0, 255}));
    EXPECT_EQ(at(bmp, X + 10, Y - 1), inDepth(GetParam(), Rgb{255, 0, 255}));
    EXPECT_EQ(at(bmp, X, Y), back);
    EXPECT_EQ(at(bmp, W - 1, H - 1), back);
}

// The legend names the players above the plot, each after a swatch of its
// colour; a player too dark for the chart is drawn lifted, in the legend
// and the line alike.
TEST_P(Chart, TheLegendAndALiftedDarkPlayer) {
    looks[1] = look("Night", 0, 0, 40);
    const session::MatchReport r = smallMatch();
    report::drawScoreChart(bmp, X, Y, W - X, H - Y, r, looks, font);
    const report::ChartScale s(X, Y, W - X, H - Y, r, font);
    const int swatch = Y + FrontEndTuning::chartGap + font.height() / 2;
    EXPECT_EQ(at(bmp, s.left() + 2, swatch), colour(looks[0]));
    const Rgb lifted = colour(looks[1]);
    EXPECT_NE(lifted, inDepth(GetParam(), Rgb{0, 0, 40}));
    EXPECT_EQ(at(bmp, s.xOf(900) + 3, s.yOf(1) + 2), lifted);
    int swatchPixels = 0;
    for (int x = s.left() + 40; x < W; ++x) {
        swatchPixels += at(bmp, x, swatch) == lifted ? 1 : 0;
    }
    EXPECT_GE(swatchPixels, font.height()) << "the second player's swatch";
}

// A match without ticks or points still draws (both lines flat at 0).
TEST_P(Chart, AnEmptyMatchDrawsFlatLines) {
    session::MatchReport r;
    r.chart = {point(0, 0, 0)};
    report::drawScoreChart(bmp, X, Y, W - X, H - Y, r, looks, font);
    const report::ChartScale s(X, Y, W - X, H - Y, r, font);
    EXPECT_EQ(s.topScore(), 1);
    EXPECT_EQ(at(bmp, s.xOf(0) + 1, s.yOf(0)), colour(looks[0]));
    EXPECT_EQ(at(bmp, s.xOf(0) + 3, s.yOf(0) + 3), colour(looks[1]));
}

INSTANTIATE_TEST_SUITE_P(Depths, Chart, testing::Values(15, 16, 24, 32));

TEST(ChartScale, TheGridIsOneTwoOrFiveTimesATenthPowerWithAtMostEightLines) {
    const int cases[][2] = {{1, 1},  {8, 1},   {9, 2},   {15, 2},  {17, 2},   {18, 5},    {40, 5},
                            {41, 5}, {45, 10}, {81, 10}, {90, 20}, {400, 50}, {1000, 200}};
    Font f;
    for (const auto &c : cases) {
        session::MatchReport r;
        r.ticks = 100;
        r.finalScore[1] = c[0];
        r.chart = {point(0, 0, 0), point(50, 0, c[0])};
        EXPECT_EQ(report::ChartScale(0, 0, 400, 200, r, f).gridStep(), c[1]) << "top " << c[0];
    }
}

// Ticks and points map onto the plot from corner to corner, in order.
TEST(ChartScale, TicksAndPointsSpanThePlot) {
    Font f;
    session::MatchReport r = smallMatch();
    const report::ChartScale s(0, 0, 400, 200, r, f);
    const int lw = FrontEndTuning::chartLineWidth;
    EXPECT_EQ(s.xOf(0), s.left() + 1);
    EXPECT_EQ(s.xOf(r.ticks) + 2 * lw - 1, s.right());
    EXPECT_EQ(s.yOf(s.topScore()), s.top());
    EXPECT_EQ(s.xOf(-5), s.xOf(0));
    EXPECT_EQ(s.xOf(r.ticks + 99), s.xOf(r.ticks));
    for (long t = 1; t <= r.ticks; ++t) {
        ASSERT_GE(s.xOf(t), s.xOf(t - 1));
    }
    EXPECT_LT(s.yOf(2), s.yOf(1));
}

TEST(LineColour, BrightColoursStayAndDarkOnesGoHalfwayToWhite) {
    struct Case {
        int r, g, b;
        Rgb shown;
    };
    const Case cases[] = {
        {255, 255, 0, {255, 255, 0}}, {255, 0, 0, {255, 0, 0}},      {0, 0, 255, {127, 127, 255}},
        {0, 0, 0, {127, 127, 127}},   {60, 60, 60, {157, 157, 157}}, {70, 70, 70, {70, 70, 70}},
        {300, -4, 0, {255, 0, 0}}, // out of range: clamped first
    };
    for (const Case &c : cases) {
        EXPECT_EQ(report::lineColour(look("x", c.r, c.g, c.b)), c.shown)
            << c.r << " " << c.g << " " << c.b;
    }
}

TEST(ReportText, TimesOfPlay) {
    const std::pair<long, const char *> cases[] = {
        {0, "0:00"},          {49, "0:00"},           {50, "0:01"},
        {50 * 59, "0:59"},    {50 * 60, "1:00"},      {50 * 332, "5:32"},
        {50 * 3599, "59:59"}, {50 * 3600, "1:00:00"}, {50 * (6 * 3600 + 61), "6:01:01"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(report::playTime(c.first), c.second) << c.first;
    }
    EXPECT_EQ(report::seconds(621), "12.4 s");
    EXPECT_EQ(report::seconds(50), "1.0 s");
    // A match at another speed lasts its ticks at that speed.
    EXPECT_EQ(report::seconds(75, 150), "1.0 s");
    EXPECT_EQ(report::seconds(75, 75), "2.0 s");
    EXPECT_EQ(report::playTime(4500, 150), "1:00");
    EXPECT_EQ(report::playTime(4500, 125), "1:12");
}

TEST(ReportText, EachSidesFiguresInOneLineEach) {
    session::MatchReport r = smallMatch();
    r.side[0].points = 2;
    r.side[0].pointsOnServe = 2;
    r.side[1].points = 1;
    r.side[0].serves = 5;
    r.side[0].servesOver = 3;
    r.side[1].aces = 1;
    r.side[0].ralliesWon = 4;
    const int buckets[] = {5, 8, 3, 1};
    std::copy(std::begin(buckets), std::end(buckets), r.side[1].possessions);
    const std::vector<report::SideLine> lines = report::sideLines(r);
    ASSERT_EQ(lines.size(), static_cast<size_t>(report::SIDE_LINES));
    const std::vector<std::vector<std::string>> expected = {
        {"Points won", "2", "1"},
        {"Points won on own serve", "2", "0"},
        {"Rallies won", "4", "0"},
        {"Serves over the net", "3 of 5", "0 of 0"},
        {"Aces", "0", "1"},
        {"Touches in a row: 1 / 2 / 3 / 4+", "0 / 0 / 0 / 0", "5 / 8 / 3 / 1"},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].caption, expected[i][0]);
        EXPECT_EQ(lines[i].value[0], expected[i][1]) << expected[i][0];
        EXPECT_EQ(lines[i].value[1], expected[i][2]) << expected[i][0];
    }
}

TEST(ReportText, TheMatchLinesSayWhoWonOrWhereItWasLeft) {
    const court::PlayerLook looks[2] = {look("Ann", 1, 2, 3), look("Bob", 4, 5, 6)};
    session::MatchReport r;
    r.ticks = 50 * 332;
    r.finalScore[0] = 12;
    r.finalScore[1] = 15;
    r.decided = true;
    r.winner = 1;
    r.rallies = 40;
    r.sideOuts = 13;
    r.longest.touches = 9;
    r.longest.ticks = 621;
    r.matchesRecord = true;
    EXPECT_EQ(
        report::matchLines(r, looks),
        (std::vector<std::string>{"Bob won 12 : 15 in 5:32", "Rallies played: 40, side-outs: 13",
                                  "Longest rally: 9 touches, 12.4 s"}));
    r.decided = false;
    r.winner = -1;
    r.finalScore[0] = 9;
    r.finalScore[1] = 7;
    r.unfinishedRally = true;
    r.longest.touches = 1;
    r.matchesRecord = false;
    const std::vector<std::string> left = report::matchLines(r, looks);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left[0], "Left at 9 : 7 after 5:32");
    EXPECT_EQ(left[1], "Rallies played: 40, side-outs: 13, one left unfinished");
    EXPECT_EQ(left[2], "Longest rally: 1 touch, 12.4 s");
    EXPECT_EQ(left[3], "Stepped again, the match did not end as recorded");
    r.rallies = 0;
    EXPECT_EQ(report::matchLines(r, looks)[2], "Longest rally: none");
    EXPECT_LE(report::matchLines(r, looks).size(), static_cast<size_t>(report::MOST_MATCH_LINES));
    // Rules other than the classic ones are named, the sides by name.
    r.rules.pointsToWin = 5;
    r.rules.scoring = court::Scoring::RALLY_POINT;
    r.rules.startPoints[1] = 2;
    EXPECT_EQ(report::matchLines(r, looks)[0],
              "Left at 9 : 7 after 5:32 (to 5, rally point, " + looks[1].name + " starts with 2)");
    EXPECT_EQ(report::matchLines(r, looks).size(), 4u);
    // Many rules are cut after a whole part; a match at 125 % took four
    // fifths of the time of its ticks at 100 %.
    r.rules.winByTwo = false;
    r.rules.touchesLimited = false;
    r.rules.aid[0] = court::Aid::BALL_MUCH_SLOWER;
    r.rules.speedPercent = 125;
    EXPECT_EQ(report::matchLines(r, looks)[0],
              "Left at 9 : 7 after 4:25 (to 5, no win by two, rally point...)");
}

TEST(ReportText, APicturesNameIsItsReplaysWithPng) {
    EXPECT_EQ(report::picturePath("replays/replay-20261216-203512.jjr"),
              "replays/replay-20261216-203512.png");
    EXPECT_EQ(report::picturePath("replays/replay-20261216-203512-2.jjr"),
              "replays/replay-20261216-203512-2.png");
    EXPECT_EQ(report::picturePath("odd.jjr.bak"), "odd.jjr.bak.png");
    EXPECT_EQ(report::picturePath(".jjr"), ".png");
}

// --- The picture ---

struct Decoded {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    Rgb at(int x, int y) const {
        const unsigned char *p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    }
    int alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
};

// Reads a PNG file with libpng's own reader.
bool decode(const std::string &path, Decoded &d) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    d.w = static_cast<int>(image.width);
    d.h = static_cast<int>(image.height);
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr) != 0;
}

std::string scratchDir() {
    char pattern[] = "/tmp/jj-report-XXXXXX";
    const char *dir = mkdtemp(pattern);
    return dir ? dir : "";
}

std::vector<std::string> namesIn(const std::string &dir) {
    std::vector<std::string> names;
    std::string command = "ls -A " + dir;
    if (FILE *p = popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            names.emplace_back(line, std::strcspn(line, "\n"));
        }
        pclose(p);
    }
    return names;
}

// The picture is the chart over the figures, opaque, as wide as set; the
// file holds exactly what was drawn, and a second save replaces the first.
TEST(ReportPicture, IsWrittenAsAnOpaquePngThatReadsBackAsDrawn) {
    const court::PlayerLook looks[2] = {look("Ann", 255, 40, 40), look("Bob", 40, 255, 40)};
    session::MatchReport r = smallMatch();
    Font f;
    BITMAP *pic = report::reportPicture(r, looks, f);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->w, FrontEndTuning::pictureWidth);
    EXPECT_GT(pic->h, FrontEndTuning::pictureChartHeight + 10 * f.height());
    const std::string dir = scratchDir();
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/replay-20261216-203512.png";
    ASSERT_EQ(report::writePicture(path, r, looks, f), 0);
    Decoded d;
    ASSERT_TRUE(decode(path, d));
    ASSERT_EQ(d.w, pic->w);
    ASSERT_EQ(d.h, pic->h);
    int differing = 0;
    for (int y = 0; y < d.h; ++y) {
        for (int x = 0; x < d.w; ++x) {
            differing += d.at(x, y) == at(pic, x, y) && d.alpha(x, y) == 255 ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    const report::ChartScale s(0, 0, FrontEndTuning::pictureWidth,
                               FrontEndTuning::pictureChartHeight, r, f);
    EXPECT_EQ(d.at(s.xOf(900) + 1, s.yOf(2)), report::lineColour(looks[0]));
    destroy_bitmap(pic);
    // Saved again (another report): the new picture replaces the old.
    r.ticks = 2000;
    ASSERT_EQ(report::writePicture(path, r, looks, f), 0);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"replay-20261216-203512.png"})
        << "no temporary file left";
    std::remove(path.c_str());
    rmdir(dir.c_str());
}

TEST(ReportPicture, AFolderThatIsGoneAnswersItsErrorAndLeavesNothing) {
    const court::PlayerLook looks[2] = {look("Ann", 255, 40, 40), look("Bob", 40, 255, 40)};
    const std::string dir = scratchDir();
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(rmdir(dir.c_str()), 0);
    Font f;
    EXPECT_EQ(report::writePicture(dir + "/x.png", smallMatch(), looks, f), ENOENT);
    struct stat st;
    EXPECT_NE(stat(dir.c_str(), &st), 0);
}
} // namespace
