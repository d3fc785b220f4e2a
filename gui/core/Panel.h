// Panel: a rectangle filled with a skin bitmap drawn as a 9-slice.
//
// The corners of the skin bitmap stay as they are, its edges and middle are
// repeated to fill the panel (never stretched), and its transparent pixels
// are skipped. The middle sizes are the skin's PANEL_RAISED ones, whatever
// the slot.
#pragma once

#include "gui/core/Widget.h"

class Panel : public Widget {
public:
    explicit Panel(int slot);
    ~Panel() override;

    void draw() override;
    // The parent's skin when s is null (s itself otherwise); then the slot's
    // bitmap and the PANEL_RAISED middle sizes.
    void setSkin(Skin *s) override;

    int slot() const { return slot_; }

protected:
    int slot_;
};
