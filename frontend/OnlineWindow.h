// OnlineWindow: the menu's "Online" window.
//
//   Server [play.example.org        ]
//   [Quick match] [Host public game] [Host private game]
//   Room code [ABCDEF] [Join by code]
//   Game                     Host player       Ping
//   | Friday court          Ann                 42 ms |   (the server's
//   | Cellar (this network) Bo                   1 ms |    games, then the
//   [Refresh] [Join]  [x] Hide their chat                 LAN's)
//   status line (two lines: what happens, what went wrong, the room code)
//                        [Cancel]
//
// The window is modal over the menu, so the menu's buttons and hotkeys do
// nothing while it is up. It serves an OnlinePlay (borrowed) on every pass
// and tick of its loop, as the connection window does, and shows what it
// answers. The server field is read when a server button is pressed: an
// address or nothing goes into the configuration (saved with it), anything
// else is told on the status line. With no server set the server buttons
// still answer, with how to get one. Cancel (and Escape) stops whatever is
// under way and closes the window, at any moment.
//
// The window ends with a match ready on a transport (the other player is
// named with the path for a second first, on both sides alike), with a game
// on this network chosen (joined by its address as any network game), or
// closed.
#pragma once

#include "frontend/OnlinePlay.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/EditBox.h"
#include "gui/controls/ListBox.h"
#include "gui/core/Label.h"
#include "gui/windows/Window.h"

#include <cstdint>
#include <string>

class GameConfig;

class OnlineWindow : public Window {
public:
    enum class Result { CLOSED, MATCH, LAN_GAME };

    // `play` and `config` are borrowed (config may be null: the server
    // field then starts empty and is kept nowhere).
    OnlineWindow(OnlinePlay &play, GameConfig *config);
    ~OnlineWindow() override;

    // Runs modally over `parent` until a match is ready, a LAN game is
    // chosen or the window is closed.
    Result run(Dialog *parent);

    void setSkin(Skin *s) override;
    void notify(Widget *w, int msg, int arg) override;

    // The status line's two rows for a text (cut at word boundaries).
    static void wrapStatus(const std::string &text, std::string &first, std::string &second);
    // One row of the list.
    static std::string rowText(const OnlinePlay::Row &r);

    Label serverLabel;
    EditBox server;
    Button quick;
    Button hostPublic;
    Button hostPrivate;
    Label codeLabel;
    EditBox code;
    Button joinCode;
    Label header;
    ListBox list;
    Button refresh;
    Button join;
    CheckBox hideChat;
    Label status1;
    Label status2;
    Button cancel;

protected:
    // The time now (ms, any fixed origin).
    virtual int64_t nowMs() const;

private:
    class TickRelay : public Widget {
    public:
        explicit TickRelay(OnlineWindow &owner) : owner_(owner) {}
        void draw() override { clearDirty(); }
        void onTick() override { owner_.pollOnce(); }
        void onIdle() override { owner_.pollOnce(); }

    private:
        OnlineWindow &owner_;
    };

    void pollOnce();
    void show();
    // The server field taken into the configuration; false (told) when it
    // is no address.
    bool takeServer(std::string &out);

    OnlinePlay &play_;
    GameConfig *config_;
    TickRelay relay_;
    Result result_ = Result::CLOSED;
    int64_t readyAt_ = -1;
    std::string shownStatus_;
    std::string ownStatus_; // a message of the window's own (bad server)
    std::vector<std::string> shownRows_;
};
