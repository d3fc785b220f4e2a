// ScriptedInput: an input backend played by a program instead of a person.
//
// A test (or a demo recording) sets the devices as a person would move
// them: the pointer, the buttons, the wheel, keys going down and up,
// characters typed, the pad. Every frame read copies the devices as they
// are and hands over what happened since the previous frame.
//
// Time is this backend's own: its clock moves by a fixed step for every
// frame read (frameMs, 5 ms unless set), and by whatever a held loop lets
// pass (hold) or the script lets pass (elapse). GUI ticks fall due on this
// clock every gui::guiTickPeriod while a loop runs, as Allegro's tick does;
// a timer slot's ticks fall due every period from its start. Nothing here
// waits: an idle loop goes straight on, so a test drives the loop as fast
// as it can run, tick by tick, the same way every time. Needs neither an X
// server nor Allegro's timer or keyboard drivers.
#pragma once

#include "gui/core/InputBackend.h"

#include <deque>
#include <functional>

class ScriptedInput : public InputBackend {
public:
    ScriptedInput() = default;

    // --- The devices, as they are now ---
    int pointerX = 0;
    int pointerY = 0;
    int buttons = 0; // PointerButtons
    int wheel = 0;
    int shifts = 0; // KB_SHIFT_FLAG ...
    int pad = 0;    // PadBits

    void moveTo(int x, int y) {
        pointerX = x;
        pointerY = y;
    }
    // Key k goes down (a press; nothing when it is down already) or comes up
    // (a release; nothing when it is up).
    void press(int k);
    void release(int k);
    bool isDown(int k) const;
    // A character into the keyboard buffer, as the key's press or an
    // auto-repeat of it types it.
    void type(int scan, int ascii = 0);
    // A whole keystroke between two frames: down, its character, up.
    void tap(int scan, int ascii = 0);
    // The display came back from being switched away.
    void switchIn() { switchedIn_ = true; }
    // Characters typed and not yet read into a frame.
    int typedWaiting() const { return static_cast<int>(typed_.size()); }
    // A change to make as a frame is read, frame by frame: the first step
    // queued acts just before the next frame is read, the second just
    // before the one after, and so on (a button held for exactly one frame:
    // press in one step, release in the next).
    void inNextFrame(std::function<void()> step);
    int framesQueued() const { return static_cast<int>(frameSteps_.size()); }
    // Runs as every frame is read, after the clock moved and before the
    // devices are copied: a script that acts whichever loop is running (a
    // person does not care which window's loop reads the keys). Empty: none.
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

    // --- Time ---
    // The clock's step for every frame read (0: frames take no time).
    void setFrameMs(int ms);
    int frameMs() const { return frameMs_; }
    // Let `ms` pass now: ticks fall due for the next frame.
    void elapse(int ms);

    // --- InputBackend ---
    void read(InputFrame &f) override;
    void loopsStarted() override;
    void loopsEnded() override;
    void idle(int maxMs) override;
    void hold(int ms) override;
    long long clockMs() override { return now_; }
    int startTimer(int slot, int periodMs) override;
    void stopTimer(int slot) override;
    int ticksWaiting() override { return dueTicks_; }
    int timerTicksWaiting(int slot) override;
    void takeTyped(std::vector<TypedKey> &out) override;
    void putBackTyped(const std::vector<TypedKey> &keys) override;

private:
    int frameMs_ = 5;
    long long now_ = 0;
    bool loopsRunning_ = false;
    int tickPhase_ = 0;
    int dueTicks_ = 0;
    int timerPeriod_[INPUT_TIMER_SLOTS] = {};
    int timerPhase_[INPUT_TIMER_SLOTS] = {};
    int dueTimerTicks_[INPUT_TIMER_SLOTS] = {};
    bool down_[KEY_MAX] = {};
    unsigned short presses_[KEY_MAX] = {};
    unsigned short releases_[KEY_MAX] = {};
    std::vector<TypedKey> typed_;
    bool switchedIn_ = false;
    std::deque<std::function<void()>> frameSteps_;
    std::function<void()> frameHook_;
};
