// EditBox: the one-line text entry.
//
// A sunken panel holding an editable text with a cursor, a selection made by
// dragging the pointer or with Shift and Home/End/Left/Right, Backspace and
// Delete, a maximum length, and a horizontal scroll that keeps the cursor
// visible. Enter reports MSG_ACTIVATE. While the pointer is over the box the
// skin's text-select cursor is shown.
//
// The text lives in an owned buffer sized for `maxLength` characters of the
// widest encoding (six bytes each) plus a terminator, and is handled with
// Allegro's text-encoding functions, so character indices never split a
// character. The selection [selStart, selEnd) exists only while D_SELECTED is
// set and it is not empty.
//
// The first visible character is not stored: each draw of a focused box
// finds the first one from which the cursor is reached before the text runs
// past the right limit. The search walks back from the cursor adding the
// width of each character, so it ends with the cursor visible for any font
// (however wide or proportional its characters) and costs only the
// characters that fit in the box. An unfocused box shows its text from the
// first character.
#pragma once

#include "gui/core/Widget.h"

class EditBox : public Widget {
public:
    // A null text holds ""; a negative maxLength takes the text's length
    // (16 without a text).
    explicit EditBox(const char *text = nullptr, int maxLength = -1);
    ~EditBox() override;
    EditBox(const EditBox &) = delete;
    EditBox &operator=(const EditBox &) = delete;

    void draw() override;
    // Selects the whole text.
    void onDoubleClick() override;
    // Editing and cursor keys by scan code; other keys are not used.
    bool onChar(int c) override;
    // Printable characters are typed at the cursor (replacing a selection);
    // a full box ignores them apart from the key sound.
    bool onUChar(int c) override;
    bool wantsFocus() override;
    void onMouseEnter() override;
    void onMouseLeave() override;
    // Places the cursor under the pointer and selects while dragging.
    void onLeftPress() override;
    // The parent's skin when s is null: TEXT fonts and colours, the sunken
    // panel and sounds.
    void setSkin(Skin *s) override;

    // Widget::setup, then setText.
    virtual void setup(int x, int y, int w, int h, int key, int flags, const char *text,
                       int maxLength);
    // A new buffer for maxLength characters (see the constructor) holding
    // the text; the cursor goes to its end.
    virtual void setBuffer(const char *text, int maxLength);
    // Lays out (mode -1) or draws (mode 1) the text from character `from`;
    // *overflow is set when the text ran past the right limit. Answers the
    // index of the last character handled (the overflowing one, or the
    // length).
    virtual int drawText(int from, int mode, int *overflow, BITMAP *target);
    virtual void paint(BITMAP *element);
    // The character index under the pointer.
    virtual int charIndexAtPointer();
    // Null means "". With maxLength -1 or the current limit the text is cut
    // to the limit; any other limit makes a new buffer. Cursor to the end.
    virtual void setText(const char *text, int maxLength = -1);
    // Formatted with %0*f / %0*d; the limit becomes the printed length.
    virtual void setNumber(double value, int width, int decimals);
    virtual void setNumber(int value, int digits);
    virtual const char *text();
    // The text as a decimal number, 0 when it is none.
    virtual int intValue();
    virtual double doubleValue();

    int maxLength() const { return maxLength_; }
    int cursor() const { return cursor_; }
    int selStart() const { return selStart_; }
    int selEnd() const { return selEnd_; }
    // Whether a non-empty selection exists.
    bool hasSelection() const;
    // The text's length in characters.
    int length() const;
    // The first visible character of the focused box with this cursor.
    int firstVisible();

    using Widget::setup;

private:
    // Edits.
    void deleteSelection();
    bool backspace();
    bool deleteForward();
    void activate();
    // Cursor moves to a place (Home, End) or by characters (Left, Right);
    // `shift` selects.
    void jumpTo(int to, bool shift);
    void step(int delta, bool shift);
    // Width of character i in the state 0 font.
    int charWidth(int i);
    // Copy at most `limit` characters of text into the buffer.
    void copyIn(const char *text, int limit);
    // Draw one character at (cx, cy) of the target.
    void drawChar(BITMAP *target, int i, int cx, int cy, bool inSelection, int state);
    // The first character of the scroll the pointer mapping starts from.
    int mappingStart();

    char *buffer_ = nullptr;
    int maxLength_ = 0;
    int cursor_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
};
