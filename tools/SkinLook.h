// SkinLook: what the skin painter needs to know about a skin, read from the
// skin's own description file.
//
// The ten colours come from the file's "COLORS" section, the same values the
// toolkit reads, so the painted pieces always match the skin's text and
// fill colours. The painter's own choices live in a section "Look", which
// the toolkit's skin loader ignores: corner radius, gloss, the window title
// colours, the wallpaper pattern, the title-bar button shape, the cursor
// colours and the timbre of the interface sounds.
#pragma once

#include "tools/Rgb.h"
#include "tools/SoundEffects.h"

#include <string>

struct SkinLook {
    // "COLORS".
    Rgb face, fontface, shad1, shad2, disable, select, deselect, focus, sunken, back;
    // "Look".
    double radius = 2;                 // px, corners of buttons, fields and panels
    double gloss = 0.4;                // 0 flat faces .. 1 strongly graded
    Rgb titleTop, titleBottom;         // the focused window's title bar
    Rgb titleIdleTop, titleIdleBottom; // any other window's
    Rgb frameActive, frameIdle;        // window borders
    Rgb titleText;                     // glyphs on the title-bar buttons
    std::string wallpaper = "weave";   // "weave" or "leaves"
    Rgb wallpaperInk;                  // the pattern's second colour
    bool roundIcons = false;           // round title-bar buttons instead of square ones
    Rgb closeIcon;                     // face of the close button
    Rgb cursorFill, cursorLine;
    SoundEffects::Timbre timbre = SoundEffects::GLASS;

    // Reads the description file; false when it cannot be read.
    bool read(const std::string &iniFile);
};
