// OnlineWindow: layout, the buttons' actions and the poll on every tick.
#include "frontend/OnlineWindow.h"

#include "frontend/EditText.h"
#include "frontend/FrontEndTuning.h"
#include "frontend/GameConfig.h"
#include "frontend/ListLook.h"
#include "gui/core/Skin.h"

#include <allegro.h>
#include <chrono>
#include <cstdio>

using namespace FrontEndTuning;
using listlook::column;

namespace {
constexpr int CLIENT_W = 520;
constexpr int CLIENT_H = 384;
constexpr int MARGIN = 10;
constexpr int BUTTON_H = 22;
constexpr int WIDGETS = 19;
// The status rows hold this many characters each.
constexpr int STATUS_COLUMNS = 62;
// The list's columns (characters).
constexpr int NAME_COLUMNS = 24;
constexpr int PLAYER_COLUMNS = 14;
constexpr int PING_COLUMNS = 8;
// The rules take the rest of the row, cut after a whole part.
constexpr int RULES_COLUMNS = 24;

} // namespace

OnlineWindow::OnlineWindow(OnlinePlay &play, GameConfig *config)
    : Window("Online", WIDGETS), serverLabel("Server", alignRight),
      server(nullptr, ConfigLimits::maxServerLength), quick("&Quick match", ctrlKey('q'), false),
      hostPublic("Host p&ublic game", ctrlKey('u'), false),
      hostPrivate("Host pri&vate game", ctrlKey('v'), false), codeLabel("Room code", alignRight),
      code(nullptr, 12), joinCode("Join by co&de", ctrlKey('d'), false), header("", alignLeft),
      refresh("&Refresh", ctrlKey('r'), false), join("&Join", ctrlKey('j'), false),
      hideChat("Hide &their chat"),
      status1("", alignLeft), status2("", alignLeft), cancel("&Cancel", ctrlKey('c'), true),
      play_(play), config_(config), relay_(*this) {
    // Three buttons share the row with two 6-pixel gaps: (520 - 20 - 12) / 3 = 162 pixels each, so
    // a row spans 498 of the 500 pixels inside the margins.
    const int buttonW = (CLIENT_W - 2 * MARGIN - 12) / 3;
    addInClient(serverLabel, MARGIN, MARGIN, 80, BUTTON_H);
    addInClient(server, MARGIN + 86, MARGIN, CLIENT_W - 2 * MARGIN - 86, BUTTON_H);
    int y = MARGIN + 32;
    int x = MARGIN;
    // The three match buttons are laid out left to right, each starting one button width plus a
    // 6-pixel gap after the last.
    for (Button *b : {&quick, &hostPublic, &hostPrivate}) {
        addInClient(*b, x, y, buttonW, BUTTON_H);
        x += buttonW + 6;
    }
    y += 32;
    addInClient(codeLabel, MARGIN, y, 80, BUTTON_H);
    addInClient(code, MARGIN + 86, y, 90, BUTTON_H);
    addInClient(joinCode, MARGIN + 182, y, buttonW, BUTTON_H);
    y += 34;
    // The heading uses the same column widths as rowText, so each title sits above its column in
    // the list.
    header.setText(
        (column("Game", NAME_COLUMNS) + column("Host player", PLAYER_COLUMNS) +
         column("Ping", PING_COLUMNS) + "Rules")
            .c_str());
    addInClient(header, MARGIN, y, CLIENT_W - 2 * MARGIN, 16);
    y += 18;
    addInClient(list, MARGIN, y, CLIENT_W - 2 * MARGIN, 140);
    y += 146;
    addInClient(refresh, MARGIN, y, buttonW, BUTTON_H);
    addInClient(join, MARGIN + buttonW + 6, y, buttonW, BUTTON_H);
    hideChat.setKey(ctrlKey('t'));
    addInClient(hideChat, MARGIN + 2 * (buttonW + 6), y, buttonW, BUTTON_H);
    y += 30;
    addInClient(status1, MARGIN, y, CLIENT_W - 2 * MARGIN, 18);
    addInClient(status2, MARGIN, y + 18, CLIENT_W - 2 * MARGIN, 18);
    addInClient(cancel, (CLIENT_W - 120) / 2, CLIENT_H - MARGIN - BUTTON_H, 120, BUTTON_H);
    // The relay has no size and draws nothing; it is added so the window's loop delivers ticks and
    // idle passes to it, and it hands each one to pollOnce.
    addInClient(relay_, 0, 0, 0, 0);
    resizeClient(CLIENT_W, CLIENT_H);
    // Without a configuration the server field keeps its empty start and the check box stays
    // clear.
    if (config_) {
        server.setText(config_->server.c_str());
        if (config_->chatHidden) {
            hideChat.select();
        }
    }
}

OnlineWindow::~OnlineWindow() = default;

void OnlineWindow::setSkin(Skin *s) {
    Window::setSkin(s);
    listlook::useListFont(header, list);
    if (Skin *own = skin()) {
        for (Label *l : {&serverLabel, &codeLabel, &header, &status1, &status2}) {
            l->setBackColor(own->face);
        }
    }
}

// A steady clock cannot jump with the wall clock, so the difference between now and readyAt_ is
// always real elapsed time.
int64_t OnlineWindow::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void OnlineWindow::wrapStatus(const std::string &text, std::string &first, std::string &second) {
    first = text;
    second.clear();
    if (text.size() <= static_cast<size_t>(STATUS_COLUMNS)) {
        return;
    }
    // rfind looks for the last space at or before index 62. For a 70-character text with its last
    // such space at 60, first gets 60 characters and second the 9 after the space. With no space,
    // or only a leading one, the text is cut hard at 62.
    size_t cut = text.rfind(' ', STATUS_COLUMNS);
    if (cut == std::string::npos || cut == 0) {
        cut = STATUS_COLUMNS;
    }
    first = text.substr(0, cut);
    second = text.substr(text[cut] == ' ' ? cut + 1 : cut);
    // A second row that is still too long is shortened to 59 characters plus "...", which is
    // exactly 62.
    if (second.size() > static_cast<size_t>(STATUS_COLUMNS)) {
        second.resize(STATUS_COLUMNS - 3);
        second += "...";
    }
}

std::string OnlineWindow::rowText(const OnlinePlay::Row &r) {
    std::string name = r.gameName + (r.onLan ? " (this network)" : "");
    char ping[16];
    // A negative ping shows as "?". The 16-byte buffer holds any int followed by " ms".
    if (r.pingMs >= 0) {
        std::snprintf(ping, sizeof ping, "%d ms", r.pingMs);
    } else {
        std::snprintf(ping, sizeof ping, "?");
    }
    return column(name, NAME_COLUMNS) + column(r.player, PLAYER_COLUMNS) +
           column(ping, PING_COLUMNS) + listlook::cutList(r.rulesText, RULES_COLUMNS);
}

OnlineWindow::Result OnlineWindow::run(Dialog *parent) {
    // Every field is reset so the same window can be run again. The cached status and rows are
    // cleared so that the first show() fills the labels and the list.
    result_ = Result::CLOSED;
    readyAt_ = -1;
    shownRows_.clear();
    shownStatus_.clear();
    ownStatus_.clear();
    play_.poll(nowMs());
    // The server's open games are asked for at once; without a server the
    // status line says how to set one.
    if (config_ && !config_->server.empty()) {
        play_.refresh(config_->server, nowMs());
    } else if (play_.status().empty()) {
        ownStatus_ = OnlinePlay::noServerText();
    }
    show();
    setParent(parent);
    place((SCREEN_W - Widget::w()) / 2, (SCREEN_H - Widget::h()) / 2);
    // The popup returns only after close() or Cancel/Escape. If close() was called, result_ has
    // already been set.
    popupAt(&quick, KEEP, KEEP, KEEP, KEEP);
    // Leaving with no match and no LAN game stops whatever OnlinePlay still has under way.
    if (result_ == Result::CLOSED) {
        play_.cancel();
    }
    return result_;
}

bool OnlineWindow::takeServer(std::string &out) {
    // The address is trimmed and checked before it is stored. A bad address leaves the
    // configuration untouched and puts the reason in ownStatus_.
    const std::string typed = edittext::trimmed(server.text());
    if (!GameConfig::serverTextValid(typed)) {
        ownStatus_ = "The server's address is not a name or name:port: " + typed;
        show();
        return false;
    }
    if (config_) {
        config_->setServer(typed);
    }
    out = typed;
    return true;
}

void OnlineWindow::notify(Widget *w, int msg, int arg) {
    Window::notify(w, msg, arg);
    // The check box is handled even after a match is ready, and its state is written to the
    // configuration straight away.
    if (msg == MSG_ACTIVATE && w->equals(&hideChat)) {
        if (config_) {
            config_->chatHidden = hideChat.isSelected() ? 1 : 0;
        }
        return;
    }
    // Once a match is ready, every other button is ignored while the greeting is shown.
    if (msg != MSG_ACTIVATE || readyAt_ >= 0) {
        return;
    }
    // A new action drops the window's own message, so the status line goes back to what OnlinePlay
    // reports.
    ownStatus_.clear();
    std::string address;
    const int64_t now = nowMs();
    if (w->equals(&quick)) {
        if (takeServer(address)) {
            play_.quickMatch(address, now);
        }
    } else if (w->equals(&hostPublic) || w->equals(&hostPrivate)) {
        if (takeServer(address)) {
            play_.hostGame(address, w->equals(&hostPrivate), now);
        }
    } else if (w->equals(&joinCode)) {
        if (takeServer(address)) {
            // An empty code field can yield a null text, which is passed on as an empty string.
            play_.joinCode(address, code.text() ? code.text() : "", now);
        }
    } else if (w->equals(&join) || w->equals(&list)) {
        // Activating the list works like Join. The window closes only when the chosen row is a
        // game on this network; a server game goes on through OnlinePlay's polling.
        if (takeServer(address) && play_.joinRow(address, list.selection(), now) &&
            play_.lanChosen()) {
            result_ = Result::LAN_GAME;
            close();
            return;
        }
    } else if (w->equals(&refresh)) {
        if (takeServer(address)) {
            play_.refresh(address, now);
        }
    }
    show();
}

void OnlineWindow::show() {
    // Labels are set only when the text changes, because show() runs on every tick.
    const std::string text = ownStatus_.empty() ? play_.status() : ownStatus_;
    if (text != shownStatus_) {
        shownStatus_ = text;
        std::string first, second;
        wrapStatus(text, first, second);
        status1.setText(first.c_str());
        status2.setText(second.c_str());
    }
    std::vector<std::string> rows;
    for (const OnlinePlay::Row &r : play_.rows()) {
        rows.push_back(rowText(r));
    }
    // The list is rebuilt only when a row changed. The selected index is kept if it still exists,
    // otherwise the first row is selected.
    if (rows != shownRows_) {
        const int at = list.selection();
        list.clear();
        for (size_t i = 0; i < rows.size(); ++i) {
            list.insertItem(rows[i].c_str(), static_cast<int>(i));
        }
        if (!rows.empty()) {
            list.setSelection(at >= 0 && at < static_cast<int>(rows.size()) ? at : 0);
        }
        list.redraw();
        shownRows_ = rows;
    }
}

void OnlineWindow::pollOnce() {
    // Once a result is set, ticks that still arrive before the window closes do nothing.
    if (result_ != Result::CLOSED) {
        return;
    }
    const int64_t now = nowMs();
    if (play_.poll(now)) {
        show();
    }
    if (play_.phase() == OnlinePlay::Phase::READY) {
        // The first tick in READY stamps the time and shows the state. The window closes with
        // MATCH once networkGreetingMs have passed since then.
        if (readyAt_ < 0) {
            readyAt_ = now;
            show();
        } else if (now - readyAt_ >= networkGreetingMs) {
            result_ = Result::MATCH;
            close();
        }
    }
}
