// RaisedPanel: a Panel fixed to the skin's PANEL_RAISED bitmap, the raised
// background of a group of controls. It adds nothing else: the Panel's skin
// handling (the PANEL_RAISED middle sizes) applies unchanged.
#pragma once

#include "gui/core/Panel.h"

class RaisedPanel : public Panel {
public:
    RaisedPanel();
    ~RaisedPanel() override;
};
