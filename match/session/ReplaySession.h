// ReplaySession: a recorded match watched in the theatre.
//
// The file holds the match's start and every tick's inputs, and the court
// is deterministic, so any moment of the match is the court stepped from
// the start with the inputs up to it. Stepping there from the start on
// every seek would cost up to a whole match of steps (45,000 for fifteen
// minutes, milliseconds: too slow for dragging a seek bar). So the
// session steps the whole match once when it is made and keeps a copy of
// the court every second (snapshotTicks); a seek restores the copy just
// before the moment and steps at most a second of ticks from it, and the
// court it answers is exactly the one stepping from the start gives.
//
// Watching: the match plays at one of six speeds, a quarter to eight
// times as fast: the screen's tick plays a quarter of a match tick at ¼×
// (one every fourth screen tick) up to eight match ticks at 8×. It pauses,
// steps one tick while paused, and stops at its last tick (paused, so the
// player can seek back; Escape leaves). The events of a tick (the sounds)
// are answered only at 1×, never while seeking or fast-forwarding.
//
// The session also answers each tick's recorded inputs (the keys overlay)
// and hands over the moment it shows for "Take over" (court()).
#pragma once

#include "match/court/CourtSetup.h"
#include "match/court/ReplayFile.h"
#include "match/session/MatchSession.h"

#include <cstdint>
#include <vector>

namespace session {
class ReplaySession : public MatchSession {
public:
    // Ticks between two kept copies of the court: a second of play.
    static constexpr long snapshotTicks = 50;
    // The speeds, in quarters of a match tick per screen tick: ¼×, ½×, 1×,
    // 2×, 4×, 8×, and the one a watch starts at.
    static constexpr int speedCount = 6;
    static constexpr int quartersPerTick[speedCount] = {1, 2, 4, 8, 16, 32};
    static constexpr int normalSpeed = 2;

    // Watch `replay` (borrowed: it must outlive the session) on `setup`.
    ReplaySession(const court::CourtSetup &setup, const court::Replay &replay);

    // --- Watching ---
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // The speed as an index of quartersPerTick (clamped to 0..5).
    void setSpeed(int index);
    int speed() const { return speed_; }
    // Show the court after `tick` ticks (clamped to 0..length()).
    void seek(long tick);
    // While paused: one tick on (nothing at the end).
    void stepOnce();
    // Ticks played so far, and the whole match's.
    long position() const { return position_; }
    long length() const { return static_cast<long>(replay_.ticks.size()); }
    // Whether the last tick has been played.
    bool atEnd() const { return position_ >= length(); }
    // The inputs of the tick played last (none before the first).
    court::TickInput lastInputs() const;
    const court::Replay &replay() const { return replay_; }

    // --- MatchSession ---
    void begin() override;
    TickResult tick(const LocalInputs &keys, int64_t nowMs) override;
    const court::Court &shown() const override { return court_; }
    // Watching never decides or ends on its own: Escape leaves.
    Outcome outcome() const override { return Outcome::RUNNING; }
    EscapeRule escapeRule() const override { return EscapeRule::LEAVE; }
    bool playedByKeys(int) const override { return false; }
    const court::Court &result() const override { return court_; }
    const std::vector<court::TickInput> &record() const override { return replay_.ticks; }
    uint32_t seed() const override { return replay_.seed; }

private:
    court::TickEvents stepOne();

    const court::CourtSetup &setup_;
    const court::Replay &replay_;
    std::vector<court::Court> snapshots_; // the court after k * snapshotTicks ticks
    court::Court court_;
    long position_ = 0;
    bool paused_ = false;
    int speed_ = normalSpeed;
    int quarters_ = 0; // of a match tick owed to the screen
};
} // namespace session
