// ReportWindow: the modal window "Match report" shown after a match and for
// any replay.
//
// It shows the score chart (an image drawn for the report), who won and
// how, the rallies, and a table of each side's figures under the two
// players' names in their colours. "&Save picture" writes the whole report
// as a PNG picture beside the replay (replay-<date>-<time>.png for
// replay-<date>-<time>.jjr) through a temporary file that is renamed over
// it, so a crash never leaves half a picture; the line under the table says
// where it went or why it could not be written. "&OK", Return, Escape and
// the close icon close the window. Return closes it wherever the pointer
// rests: the toolkit's focus follows the pointer, and a Return that pressed
// whatever button lay under it would save the picture again instead.
#pragma once

#include "frontend/ReportPicture.h"
#include "frontend/ValueLabel.h"
#include "gui/controls/Button.h"
#include "gui/core/Image.h"
#include "gui/core/Label.h"
#include "gui/windows/Window.h"
#include "match/court/CourtSetup.h"
#include "match/court/ReplayFile.h"
#include "match/session/MatchReport.h"

#include <string>

class ReportWindow : public Window {
public:
    ReportWindow();
    ~ReportWindow() override;

    // Fill the window with `r` (played by `looks`), whose picture goes to
    // `picturePath` ("" when the match was not kept: no picture can be
    // saved).
    void fill(const session::MatchReport &r, const court::PlayerLook looks[2],
              const std::string &picturePath);
    // Run modally over `parent`, centred on it, with the focus on "&OK".
    void show(Dialog *parent);
    // Write the picture now; true when it was written. The status line
    // says what happened.
    bool savePicture();

    void notify(Widget *w, int msg, int arg) override;
    // The Window look; the names in their players' colours on the chart's
    // background, the status line on the face colour.
    void setSkin(Skin *s) override;

    Image chart;
    Label matchLine[report::MOST_MATCH_LINES];
    Label name[2];
    Label caption[report::SIDE_LINES];
    Label value[report::SIDE_LINES][2];
    ValueLabel status;
    Button save;
    Button ok;

private:
    // An invisible widget that takes Return (offered to every widget before
    // the one with the focus is pressed) and closes the window.
    class ReturnCloses : public Widget {
    public:
        explicit ReturnCloses(ReportWindow &owner) : owner_(owner) {}
        void draw() override { clearDirty(); }
        bool onXChar(int c) override;

    private:
        ReportWindow &owner_;
    };

    // The skin's text font, for the chart and the picture (the built-in one
    // without a skin).
    const Font &textFont();
    void drawChart();
    void colourNames();

    session::MatchReport report_;
    court::PlayerLook looks_[2];
    std::string picturePath_;
    BITMAP *chartBitmap_ = nullptr;
    Font builtInFont_;
    ReturnCloses returnCloses_;
};

// The report of `replay` (recorded on `setup`, kept as `replayPath`; ""
// when it was not kept) in a ReportWindow over `parent`, until the player
// closes it. A replay recorded on another court has no report: a message
// box says so and the answer is false.
bool showMatchReport(Dialog *parent, const court::CourtSetup &setup, const court::Replay &replay,
                     const std::string &replayPath);
