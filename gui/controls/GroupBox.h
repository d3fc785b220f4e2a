// GroupBox: a skinned frame with a caption that groups other controls.
//
// The frame is the skin's BOX bitmap drawn as a 9-slice over the whole box;
// the caption sits at an offset from the top-left corner (d1 across, d2
// down), placed left, right or centred by the Label alignment. The caption
// is drawn on the skin's BOX "backcolor", so a solid colour cuts the frame
// line behind the text. A group box takes no focus and reports nothing.
#pragma once

#include "gui/core/Label.h"

class GroupBox : public Label {
public:
    explicit GroupBox(const char *caption = "Box");
    ~GroupBox() override;

    // Nothing without a parent canvas or the BOX bitmap.
    void draw() override;
    // The parent's skin when s is null; the BOX caption layout, background,
    // fonts and colours, bitmap and middle sizes.
    void setSkin(Skin *s) override;

    // Caption offsets (pixels from the left and top edges) and alignment
    // (0 left, 1 right, 2 centre; any other value keeps the alignment).
    virtual void setCaptionLayout(int offX, int offY, int align);
    // The Label set-up, keeping the current alignment.
    virtual void setup(int x, int y, int w, int h, int key, int flags, const char *caption);

    using Label::setup;

    int captionOffsetX() const { return d1(); }
    int captionOffsetY() const { return d2(); }
    // Where the caption starts for the current layout (x in the parent's
    // coordinates): subclasses place their own pieces by it.
    int captionX(int textWidth) const;
};
