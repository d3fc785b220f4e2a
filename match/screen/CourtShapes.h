// CourtShapes: the court's silhouettes taken from the game's frames.
//
// The court decides touches on silhouettes, not pictures: when the game data
// has been loaded into the skin, the opaque pixels of the untinted blob
// frames and of every ball frame (the turned ones included) are taken once
// into a CourtSetup. A tint never makes a pixel transparent or opaque, so
// both players' blobs share the untinted silhouettes.
#pragma once

#include "match/court/CourtSetup.h"

#include <allegro.h>
#include <memory>
#include <string>

class Skin;

namespace matchscreen {
// The opaque pixels of a bitmap: every pixel that is not its mask colour.
court::Silhouette silhouetteOf(BITMAP *b);
// The court set-up of the blob and ball frames in the skin's game slots;
// null with *why set when a frame is missing or the frames are not a usable
// set.
std::unique_ptr<court::CourtSetup> courtSetupOf(Skin *s, std::string *why);
} // namespace matchscreen
