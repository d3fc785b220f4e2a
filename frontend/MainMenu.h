// MainMenu: the one screen between matches.
//
// A full-screen dialog that shows everything at once on a raised panel over
// the skin's wallpaper: the game options (top left), the graphics settings
// and the sound panel (top right), the player list (bottom right), the
// information column, "&Replays" and "E&xit" (bottom left), with the menu music playing
// behind it. The four panels are dialogs embedded side by side, so their
// controls report to the menu's notify, which acts on them: it stores the
// menu's choice for the buttons that close the menu, runs the player list's
// actions, keeps the sliders' numbers and the music loudness in step, and
// asks "Really exit?" before leaving.
//
// The menu lives for one front-end run and survives matches: choose() runs
// it again and again, and the panels keep what the user typed and selected.
// Destroying it writes the panels' settings into the configuration.
//
// The two switches of the sound panel hold for the rest of the program's
// run (a menu rebuilt after a mode change shows them as they were left):
// unticked "&Sound" silences the effects and the skin's sounds at once,
// unticked "Musi&c" the menu music at once and the match music.
#pragma once

#include "frontend/GameOptionsPanel.h"
#include "frontend/GraphicsPanel.h"
#include "frontend/InfoColumn.h"
#include "frontend/PlayersPanel.h"
#include "frontend/SoundPanel.h"
#include "gui/controls/Button.h"
#include "gui/controls/RaisedPanel.h"
#include "gui/controls/Wallpaper.h"
#include "gui/core/Dialog.h"
#include "match/session/MatchRequest.h"
#include "music/ModulePlayer.h"

#include <deque>
#include <functional>
#include <string>

class GameConfig;
class PlayerDatabase;

// What the user chose in the menu, and what the front-end driver does next.
enum MenuChoice {
    PRACTISE = 0,      // play one match, then the menu again
    HOST_GAME = 1,     // host a network match, then the menu again
    JOIN_GAME = 2,     // join a network match, then the menu again
    LEAVE = 3,         // leave the front-end; also the initial choice
    PROFILE = 4,        // the frame-rate check, then the menu again
    APPLY_GRAPHICS = 5, // leave the front-end to set the new graphics mode
    REPLAYS = 6,        // the replay theatre, then the menu again
    ONLINE = 7          // the "Online" window (and its match), then the menu again
};

class MainMenu : public Dialog {
public:
    // Builds and lays out everything; the panels show `config` and
    // `players` (neither owned) at once. The music is queued, not started.
    MainMenu(GameConfig *config, PlayerDatabase *players);
    // The panels write their settings into the configuration.
    ~MainMenu() override;

    // Refresh the player list from the database, run the menu with the
    // focus on "&Practise" until it closes, and answer the choice.
    MenuChoice choose();
    // The last choice (LEAVE until one is made; not reset between runs).
    MenuChoice choice() const { return choice_; }
    // The match the menu asks for as it stands: the two chosen players (a
    // player the lists do not name has no record), the place the last
    // choice says (a network game hosted or joined, else this keyboard),
    // the hosted game's name and the remote address as typed (without
    // spaces around), the volumes of the sound panel as heard, and the
    // configuration's rules (not for a joined game: the host's rules are
    // its).
    session::MatchRequest matchRequest();

    // The panels' own skin settings (the player list's font, the numbers'
    // background) and the colours of the title and the version. The other
    // widgets took their looks when they were made.
    void setSkin(Skin *s) override;
    // The embedded panels hear it first; then the menu acts on its controls.
    void notify(Widget *w, int msg, int arg) override;
    // Something the player must learn (a file that could not be read or
    // saved): shown in a message box over the menu as soon as the menu is
    // on the screen, one box per text, in order.
    void tell(const std::string &text);
    // Something to show over the menu (a window: the last match's report)
    // as soon as the menu is on the screen again, after the texts told
    // before it, in order.
    void showWhenBack(std::function<void()> show);
    // One pass of the loop, then the first text still to tell.
    bool updatePlayer(DialogState *s) override;

    Wallpaper background;
    RaisedPanel frame;
    GameOptionsPanel optionsPanel;
    GraphicsPanel graphicsPanel;
    SoundPanel soundPanel;
    PlayersPanel playersPanel;
    Button replaysButton;
    Button exitButton;
    InfoColumn info;
    // Declared last: destroyed first, which releases the module.
    ModulePlayer music;

protected:
    // "Really exit?" over the menu; true to leave. Tests may answer it.
    virtual bool confirmExit();

private:
    void activated(Widget *w);
    void changed(Widget *w);
    // "R&ules...": the "Match rules" window over the menu; its choice goes
    // into the configuration (saved with it) and the panel's line.
    void chooseRules();
    // After an add, delete or edit: the option lists from the database.
    void refillOptions();
    // The switches of the sound panel took effect.
    void soundSwitched();
    void musicSwitched();

    GameConfig *config_;
    PlayerDatabase *players_;
    MenuChoice choice_ = LEAVE;
    // What is to be shown over the menu once it is on the screen: the
    // notices and windows, in order.
    std::deque<std::function<void()>> toShow_;
};
