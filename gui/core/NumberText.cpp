// NumberText: printing with snprintf, reading with Allegro's uatof.
#include "gui/core/NumberText.h"

#include <allegro.h>
#include <climits>
#include <cstdio>

NumberText::NumberText(int value, int digits) {
    // The '*' takes digits as the field width; 7 with digits 3 gives "007", and -7 gives "-07".
    // snprintf cuts at the buffer size and always ends the text.
    std::snprintf(text_, sizeof text_, "%0*d", digits, value);
}

NumberText::NumberText(double value, int width, int decimals) {
    std::snprintf(text_, sizeof text_, "%0*.*f", width, decimals, value);
}

int NumberText::length() const {
    // ustrlen counts characters in Allegro's current encoding, which can differ from the byte
    // count.
    return ustrlen(text_);
}

double NumberText::toDouble(const char *text) {
    return text ? uatof(text) : 0.0;
}

int NumberText::toInt(const char *text) {
    double v = toDouble(text);
    // Comparing as a double before the cast keeps the cast inside int's range; "1e20" answers
    // INT_MAX.
    if (v >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (v <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}
