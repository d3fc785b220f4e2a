// ReplayTheatre: the window of the menu's "Replays" button.
//
// Lists the replays of the replay folder, newest first (or by player): the
// date and time, both players (name and colour), the final score or "left
// at 9 : 7", the length, whether the replay is kept, and the rules it was
// played by ("Classic" or their summary, cut where room ends); a file that is no
// replay or is damaged is listed as such. The buttons act on the selected
// row: "&Watch" closes the window and answers the replay (the application
// plays it, then opens the theatre again); "&Report" shows the replay's
// match report over the theatre; "&Keep" keeps a replay from the newest-50 rule (pressed
// again it lets it go); "&Delete" asks, then deletes it; "&Sort" switches
// between newest first and by player. "&Close", the close icon and Escape
// close it.
#pragma once

#include "gui/controls/Button.h"
#include "gui/controls/ListBox.h"
#include "gui/core/Label.h"
#include "gui/windows/Window.h"
#include "match/court/CourtSetup.h"
#include "match/screen/ReplayStore.h"

#include <string>
#include <vector>

// The rows of the theatre: fixed-width columns in the list font, with a
// swatch of each player's colour before the name.
class ReplayList : public ListBox {
public:
    // The entries the rows show (their text is set by the theatre).
    void setEntries(std::vector<matchscreen::ReplayStore::Entry> entries);
    const std::vector<matchscreen::ReplayStore::Entry> &entries() const { return entries_; }
    int drawRow(int index, BITMAP *rowBmp, BITMAP *target, int y) override;

    // The text of an entry's row (the swatches are drawn over the spaces
    // before the names).
    static std::string rowText(const matchscreen::ReplayStore::Entry &e);
    // The header of the columns.
    static std::string headerText();
    // The rules of a row: "Classic", or their summary cut to the column.
    static std::string rulesText(const court::MatchRules &r);

private:
    std::vector<matchscreen::ReplayStore::Entry> entries_;
};

class ReplayTheatre : public Window {
public:
    enum class Action { CLOSE, WATCH };
    struct Choice {
        Action action = Action::CLOSE;
        std::string path;
    };

    // The theatre of the replays in `folder`, played on `setup` (borrowed;
    // null: no report can be made).
    ReplayTheatre(std::string folder, const court::CourtSetup *setup);
    ~ReplayTheatre() override;

    // Read the folder and run modally over `parent` until a replay is to be
    // watched or reported, or the window is closed. `select` names the
    // replay to select at first ("" for the first row).
    Choice show(Dialog *parent, const std::string &select = "");
    // Read the folder again, keeping the selection on `path` where it is.
    void refresh(const std::string &path);
    // The buttons' actions on the selected row (public for tests).
    void keepSelected();
    // The selected replay's report over the theatre; false when it could
    // not be read (the status line says why).
    bool reportSelected();
    bool deleteSelected();
    void toggleOrder();
    // The selected entry, null when the list is empty.
    const matchscreen::ReplayStore::Entry *selected() const;

    void notify(Widget *w, int msg, int arg) override;
    void setSkin(Skin *s) override;

    Label header;
    ReplayList list;
    Label status;
    Button watch;
    Button report;
    Button keep;
    Button remove;
    Button sort;
    Button closeButton;

protected:
    // "Delete this replay?"; true to delete. Tests may answer it.
    virtual bool confirmDelete();

private:
    void showStatus(const std::string &text);
    void finish(Action a);

    matchscreen::ReplayStore store_;
    const court::CourtSetup *setup_;
    matchscreen::ReplayStore::Order order_ = matchscreen::ReplayStore::Order::NEWEST_FIRST;
    Choice choice_;
};
