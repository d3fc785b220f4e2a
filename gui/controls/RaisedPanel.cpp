// RaisedPanel: the PANEL_RAISED slot.
#include "gui/controls/RaisedPanel.h"

RaisedPanel::RaisedPanel() : Panel(PANEL_RAISED) {}

RaisedPanel::~RaisedPanel() = default;
