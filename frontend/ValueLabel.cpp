// ValueLabel: the Label with the face colour behind its text.
#include "frontend/ValueLabel.h"

#include "frontend/FrontEndTuning.h"

ValueLabel::ValueLabel(const char *text) : Label(text, FrontEndTuning::alignCentre) {
    ValueLabel::setSkin(nullptr);
}

ValueLabel::~ValueLabel() = default;

void ValueLabel::setSkin(Skin *s) {
    Label::setSkin(s);
    if (Skin *own = skin()) {
        setBackColor(own->face);
    }
}
