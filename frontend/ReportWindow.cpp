// ReportWindow: layout, filling, the chart's bitmap and saving the picture.
#include "frontend/ReportWindow.h"

#include "frontend/FrontEndTuning.h"
#include "frontend/SafeFile.h"
#include "gui/core/Skin.h"
#include "gui/windows/MessageBox.h"

#include <cstring>

using namespace FrontEndTuning;

namespace {
// Room for the chart, the lines, the names, the table, the status line, the
// two buttons and the Return relay.
constexpr int WIDGETS = 1 + report::MOST_MATCH_LINES + 2 + 3 * report::SIDE_LINES + 4;
// Client size and places (pixels): the chart across the top, the match's
// lines under it, then the table (captions, and one column per side), the
// status line and the buttons. 620 x 500 leaves the window inside the
// 800x600 screen with any skin's frame.
constexpr int CLIENT_W = 620;
constexpr int CLIENT_H = 500;
constexpr int MARGIN = 10;
constexpr int CHART_W = CLIENT_W - 2 * MARGIN;
constexpr int CHART_H = 220;
constexpr int ROW = 18;
// 8 + 220 + 8 = 236: the match lines start under the chart with a gap on each side.
constexpr int LINES_Y = 8 + CHART_H + 8;
// 236 + 4 * 18 + 4 = 312, room for the most match lines there can be.
constexpr int NAMES_Y = LINES_Y + report::MOST_MATCH_LINES * ROW + 4;
constexpr int TABLE_Y = NAMES_Y + ROW + 4;
constexpr int CAPTION_W = 330;
constexpr int COLUMN_W = 120;
constexpr int COLUMN_GAP = 10;
// The value columns start at 620 - 10 - 240 - 10 = 360 and at 620 - 10 - 120 = 490.
constexpr int COLUMN_X[2] = {CLIENT_W - MARGIN - 2 * COLUMN_W - COLUMN_GAP,
                             CLIENT_W - MARGIN - COLUMN_W};
// 334 + 6 * 18 + 6 = 448, which leaves the status line above the buttons at 470.
constexpr int STATUS_Y = TABLE_Y + report::SIDE_LINES * ROW + 6;
constexpr int BUTTON_H = 22;
constexpr int BUTTON_Y = CLIENT_H - BUTTON_H - 8;
constexpr int SAVE_W = 140;
constexpr int OK_W = 120;

// Shown in the status line whenever the picture path is empty, in fill and again on a save
// attempt.
const char *const NOT_KEPT = "This match was not kept as a replay: no picture can be saved.";
} // namespace

ReportWindow::ReportWindow()
    : Window("Match report", WIDGETS), save("&Save picture", ctrlKey('s')),
      ok("&OK", ctrlKey('o'), true), returnCloses_(*this) {
    addInClient(chart, MARGIN, 8, CHART_W, CHART_H);
    for (int i = 0; i < report::MOST_MATCH_LINES; ++i) {
        addInClient(matchLine[i], MARGIN, LINES_Y + i * ROW, CHART_W, ROW);
    }
    for (int s = 0; s < 2; ++s) {
        name[s].alignCentre();
        addInClient(name[s], COLUMN_X[s], NAMES_Y, COLUMN_W, ROW);
    }
    for (int i = 0; i < report::SIDE_LINES; ++i) {
        addInClient(caption[i], MARGIN, TABLE_Y + i * ROW, CAPTION_W, ROW);
        for (int s = 0; s < 2; ++s) {
            value[i][s].alignCentre();
            addInClient(value[i][s], COLUMN_X[s], TABLE_Y + i * ROW, COLUMN_W, ROW);
        }
    }
    addInClient(status, MARGIN, STATUS_Y, CHART_W, ROW);
    addInClient(save, MARGIN, BUTTON_Y, SAVE_W, BUTTON_H);
    addInClient(ok, CLIENT_W - MARGIN - OK_W, BUTTON_Y, OK_W, BUTTON_H);
    // A zero-size widget that is never seen, yet is still offered each key, so it can take Return.
    addInClient(returnCloses_, 0, 0, 0, 0);
    resizeClient(CLIENT_W, CLIENT_H);
}

ReportWindow::~ReportWindow() {
    // The image is detached before its bitmap is freed, so it never points at freed memory.
    chart.setBitmap(nullptr);
    if (chartBitmap_) {
        destroy_bitmap(chartBitmap_);
    }
}

const Font &ReportWindow::textFont() {
    Skin *s = skin();
    // Uses the skin's normal-state text font; without a skin, the built-in font is used.
    return s ? *s->font(s->fontIndex[GROUP_TEXT][STATE_NORMAL]) : builtInFont_;
}

void ReportWindow::setSkin(Skin *s) {
    Window::setSkin(s);
    // The names are coloured after the Window look is applied, so their players' colours on the
    // chart's background prevail.
    colourNames();
    if (Skin *own = skin()) {
        status.setBackColor(own->face);
    }
}

void ReportWindow::colourNames() {
    const report::Rgb back = report::chartBackground();
    for (int s = 0; s < 2; ++s) {
        const report::Rgb c = report::lineColour(looks_[s]);
        name[s].setBackColor(makecol(back.r, back.g, back.b));
        name[s].setFontColor(makecol(c.r, c.g, c.b), -1, STATE_NORMAL);
    }
}

void ReportWindow::drawChart() {
    // Each redraw detaches and frees the old bitmap before making a new one.
    chart.setBitmap(nullptr);
    if (chartBitmap_) {
        destroy_bitmap(chartBitmap_);
    }
    // Uses the screen's depth when a screen exists and 32 bits otherwise, as for memory bitmaps in
    // tests.
    const int depth = screen ? bitmap_color_depth(screen) : 32;
    chartBitmap_ = create_bitmap_ex(depth, CHART_W, CHART_H);
    // If the bitmap cannot be made, the image stays empty.
    if (chartBitmap_) {
        report::drawScoreChart(chartBitmap_, 0, 0, CHART_W, CHART_H, report_, looks_, textFont());
        chart.setBitmap(chartBitmap_);
    }
}

void ReportWindow::fill(const session::MatchReport &r, const court::PlayerLook looks[2],
                        const std::string &picturePath) {
    report_ = r;
    looks_[0] = looks[0];
    looks_[1] = looks[1];
    picturePath_ = picturePath;
    const std::vector<std::string> lines = report::matchLines(r, looks);
    for (int i = 0; i < report::MOST_MATCH_LINES; ++i) {
        // Lines beyond the report's own are cleared, so no text from an earlier fill remains.
        matchLine[i].setText(i < static_cast<int>(lines.size()) ? lines[i].c_str() : "");
    }
    const std::vector<report::SideLine> rows = report::sideLines(r);
    for (int i = 0; i < report::SIDE_LINES; ++i) {
        const bool shown = i < static_cast<int>(rows.size());
        caption[i].setText(shown ? rows[i].caption.c_str() : "");
        for (int s = 0; s < 2; ++s) {
            value[i][s].setText(shown ? rows[i].value[s].c_str() : "");
        }
    }
    for (int s = 0; s < 2; ++s) {
        name[s].setText(looks_[s].name.c_str());
    }
    colourNames();
    // An empty path means the replay was not kept, so Save is disabled and the status line says
    // so.
    if (picturePath_.empty()) {
        save.disable();
        status.setText(NOT_KEPT);
    } else {
        save.enable();
        status.setText("");
    }
    // The chart is drawn here and again in show, once the screen and skin are known.
    drawChart();
}

void ReportWindow::show(Dialog *parent) {
    setParent(parent);
    // Centred in the parent, or on the screen when there is no parent.
    const int areaW = parent ? parent->Widget::w() : SCREEN_W;
    const int areaH = parent ? parent->Widget::h() : SCREEN_H;
    place((areaW - Widget::w()) / 2, (areaH - Widget::h()) / 2);
    drawChart(); // now in the screen's depth and the skin's font
    popupAt(&ok, KEEP, KEEP, KEEP, KEEP);
}

bool ReportWindow::savePicture() {
    // Checked again here, since savePicture is public and may be called while Save is disabled.
    if (picturePath_.empty()) {
        status.setText(NOT_KEPT);
        status.drawNow();
        return false;
    }
    const int error = report::writePicture(picturePath_, report_, looks_, textFont());
    const std::string file = SafeFile::baseName(picturePath_);
    // Names only the file's base name, followed by strerror's text on failure.
    const std::string said = error == 0 ? "Saved as " + file + "."
                                        : "Could not save " + file + ": " + std::strerror(error);
    status.setText(said.c_str());
    status.drawNow();
    return error == 0;
}

void ReportWindow::notify(Widget *w, int msg, int arg) {
    Window::notify(w, msg, arg);
    // The Window's own handling runs first, then Save writes the picture.
    if (msg == MSG_ACTIVATE && w == &save) {
        savePicture();
    }
}

bool ReportWindow::ReturnCloses::onXChar(int c) {
    // The low byte holds the character and the high byte the scan code; only a Return from the
    // main or keypad Enter key closes.
    const int scan = c >> 8;
    if ((c & 0xff) != '\r' || (scan != KEY_ENTER && scan != KEY_ENTER_PAD)) {
        return false;
    }
    owner_.close();
    return true;
}

bool showMatchReport(Dialog *parent, const court::CourtSetup &setup, const court::Replay &replay,
                     const std::string &replayPath) {
    const session::MatchReport r = session::reportOf(setup, replay);
    // A replay from another court gets only a message box; no window is built and the answer is
    // false.
    if (r.fault == session::ReportFault::OTHER_COURT) {
        MessageBox box("Match report");
        box.setMode(MB_OK);
        box.ask("This replay was recorded on another court: it has no report here.", parent);
        return false;
    }
    ReportWindow w;
    // An unkept replay passes "", so fill disables saving.
    w.fill(r, replay.players, replayPath.empty() ? "" : report::picturePath(replayPath));
    w.show(parent);
    return true;
}
