// InfoColumn: the labels at their places and the operating-system table.
#include "frontend/InfoColumn.h"

#include "frontend/FrontEndTuning.h"
#include "gui/core/Dialog.h"

#include <allegro.h>
#include <cstdio>

using namespace FrontEndTuning;

namespace {
// Allegro's four-character system codes, first character in the top byte.
constexpr int code(char a, char b, char c, char d) {
    // Packs four characters into one int with the first in the top byte, so 'T','U','X',' ' become
    // the four bytes from top to bottom in that order, the form the table's codes are compared in.
    return (a << 24) | (b << 16) | (c << 8) | d;
}

// One row of the system table: an os_type code and the text shown for it.
struct OsEntry {
    int type;
    const char *name;
};

// Shared by the table's zero row and by osName's fallback, so code 0 and any unlisted code show
// the same text.
const char *const UNKNOWN_OS = "unknown, or regular MSDOS";
const OsEntry OS_TABLE[] = {
    {0, UNKNOWN_OS},
    {code('W', 'I', 'N', '3'), "Windows 3.1 or earlier"},
    {code('W', '9', '5', ' '), "Windows 95"},
    {code('W', '9', '8', ' '), "Windows 98"},
    {code('W', 'M', 'E', ' '), "Windows ME"},
    {code('W', 'N', 'T', ' '), "Windows NT"},
    {code('W', '2', 'K', ' '), "Windows 2000"},
    {code('W', 'X', 'P', ' '), "Windows XP"},
    {code('O', 'S', '2', ' '), "OS/2"},
    {code('W', 'A', 'R', 'P'), "OS/2 Warp 3"},
    {code('D', 'E', 'M', 'U'), "Linux DOSEMU"},
    {code('O', 'D', 'O', 'S'), "Caldera OpenDOS"},
    {code('T', 'U', 'X', ' '), "Linux"},
    {code('F', 'B', 'S', 'D'), "FreeBSD"},
    {code('U', 'N', 'I', 'X'), "Unknown Unix variant"},
    {code('B', 'E', 'O', 'S'), "BeOS"},
    {code('Q', 'N', 'X', ' '), "QNX"},
    {code('M', 'A', 'C', ' '), "MacOS"},
};

// The people behind the game, for each of the three credits.
constexpr const char *CREDIT = "Jelly-Jumper team";

// Every label set up through here is 18 pixels high, has no shortcut key and carries the disabled
// flag.
void disabled(Label &l, int x, int y, int w, const char *text, int align) {
    l.setup(x, y, w, 18, 0, D_DISABLED, text, align);
}
} // namespace

// Title and version are set up directly; the other fifteen labels go through disabled(). The OS
// line is built once here from Allegro's globals, so it shows the system as it was when the column
// was constructed.
InfoColumn::InfoColumn() {
    title.setup(12, 320, 272, 18, 0, 0, "Jelly-Jumper", alignCentre);
    version.setup(12, 338, 272, 18, 0, 0, "v" JJ_VERSION, alignCentre);
    disabled(buildCaption, 12, 372, 120, "Build date: ", alignRight);
    disabled(buildValue, 132, 372, 152, "18. November 2002", alignLeft);
    disabled(programmingCaption, 12, 390, 120, "Programming: ", alignRight);
    disabled(programmingValue, 132, 390, 152, CREDIT, alignLeft);
    disabled(graphicsCaption, 12, 408, 120, "Graphics: ", alignRight);
    disabled(graphicsValue, 132, 408, 152, CREDIT, alignLeft);
    disabled(soundCaption, 12, 426, 120, "Sound: ", alignRight);
    disabled(soundValue, 132, 426, 152, CREDIT, alignLeft);
    disabled(systemHeading, 12, 464, 150, "System information", alignCentre);
    disabled(allegroCaption, 12, 482, 80, "Allegro: ", alignRight);
    disabled(allegroValue, 92, 482, 152, allegro_id, alignLeft);
    disabled(osCaption, 12, 500, 80, "OS: ", alignRight);
    disabled(osValue, 92, 500, 152, osText(os_type, os_version, os_revision).c_str(), alignLeft);
    disabled(cpuCaption, 12, 518, 80, "CPU: ", alignRight);
    // Allegro leaves the maker empty where it cannot tell (x86-64 Linux).
    disabled(cpuValue, 92, 518, 152, cpu_vendor[0] ? cpu_vendor : "unknown", alignLeft);
}

// Each value label is added before its caption, with the system heading between the credit rows
// and the system rows.
void InfoColumn::addTo(Dialog &d) {
    Label *order[] = {&title,          &version,          &buildValue,
                      &buildCaption,   &programmingValue, &programmingCaption,
                      &graphicsValue,  &graphicsCaption,  &soundValue,
                      &soundCaption,   &systemHeading,    &allegroValue,
                      &allegroCaption, &osValue,          &osCaption,
                      &cpuValue,       &cpuCaption};
    for (Label *l : order) {
        d.add(*l);
    }
}

// Linear search in table order where the first row with an equal code wins, so 0 finds the first
// row.
const char *InfoColumn::osName(int osType) {
    for (const OsEntry &e : OS_TABLE) {
        if (e.type == osType) {
            return e.name;
        }
    }
    return UNKNOWN_OS;
}

// snprintf cuts text longer than 95 characters; for version 5 and revision 1 the result is the
// name followed by ", v5.1".
std::string InfoColumn::osText(int osType, int version, int revision) {
    char text[96];
    std::snprintf(text, sizeof text, "%s, v%d.%d", osName(osType), version, revision);
    return text;
}
