// ValueLabel: a number beside a slider, painted on the skin's face colour.
//
// A Label whose background is the face colour of its skin, re-read at every
// skin change, so a shorter number ("7") paints over a longer one ("200")
// instead of leaving its digits behind. The front-end shows every slider's
// value in one (the sound panel and the player editor).
#pragma once

#include "gui/core/Label.h"

class ValueLabel : public Label {
public:
    // Centred text; disabled, so it takes the skin's quiet text look.
    explicit ValueLabel(const char *text = nullptr);
    ~ValueLabel() override;

    // The Label look, then the face colour as background.
    void setSkin(Skin *s) override;
};
