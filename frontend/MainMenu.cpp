// MainMenu: layout, the menu's choices and the reactions to its controls.
#include "frontend/MainMenu.h"

#include "frontend/EditText.h"
#include "frontend/FrontEndTuning.h"
#include "frontend/GameConfig.h"
#include "frontend/PlayerDatabase.h"
#include "frontend/PlayerRecord.h"
#include "frontend/RulesWindow.h"
#include "gui/core/Gui.h"
#include "gui/windows/MessageBox.h"

using namespace FrontEndTuning;

namespace {
// The sound panel's switches for the rest of the program's run; the sample
// volume to give back when the effects are switched on again.
struct AudioSwitches {
    bool soundOn = true;
    bool musicOn = true;
    // Starts at the full channel level, but it is only read after a switch-off has stored the real
    // volume, because soundSwitched ignores a switch to the state already held.
    int volumeBeforeSilence = channelMax;
};
// File-scope, so the switches outlive each MainMenu; the constructor reads them back into the new
// sound panel.
AudioSwitches audio;

constexpr int REPEAT_CURRENT = 1;
} // namespace

MainMenu::MainMenu(GameConfig *config, PlayerDatabase *players)
    : Dialog(menuWidgets), replaysButton("&Replays", ctrlKey('r'), false),
      exitButton("E&xit", ctrlKey('x'), false), config_(config), players_(players) {
    // Escape does not close the menu.
    escapeCloses = 0;
    frame.shape(6, 6, 788, 588, true);
    replaysButton.setup(12, 534, 272, 22, ctrlKey('r'), D_EXIT, "&Replays");
    exitButton.setup(12, 560, 272, 22, ctrlKey('x'), 0, "E&xit");
    // The panels are filled before the saved switches are applied, so the switches override what
    // fill showed; the music volume is read after both.
    optionsPanel.fill(config, players);
    graphicsPanel.fill(config);
    soundPanel.fill(config);
    playersPanel.fill(players);
    if (!audio.soundOn) {
        soundPanel.soundSwitch.deselect();
    }
    if (!audio.musicOn) {
        soundPanel.musicSwitch.deselect();
    }
    optionsPanel.place(12, 12);
    graphicsPanel.place(403, 12);
    soundPanel.place(403, 186);
    playersPanel.place(291, 303);
    music.setVolume(soundPanel.audibleMusicVolume());
    music.addFile(menuMusic, -1);
    music.setRepeatMode(REPEAT_CURRENT);
    add(background);
    add(frame);
    addDialog(optionsPanel);
    addDialog(graphicsPanel);
    addDialog(soundPanel);
    addDialog(playersPanel);
    add(replaysButton);
    add(exitButton);
    info.addTo(*this);
    add(music);
}

MainMenu::~MainMenu() = default;

void MainMenu::tell(const std::string &text) {
    // An empty message queues nothing. The text is copied into the closure, so the caller's string
    // may go away before the box is shown.
    if (text.empty()) {
        return;
    }
    showWhenBack([this, text] {
        MessageBox box("Jelly-Jumper");
        box.setMode(MB_OK);
        box.ask(text.c_str(), this);
    });
}

void MainMenu::showWhenBack(std::function<void()> show) {
    // An empty function is dropped here, so updatePlayer never calls one.
    if (show) {
        toShow_.push_back(std::move(show));
    }
}

bool MainMenu::updatePlayer(DialogState *s) {
    // At most one queued item runs per step, oldest first, and only while the dialog goes on. It
    // is taken off the queue before it runs, so a box that queues another one or runs a nested
    // dialog does not find itself still queued.
    bool goOn = Dialog::updatePlayer(s);
    if (goOn && !toShow_.empty()) {
        std::function<void()> show = std::move(toShow_.front());
        toShow_.pop_front();
        show();
    }
    return goOn;
}

session::MatchRequest MainMenu::matchRequest() {
    session::MatchRequest r;
    // The host and join buttons pick the network places; every other choice, practise included,
    // gives a local match.
    r.place = choice_ == HOST_GAME   ? session::MatchPlace::HOST
              : choice_ == JOIN_GAME ? session::MatchPlace::JOIN
                                     : session::MatchPlace::LOCAL;
    const int chosen[2] = {optionsPanel.selectedPlayer1(), optionsPanel.selectedPlayer2()};
    for (int side = 0; side < 2; ++side) {
        // A position the database does not have leaves that side at MatchRequest's default.
        const PlayerRecord *p = players_ ? players_->get(chosen[side]) : nullptr;
        if (p) {
            r.players[side] = p->choice(chosen[side]);
        }
    }
    // The menu's rules ("Player 1" is the left side); a joiner plays by the
    // host's, which its handshake brings.
    if (r.place != session::MatchPlace::JOIN && config_) {
        r.rules = config_->rules;
    }
    r.gameName = edittext::trimmed(optionsPanel.gameName.text());
    r.address = edittext::trimmed(optionsPanel.address.text());
    r.soundVolume = soundPanel.audibleSoundVolume();
    r.musicVolume = soundPanel.audibleMusicVolume();
    // Without a configuration the chat is shown.
    r.chatHidden = config_ && config_->chatHidden != 0;
    return r;
}

MenuChoice MainMenu::choose() {
    // The player list is refreshed before each run. choice_ is whatever the last activation set,
    // and it is not reset between runs.
    playersPanel.refresh();
    execute(&optionsPanel.practise);
    return choice_;
}

void MainMenu::setSkin(Skin *s) {
    adoptSkin(s);
    playersPanel.setSkin(s);
    soundPanel.setSkin(s);
    optionsPanel.setSkin(s);
    info.title.setFontColor(makecol(titleRed, titleGreen, titleBlue), -1, 0);
    info.version.setFontColor(makecol(versionRed, versionGreen, versionBlue), -1, 0);
}

void MainMenu::notify(Widget *w, int msg, int arg) {
    // The base class handles every message first; the menu then reacts only to activations and
    // value changes.
    Dialog::notify(w, msg, arg);
    if (msg == MSG_ACTIVATE) {
        activated(w);
    } else if (msg == MSG_CHANGE) {
        changed(w);
    }
}

void MainMenu::activated(Widget *w) {
    if (w->equals(&optionsPanel.practise)) {
        choice_ = PRACTISE;
    } else if (w->equals(&optionsPanel.host)) {
        choice_ = HOST_GAME;
    } else if (w->equals(&optionsPanel.join)) {
        choice_ = JOIN_GAME;
    } else if (w->equals(&optionsPanel.online)) {
        choice_ = ONLINE;
    } else if (w->equals(&optionsPanel.rules)) {
        chooseRules();
    } else if (w->equals(&replaysButton)) {
        choice_ = REPLAYS;
    } else if (w->equals(&exitButton)) {
        // LEAVE is set even when the question is cancelled, but the menu closes only on
        // confirmation.
        choice_ = LEAVE;
        if (confirmExit()) {
            close();
        }
    } else if (w->equals(&graphicsPanel.profileButton)) {
        choice_ = PROFILE;
    } else if (w->equals(&graphicsPanel.applyButton)) {
        choice_ = APPLY_GRAPHICS;
        // The values go into the configuration now, not only when the panel is destroyed.
        graphicsPanel.apply();
    } else if (w->equals(&playersPanel.addButton)) {
        playersPanel.addPlayer(this);
        // The option lists are rebuilt after each change to the database, selecting the configured
        // pairing again, or the first player when a position is gone.
        refillOptions();
    } else if (w->equals(&playersPanel.deleteButton)) {
        playersPanel.deletePlayer(this);
        refillOptions();
    } else if (w->equals(&playersPanel.editButton) || w->equals(&playersPanel.list)) {
        playersPanel.editPlayer(this);
        refillOptions();
    } else if (w->equals(&soundPanel.soundSwitch)) {
        soundSwitched();
    } else if (w->equals(&soundPanel.musicSwitch)) {
        musicSwitched();
    }
}

void MainMenu::changed(Widget *w) {
    if (w->equals(&soundPanel.soundSlider)) {
        soundPanel.showValue(soundPanel.soundSlider);
    } else if (w->equals(&soundPanel.musicSlider)) {
        soundPanel.showValue(soundPanel.musicSlider);
        // Only the music slider changes what is playing now; the sound slider just updates its
        // shown value.
        music.setVolume(soundPanel.audibleMusicVolume());
    }
}

bool MainMenu::confirmExit() {
    MessageBox question("Exit");
    question.setMode(MB_OK_CANCEL);
    return question.ask("Really exit?", this, "Exit");
}

void MainMenu::chooseRules() {
    if (!config_) {
        return;
    }
    RulesWindow window;
    // The rules line is redrawn only when the window reports a choice.
    if (window.choose(this, config_->rules)) {
        optionsPanel.showRules();
    }
}

void MainMenu::refillOptions() {
    optionsPanel.fill(config_, players_);
}

void MainMenu::soundSwitched() {
    bool on = soundPanel.soundOn();
    // A repeated report of the same state returns here, so the saved volume is never overwritten
    // by the silence value of 0.
    if (on == audio.soundOn) {
        return;
    }
    audio.soundOn = on;
    if (on) {
        // For example, volume 200 switched off stores 200 and sets 0; switched on again, 200 comes
        // back.
        gui::volume = audio.volumeBeforeSilence;
    } else {
        audio.volumeBeforeSilence = gui::volume;
        gui::volume = 0;
    }
}

void MainMenu::musicSwitched() {
    audio.musicOn = soundPanel.musicOn();
    // The playing music's volume is set again from the panel after the music switch changes.
    music.setVolume(soundPanel.audibleMusicVolume());
}
