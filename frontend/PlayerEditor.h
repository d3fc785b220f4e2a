// PlayerEditor: the pop-up window in which a player is made or changed.
//
// Name, human or computer, four keys and the colour of the blob, with a live
// preview of the blob in that colour. The player list opens it on its stack
// for one edit: edit(null) makes a new player (returned on "&OK", and the
// caller then owns it), edit(p) changes p in place on "&OK". "&Cancel" and
// the close icon leave everything as it was; Escape does not close it.
//
// The key lists hold the 128 names of KeyNames in stored order (the
// keyboard's keys, then the two gamepads' controls), so a list's selection
// plus one is the stored key code. A new player starts with the keys the
// caller sets (setNewPlayerKeys: the first set no other person uses), else
// the cursor keys and Space. Choosing "&AI" greys the key controls out and
// enables "&Settings"; "&Human" turns them back. Opening the editor for a
// computer player only enables "&Settings": the key controls stay usable
// until a choice is made.
//
// "&Settings" opens the pop-up "Computer player" (ComputerPlayerWindow) on
// the player's strength. What it chooses is written into the player with the
// rest on "&OK"; a player whose strength was not chosen keeps its stored
// byte as it was.
//
// The preview draws into skin bitmap 52, the left player's working frame,
// which every match tints afresh, so the editor leaves no lasting change in
// the skin.
#pragma once

#include "frontend/ComputerPlayerWindow.h"
#include "frontend/KeySet.h"
#include "frontend/ValueLabel.h"
#include "match/ai/AiTuning.h"
#include "gui/controls/Button.h"
#include "gui/controls/ComboBox.h"
#include "gui/controls/EditBox.h"
#include "gui/controls/GroupBox.h"
#include "gui/controls/RadioButton.h"
#include "gui/controls/Slider.h"
#include "gui/core/Image.h"
#include "gui/core/Label.h"
#include "gui/windows/Window.h"

class PlayerRecord;

class PlayerEditor : public Window {
public:
    // The window "Player editor" with every widget at its place in a client
    // area of 386 x 336, the keys of a new player selected, the sliders at
    // 255 and the preview tinted.
    PlayerEditor();
    ~PlayerEditor() override;

    // Edit p, or a new player when p is null; run modally over the parent
    // (set it first) with the focus on "&Cancel". Answers the player on
    // "&OK" (a new one belongs to the caller), null otherwise; a player
    // given is then untouched and a new one is deleted.
    PlayerRecord *edit(PlayerRecord *p);
    // The keys a new player (edit(null)) starts with.
    void setNewPlayerKeys(const KeySet &keys) { newKeys_ = keys; }

    // The Window behaviour, then every widget at its place (the buttons
    // follow the client size).
    void resizeClient(int width, int height) override;
    // The numbers' background takes the skin's face colour; the frame took
    // its skin when the window was built.
    void setSkin(Skin *s) override;
    // The type switch, "&Settings" and the colour sliders.
    void notify(Widget *w, int msg, int arg) override;

    // Tint the untinted blob frame (skin bitmap 42) into the preview's
    // bitmap (52) with the sliders' colour.
    void tintPreview();
    // Every pixel of `from` but the transparent ones into `to`, each channel
    // multiplied by red, green, blue / 256; `to` is cleared to its
    // transparent colour first. Bitmaps of different sizes share their
    // common part.
    static void tint(BITMAP *from, BITMAP *to, int red, int green, int blue);

    GroupBox nameBox;
    Label nameLabel;
    Label typeLabel;
    EditBox nameField;
    RadioButton human;
    RadioButton computer;
    Button settings;
    GroupBox keysBox;
    Label leftLabel;
    Label rightLabel;
    Label jumpLabel;
    Label serveLabel;
    ComboBox leftKey;
    ComboBox rightKey;
    ComboBox jumpKey;
    ComboBox serveKey;
    GroupBox colourBox;
    Slider red;
    Slider green;
    Slider blue;
    ValueLabel redValue;
    ValueLabel greenValue;
    ValueLabel blueValue;
    Image preview;
    Button ok;
    Button cancel;
    // The pop-up of "&Settings" (not a widget of the editor: it opens over
    // it while chosen).
    ComputerPlayerWindow strengthWindow;

private:
    void fillKeyLists();
    void addWidgets();
    // Enable or disable the keys box, its labels and its lists.
    void enableKeys(bool on);
    // Show the player's values in the widgets.
    void showPlayer(const PlayerRecord &p);
    // Write the widgets' values into the player.
    void storePlayer(PlayerRecord &p);
    void colourChanged(Slider &slider, ValueLabel &number);

    PlayerRecord *player_ = nullptr;
    KeySet newKeys_;
    // The strength shown by "&Settings", and whether it was chosen there in
    // this edit.
    AiTuning::Strength strength_ = AiTuning::Strength::Champion;
    bool strengthChosen_ = false;
};
