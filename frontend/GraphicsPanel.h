// GraphicsPanel: the "Graphics Settings" panel of the main menu.
//
// Edits the graphics part of the configuration: full screen or window,
// video memory, colour depth (full-screen modes only), the GUI skin and the
// refresh rate. The values go into the configuration on "Appl&y changes"
// (the menu then returns, and the shell sets the new mode) and again when
// the panel is destroyed, so they are saved even without applying.
//
// The skin list holds the file names of "skins/*.ini" without their
// extension (cut at the first dot), in the order of the directory search;
// without any skin file it holds one empty entry. A configured skin that is
// not among the files selects no entry, and applying then keeps the
// configured path: nothing the user did not choose is written.
//
// "Profi&le" leads to the frame-rate check (a few seconds of a match drawn
// as fast as the machine can, then the figure); the main menu runs it.
#pragma once

#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/ComboBox.h"
#include "gui/controls/EditBox.h"
#include "gui/controls/GroupBox.h"
#include "gui/core/Dialog.h"
#include "gui/core/Label.h"

class GameConfig;

class GraphicsPanel : public Dialog {
public:
    // Lays the widgets out (385 x 168), fills the depth list and the skin
    // list; both check boxes start ticked.
    GraphicsPanel();
    // apply(), when a configuration was given.
    ~GraphicsPanel() override;

    // Remember the configuration (not owned) and show its values.
    void fill(GameConfig *config);
    // Write the shown values into the configuration given to fill.
    void apply();
    // The skin list afresh from "skins/*.ini" (one empty entry when none).
    void fillSkins();

    // The depth list entry of a colour depth (15, 16, 24, 32 -> 0..3), -1
    // for any other depth; and back (any other entry: -1).
    static int depthEntry(int bits);
    static int depthBits(int entry);

    GroupBox frame;
    CheckBox fullscreen;
    CheckBox acceleration;
    Label depthLabel;
    ComboBox depthList;
    Label skinLabel;
    ComboBox skinList;
    Label refreshLabel;
    EditBox refreshField;
    Button profileButton;
    Button applyButton;

private:
    void selectConfiguredSkin(const char *path);
    void writeSkin();

    GameConfig *config_ = nullptr;
};
