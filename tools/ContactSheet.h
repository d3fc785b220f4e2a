// ContactSheet: one picture that shows all the generated content for review.
//
// The sheet is composed from the files in the run directory, loaded with the
// same Allegro calls the game uses (datafile objects by name, the court with
// full colour conversion, the bitmap fonts with their palette), so it also
// proves that they load. It shows: every blob frame untinted and with two
// player tints (each channel multiplied by the tint, c * tint >> 8); every
// ball frame with the game's three in-between turns; the court with two
// blobs at rest (centre y 450), the ball at rest (centre y 480) and names and
// scores in the match font; the full character sets of both bitmap fonts;
// and for each skin its 42 pieces, its 12 cursors (focus point marked in
// red) and a mock dialog drawn from the pieces the way the toolkit draws
// them (9-slice tiling of the frames).
#pragma once

#include <allegro.h>
#include <string>
#include <vector>

class ContactSheet {
public:
    // The composed sheet (32-bit), or null with a message in `error`.
    // `skins` are skin names (their files are in runDir/skins); `fontDir`
    // holds the DejaVu faces used for the captions.
    static BITMAP *compose(const std::string &runDir, const std::vector<std::string> &skins,
                           const std::string &fontDir, std::string &error);
};
