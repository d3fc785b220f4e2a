// Tuning constants of the front-end: dialog capacities, value ranges, the
// colours of the title column, file names and the texts the panels share.
// Each value carries its unit and the reason it has this value. The places
// of the widgets are written beside the widgets themselves (the set-up code
// of each panel reads as its layout table).
#pragma once

namespace FrontEndTuning {
// The hotkey of a caption's '&' letter: Ctrl and that letter, codes 1..26.
constexpr int ctrlKey(char letter) {
    return (letter >= 'a' ? letter - 'a' : letter - 'A') + 1;
}

// Text alignment inside a label's box (the toolkit's Label numbering).
constexpr int alignLeft = 0;
constexpr int alignRight = 1;
constexpr int alignCentre = 2;

// --- Capacities (widgets): room for every member, so no array ever grows ---
constexpr int menuWidgets = 100;    // the menu with its embedded panels (65 used)
constexpr int optionsWidgets = 18;  // the game options panel (17 widgets)
constexpr int graphicsWidgets = 12; // the graphics panel (11 widgets)
constexpr int soundWidgets = 10;    // the sound panel (7 widgets)
constexpr int playersWidgets = 10;  // the player list panel (6 widgets)
constexpr int editorWidgets = 30;   // the player editor (26 widgets)

// --- Values ---
// Volumes and colour tints are 0..255: one byte in the files, and the
// toolkit's sample volume and the music player take the same range.
constexpr int channelMax = 255;
// The sliders' numbers are shown without padding ("7", "200").
constexpr int numberDigits = 1;
// Longest player name (characters): the player file holds 32 bytes of name.
constexpr int nameLength = 32;
// The two network fields take this many characters (a game name travels with
// at most 32, and "address:port" fits).
constexpr int networkFieldLength = 32;
// Once the other side is there, the connection window names it this long
// before the match starts (ms): long enough to read who plays and, on the
// joiner, the hosted game's name. Both sides wait alike, so neither starts
// far ahead of the other.
constexpr int networkGreetingMs = 1000;
// The refresh field holds up to three digits: no monitor runs at 1000 Hz.
constexpr int refreshLength = 3;
// Drop-down rows: four players and four depths fit without a bar; six skin
// and key names give a longer list a useful view.
constexpr int playerDropRows = 4;
constexpr int depthDropRows = 4;
constexpr int skinDropRows = 6;
constexpr int keyDropRows = 6;

// --- The title column (red, green, blue) ---
// A light blue for the title and a greyer blue for the version, readable on
// the raised panel of both skins.
constexpr int titleRed = 120, titleGreen = 120, titleBlue = 255;
constexpr int versionRed = 120, versionGreen = 120, versionBlue = 180;

// --- Skin slots ---
// The player editor tints its preview into the left player's first frame
// slot: the match tints that slot again before play, so the editor leaves no
// lasting trace in the skin.
constexpr int previewBitmap = 52;

// --- The match report ---
// The chart's background, axes, grid and text (red, green, blue): a dark
// slate, so that the players' colours (mostly bright) stand out, with a
// light grey for the axes and their numbers and a faint line for the grid.
constexpr int chartBackRed = 28, chartBackGreen = 32, chartBackBlue = 44;
constexpr int chartAxisRed = 200, chartAxisGreen = 200, chartAxisBlue = 210;
constexpr int chartGridRed = 58, chartGridGreen = 64, chartGridBlue = 80;
// A player's colour darker than this (luma, 0..255, Rec. 601 weights) would
// vanish on the chart's background (pure blue, dark greens and greys): it is
// drawn halfway to white instead. Pure red (76) still shows as it is.
constexpr int chartDarkestLuma = 64;
// The score lines are this thick (pixels); the two sides' lines lie side by
// side, never over each other, so a tied score shows both.
constexpr int chartLineWidth = 2;
// The grid has at most this many lines across (points): 1, 2, 5, 10, ...
// points apart, whichever is the first to need no more.
constexpr int chartMostGridLines = 8;
// Room around the plot (pixels): beside the numbers of the axes, and
// inside the top and right edges.
constexpr int chartGap = 6;
// The saved picture of a report (pixels): the chart over the figures.
constexpr int pictureWidth = 640;
constexpr int pictureChartHeight = 260;

// --- Files ---
constexpr const char *menuMusic = "music/Menu001.it";
// The skins offered by the graphics panel, and how a chosen one is named.
constexpr const char *skinPattern = "skins/*.ini";
constexpr const char *skinFolder = "skins/";
constexpr const char *skinExtension = ".ini";
// Allegro's archive attribute: every ordinary file.
constexpr int skinSearchAttributes = 32;
} // namespace FrontEndTuning
