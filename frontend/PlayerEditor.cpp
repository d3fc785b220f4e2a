// PlayerEditor: layout, filling the widgets from a player and back, the
// type switch and the tinted preview.
#include "frontend/PlayerEditor.h"

#include "frontend/FrontEndTuning.h"
#include "frontend/KeyNames.h"
#include "frontend/PlayerRecord.h"
#include "match/screen/GameData.h"
#include "match/screen/ScreenTuning.h"

#include <algorithm>

using namespace FrontEndTuning;

namespace {
constexpr int HORIZONTAL = 1;
// Both type buttons are built with this same group number.
constexpr int TYPE_GROUP = 0;
// Client size the editor gives itself (pixels): room for both boxes side by
// side, the colour box and the button row.
constexpr int CLIENT_W = 386;
constexpr int CLIENT_H = 336;
// A new player: "New player", white, walking with the cursor keys, jumping
// with Up and serving with Space (stored key codes).
constexpr const char *NEW_NAME = "New player";
// Stored key codes start at 1, and combo item i names code i + 1, so a code of 82 selects item 81.
constexpr int NEW_LEFT = 82;
constexpr int NEW_RIGHT = 83;
constexpr int NEW_JUMP = 84;
constexpr int NEW_SERVE = 75;
} // namespace

PlayerEditor::PlayerEditor()
    : Window("Player editor", editorWidgets), nameBox("Name and type"),
      nameLabel("Player name", alignLeft), typeLabel("Type", alignLeft),
      nameField(NEW_NAME, nameLength), human("&Human", TYPE_GROUP), computer("&AI", TYPE_GROUP),
      settings("&Settings", ctrlKey('s')), keysBox("Keys"), leftLabel("Left", alignLeft),
      rightLabel("Right", alignLeft), jumpLabel("Jump", alignLeft), serveLabel("Serve", alignLeft),
      leftKey(keyDropRows), rightKey(keyDropRows), jumpKey(keyDropRows), serveKey(keyDropRows),
      colourBox("Player color"), red(0, channelMax, channelMax, HORIZONTAL),
      green(0, channelMax, channelMax, HORIZONTAL), blue(0, channelMax, channelMax, HORIZONTAL),
      redValue("255"), greenValue("255"), blueValue("255"), preview(previewBitmap),
      ok("&OK", ctrlKey('o'), true), cancel("&Cancel", ctrlKey('c'), true),
      newKeys_{NEW_LEFT, NEW_RIGHT, NEW_JUMP, NEW_SERVE} {
    // The number labels start at "255" to match the sliders, which run from 0 to channelMax and
    // start at channelMax.
    escapeCloses = 0;
    human.setKey(ctrlKey('h'));
    human.select();
    computer.setKey(ctrlKey('a'));
    // Human is selected at start, so the AI strength settings start disabled.
    settings.disable();
    for (ValueLabel *number : {&redValue, &greenValue, &blueValue}) {
        // The number labels are flagged disabled; they only echo the sliders.
        number->setFlag(D_DISABLED);
    }
    preview.setMasked(true);
    fillKeyLists();
    // With no skin yet, tintPreview does nothing; it runs again whenever a player is shown.
    tintPreview();
    addWidgets();
    resizeClient(CLIENT_W, CLIENT_H);
}

PlayerEditor::~PlayerEditor() = default;

void PlayerEditor::fillKeyLists() {
    // Every combo gets the same keynames::count names in code order, which is what makes selection
    // = code - 1 hold.
    for (ComboBox *list : {&leftKey, &rightKey, &jumpKey, &serveKey}) {
        for (int i = 0; i < keynames::count; ++i) {
            list->insertItem(keynames::nameOfCode(i + 1), i);
        }
    }
    leftKey.setSelection(NEW_LEFT - 1);
    rightKey.setSelection(NEW_RIGHT - 1);
    jumpKey.setSelection(NEW_JUMP - 1);
    serveKey.setSelection(NEW_SERVE - 1);
}

void PlayerEditor::addWidgets() {
    Widget *order[] = {&nameBox,  &nameLabel, &typeLabel, &nameField,  &human,     &computer,
                       &settings, &keysBox,   &leftLabel, &rightLabel, &jumpLabel, &serveLabel,
                       &leftKey,  &rightKey,  &jumpKey,   &serveKey,   &colourBox, &red,
                       &green,    &blue,      &redValue,  &greenValue, &blueValue, &preview,
                       &ok,       &cancel};
    for (Widget *w : order) {
        addInClient(*w);
    }
}

// Every widget except OK and Cancel has a fixed position. At the default 386-pixel width each of
// those two buttons is (386 - 60) / 2 = 163 wide, OK at x 20 and Cancel at x 203, leaving 20-pixel
// margins and a 20-pixel gap, 28 pixels above the bottom.
void PlayerEditor::resizeClient(int width, int height) {
    Window::resizeClient(width, height);
    int w = clientWidth();
    int h = clientHeight();
    fitInClient(nameBox, 6, 6, 200, 138);
    fitInClient(nameLabel, 12, 42, 72, 16);
    fitInClient(typeLabel, 12, 88, 60, 16);
    fitInClient(nameField, 88, 36, 112, 22);
    fitInClient(human, 48, 84, 116, 22);
    fitInClient(computer, 48, 108, 48, 22);
    fitInClient(settings, 96, 108, 100, 22);
    fitInClient(keysBox, 212, 6, 168, 138);
    fitInClient(leftLabel, 218, 42, 36, 16);
    fitInClient(rightLabel, 218, 66, 36, 16);
    fitInClient(jumpLabel, 218, 90, 36, 16);
    fitInClient(serveLabel, 218, 114, 36, 16);
    fitInClient(leftKey, 254, 36, 120, 22);
    fitInClient(rightKey, 254, 60, 120, 22);
    fitInClient(jumpKey, 254, 84, 120, 22);
    fitInClient(serveKey, 254, 108, 120, 22);
    fitInClient(colourBox, 6, 150, 374, 152);
    fitInClient(red, 12, 212, 256, 28);
    fitInClient(green, 12, 242, 256, 28);
    fitInClient(blue, 12, 272, 256, 28);
    fitInClient(redValue, 272, 214, 24, 16);
    fitInClient(greenValue, 272, 244, 24, 16);
    fitInClient(blueValue, 272, 274, 24, 16);
    fitInClient(preview, 295, 178, 75, 116);
    fitInClient(ok, 20, h - 28, (w - 60) / 2, 22);
    fitInClient(cancel, (w + 20) / 2, h - 28, (w - 60) / 2, 22);
}

void PlayerEditor::setSkin(Skin *s) {
    // The number labels are recoloured only when a skin was actually adopted.
    Skin *own = adoptSkin(s);
    if (!own) {
        return;
    }
    for (ValueLabel *number : {&redValue, &greenValue, &blueValue}) {
        number->setBackColor(own->face);
    }
}

PlayerRecord *PlayerEditor::edit(PlayerRecord *p) {
    bool created = false;
    // A null player means "create one". The new record gets the defaults and is deleted again if
    // the editor is not left with OK.
    if (!p) {
        p = new PlayerRecord();
        p->setName(NEW_NAME);
        p->setColour(channelMax, channelMax, channelMax);
        p->setKeys(newKeys_.left, newKeys_.right, newKeys_.jump, newKeys_.serve);
        p->gamesPlayed = p->gamesWon = p->pointsWon = p->pointsLost = 0;
        created = true;
    }
    player_ = p;
    showPlayer(*p);
    // Only the OK button stores the widgets back. Any other closer leaves the passed player
    // unchanged and answers null.
    Widget *closer = popupAt(&cancel, KEEP, KEEP, KEEP, KEEP);
    player_ = nullptr;
    if (closer == &ok) {
        storePlayer(*p);
        return p;
    }
    if (created) {
        delete p;
    }
    return nullptr;
}

void PlayerEditor::showPlayer(const PlayerRecord &p) {
    nameField.setText(p.name());
    strength_ = p.strength();
    // Strength is written back only if the settings window confirms a choice during this edit.
    strengthChosen_ = false;
    if (p.type() == HUMAN) {
        human.select();
        computer.deselect();
    } else {
        computer.select();
        human.deselect();
        settings.enable();
    }
    // Stored codes start at 1 while combo items start at 0.
    leftKey.setSelection(p.keyLeft() - 1);
    rightKey.setSelection(p.keyRight() - 1);
    jumpKey.setSelection(p.keyJump() - 1);
    serveKey.setSelection(p.keyServe() - 1);
    red.setValue(p.red());
    green.setValue(p.green());
    blue.setValue(p.blue());
    redValue.setNumber(p.red(), numberDigits);
    greenValue.setNumber(p.green(), numberDigits);
    blueValue.setNumber(p.blue(), numberDigits);
    tintPreview();
}

void PlayerEditor::storePlayer(PlayerRecord &p) {
    p.setName(nameField.text());
    p.setType(human.isSelected() ? HUMAN : AI);
    if (strengthChosen_) {
        p.setStrength(strength_);
    }
    // The +1 turns each combo index back into a stored key code.
    p.setKeys(leftKey.selection() + 1, rightKey.selection() + 1, jumpKey.selection() + 1,
              serveKey.selection() + 1);
    p.setColour(red.value(), green.value(), blue.value());
}

void PlayerEditor::notify(Widget *w, int msg, int arg) {
    Window::notify(w, msg, arg);
    // Choosing Human enables the key boxes and disables the strength settings; choosing AI does
    // the opposite.
    if (msg == MSG_ACTIVATE && w == &human) {
        enableKeys(true);
        settings.disable();
    } else if (msg == MSG_ACTIVATE && w == &computer) {
        enableKeys(false);
        settings.enable();
    } else if (msg == MSG_ACTIVATE && w == &settings) {
        // Only a confirmed choice marks the strength as chosen, so storePlayer writes strength_.
        if (strengthWindow.choose(this, strength_)) {
            strengthChosen_ = true;
        }
    } else if (msg == MSG_CHANGE && w == &red) {
        colourChanged(red, redValue);
    } else if (msg == MSG_CHANGE && w == &green) {
        colourChanged(green, greenValue);
    } else if (msg == MSG_CHANGE && w == &blue) {
        colourChanged(blue, blueValue);
    }
}

void PlayerEditor::enableKeys(bool on) {
    Widget *keys[] = {&keysBox, &leftLabel, &rightLabel, &jumpLabel, &serveLabel,
                      &leftKey, &rightKey,  &jumpKey,    &serveKey};
    for (Widget *w : keys) {
        if (on) {
            w->enable();
        } else {
            w->disable();
        }
    }
}

// The number and the preview are drawn at once rather than on the next redraw, so they follow the
// slider while it is dragged.
void PlayerEditor::colourChanged(Slider &slider, ValueLabel &number) {
    number.setNumber(slider.value(), numberDigits);
    number.drawNow();
    tintPreview();
    preview.drawNow();
}

void PlayerEditor::tintPreview() {
    Skin *s = skin();
    if (!s) {
        return;
    }
    // The skin's blob frame is tinted with the three slider values into the bitmap the preview
    // widget shows.
    tint(s->bitmap(ScreenTuning::blobFrames), s->bitmap(previewBitmap), red.value(), green.value(),
         blue.value());
}

void PlayerEditor::tint(BITMAP *from, BITMAP *to, int redPart, int greenPart, int bluePart) {
    gamedata::tintFrame(from, to, redPart, greenPart, bluePart);
}
