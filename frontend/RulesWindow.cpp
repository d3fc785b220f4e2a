// RulesWindow: layout, showing and answering a rule set, keeping it valid.
#include "frontend/RulesWindow.h"

#include "frontend/FrontEndTuning.h"

#include <algorithm>
#include <iterator>

using namespace FrontEndTuning;
using namespace court::RulesTuning;

namespace {
// Room for the widgets below (25) besides the frame's entries.
constexpr int WIDGETS = 26;
constexpr int CLIENT_W = 400;
constexpr int CLIENT_H = 300;
constexpr int MARGIN = 10;
constexpr int LABEL_W = 96;
constexpr int ROW_H = 22;
constexpr int ROW_STEP = 30;
constexpr int COLUMN_W = 136;
constexpr int COLUMN_GAP = 8;
constexpr int DROP_ROWS = 5;
constexpr int START_DROP_ROWS = 6;
// The aid lists hold every Aid value from 0 up to BALL_MUCH_SLOWER, so a list index is the Aid's
// value.
const int AID_COUNT = static_cast<int>(court::Aid::BALL_MUCH_SLOWER) + 1;

// A linear search answering the first index holding `value`, or -1; callers turn -1 into index 0.
int stepIndex(const int *steps, size_t count, int value) {
    for (size_t i = 0; i < count; ++i) {
        if (steps[i] == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Answers `fallback` when the box has no selection, since selection() then is negative.
int selected(ComboBox &box, int fallback) {
    const int i = box.selection();
    return i >= 0 ? i : fallback;
}
} // namespace

RulesWindow::RulesWindow()
    : Window("Match rules", WIDGETS), pointsLabel("Points to win", alignRight),
      points(DROP_ROWS), winByTwo("&Win by two"), scoringLabel("Scoring", alignRight),
      scoring(2), touchesLabel("Touches", alignRight), touches(2),
      player1Heading("Player 1", alignLeft), player2Heading("Player 2", alignLeft),
      startLabel("Start points", alignRight),
      start{ComboBox(START_DROP_ROWS), ComboBox(START_DROP_ROWS)}, aidLabel("Aid", alignRight),
      aid{ComboBox(DROP_ROWS), ComboBox(DROP_ROWS)}, speedLabel("Speed", alignRight),
      speed(4), summary("", alignLeft), classic("Classic &rules", ctrlKey('r'), false),
      ok("&OK", ctrlKey('o'), true), cancel("&Cancel", ctrlKey('c'), true) {
    // The check box's key is set after construction, unlike the buttons, which take it in their
    // constructors.
    winByTwo.setKey(ctrlKey('w'));
    for (int p : pointsChoices) {
        points.insertItem(std::to_string(p).c_str(), points.count());
    }
    scoring.insertItem(court::scoringName(court::Scoring::SIDE_OUT), 0);
    scoring.insertItem(court::scoringName(court::Scoring::RALLY_POINT), 1);
    touches.insertItem("3 per side", 0);
    touches.insertItem("Unlimited", 1);
    for (int side = 0; side < 2; ++side) {
        // The start lists run from 0 to mostStartPoints, so a row's index equals its number of
        // points.
        for (int n = 0; n <= mostStartPoints; ++n) {
            start[side].insertItem(std::to_string(n).c_str(), n);
        }
        for (int a = 0; a < AID_COUNT; ++a) {
            aid[side].insertItem(court::aidName(static_cast<court::Aid>(a)), a);
        }
    }
    for (int s : speedChoices) {
        speed.insertItem((std::to_string(s) + " %").c_str(), speed.count());
    }
    // Added from the bottom up: an open list is drawn over the rows below
    // it, which must not draw themselves over it again.
    for (Widget *w : std::initializer_list<Widget *>{
             &summary, &classic, &ok, &cancel, &speedLabel, &speed, &aidLabel, &aid[0], &aid[1],
             &startLabel, &start[0], &start[1], &player1Heading, &player2Heading, &touchesLabel,
             &touches, &scoringLabel, &scoring, &pointsLabel, &points, &winByTwo}) {
        addInClient(*w);
    }
    resizeClient(CLIENT_W, CLIENT_H);
    // Fills every choice from the default rules, so the window starts on a complete rule set.
    show(court::MatchRules());
}

RulesWindow::~RulesWindow() = default;

void RulesWindow::resizeClient(int width, int height) {
    Window::resizeClient(width, height);
    const int w = clientWidth();
    const int h = clientHeight();
    const int x1 = MARGIN + LABEL_W + COLUMN_GAP;
    const int x2 = x1 + COLUMN_W + COLUMN_GAP;
    int y = MARGIN;
    // Labels sit 3 pixels lower than their boxes so the text lines up with the boxes' text.
    fitInClient(pointsLabel, MARGIN, y + 3, LABEL_W, ROW_H);
    fitInClient(points, x1, y, COLUMN_W, ROW_H);
    fitInClient(winByTwo, x2, y, COLUMN_W, ROW_H);
    y += ROW_STEP;
    fitInClient(scoringLabel, MARGIN, y + 3, LABEL_W, ROW_H);
    fitInClient(scoring, x1, y, COLUMN_W, ROW_H);
    y += ROW_STEP;
    fitInClient(touchesLabel, MARGIN, y + 3, LABEL_W, ROW_H);
    fitInClient(touches, x1, y, COLUMN_W, ROW_H);
    y += ROW_STEP + 4;
    fitInClient(player1Heading, x1, y, COLUMN_W, 18);
    fitInClient(player2Heading, x2, y, COLUMN_W, 18);
    y += 22;
    fitInClient(startLabel, MARGIN, y + 3, LABEL_W, ROW_H);
    fitInClient(start[0], x1, y, COLUMN_W, ROW_H);
    fitInClient(start[1], x2, y, COLUMN_W, ROW_H);
    y += ROW_STEP;
    fitInClient(aidLabel, MARGIN, y + 3, LABEL_W, ROW_H);
    fitInClient(aid[0], x1, y, COLUMN_W, ROW_H);
    fitInClient(aid[1], x2, y, COLUMN_W, ROW_H);
    y += ROW_STEP;
    fitInClient(speedLabel, MARGIN, y + 3, LABEL_W, ROW_H);
    fitInClient(speed, x1, y, COLUMN_W, ROW_H);
    y += ROW_STEP + 2;
    fitInClient(summary, MARGIN, y, w - 2 * MARGIN, 18);
    // Three equal buttons: at 400 wide each is (400 - 20 - 16) / 3 = 121, placed at 10, 140 and
    // 269.
    const int buttonW = (w - 2 * MARGIN - 2 * COLUMN_GAP) / 3;
    fitInClient(classic, MARGIN, h - 32, buttonW, ROW_H);
    fitInClient(ok, w - MARGIN - 2 * buttonW - COLUMN_GAP, h - 32, buttonW, ROW_H);
    fitInClient(cancel, w - MARGIN - buttonW, h - 32, buttonW, ROW_H);
}

void RulesWindow::setSkin(Skin *s) {
    Window::setSkin(s);
    if (Skin *own = skin()) {
        summary.setBackColor(own->face);
    }
}

court::MatchRules RulesWindow::chosen() {
    court::MatchRules r;
    // Falls back to choice 2 for points, to 1 for speed, and to 0 elsewhere when a box has no
    // selection.
    r.pointsToWin = pointsChoices[selected(points, 2)];
    r.winByTwo = winByTwo.isSelected();
    r.scoring = selected(scoring, 0) == 1 ? court::Scoring::RALLY_POINT : court::Scoring::SIDE_OUT;
    r.touchesLimited = selected(touches, 0) == 0;
    for (int side = 0; side < 2; ++side) {
        // Start points are capped one below the points to win: with 7 to win, a start of 9 becomes
        // 6.
        r.startPoints[side] = std::min(selected(start[side], 0), r.pointsToWin - 1);
        r.aid[side] = static_cast<court::Aid>(selected(aid[side], 0));
    }
    r.speedPercent = speedChoices[selected(speed, 1)];
    return r;
}

void RulesWindow::show(const court::MatchRules &rules) {
    court::MatchRules r = rules;
    if (!court::validRules(r)) {
        r = court::MatchRules();
    }
    // A value not in the steps selects the first choice.
    points.setSelection(std::max(0, stepIndex(pointsChoices, std::size(pointsChoices), r.pointsToWin)));
    if (r.winByTwo) {
        winByTwo.select();
    } else {
        winByTwo.deselect();
    }
    scoring.setSelection(r.scoring == court::Scoring::RALLY_POINT ? 1 : 0);
    touches.setSelection(r.touchesLimited ? 0 : 1);
    for (int side = 0; side < 2; ++side) {
        // Direct indices: validRules has accepted `r`, or it was replaced by the defaults.
        start[side].setSelection(r.startPoints[side]);
        aid[side].setSelection(static_cast<int>(r.aid[side]));
    }
    speed.setSelection(std::max(0, stepIndex(speedChoices, std::size(speedChoices), r.speedPercent)));
    // The note is cleared for a fresh rule set; keepValid sets it again only if it must lower a
    // start.
    loweredNote_ = false;
    keepValid(false);
    redraw();
}

std::string RulesWindow::summaryOf(const court::MatchRules &rules) {
    const std::string s = court::rulesSummary(rules, "Player 1", "Player 2");
    return s.empty() ? "Classic rules" : s;
}

void RulesWindow::keepValid(bool choiceChanged) {
    // The highest start allowed; because the start lists are indexed by points, this is also the
    // index to select.
    const int most = pointsChoices[selected(points, 2)] - 1;
    bool lowered = false;
    for (ComboBox &box : start) {
        if (selected(box, 0) > most) {
            box.setSelection(most);
            box.redraw();
            lowered = true;
        }
    }
    // The note stays until another choice is made within the bounds.
    if (lowered) {
        loweredNote_ = true;
    } else if (choiceChanged) {
        loweredNote_ = false;
    }
    // The lowering note replaces the summary while it stands.
    const std::string text =
        loweredNote_ ? "Start points lowered below the points to win" : summaryOf(chosen());
    // The summary label is set and redrawn only when its text changes.
    if (text != summaryText_) {
        summaryText_ = text;
        summary.setText(summaryText_.c_str());
        summary.redraw();
    }
}

void RulesWindow::notify(Widget *w, int msg, int arg) {
    Window::notify(w, msg, arg);
    // Classic resets every choice; show already checks the result, so keepValid is not run again.
    if (msg == MSG_ACTIVATE && w->equals(&classic)) {
        show(court::MatchRules());
        return;
    }
    if (msg == MSG_CHANGE || msg == MSG_ACTIVATE) {
        // Only MSG_CHANGE may clear the lowering note; an activation checks the choices again but
        // keeps it.
        keepValid(msg == MSG_CHANGE);
    }
}

bool RulesWindow::choose(Dialog *parent, court::MatchRules &rules) {
    show(rules);
    setParent(parent);
    if (parent) {
        place((parent->Widget::w() - Widget::w()) / 2, (parent->Widget::h() - Widget::h()) / 2);
    }
    // Any ending other than OK, such as Cancel, Escape or the close icon, leaves `rules`
    // untouched.
    if (popupAt(&ok, KEEP, KEEP, KEEP, KEEP) != &ok) {
        return false;
    }
    // `rules` is written only here, after OK.
    rules = chosen();
    return true;
}
