// Test kit: the game's own blob and ball frames (from the run directory's
// content) in a skin made current, and the court made from them.
#pragma once

#include "match/court/CourtSetup.h"

#include <memory>

class Skin;

namespace framekit {
// A skin made current with the frames of jelly.dat and ball.dat, and the
// court set-up of their silhouettes; restores the old skin when it goes.
// ok() is false when the content is missing.
class GameFrames {
public:
    GameFrames();
    ~GameFrames();
    GameFrames(const GameFrames &) = delete;
    GameFrames &operator=(const GameFrames &) = delete;
    bool ok() const { return setup_ != nullptr; }
    Skin *skin() const { return skin_; }
    const court::CourtSetup &setup() const { return *setup_; }

private:
    Skin *skin_;
    Skin *previous_;
    std::unique_ptr<court::CourtSetup> setup_;
};
} // namespace framekit
