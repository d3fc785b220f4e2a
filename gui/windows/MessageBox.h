// MessageBox: the toolkit's modal question and notice box.
//
// A Window holding one line of text and one or two buttons, sized to its
// text and centred on the screen; ask answers whether the user confirmed.
// Ctrl+O always chooses the first button and Ctrl+C the second; Escape, the
// second button and the close icon all answer false. A caller builds the box
// on its stack, asks once and lets it go.
#pragma once

#include "gui/controls/Button.h"
#include "gui/core/Label.h"
#include "gui/windows/Window.h"

constexpr int MB_OK_CANCEL = 0; // "&OK" and "&Cancel"
constexpr int MB_YES_NO = 1;    // "&Yes" and "&No"
constexpr int MB_OK = 2;        // "&OK" only

class MessageBox : public Window {
public:
    explicit MessageBox(const char *title = "Alert");
    ~MessageBox() override;

    // MB_OK_CANCEL, MB_YES_NO or MB_OK (any other value shows both buttons
    // with the "&OK" and "&Cancel" captions).
    void setMode(int mode);
    int mode() const { return mode_; }

    // Lay the box out for `text` (one line, never wrapped), run it modally
    // over `parent` and answer true when the first button closed it. A null
    // title keeps the current one; x or y KEEP centres the box on the
    // screen in that direction.
    bool ask(const char *text, Dialog *parent, const char *title = nullptr, int x = KEEP,
             int y = KEEP);

    Button firstButton;
    Button secondButton;
    Label textLabel;

private:
    void layOut(int w, int fh);

    int mode_ = MB_OK_CANCEL;
};
