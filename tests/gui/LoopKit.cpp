// The toolkit tests' shared kit: the parts that are more than a line.
#include "tests/gui/LoopKit.h"

#include "gui/core/DirtyRect.h"
#include "gui/core/Timer.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XSession.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace kit {

// --- Watching ----------------------------------------------------------------

int NoteDialog::noteCount(int msg) const {
    return static_cast<int>(
        std::count_if(notes.begin(), notes.end(), [msg](const Note &n) { return n.msg == msg; }));
}

// Logs the note before the hook runs and before the base dialog handles it, so a hook that
// inspects notes already sees the current one.
void NoteDialog::notify(Widget *w, int msg, int arg) {
    notes.push_back(Note{w, msg, arg});
    if (hook) {
        hook(w, msg, arg);
    }
    Dialog::notify(w, msg, arg);
}

// Matches the sender by pointer identity, so only notes from that exact widget object count;
// arguments stay in arrival order.
std::vector<int> notes(const NoteDialog &d, const Widget &from, int msg) {
    std::vector<int> args;
    for (const Note &n : d.notes) {
        if (n.sender == &from && n.msg == msg) {
            args.push_back(n.arg);
        }
    }
    return args;
}

int noteCount(const NoteDialog &d, const Widget &from, int msg) {
    return static_cast<int>(notes(d, from, msg).size());
}

// A negative `other` (the default -1) means the colour never alternates; see onTick.
Fill::Fill(int x, int y, int w, int h, int colour, int other) : colour_(colour), other_(other) {
    shape(x, y, w, h, true);
}

// rectfill's corners are inclusive, hence right() - 1 and bottom() - 1; odd_ picks the second
// colour on alternate ticks. Nothing is drawn without a parent canvas.
void Fill::draw() {
    if (BITMAP *c = parentCanvas()) {
        rectfill(c, x(), y(), right() - 1, bottom() - 1, odd_ ? other_ : colour_);
        update(TR_IMMEDIATE, 1);
    }
}

// With other_ below zero a tick changes nothing and asks for no redraw.
void Fill::onTick() {
    if (other_ >= 0) {
        odd_ = !odd_;
        redraw();
    }
}

// --- Driving -----------------------------------------------------------------

namespace {
// A function-local static, so the slot exists on first use whatever the order of static
// initialisation.
std::unique_ptr<ScriptedInput> &scriptedSlot() {
    static std::unique_ptr<ScriptedInput> slot;
    return slot;
}
// How many FakeMice live, and the backend in use before the first.
int mice = 0;
// The backend to put back when the last FakeMouse dies.
InputBackend *before = nullptr;
} // namespace

// Creates a ScriptedInput lazily if none exists yet; the first FakeMouse replaces it with a fresh
// one.
ScriptedInput &scripted() {
    std::unique_ptr<ScriptedInput> &slot = scriptedSlot();
    if (!slot) {
        slot = std::make_unique<ScriptedInput>();
    }
    return *slot;
}

FakeMouse::FakeMouse() {
    // Only the first of nested FakeMice swaps the backend, and it builds a new ScriptedInput each
    // time, so each test starts from fresh scripted devices and clock.
    if (mice++ == 0) {
        before = &gui::input().backend();
        scriptedSlot() = std::make_unique<ScriptedInput>();
        gui::input().install(&scripted());
        gui::input().forgetDue();
        gui::input().advance(); // the latest frame shows the fresh devices
    }
}

FakeMouse::~FakeMouse() {
    // Only the last FakeMouse to die restores the saved backend, after removing every timer and
    // dropping due input.
    if (--mice == 0) {
        Timer::removeAll();
        gui::input().forgetDue();
        gui::input().install(before);
    }
}

void press(int scan, int ascii) {
    scripted().type(scan, ascii);
}

void keyDown(int scan) {
    scripted().press(scan);
}

void keyUp(int scan) {
    scripted().release(scan);
}

// True if either the toolkit's input holds typed keys or the scripted buffer still has some.
bool typedWaiting() {
    return gui::input().typedWaiting() || scripted().typedWaiting() > 0;
}

// Delays add up: the base is the last queued step's due time. With the clock at 1000, then(100,
// a).then(40, b) makes a due at 1100 and b at 1140.
Script &Script::then(int ms, std::function<void()> step) {
    long long base = steps_.empty() ? gui::input().clockMs() : steps_.back().due;
    steps_.push_back(Step{base + ms, std::move(step), {}, 0});
    return *this;
}

Script &Script::click(int x, int y, int afterMs) {
    return click([x, y] { return std::make_pair(x, y); }, afterMs);
}

// Traced from clock 1000 with afterMs 0: move at 1000, press at 1040, release at 1160.
Script &Script::click(std::function<std::pair<int, int>()> where, int afterMs) {
    return then(afterMs,
                [where] {
                    std::pair<int, int> at = where();
                    FakeMouse::x() = at.first;
                    FakeMouse::y() = at.second;
                })
        .then(40, [] { FakeMouse::b() = 1; })
        .then(120, [] { FakeMouse::b() = 0; });
}

// The hook captures this; the destructor clears it so the scripted input never calls a dead
// Script.
void Script::followFrames() {
    followsFrames_ = true;
    scripted().setFrameHook([this] { runDue(); });
}

Script::~Script() {
    if (followsFrames_) {
        scripted().setFrameHook({});
    }
}

// A wait adds no delay of its own: its due time is the previous step's, and it gives up limitMs
// after that.
Script &Script::when(std::function<bool()> ready, std::function<void()> step, int limitMs) {
    long long base = steps_.empty() ? gui::input().clockMs() : steps_.back().due;
    steps_.push_back(Step{base, std::move(step), std::move(ready), base + limitMs});
    return *this;
}

namespace {
// A key of Script::keys: its scancode and the character it types.
struct NamedKey {
    const char *name;
    int scan, ascii;
};
const NamedKey NAMED_KEYS[] = {
    {"Return", KEY_ENTER, '\r'}, {"Escape", KEY_ESC, 27}, {"BackSpace", KEY_BACKSPACE, 8},
    {"Tab", KEY_TAB, '\t'},      {"Home", KEY_HOME, 0},   {"End", KEY_END, 0},
    {"Up", KEY_UP, 0},           {"Down", KEY_DOWN, 0},   {"Left", KEY_LEFT, 0},
    {"Right", KEY_RIGHT, 0},     {"space", KEY_SPACE, ' '},
};

// The scancode of a letter or digit, 0 for anything else.
int scanOf(char c) {
    // Lower-casing makes 'A' and 'a' share KEY_A; callers keep the typed character as the ascii
    // value.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'z') {
        return KEY_A + (c - 'a');
    }
    if (c >= '0' && c <= '9') {
        return KEY_0 + (c - '0');
    }
    // Anything else, punctuation included, gets scancode 0.
    return c == ' ' ? KEY_SPACE : 0;
}

// The named table is searched first, so "space" means the space key, not a one-letter name.
TypedKey keyNamed(const std::string &name) {
    for (const NamedKey &k : NAMED_KEYS) {
        if (name == k.name) {
            return TypedKey{k.ascii, k.scan};
        }
    }
    // "ctrl+c" gives ascii 3 (the letter's place in the alphabet) with scancode KEY_C.
    if (name.size() == 6 && name.compare(0, 5, "ctrl+") == 0) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[5])));
        return TypedKey{c - 'a' + 1, scanOf(c)};
    }
    if (name.size() == 1) {
        return TypedKey{static_cast<unsigned char>(name[0]), scanOf(name[0])};
    }
    // The test is marked failed but goes on; the zero key is still queued as a tap.
    ADD_FAILURE() << "no key named " << name;
    return TypedKey{0, 0};
}
} // namespace

// Names are split on any whitespace; each becomes one tap, gapMs after the previous step.
Script &Script::keys(const std::string &names, int gapMs) {
    std::istringstream in(names);
    std::string name;
    while (in >> name) {
        TypedKey k = keyNamed(name);
        then(gapMs, [k] { scripted().tap(k.scan, k.ascii); });
    }
    return *this;
}

// Every character becomes a tap, spaces included; the ascii value keeps the character's case.
Script &Script::typeText(const std::string &text, int gapMs) {
    for (char c : text) {
        then(gapMs, [c] { scripted().tap(scanOf(c), static_cast<unsigned char>(c)); });
    }
    return *this;
}

// In frame-following mode idle messages are ignored, so steps never run from both paths.
void Script::onIdle() {
    if (!followsFrames_) {
        runDue();
    }
}

// Runs every step whose time has come, in queue order. A wait that is not ready and not timed out
// goes back to the front and blocks all later steps. When a wait does run, later steps shift by
// how late it ran: a wait due at 1000 that runs at 1300 moves a step due at 1050 to 1350. Each
// step is removed before it runs, so a step that queues more steps appends after the remaining
// ones.
void Script::runDue() {
    const long long now = gui::input().clockMs();
    while (!steps_.empty() && now >= steps_.front().due) {
        Step s = std::move(steps_.front());
        if (s.ready && !s.ready() && now < s.giveUp) {
            steps_.front() = std::move(s);
            return;
        }
        steps_.erase(steps_.begin());
        if (s.ready) {
            // The steps after a wait keep their spacing from now.
            for (Step &later : steps_) {
                later.due += now - s.due;
            }
        }
        if (s.step) {
            s.step();
        }
    }
}

// joyOn is cleared so the loop never waits on a joystick; a null state from startPlayer makes
// every pass fail.
LoopRun::LoopRun(Dialog &d, int focus) : d_(d), s_(d.startPlayer(focus)) {
    if (s_) {
        s_->joyOn = 0;
    }
}

// Shuts down only if end() has not already taken the state.
LoopRun::~LoopRun() {
    if (s_) {
        d_.shutdownPlayer(s_);
    }
}

bool LoopRun::pass() {
    return s_ && d_.updatePlayer(s_);
}

void LoopRun::passes(int n) {
    for (int i = 0; i < n; ++i) {
        pass();
    }
}

// The scripted clock only moves as passes take frames. done is checked after each pass, so ms <= 0
// runs no pass and returns false.
bool LoopRun::passUntil(const std::function<bool()> &done, int ms) {
    const long long end = gui::input().clockMs() + ms;
    while (gui::input().clockMs() < end) {
        pass();
        if (done()) {
            return true;
        }
    }
    return false;
}

void LoopRun::passFor(int ms) {
    passUntil([] { return false; }, ms);
}

// Clearing s_ keeps the destructor from shutting the run down a second time.
int LoopRun::end() {
    int r = d_.shutdownPlayer(s_);
    s_ = nullptr;
    return r;
}

// Same colour depth as the screen; null if the bitmap cannot be made.
BITMAP *grabScreen() {
    BITMAP *copy = create_bitmap_ex(bitmap_color_depth(screen), SCREEN_W, SCREEN_H);
    if (copy) {
        blit(screen, copy, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    }
    return copy;
}

// Saves a BMP, then runs an external convert command to make the PNG. If that command fails, the
// BMP stays and its path is printed; if the BMP cannot be saved, nothing is reported.
void saveScreen(const std::string &name) {
    std::string png = testpaths::shots(name);
    std::string bmp = png + ".bmp";
    BITMAP *copy = grabScreen();
    if (!copy) {
        return;
    }
    if (save_bitmap(bmp.c_str(), copy, nullptr) == 0) {
        std::string convert = "convert '" + bmp + "' '" + png + "' 2>/dev/null";
        if (std::system(convert.c_str()) == 0) {
            std::remove(bmp.c_str());
        } else {
            std::fprintf(stderr, "the screen is in %s (no converter for PNG)\n", bmp.c_str());
        }
    }
    destroy_bitmap(copy);
}

// A 10 ms slot held for 200 ms should count at least 10 ticks. One tickPoll must then deliver at
// least that many MSG_TIMER calls, each carrying the slot, and leave none pending.
void expectTimerTicksWhileBlockedArriveTogether() {
    NoteDialog d(2);
    Probe p(0, 0, 5, 5);
    d.add(p);
    LoopRun run(d);
    int slot = Timer::install(10);
    ASSERT_GE(slot, 0);
    run.pass();
    gui::input().hold(200); // a handler blocks the loop
    int counted = Timer::pending(slot);
    EXPECT_GE(counted, 10);
    p.clearLog();
    d.tickPoll();
    EXPECT_GE(p.count(MSG_TIMER), counted);
    for (const Call &c : p.calls) {
        if (c.msg == MSG_TIMER) {
            EXPECT_EQ(c.arg, slot);
        }
    }
    EXPECT_EQ(Timer::pending(slot), 0);
    Timer::remove(slot);
}

namespace {
// Each arm or disarm bumps this, which stops any watchdog thread armed before.
std::atomic<int> &watchdogGeneration() {
    static std::atomic<int> g{0};
    return g;
}
} // namespace

// The thread checks its ticket every 100 ms, seconds * 10 times: 120 s is 1200 checks. If no later
// arm or disarm intervened, _exit(3) ends the process without running destructors.
void Watchdog::arm(int seconds) {
    int ticket = ++watchdogGeneration();
    std::thread([ticket, seconds] {
        for (int i = 0; i < seconds * 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (watchdogGeneration().load() != ticket) {
                return;
            }
        }
        std::fprintf(stderr, "watchdog: a test ran longer than %d s\n", seconds);
        _exit(3);
    }).detach();
}

void Watchdog::disarm() {
    ++watchdogGeneration();
}

// --- Fixtures ----------------------------------------------------------------

void LoopTest::SetUpTestSuite() {
    // Headless in the pure tests; a test that needs Allegro's own pointer
    // (its sprite) runs the same fixtures under X, in a real window.
    if (system_driver && system_driver->id != SYSTEM_NONE) {
        // A real system driver means the test runs under X in a window; otherwise the headless
        // screen is used.
        ASSERT_TRUE(xtest::ensureWindowedMode());
    } else {
        ASSERT_TRUE(headless::ensureScreen());
    }
    // One skin is made per program and shared by later suites.
    if (!gui::currentSkin) {
        gui::currentSkin = new Skin();
    }
}

void LoopTest::SetUp() {
    gui::mouseShown = false;
    show_mouse(nullptr);
    gui::guiTickPeriod = 20;
    gui::switchedIn = 0;
    gui::focusFollowsMouse = true;
}

// Puts back the tick period and focus policy a test may have changed.
void LoopTest::TearDown() {
    gui::guiTickPeriod = 20;
    gui::focusFollowsMouse = true;
}

void ControlTest::SetUp() {
    LoopTest::SetUp();
    // The pointer starts away from widgets placed near the origin.
    mouse.at(790, 590);
}

// The pointer moves at once; the press is queued 0 ms after the script's previous step, and the
// release holdMs after the press.
void ControlTest::click(Script &s, int x, int y, int holdMs) {
    mouse.at(x, y);
    s.then(0, [] { FakeMouse::b() = 1; });
    s.then(holdMs, [] { FakeMouse::b() = 0; });
}

void ScreenTest::SetUp() {
    ControlTest::SetUp();
    gui::fullDrag = true;
    gui::fullResize = true;
    gui::currentSkin->dottedRect = 0;
    clear_to_color(screen, makecol(0, 0, 0));
    Watchdog::arm(120);
}

// Disarms after the base tear-down, so a hang during tear-down still ends the program.
void ScreenTest::TearDown() {
    ControlTest::TearDown();
    Watchdog::disarm();
}

// Restored in the destructor, so nested FreshSkins must die in reverse order.
FreshSkin::FreshSkin() : before_(gui::currentSkin) {
    gui::currentSkin = &skin_;
}

FreshSkin::~FreshSkin() {
    gui::currentSkin = before_;
}

CanvasTest::CanvasTest(int w, int h, int capacity, int background)
    : w_(w), h_(h), capacity_(capacity), background_(background) {}

// The fresh skin is installed before the dialog is built, so the dialog is made under it.
void CanvasTest::SetUp() {
    fresh_ = std::make_unique<FreshSkin>();
    dialog_ = std::make_unique<Dialog>(capacity_);
    dialog_->shape(0, 0, w_, h_, true);
    dialog_->canvas = create_bitmap(w_, h_);
    dialog_->active = 1;
    expected_ = create_bitmap(w_, h_);
    reset();
}

// Rectangles are dropped and the dialog made inactive before it is destroyed; the previous skin
// returns only after that.
void CanvasTest::TearDown() {
    dialog_->discardRects();
    dialog_->active = 0;
    dialog_.reset();
    destroy_bitmap(expected_);
    fresh_.reset();
}

void CanvasTest::reset() {
    dialog_->discardRects();
    // -1 stands for the canvas's mask (transparent) colour.
    int fill = background_ == -1 ? bitmap_mask_color(canvas()) : background_;
    clear_to_color(canvas(), fill);
    clear_to_color(expected_, fill);
}

// Scans row by row, so the reported point is the first mismatch in the topmost differing row.
std::string CanvasTest::difference() {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            if (getpixel(canvas(), x, y) != getpixel(expected_, x, y)) {
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return "";
}

namespace {
std::vector<int> corners(const DirtyRect *r) {
    return {r->x1, r->y1, r->x2, r->y2};
}
} // namespace

// Empty unless exactly one rectangle is pending.
std::vector<int> CanvasTest::onlyRect() {
    return dialog_->rects.count() == 1 ? corners(dialog_->rects.itemAt(0)) : std::vector<int>{};
}

std::vector<int> CanvasTest::lastRect() {
    int n = dialog_->rects.count();
    return n > 0 ? corners(dialog_->rects.itemAt(n - 1)) : std::vector<int>{};
}

} // namespace kit
