// Label: one line of text in the skin's "TEXT" look.
//
// The text is an owned copy in Allegro's current text encoding; '&' marks a
// hotkey letter as everywhere in the toolkit ("&&" shows one '&'). Most text
// controls (buttons, check boxes, edit boxes) derive from Label and inherit
// its text operations. A label's box is at least as large as its text, so a
// label narrower than its text still paints the text's background.
#pragma once

#include "gui/core/Widget.h"

class Label : public Widget {
public:
    // Where the text sits in its box.
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_RIGHT = 1;
    static constexpr int ALIGN_CENTRE = 2;

    // align: 0 left, 1 right, anything else centre.
    explicit Label(const char *text = nullptr, int align = 0);
    ~Label() override;

    void draw() override;
    // The parent's skin when s is null (s itself otherwise), then the TEXT
    // fonts and colours of the four states and a transparent background.
    void setSkin(Skin *s) override;

    // Widget::setup, the text, then align 0/1/2 (any other keeps it).
    virtual void setup(int x, int y, int w, int h, int key, int flags, const char *text, int align);
    // A null text changes nothing; the text is copied, never used as a format.
    virtual void setText(const char *text);
    // The value with `decimals` decimals, zero-padded to `width` characters.
    virtual void setNumber(double value, int width, int decimals);
    // The value in decimal, zero-padded to `digits` characters.
    virtual void setNumber(int value, int digits);
    virtual const char *text();
    // The text read as a number (0 without text); intValue truncates towards
    // zero and stays inside the int range.
    virtual int intValue();
    virtual double doubleValue();
    virtual void alignLeft();
    virtual void alignRight();
    virtual void alignCentre();

    int alignment() const { return align_; }

    using Widget::setup;

protected:
    // ALIGN_LEFT, ALIGN_RIGHT or ALIGN_CENTRE through the virtual aligners;
    // any other value keeps the alignment.
    void alignBy(int align);

    char *text_ = nullptr;
    int align_ = 0;
};
