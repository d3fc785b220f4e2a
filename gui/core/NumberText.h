// NumberText: numbers shown as text and text read as numbers, done the same
// way by every text widget (Label, EditBox).
//
// Printing goes into a buffer of the object's own, large enough for any int
// and for a double in fixed-point form (up to 310 digits); the zero padding
// is snprintf's. Reading uses Allegro's uatof, so it follows the current text
// encoding; the int reading saturates instead of overflowing on a text such
// as "1e20".
#pragma once

#include "gui/core/CoreTuning.h"

class NumberText {
public:
    // `value` in decimal, zero-padded to at least `digits` characters.
    NumberText(int value, int digits);
    // `value` with `decimals` decimals, zero-padded to at least `width`
    // characters.
    NumberText(double value, int width, int decimals);

    const char *text() const { return text_; }
    // The printed text's length in characters.
    int length() const;

    // A text read as a decimal number: 0 for null or a text that is no
    // number. toInt truncates towards zero and stays inside the int range.
    static double toDouble(const char *text);
    static int toInt(const char *text);

private:
    char text_[CoreTuning::numberTextBytes];
};
