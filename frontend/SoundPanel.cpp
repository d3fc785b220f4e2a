// SoundPanel: layout, the volumes in and out, and the numbers beside the
// sliders.
#include "frontend/SoundPanel.h"

#include "frontend/GameConfig.h"
#include "frontend/FrontEndTuning.h"

using namespace FrontEndTuning;

namespace {
constexpr int HORIZONTAL = 1;
} // namespace

SoundPanel::SoundPanel()
    : Dialog(soundWidgets), soundSwitch("&Sound"), musicSwitch("Musi&c"),
      soundSlider(0, channelMax, 0, HORIZONTAL), musicSlider(0, channelMax, 0, HORIZONTAL) {
    // The panel and its frame share the same 385 x 111 area.
    shape(0, 0, 385, 111, true);
    frame.setup(0, 0, 385, 111, 0, 0, "Sound && Music");
    // Both switches start selected, so effects and music play until they are unticked.
    soundSwitch.setup(6, 32, 72, 22, ctrlKey('s'), D_SELECTED, "&Sound");
    musicSwitch.setup(6, 64, 72, 22, ctrlKey('c'), D_SELECTED, "Musi&c");
    soundSlider.setup(84, 36, 256, 22, 0, 0, 0, channelMax, 0, HORIZONTAL);
    musicSlider.setup(84, 68, 256, 22, 0, 0, 0, channelMax, 0, HORIZONTAL);
    // The numbers stay disabled and empty until fill or showValue sets them.
    soundValue.setup(342, 38, 32, 22, 0, D_DISABLED, "", alignCentre);
    musicValue.setup(342, 70, 32, 22, 0, D_DISABLED, "", alignCentre);
    add(frame);
    add(soundSwitch);
    add(musicSwitch);
    add(soundSlider);
    add(musicSlider);
    add(soundValue);
    add(musicValue);
}

// The values are written back only when fill was given a non-null configuration. They are the
// slider values whatever the switches show, so a switched-off state is never stored.
SoundPanel::~SoundPanel() {
    if (config_) {
        config_->soundVolume = soundVolume();
        config_->musicVolume = musicVolume();
    }
}

void SoundPanel::fill(GameConfig *config) {
    config_ = config;
    // A null configuration clears the remembered one, so the destructor writes nothing, and the
    // controls keep what they showed.
    if (!config) {
        return;
    }
    // Range and value only: the sliders keep their places, embedded or not.
    soundSlider.setRange(0, channelMax);
    soundSlider.setValue(config->soundVolume);
    musicSlider.setRange(0, channelMax);
    musicSlider.setValue(config->musicVolume);
    soundValue.setNumber(config->soundVolume, numberDigits);
    musicValue.setNumber(config->musicVolume, numberDigits);
}

int SoundPanel::soundVolume() {
    return soundSlider.value();
}

int SoundPanel::musicVolume() {
    return musicSlider.value();
}

// With the switch unticked and the slider at 200 this answers 0, and the slider stays at 200.
int SoundPanel::audibleSoundVolume() {
    return soundOn() ? soundVolume() : 0;
}

int SoundPanel::audibleMusicVolume() {
    return musicOn() ? musicVolume() : 0;
}

void SoundPanel::showValue(Slider &slider) {
    // Any slider other than soundSlider is taken to be the music slider.
    ValueLabel &number = &slider == &soundSlider ? soundValue : musicValue;
    number.setNumber(slider.value(), numberDigits);
    // The number is repainted at once instead of waiting for the next redraw.
    number.drawNow();
}

void SoundPanel::setSkin(Skin *s) {
    Dialog::setSkin(s);
    // When no skin is set, the numbers keep their current background.
    if (Skin *own = skin()) {
        soundValue.setBackColor(own->face);
        musicValue.setBackColor(own->face);
    }
}
