// ReplayTheatre: the rows, the layout and the buttons' actions.
#include "frontend/ReplayTheatre.h"

#include "frontend/FrontEndTuning.h"
#include "frontend/ListLook.h"
#include "frontend/ReportWindow.h"
#include "gui/controls/ControlsTuning.h"
#include "gui/core/Font.h"
#include "gui/core/Skin.h"
#include "gui/windows/MessageBox.h"
#include "match/session/MatchReport.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>

using namespace FrontEndTuning;
using listlook::column;

namespace {
constexpr int WIDGETS = 12;
// Client size (pixels): the list over a line of status and the buttons;
// the window fits the 800x600 screen with its frame.
constexpr int CLIENT_W = 740;
constexpr int CLIENT_H = 420;
constexpr int MARGIN = 8;
constexpr int BUTTON_H = 22;
constexpr int BUTTON_GAP = 6;
constexpr int BUTTONS = 6;

// The columns of a row, in characters of the list font: the date and time,
// a swatch and the left player's name, the score, a swatch and the right
// player's name, the length, kept or damaged.
constexpr int DATE_COLUMNS = 18;
// Before the rules a row takes 18 + 2 + 14 + 15 + 2 + 14 + 7 + 5 = 77 characters.
constexpr int SWATCH_COLUMNS = 2;
constexpr int NAME_COLUMNS = 14;
constexpr int SCORE_COLUMNS = 15;
constexpr int LENGTH_COLUMNS = 7;
constexpr int KEPT_COLUMNS = 5;
// The rules take the rest of the row: "Classic" or their summary, cut to
// the room there is.
constexpr int RULES_COLUMNS = 24;

// A date of zero or less shows "?"; any other is shown in local time as 16 characters, which fit
// the 18-column date field.
std::string dateText(int64_t date) {
    if (date <= 0) {
        return "?";
    }
    std::time_t t = static_cast<std::time_t>(date);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// Ticks become whole seconds at the match's speed through session::secondsOf, shown as minutes and
// two-digit seconds: 125 seconds reads "2:05".
std::string lengthText(uint32_t ticks, int speed) {
    const long seconds = static_cast<long>(session::secondsOf(static_cast<long>(ticks), speed));
    char text[16];
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    return text;
}
} // namespace

// The entries are kept beside the rows because drawRow and ReplayTheatre::selected index them by
// row; each row's item data is its index.
void ReplayList::setEntries(std::vector<matchscreen::ReplayStore::Entry> entries) {
    entries_ = std::move(entries);
    clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        insertItem(rowText(entries_[i]).c_str(), static_cast<int>(i));
    }
}

// Titles use the same widths as rowText, so each sits over its column; the swatch and kept columns
// have no title.
std::string ReplayList::headerText() {
    return column("Played", DATE_COLUMNS) + column("", SWATCH_COLUMNS) +
           column("Left", NAME_COLUMNS) + column("Score", SCORE_COLUMNS) +
           column("", SWATCH_COLUMNS) + column("Right", NAME_COLUMNS) +
           column("Length", LENGTH_COLUMNS) + column("", KEPT_COLUMNS) + "Rules";
}

// An empty summary shows as "Classic"; any other is cut by listlook::cutList to 24 columns.
std::string ReplayList::rulesText(const court::MatchRules &r) {
    const std::string summary = court::rulesSummary(r);
    return summary.empty() ? "Classic" : listlook::cutList(summary, RULES_COLUMNS);
}

std::string ReplayList::rowText(const matchscreen::ReplayStore::Entry &e) {
    std::string row = column(dateText(e.date), DATE_COLUMNS);
    // A damaged file gets no columns: after the date come its file name, without the folder, and
    // the reason it could not be read.
    if (e.fault != court::ReplayFault::NONE) {
        const size_t slash = e.path.rfind('/');
        return row + "damaged: " + e.path.substr(slash == std::string::npos ? 0 : slash + 1) + " " +
               e.why;
    }
    char score[32];
    // An unfinished match is marked "left at", as in "left at 7 : 5", 13 characters in the
    // 15-column score field.
    if (e.decided) {
        std::snprintf(score, sizeof score, "%d : %d", e.score[0], e.score[1]);
    } else {
        std::snprintf(score, sizeof score, "left at %d : %d", e.score[0], e.score[1]);
    }
    row += column("", SWATCH_COLUMNS) + column(e.players[0].name, NAME_COLUMNS) +
           column(score, SCORE_COLUMNS) + column("", SWATCH_COLUMNS) +
           column(e.players[1].name, NAME_COLUMNS) +
           column(lengthText(e.ticks, e.rules.speedPercent), LENGTH_COLUMNS) +
           column(e.kept ? "kept" : "", KEPT_COLUMNS) + rulesText(e.rules);
    return row;
}

int ReplayList::drawRow(int index, BITMAP *rowBmp, BITMAP *target, int yy) {
    const int height = ListBox::drawRow(index, rowBmp, target, yy);
    if (index < 0 || index >= static_cast<int>(entries_.size())) {
        return height;
    }
    const matchscreen::ReplayStore::Entry &e = entries_[static_cast<size_t>(index)];
    Font *f = font(rowState(index));
    if (!f || e.fault != court::ReplayFault::NONE) {
        return height;
    }
    // The swatches fill the first column of the spaces before each name.
    const int cell = f->textLength("M");
    const int left = borderLeft_ + ControlsTuning::rowTextIndent;
    // The left swatch sits at column 18 and the right one at 18 + 2 + 14 + 15 = 49; with 8-pixel
    // characters that is 144 and 392 pixels past the text indent.
    const int columns[2] = {DATE_COLUMNS,
                            DATE_COLUMNS + SWATCH_COLUMNS + NAME_COLUMNS + SCORE_COLUMNS};
    const int depth = bitmap_color_depth(target);
    for (int side = 0; side < 2; ++side) {
        const int x = left + columns[side] * cell;
        const court::PlayerLook &p = e.players[side];
        // Each swatch is one character wide, stops two pixels short of the row's top and bottom,
        // takes the player's colour in the target's depth and gets a black outline.
        rectfill(target, x, yy + 2, x + cell - 1, yy + height - 3,
                 makecol_depth(depth, p.red, p.green, p.blue));
        rect(target, x, yy + 2, x + cell - 1, yy + height - 3, makecol_depth(depth, 0, 0, 0));
    }
    return height;
}

ReplayTheatre::ReplayTheatre(std::string folder, const court::CourtSetup *setup)
    : Window("Replays", WIDGETS), status("", alignLeft), watch("&Watch", ctrlKey('w'), false),
      report("&Report", ctrlKey('r'), false), keep("&Keep", ctrlKey('k'), false),
      remove("&Delete", ctrlKey('d'), false), sort("&Sort", ctrlKey('s'), false),
      closeButton("&Close", ctrlKey('c'), true), store_(std::move(folder)), setup_(setup) {
    header.setText(ReplayList::headerText().c_str());
    addInClient(header, MARGIN, MARGIN, CLIENT_W - 2 * MARGIN, 16);
    const int listTop = MARGIN + 18;
    // The buttons' top is 420 - 8 - 22 = 390 and the status line sits 24 above it at 366, so the
    // list is 366 - 4 - 26 = 336 pixels tall.
    const int buttonsTop = CLIENT_H - MARGIN - BUTTON_H;
    const int statusTop = buttonsTop - 24;
    addInClient(list, MARGIN, listTop, CLIENT_W - 2 * MARGIN, statusTop - 4 - listTop);
    addInClient(status, MARGIN, statusTop, CLIENT_W - 2 * MARGIN, 20);
    // Six buttons share the width: (740 - 16 - 5 x 6) / 6 = 115 pixels each, with the division's
    // remainder left at the right.
    const int buttonW = (CLIENT_W - 2 * MARGIN - (BUTTONS - 1) * BUTTON_GAP) / BUTTONS;
    int x = MARGIN;
    for (Button *b : {&watch, &report, &keep, &remove, &sort, &closeButton}) {
        addInClient(*b, x, buttonsTop, buttonW, BUTTON_H);
        x += buttonW + BUTTON_GAP;
    }
    resizeClient(CLIENT_W, CLIENT_H);
}

ReplayTheatre::~ReplayTheatre() = default;

void ReplayTheatre::setSkin(Skin *s) {
    // After the base Window skin, the header and the list take the list font, and the status line
    // and the header take the skin's face colour as background.
    Window::setSkin(s);
    listlook::useListFont(header, list);
    if (Skin *own = skin()) {
        status.setBackColor(own->face);
        header.setBackColor(own->face);
    }
}

void ReplayTheatre::refresh(const std::string &path) {
    // Takes the store's entries in the current order; the list's entry vector is replaced, so a
    // pointer from selected() no longer holds after this.
    list.setEntries(store_.entries(order_));
    int at = 0;
    const std::vector<matchscreen::ReplayStore::Entry> &all = list.entries();
    // The row whose path equals `path` is selected, the last one if several match; with no match,
    // row 0 is selected.
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].path == path) {
            at = static_cast<int>(i);
        }
    }
    list.setSelection(at);
    list.scrollToSelection();
    char text[96];
    int kept = 0;
    for (const matchscreen::ReplayStore::Entry &e : all) {
        kept += e.kept ? 1 : 0;
    }
    std::snprintf(text, sizeof text, "%zu replays, %d kept; %s", all.size(), kept,
                  order_ == matchscreen::ReplayStore::Order::NEWEST_FIRST ? "newest first"
                                                                          : "by player");
    // An empty list shows a hint instead of the counts; otherwise the text reads like "12 replays,
    // 3 kept; by player".
    showStatus(all.empty() ? "No replays yet: every match played is kept here." : text);
}

void ReplayTheatre::showStatus(const std::string &text) {
    status.setText(text.c_str());
}

const matchscreen::ReplayStore::Entry *ReplayTheatre::selected() const {
    const std::vector<matchscreen::ReplayStore::Entry> &all = list.entries();
    const int i = const_cast<ReplayList &>(list).selection();
    // Null when no row is selected or the selection lies past the entries.
    return i >= 0 && i < static_cast<int>(all.size()) ? &all[static_cast<size_t>(i)] : nullptr;
}

ReplayTheatre::Choice ReplayTheatre::show(Dialog *parent, const std::string &select) {
    // Reset first, so a run in which finish never records an action answers an empty Choice.
    choice_ = Choice();
    refresh(select);
    setParent(parent);
    place((SCREEN_W - Widget::w()) / 2, (SCREEN_H - Widget::h()) / 2);
    popupAt(&list, KEEP, KEEP, KEEP, KEEP);
    return choice_;
}

void ReplayTheatre::finish(Action a) {
    const matchscreen::ReplayStore::Entry *e = selected();
    if (!e) {
        return;
    }
    // A damaged replay keeps the window open and says why in the status line.
    if (e->fault != court::ReplayFault::NONE) {
        showStatus("This file cannot be played: it " + e->why + ".");
        return;
    }
    choice_.action = a;
    // The action and the path are recorded before close() so that show can answer them.
    choice_.path = e->path;
    close();
}

bool ReplayTheatre::reportSelected() {
    const matchscreen::ReplayStore::Entry *e = selected();
    if (!e || !setup_) {
        return false;
    }
    court::Replay replay;
    std::string why;
    // The whole replay is loaded from its file rather than taken from the entry; on failure the
    // status line gives the loader's reason.
    if (matchscreen::ReplayStore::load(e->path, replay, &why) != court::ReplayFault::NONE) {
        showStatus("This file cannot be read: it " + why + ".");
        return false;
    }
    return showMatchReport(this, *setup_, replay, e->path);
}

void ReplayTheatre::keepSelected() {
    const matchscreen::ReplayStore::Entry *e = selected();
    if (!e) {
        return;
    }
    std::string why;
    // setKept answers the replay's path after marking, or an empty one on failure; refresh then
    // selects the row at that path.
    const std::string path = matchscreen::ReplayStore::setKept(e->path, !e->kept, &why);
    if (path.empty()) {
        showStatus("The replay could not be marked: " + why + ".");
        return;
    }
    refresh(path);
}

bool ReplayTheatre::deleteSelected() {
    const matchscreen::ReplayStore::Entry *e = selected();
    if (!e || !confirmDelete()) {
        return false;
    }
    // The row is remembered before the entries are rebuilt: deleting row 4 of 5 then selects row
    // min(4, 3) = 3.
    const int at = list.selection();
    std::string why;
    if (!matchscreen::ReplayStore::remove(e->path, &why)) {
        showStatus("The replay could not be deleted: " + why + ".");
        return false;
    }
    refresh("");
    list.setSelection(std::min(at, list.count() - 1));
    list.scrollToSelection();
    return true;
}

void ReplayTheatre::toggleOrder() {
    const matchscreen::ReplayStore::Entry *e = selected();
    // The selected path is kept so that the same replay stays selected in the new order.
    const std::string path = e ? e->path : "";
    order_ = order_ == matchscreen::ReplayStore::Order::NEWEST_FIRST
                 ? matchscreen::ReplayStore::Order::BY_PLAYER
                 : matchscreen::ReplayStore::Order::NEWEST_FIRST;
    refresh(path);
}

bool ReplayTheatre::confirmDelete() {
    MessageBox question("Delete");
    question.setMode(MB_YES_NO);
    return question.ask("Delete this replay?", this);
}

void ReplayTheatre::notify(Widget *w, int msg, int arg) {
    Window::notify(w, msg, arg);
    if (msg != MSG_ACTIVATE) {
        return;
    }
    // Activating the list watches its selected replay, as "&Watch" does.
    if (w->equals(&watch) || w->equals(&list)) {
        finish(Action::WATCH);
    } else if (w->equals(&report)) {
        reportSelected();
    } else if (w->equals(&keep)) {
        keepSelected();
    } else if (w->equals(&remove)) {
        deleteSelected();
    } else if (w->equals(&sort)) {
        toggleOrder();
    } else if (w->equals(&closeButton)) {
        choice_ = Choice();
        close();
    }
}
