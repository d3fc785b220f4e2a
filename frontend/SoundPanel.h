// SoundPanel: the "Sound && Music" panel of the main menu.
//
// Two sliders set the loudness of the sound effects and of the music, each
// with its number beside it; the main menu keeps the numbers in step while a
// slider moves and changes the menu music at once. A match takes both values
// when it starts. The configuration receives them when the panel is
// destroyed.
//
// The two check boxes switch the sound effects (with the skin's sounds) and
// the music off and on. They do not change the sliders and are not stored:
// soundOn() and musicOn() tell the menu and the match start whether to
// silence them.
#pragma once

#include "frontend/ValueLabel.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/GroupBox.h"
#include "gui/controls/Slider.h"
#include "gui/core/Dialog.h"

class GameConfig;

class SoundPanel : public Dialog {
public:
    // Lays the widgets out (385 x 111); both sliders at 0, both numbers
    // empty, both switches ticked.
    SoundPanel();
    // Writes both slider values into the configuration given to fill.
    ~SoundPanel() override;

    // Remember the configuration (not owned); the sliders take its volumes
    // (range 0..255) and the numbers show them.
    void fill(GameConfig *config);
    // The slider values.
    int soundVolume();
    int musicVolume();
    // Whether the switches are ticked.
    bool soundOn() const { return soundSwitch.isSelected(); }
    bool musicOn() const { return musicSwitch.isSelected(); }
    // What the effects and the music play at now: the slider value, or 0
    // while switched off.
    int audibleSoundVolume();
    int audibleMusicVolume();
    // Show a slider's value in its number at once (the menu calls this while
    // the slider moves).
    void showValue(Slider &slider);

    // The Dialog behaviour, then the numbers' background colour.
    void setSkin(Skin *s) override;

    GroupBox frame;
    CheckBox soundSwitch;
    CheckBox musicSwitch;
    Slider soundSlider;
    Slider musicSlider;
    ValueLabel soundValue;
    ValueLabel musicValue;

private:
    GameConfig *config_ = nullptr;
};
