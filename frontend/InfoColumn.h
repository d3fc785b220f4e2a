// InfoColumn: the title, credits and system report of the main menu.
//
// The lower left corner of the menu is a column of 17 labels: the game's
// title and version, the build date, the three credits and a short system
// report (Allegro's version, the operating system, the processor maker).
// They are set up once when the menu is built and never change. The menu
// owns the column as a member and adds its labels after "E&xit"; the title
// and version colours are set by the menu's skin refresh.
#pragma once

#include "gui/core/Label.h"

#include <string>

class Dialog;

class InfoColumn {
public:
    // Every label set up at its place with its text.
    InfoColumn();
    InfoColumn(const InfoColumn &) = delete;
    InfoColumn &operator=(const InfoColumn &) = delete;

    // Add the labels to the dialog in the column's order.
    void addTo(Dialog &d);

    // The name of an operating system code of Allegro's os_type ("unknown,
    // or regular MSDOS" for codes not in the table).
    static const char *osName(int osType);
    // "<name>, v<version>.<revision>".
    static std::string osText(int osType, int version, int revision);

    Label title;
    Label version;
    Label buildCaption;
    Label buildValue;
    Label programmingCaption;
    Label programmingValue;
    Label graphicsCaption;
    Label graphicsValue;
    Label soundCaption;
    Label soundValue;
    Label systemHeading;
    Label allegroCaption;
    Label allegroValue;
    Label osCaption;
    Label osValue;
    Label cpuCaption;
    Label cpuValue;
};
