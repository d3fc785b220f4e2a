// ConnectWindow: layout, the modal wait and the poll on every tick.
#include "frontend/ConnectWindow.h"

#include "frontend/FrontEndTuning.h"
#include "gui/core/Skin.h"
#include "gui/windows/MessageBox.h"

#include <allegro.h>
#include <utility>

namespace {
constexpr int CLIENT_W = 460;
constexpr int CLIENT_H = 126;
constexpr int WIDGETS = 5;
} // namespace

ConnectWindow::ConnectWindow(const char *title)
    : Window(title, WIDGETS), firstLine("", FrontEndTuning::alignCentre),
      secondLine("", FrontEndTuning::alignCentre), thirdLine("", FrontEndTuning::alignCentre),
      cancel("&Cancel", FrontEndTuning::ctrlKey('c'), true), relay_(*this) {
    // The three lines span the client width less 10 pixels at each side.
    addInClient(firstLine, 10, 12, CLIENT_W - 20, 20);
    addInClient(secondLine, 10, 36, CLIENT_W - 20, 20);
    addInClient(thirdLine, 10, 60, CLIENT_W - 20, 20);
    // "&Cancel" is centred: (460 - 120) / 2 = 170.
    addInClient(cancel, (CLIENT_W - 120) / 2, CLIENT_H - 32, 120, 22);
    // relay_ is added with no size, so it takes no room in the layout.
    addInClient(relay_, 0, 0, 0, 0);
    resizeClient(CLIENT_W, CLIENT_H);
}

ConnectWindow::~ConnectWindow() = default;

// The lines take the face colour only after a skin is set; with none, their colours stay as they
// were.
void ConnectWindow::setSkin(Skin *s) {
    Window::setSkin(s);
    if (Skin *own = skin()) {
        firstLine.setBackColor(own->face);
        secondLine.setBackColor(own->face);
        thirdLine.setBackColor(own->face);
    }
}

void ConnectWindow::setLines(const char *first, const char *second, const char *third) {
    firstLine.setText(first);
    secondLine.setText(second);
    thirdLine.setText(third);
}

// poll_ and done_ are set before the pop-up runs. Afterwards poll_ is cleared, so later pollOnce
// calls do nothing. The answer is true only when a poll ended the wait; "&Cancel" leaves done_
// false.
bool ConnectWindow::wait(Dialog *parent, const char *first, const char *second,
                         std::function<bool()> poll) {
    setLines(first, second);
    poll_ = std::move(poll);
    done_ = false;
    setParent(parent);
    // The window is centred on the screen, not on the parent.
    place((SCREEN_W - Widget::w()) / 2, (SCREEN_H - Widget::h()) / 2);
    popupAt(&cancel, KEEP, KEEP, KEEP, KEEP);
    poll_ = nullptr;
    return done_;
}

void ConnectWindow::tell(const char *text) {
    MessageBox box("Network game");
    box.setMode(MB_OK);
    box.ask(text, this);
}

// polling_ stops a call made while poll_ is still running from calling it again. done_ stops polls
// after the wait is over. When poll_ answers true, close ends the pop-up and wait returns true.
void ConnectWindow::pollOnce() {
    if (done_ || polling_ || !poll_) {
        return;
    }
    polling_ = true;
    const bool over = poll_();
    polling_ = false;
    if (over) {
        done_ = true;
        close();
    }
}
