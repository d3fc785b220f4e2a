// PadState: the stored codes of the pads' controls.
#include "match/screen/PadState.h"

namespace matchscreen {
// Codes run pad by pad, seven per pad: pad index 1's up is 115 + 1 × 7 + 2 = 124, and the other
// functions undo it as (124 − 115) / 7 = 1 and 9 % 7 = 2.
int padCode(int pad, int control) {
    if (pad < 0 || pad >= padCount || control < 0 || control >= padControls) {
        return 0;
    }
    return firstPadCode + pad * padControls + control;
}

bool isPadCode(int code) {
    return code >= firstPadCode && code <= lastPadCode;
}

int padOfCode(int code) {
    return isPadCode(code) ? (code - firstPadCode) / padControls : -1;
}

int controlOfCode(int code) {
    return isPadCode(code) ? (code - firstPadCode) % padControls : -1;
}
} // namespace matchscreen
