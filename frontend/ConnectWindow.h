// ConnectWindow: the small window shown while a network game is being set
// up ("Waiting for a player..." on the host, the address on the joiner),
// with a Cancel button. A third line, empty unless set, tells the joiner the
// host's rules when they are not the classic ones.
//
// The connection is served while the window is up: on every pass of its
// loop and every GUI tick the window calls the poll function it was given, which polls the transport
// and answers whether the wait is over (the other side is there, or the
// attempt failed). So the window needs no thread and no timer of its own,
// and Cancel or Escape ends the wait at once. The function is called only
// from the window's own loop, never after wait() has returned.
#pragma once

#include "gui/controls/Button.h"
#include "gui/core/Label.h"
#include "gui/windows/Window.h"

#include <functional>

class ConnectWindow : public Window {
public:
    explicit ConnectWindow(const char *title);
    ~ConnectWindow() override;

    // Show the two lines and run modally over `parent` until `poll` answers
    // true (answers true) or the user cancels (answers false).
    bool wait(Dialog *parent, const char *firstLine, const char *secondLine,
              std::function<bool()> poll);
    // New lines while waiting (the third empty unless given).
    void setLines(const char *firstLine, const char *secondLine, const char *thirdLine = "");
    // A notice box over the window (from the poll, while the window is up,
    // so the screen beneath stays as it is); returns when it was dismissed.
    void tell(const char *text);
    // The Window look; the lines on the face colour, so a new line paints
    // over the old one.
    void setSkin(Skin *s) override;

    Label firstLine;
    Label secondLine;
    Label thirdLine;
    Button cancel;

private:
    // An invisible widget that hands the window's passes and ticks to the
    // poll (a modal window shares the ticks with the dialog beneath it).
    class TickRelay : public Widget {
    public:
        explicit TickRelay(ConnectWindow &owner) : owner_(owner) {}
        void draw() override { clearDirty(); }
        void onTick() override { owner_.pollOnce(); }
        void onIdle() override { owner_.pollOnce(); }

    private:
        ConnectWindow &owner_;
    };

    void pollOnce();

    TickRelay relay_;
    std::function<bool()> poll_;
    bool done_ = false;
    // The poll is running: a box it shows lets this window tick on, and
    // the poll is not entered again meanwhile.
    bool polling_ = false;
};
