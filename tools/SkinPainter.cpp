// The skin pieces (see SkinPainter.h). A table gives each piece its name,
// size and painting function; the functions share a few styles (raised,
// pressed, flat and field boxes) and glyphs (arrows, ticks, crosses) that
// are derived from the skin's colours.
#include "tools/SkinPainter.h"

#include "tools/FontMaker.h"
#include "tools/Paint.h"
#include "tools/Shapes.h"

#include "gui/core/SkinNames.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using colour::mix;
using shapes::BoxStyle;
using shapes::Point;

// Drawing states of every four-frame piece, top to bottom.
enum State { NORMAL, PRESSED, DISABLED, FOCUSED };
constexpr int stateCount = 4;

// Styles and glyphs in the skin's colours.
class Kit {
public:
    explicit Kit(const SkinLook &l) : look(l) {}
    const SkinLook &look;

    double radius(double most) const { return std::min(look.radius, most); }

    // The line around controls: the dark edge colour, a little softened.
    Rgb line(const Rgb &fill) const { return mix(look.shad2, fill, 0.15); }

    BoxStyle raised(const Rgb &fill, double r) const {
        BoxStyle s;
        s.radius = r;
        s.top = mix(fill, Rgb::grey(1.0), 0.45 * look.gloss);
        s.bottom = colour::shade(fill, -0.14 * look.gloss);
        s.borderColour = line(fill);
        s.bevel = true;
        s.light = mix(fill, look.shad1, 0.75);
        s.dark = mix(fill, look.shad2, 0.22);
        return s;
    }
    BoxStyle pressed(const Rgb &fill, double r) const {
        BoxStyle s = raised(fill, r);
        s.top = colour::shade(fill, -0.12 * look.gloss);
        s.bottom = mix(fill, Rgb::grey(1.0), 0.2 * look.gloss);
        s.light = mix(fill, look.shad2, 0.3);
        s.dark = fill;
        return s;
    }
    BoxStyle flat(const Rgb &fill, double r) const {
        BoxStyle s;
        s.radius = r;
        s.top = s.bottom = fill;
        s.borderColour = mix(look.shad2, fill, 0.55);
        return s;
    }
    // A sunken field: a dark line, a shadow inside along the top and left.
    BoxStyle field(const Rgb &fill, double r) const {
        BoxStyle s;
        s.radius = r;
        s.top = s.bottom = fill;
        s.borderColour = line(fill);
        s.bevel = true;
        s.light = mix(fill, look.shad2, 0.28);
        s.dark = fill;
        return s;
    }
    // The face of a control in each state.
    BoxStyle control(State st, double r) const {
        switch (st) {
        case PRESSED:
            return pressed(look.select, r);
        case DISABLED:
            return flat(look.face, r);
        case FOCUSED:
            return raised(look.focus, r);
        default:
            return raised(look.deselect, r);
        }
    }
    Rgb glyph(State st) const { return st == DISABLED ? look.disable : look.fontface; }
    Rgb scrollTrack() const { return mix(look.face, look.shad2, 0.14); }
};

// A frame of a piece as its own bitmap (drawn through to the parent).
struct Frame {
    BITMAP *b;
    Frame(BITMAP *parent, int x, int y, int w, int h) : b(create_sub_bitmap(parent, x, y, w, h)) {}
    ~Frame() { destroy_bitmap(b); }
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;
};

// ---- glyphs -------------------------------------------------------------

// A filled triangle 7 wide and 4 deep pointing `dir` (0 left, 1 right, 2 up,
// 3 down), centred on (cx, cy).
void arrow(BITMAP *b, double cx, double cy, int dir, const Rgb &c, double size = 1.0) {
    double w = 3.6 * size, d = 2.1 * size;
    std::vector<Point> p;
    switch (dir) {
    case 0:
        p = {{cx - d, cy}, {cx + d, cy - w}, {cx + d, cy + w}};
        break;
    case 1:
        p = {{cx + d, cy}, {cx - d, cy - w}, {cx - d, cy + w}};
        break;
    case 2:
        p = {{cx, cy - d}, {cx - w, cy + d}, {cx + w, cy + d}};
        break;
    default:
        p = {{cx, cy + d}, {cx - w, cy - d}, {cx + w, cy - d}};
        break;
    }
    shapes::draw(
        b, 0, 0, b->w, b->h, [p](double x, double y) { return shapes::polygon(x, y, p) - 0.25; },
        c);
}

void tick(BITMAP *b, double x, double y, double s, const Rgb &c) {
    Point a{x, y + 3.4 * s}, m{x + 2.6 * s, y + 6.0 * s}, e{x + 7.4 * s, y + 0.6 * s};
    shapes::draw(
        b, 0, 0, b->w, b->h,
        [=](double px, double py) {
            return std::min(shapes::segment(px, py, a, m, 0.95 * s),
                            shapes::segment(px, py, m, e, 0.95 * s));
        },
        c);
}

void cross(BITMAP *b, double cx, double cy, double h, double width, const Rgb &c) {
    Point a{cx - h, cy - h}, d{cx + h, cy + h}, e{cx - h, cy + h}, f{cx + h, cy - h};
    shapes::draw(
        b, 0, 0, b->w, b->h,
        [=](double x, double y) {
            return std::min(shapes::segment(x, y, a, d, width), shapes::segment(x, y, e, f, width));
        },
        c);
}

// An outlined rectangle of inclusive pixel corners, `top` rows thick on top.
void windowGlyph(BITMAP *b, int x1, int y1, int x2, int y2, int top, const Rgb &c) {
    shapes::draw(
        b, 0, 0, b->w, b->h,
        [=](double x, double y) {
            double outer = shapes::roundRect(x, y, x1, y1, x2, y2, 0.5);
            double inner = shapes::roundRect(x, y, x1 + 1, y1 + top, x2 - 1, y2 - 1, 0);
            return std::max(outer, -inner);
        },
        c);
}

// Three short ridges across the middle of a grip, vertical or horizontal.
void ridges(BITMAP *b, double cx, double cy, bool vertical, const Rgb &dark, const Rgb &light) {
    for (int i = -1; i <= 1; ++i) {
        double o = i * 2.0;
        int x1 = vertical ? int(cx + o) : int(cx - 3), x2 = vertical ? x1 : int(cx + 2);
        int y1 = vertical ? int(cy - 3) : int(cy + o), y2 = vertical ? int(cy + 2) : y1;
        rectfill(b, x1, y1, x2, y2, paint::pixel(dark));
        rectfill(b, x1 + (vertical ? 1 : 0), y1 + (vertical ? 0 : 1), x2 + (vertical ? 1 : 0),
                 y2 + (vertical ? 0 : 1), paint::pixel(light));
    }
}

// ---- pieces ------------------------------------------------------------

using PieceFn = std::function<void(const Kit &, BITMAP *)>;

// Four frames stacked vertically, each painted by `fn` for its state.
void stackedStates(BITMAP *b, const std::function<void(BITMAP *, State)> &fn) {
    int fh = b->h / stateCount;
    for (int s = 0; s < stateCount; ++s) {
        Frame f(b, 0, s * fh, b->w, fh);
        fn(f.b, State(s));
    }
}

void button(const Kit &k, BITMAP *b) {
    stackedStates(b, [&k](BITMAP *f, State s) {
        BoxStyle st = k.control(s, k.radius(5));
        st.band = 6; // the toolkit repeats rows 6 to 11 of a frame
        shapes::box(f, 0, 0, f->w - 1, f->h - 1, st, &k.look.face);
    });
}

// Check box and radio button: rows of states, columns unticked and ticked.
void toggle(const Kit &k, BITMAP *b, bool round) {
    const int cell = 13;
    for (int row = 0; row < stateCount; ++row) {
        State s = State(row);
        Rgb fill = s == DISABLED
                       ? k.look.face
                       : (s == PRESSED ? colour::shade(k.look.sunken, -0.1) : k.look.sunken);
        BoxStyle st = k.field(fill, round ? 6.5 : k.radius(3));
        if (s == FOCUSED) {
            st.borderColour = colour::shade(k.look.select, -0.25);
        }
        if (s == DISABLED) {
            st.borderColour = mix(k.look.shad2, k.look.face, 0.5);
        }
        for (int col = 0; col < 2; ++col) {
            Frame f(b, col * cell, row * cell, cell, cell);
            shapes::box(f.b, 0, 0, cell - 1, cell - 1, st, &k.look.face);
            if (col == 0) {
                continue;
            }
            Rgb mark = s == DISABLED ? k.look.disable : k.look.fontface;
            if (round) {
                shapes::draw(
                    f.b, 0, 0, cell, cell,
                    [](double x, double y) { return shapes::circle(x, y, 6, 6, 2.7); }, mark);
            } else {
                tick(f.b, 2.6, 3.0, 1.0, mark);
            }
        }
    }
}

void checkbox(const Kit &k, BITMAP *b) {
    toggle(k, b, false);
}
void radio(const Kit &k, BITMAP *b) {
    toggle(k, b, true);
}

// The wallpaper tile: a fine diagonal weave, or scattered small leaves.
void clearBack(const Kit &k, BITMAP *b) {
    const SkinLook &l = k.look;
    clear_to_color(b, paint::pixel(l.back));
    if (l.wallpaper == "leaves") {
        auto leaf = [](double x, double y, double cx, double cy, double a) {
            double best = 1e9;
            for (int dx = -12; dx <= 12; dx += 12) { // the tile repeats every 12 px
                for (int dy = -12; dy <= 12; dy += 12) {
                    double px = x - cx - dx, py = y - cy - dy;
                    double u = px * std::cos(a) + py * std::sin(a),
                           v = -px * std::sin(a) + py * std::cos(a);
                    best = std::min(best, std::hypot(u / 3.2, v / 1.5) - 1.0);
                }
            }
            return best * 1.5;
        };
        shapes::draw(
            b, 0, 0, 12, 12,
            [leaf](double x, double y) {
                return std::min(leaf(x, y, 3.5, 3.5, 0.7), leaf(x, y, 9.5, 9.0, -0.6));
            },
            mix(l.back, l.wallpaperInk, 0.4), &l.back);
        return;
    }
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            if ((x + y) % 6 == 0 || (x - y + 12) % 6 == 0) {
                putpixel(b, x, y, paint::pixel(mix(l.back, l.wallpaperInk, 0.45)));
            }
        }
    }
}

// The drop-down button of a combo box: a small button inside the field.
void hlistButton(const Kit &k, BITMAP *b) {
    stackedStates(b, [&k](BITMAP *f, State s) {
        shapes::box(f, 2, 2, f->w - 3, f->h - 3, k.control(s, k.radius(3)), &k.look.sunken);
        arrow(f, f->w / 2.0, f->h / 2.0, 3, s == PRESSED ? k.look.shad1 : k.glyph(s));
    });
}

void field(const Kit &k, BITMAP *b) {
    shapes::box(b, 0, 0, b->w - 1, b->h - 1, k.field(k.look.sunken, k.radius(3)), &k.look.face);
}

// Slider tracks: a rounded groove across the face, 4 state frames.
void sliderBack(const Kit &k, BITMAP *b, bool horizontal) {
    stackedStates(b, [&k, horizontal](BITMAP *f, State s) {
        clear_to_color(f, paint::pixel(k.look.face));
        Rgb fill = s == DISABLED ? k.look.face : colour::shade(k.look.sunken, -0.08);
        BoxStyle st = k.field(fill, 2.5);
        if (s == FOCUSED || s == PRESSED) {
            st.borderColour = colour::shade(k.look.select, -0.25);
        }
        int c = horizontal ? f->h / 2 : f->w / 2;
        if (horizontal) {
            shapes::box(f, 0, c - 3, f->w - 1, c + 2, st, &k.look.face);
        } else {
            shapes::box(f, c - 3, 0, c + 2, f->h - 1, st, &k.look.face);
        }
    });
}

void sliderGrip(const Kit &k, BITMAP *b, bool horizontal) {
    stackedStates(b, [&k, horizontal](BITMAP *f, State s) {
        BoxStyle st = k.control(s, k.radius(3));
        int x1 = horizontal ? 0 : 2, y1 = horizontal ? 2 : 0;
        shapes::box(f, x1, y1, f->w - 1 - x1, f->h - 1 - y1, st, &k.look.face);
        ridges(f, f->w / 2.0, f->h / 2.0, horizontal, mix(st.top, k.look.shad2, 0.5),
               mix(st.top, k.look.shad1, 0.6));
    });
}

void sliderBackH(const Kit &k, BITMAP *b) {
    sliderBack(k, b, true);
}
void sliderBackV(const Kit &k, BITMAP *b) {
    sliderBack(k, b, false);
}
void sliderGripH(const Kit &k, BITMAP *b) {
    sliderGrip(k, b, true);
}
void sliderGripV(const Kit &k, BITMAP *b) {
    sliderGrip(k, b, false);
}

// Title-bar buttons: a square or round face with the glyph of the piece.
using IconGlyph = std::function<void(BITMAP *, const Rgb &ink, const Rgb &face)>;

void icon(const Kit &k, BITMAP *b, const IconGlyph &glyph, bool close) {
    const SkinLook &l = k.look;
    Rgb bar = mix(l.titleTop, l.titleBottom, 0.4);
    Rgb base =
        close ? l.closeIcon
              : (l.roundIcons ? mix(l.select, l.titleTop, 0.3) : mix(bar, Rgb::grey(1.0), 0.22));
    stackedStates(b, [&](BITMAP *f, State s) {
        Rgb fill = s == PRESSED ? colour::shade(base, -0.25)
                                : (s == FOCUSED ? colour::shade(base, 0.25) : base);
        if (s == DISABLED) {
            fill = mix(base, bar, 0.55);
        }
        BoxStyle st = k.raised(fill, l.roundIcons ? 7.0 : 2.5);
        st.borderColour = colour::shade(mix(fill, l.titleBottom, 0.5), -0.35);
        st.light = mix(fill, Rgb::grey(1.0), 0.35);
        st.dark = colour::shade(fill, -0.12);
        int x2 = l.roundIcons ? 13 : 14;
        shapes::box(f, 0, 0, x2, 13, st, &bar);
        Rgb ink = s == DISABLED ? mix(l.titleText, fill, 0.55) : l.titleText;
        glyph(f, ink, fill);
    });
}

void iconExit(const Kit &k, BITMAP *b) {
    icon(
        k, b,
        [&k](BITMAP *f, const Rgb &c, const Rgb &) {
            cross(f, k.look.roundIcons ? 7.0 : 7.5, 7.0, 2.6, 0.85, c);
        },
        true);
}
void iconMax(const Kit &k, BITMAP *b) {
    icon(
        k, b, [](BITMAP *f, const Rgb &c, const Rgb &) { windowGlyph(f, 4, 4, 10, 10, 2, c); },
        false);
}
void iconMin(const Kit &k, BITMAP *b) {
    icon(
        k, b,
        [](BITMAP *f, const Rgb &c, const Rgb &) { rectfill(f, 4, 9, 10, 10, paint::pixel(c)); },
        false);
}
void iconRestore(const Kit &k, BITMAP *b) {
    icon(
        k, b,
        [](BITMAP *f, const Rgb &c, const Rgb &face) {
            windowGlyph(f, 6, 3, 11, 8, 2, c);
            rectfill(f, 3, 6, 8, 11, paint::pixel(face)); // the front window hides the back one
            windowGlyph(f, 3, 6, 8, 11, 2, c);
        },
        false);
}

// List rows: none, selected with focus, disabled, selected without focus.
void listRows(const Kit &k, BITMAP *b) {
    const SkinLook &l = k.look;
    stackedStates(b, [&](BITMAP *f, State s) {
        if (s == NORMAL) {
            return;
        }
        if (s == DISABLED) {
            clear_to_color(f, paint::pixel(mix(l.sunken, l.face, 0.6)));
            return;
        }
        Rgb fill = s == PRESSED ? l.select : mix(l.select, l.sunken, 0.55);
        BoxStyle st = k.flat(fill, 2.0);
        st.top = mix(fill, Rgb::grey(1.0), 0.12 * l.gloss);
        st.band = 2; // rows are tiled from the middle two rows
        st.borderColour = colour::shade(fill, -0.12);
        shapes::box(f, 0, 0, f->w - 1, f->h - 1, st, &l.sunken);
    });
}

Rgb menuColour(const SkinLook &l) {
    return mix(l.face, l.shad1, 0.5);
}

void menuBack(const Kit &k, BITMAP *b) {
    BoxStyle st = k.raised(menuColour(k.look), 1.5);
    st.top = st.bottom = menuColour(k.look);
    shapes::box(b, 0, 0, b->w - 1, b->h - 1, st);
}

void menuButton(const Kit &k, BITMAP *b) {
    Frame f(b, 0, 6, 18, 6);
    BoxStyle st = k.flat(k.look.select, 2.0);
    st.borderColour = colour::shade(k.look.select, -0.2);
    shapes::box(f.b, 0, 0, 17, 5, st, &k.look.face);
}

// Pop-up menu entries: item, highlighted, separator, sub-menu, highlighted
// sub-menu, ticked, highlighted ticked.
void menuItem(const Kit &k, BITMAP *b) {
    const SkinLook &l = k.look;
    const Rgb bg = menuColour(l);
    for (int i = 0; i < 7; ++i) {
        Frame f(b, 0, i * 18, 48, 18);
        bool lit = i == 1 || i == 4 || i == 6;
        if (lit) {
            BoxStyle st = k.flat(l.select, 2.5);
            st.band = 6;
            st.top = mix(l.select, Rgb::grey(1.0), 0.18 * l.gloss);
            st.borderColour = colour::shade(l.select, -0.15);
            shapes::box(f.b, 1, 1, 46, 16, st, &bg);
        }
        Rgb ink = lit ? l.sunken : l.fontface;
        if (i == 2) {
            hline(f.b, 4, 8, 43, paint::pixel(mix(l.shad2, bg, 0.3)));
            hline(f.b, 4, 9, 43, paint::pixel(l.shad1));
        } else if (i == 3 || i == 4) {
            arrow(f.b, 41.5, 9.0, 1, ink);
        } else if (i == 5 || i == 6) {
            tick(f.b, 5.0, 5.0, 1.0, ink);
        }
    }
}

// Etched lines: a groove (dark then light) or a ridge (light then dark).
void etched(const Kit &k, BITMAP *b, int x1, int y1, int x2, int y2, bool groove) {
    const SkinLook &l = k.look;
    clear_to_color(b, paint::pixel(l.face));
    BoxStyle line;
    line.face = false;
    line.radius = k.radius(1.5); // the curve must stay inside the 9-slice corners
    line.borderColour = groove ? l.shad1 : mix(l.shad2, l.face, 0.25);
    shapes::box(b, x1 + 1, y1 + 1, x2 + 1, y2 + 1, line, &l.face);
    line.borderColour = groove ? mix(l.shad2, l.face, 0.25) : l.shad1;
    shapes::box(b, x1, y1, x2, y2, line, &l.face);
}

void groupBox(const Kit &k, BITMAP *b) {
    etched(k, b, 2, 4, 8, 15, true);
}
void panelGroove(const Kit &k, BITMAP *b) {
    etched(k, b, 2, 1, 8, 15, true);
}
void panelRidge(const Kit &k, BITMAP *b) {
    etched(k, b, 2, 1, 8, 15, false);
}

void boxShadow(const Kit &k, BITMAP *b) {
    const SkinLook &l = k.look;
    BoxStyle shadow = k.flat(mix(l.face, Rgb::grey(0), 0.45), k.radius(3));
    shadow.border = false;
    shapes::box(b, 1, 1, 11, 11, shadow);
    BoxStyle st = k.raised(l.face, k.radius(3));
    st.top = st.bottom = l.face;
    shapes::box(b, 0, 0, 10, 10, st);
}

void panelRaised(const Kit &k, BITMAP *b) {
    BoxStyle st = k.raised(k.look.face, k.radius(4));
    st.top = st.bottom = k.look.face; // large panels stay even
    shapes::box(b, 0, 0, b->w - 1, b->h - 1, st, &k.look.back);
}

void tabWindow(const Kit &k, BITMAP *b) {
    BoxStyle st = k.raised(k.look.face, 0);
    st.top = st.bottom = k.look.face;
    shapes::box(b, 0, 0, b->w - 1, b->h - 1, st);
}

void tabButton(const Kit &k, BITMAP *b) {
    stackedStates(b, [&k](BITMAP *f, State s) {
        Rgb fill = s == PRESSED
                       ? k.look.face
                       : (s == FOCUSED ? k.look.focus : mix(k.look.face, k.look.shad2, 0.12));
        BoxStyle st =
            s == DISABLED ? k.flat(k.look.face, k.radius(4)) : k.raised(fill, k.radius(4));
        st.band = 6;
        shapes::box(f, 0, 0, f->w - 1, f->h + 4, st, &k.look.face); // open at the bottom
    });
}

// Progress bars: an empty track and the filled bar.
void progress(const Kit &k, BITMAP *b, bool horizontal) {
    const SkinLook &l = k.look;
    Rgb track = colour::shade(l.sunken, -0.05);
    int fw = horizontal ? b->w : b->w / 2, fh = horizontal ? b->h / 2 : b->h;
    Frame empty(b, 0, 0, fw, fh);
    shapes::box(empty.b, 0, 0, fw - 1, fh - 1, k.field(track, 3.0), &l.face);
    Frame full(b, horizontal ? 0 : fw, horizontal ? fh : 0, fw, fh);
    BoxStyle bar = k.raised(l.select, 2.5);
    bar.band = 5;              // the bar is tiled along its length and across
    bar.acrossX = !horizontal; // a vertical bar is graded across its width
    bar.top = mix(l.select, Rgb::grey(1.0), 0.35);
    bar.bottom = colour::shade(l.select, -0.1);
    bar.borderColour = colour::shade(l.select, -0.3);
    bar.light = mix(l.select, Rgb::grey(1.0), 0.5);
    shapes::box(full.b, 1, 1, fw - 2, fh - 2, bar, &track);
}

void progressH(const Kit &k, BITMAP *b) {
    progress(k, b, true);
}
void progressV(const Kit &k, BITMAP *b) {
    progress(k, b, false);
}

// Scroll bar arrows and grip marks: 4 columns (normal, pressed, disabled,
// highlighted) by 6 rows (left, right, horizontal grip mark, up, down,
// vertical grip mark). Arrow cells are copied opaque, mark cells masked.
void scrollArrows(const Kit &k, BITMAP *b) {
    const int rowDir[6] = {0, 1, -1, 2, 3, -1};
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < stateCount; ++col) {
            State s = State(col);
            Frame f(b, col * 16, row * 16, 16, 16);
            BoxStyle st = k.control(s, k.radius(3));
            if (rowDir[row] < 0) {
                if (s != DISABLED) {
                    ridges(f.b, 8, 8, row == 2, mix(st.top, k.look.shad2, 0.5),
                           mix(st.top, k.look.shad1, 0.6));
                }
                continue;
            }
            Rgb track = k.scrollTrack();
            clear_to_color(f.b, paint::pixel(track));
            shapes::box(f.b, 1, 1, 14, 14, st, &track);
            arrow(f.b, 8.0, 8.0, rowDir[row], s == PRESSED ? k.look.shad1 : k.glyph(s));
        }
    }
}

void scrollBack(const Kit &k, BITMAP *b, bool horizontal) {
    stackedStates(b, [&k, horizontal](BITMAP *f, State s) {
        Rgb track = s == DISABLED ? mix(k.scrollTrack(), k.look.face, 0.5) : k.scrollTrack();
        clear_to_color(f, paint::pixel(track));
        Rgb shade = colour::shade(track, -0.1);
        if (horizontal) {
            hline(f, 0, 0, f->w - 1, paint::pixel(shade));
        } else {
            vline(f, 0, 0, f->h - 1, paint::pixel(shade));
        }
    });
}

void scrollGrip(const Kit &k, BITMAP *b, bool horizontal) {
    stackedStates(b, [&k, horizontal](BITMAP *f, State s) {
        Rgb track = k.scrollTrack();
        int x1 = horizontal ? 1 : 2, y1 = horizontal ? 2 : 1;
        // The curves stay inside the corners the toolkit keeps when it tiles
        // the grip: 6 px across a horizontal grip, 4 px along a vertical one.
        BoxStyle st = k.control(s, k.radius(horizontal ? 5 : 3));
        st.acrossX = !horizontal; // graded across the bar, never along it
        shapes::box(f, x1, y1, f->w - 1 - x1, f->h - 1 - y1, st, &track);
    });
}

void scrollHBack(const Kit &k, BITMAP *b) {
    scrollBack(k, b, true);
}
void scrollVBack(const Kit &k, BITMAP *b) {
    scrollBack(k, b, false);
}
void scrollHGrip(const Kit &k, BITMAP *b) {
    scrollGrip(k, b, true);
}
void scrollVGrip(const Kit &k, BITMAP *b) {
    scrollGrip(k, b, false);
}

void separator(const Kit &k, BITMAP *b) {
    int dark = paint::pixel(mix(k.look.shad2, k.look.face, 0.3)),
        light = paint::pixel(k.look.shad1);
    if (b->w > b->h) {
        hline(b, 0, 0, b->w - 1, dark);
        hline(b, 0, 1, b->w - 1, light);
    } else {
        vline(b, 0, 0, b->h - 1, dark);
        vline(b, 1, 0, b->h - 1, light);
    }
}

void windowClient(const Kit &k, BITMAP *b) {
    clear_to_color(b, paint::pixel(k.look.face));
}
void windowText(const Kit &, BITMAP *b) {
    clear_to_color(b, paint::magenta());
}

// ---- window frame ---------------------------------------------------------

// The border of a virtual 100x72 window with rounded outer corners, in the
// active or idle colour: an outer dark line, then a light line along the
// top and left or a shaded one along the bottom and right, then the border
// colour. Every border piece is cut from this window, so the pieces meet.
constexpr int frameW = 100, frameH = 72;

Rgb borderAt(const SkinLook &l, bool active, double x, double y, double d) {
    Rgb base = active ? l.frameActive : l.frameIdle;
    double depth = -d;
    if (depth < 1.0) {
        return colour::shade(base, -0.45);
    }
    if (depth < 2.0) {
        bool lit = std::min(x, y) < std::min(frameW - x, frameH - y);
        return lit ? mix(base, Rgb::grey(1.0), 0.4) : colour::shade(base, -0.18);
    }
    return base;
}

// Paints the part (ox, oy, w, h) of the virtual window into each of the two
// frames of a piece (active first), side by side or stacked.
void frameCut(const Kit &k, BITMAP *b, int ox, int oy, bool sideBySide) {
    for (int look = 0; look < 2; ++look) {
        int fw = sideBySide ? b->w / 2 : b->w, fh = sideBySide ? b->h : b->h / 2;
        Frame f(b, sideBySide ? look * fw : 0, sideBySide ? 0 : look * fh, fw, fh);
        bool active = look == 0;
        shapes::draw(
            f.b, 0, 0, fw, fh,
            [=](double x, double y) {
                return shapes::roundRect(x + ox, y + oy, 0, 0, frameW - 1, frameH - 1, 5.0);
            },
            [&k, active, ox, oy](double x, double y, double d) {
                return borderAt(k.look, active, x + ox, y + oy, d);
            });
    }
}

void winTop(const Kit &k, BITMAP *b) {
    frameCut(k, b, 30, 0, false);
}
void winBottom(const Kit &k, BITMAP *b) {
    frameCut(k, b, 30, frameH - 4, false);
}
void winLeft(const Kit &k, BITMAP *b) {
    frameCut(k, b, 0, 0, true);
}
void winRight(const Kit &k, BITMAP *b) {
    frameCut(k, b, frameW - 4, 0, true);
}

void winGrip(const Kit &k, BITMAP *b) {
    const SkinLook &l = k.look;
    for (int look = 0; look < 2; ++look) {
        Frame f(b, 0, look * 18, b->w, 18);
        Rgb top = look == 0 ? l.titleTop : l.titleIdleTop,
            bottom = look == 0 ? l.titleBottom : l.titleIdleBottom;
        for (int y = 0; y < 18; ++y) {
            Rgb c = mix(top, bottom, y / 17.0);
            if (y == 0) {
                c = mix(c, Rgb::grey(1.0), 0.25);
            } else if (y == 17) {
                c = colour::shade(c, -0.2);
            }
            hline(f.b, 0, y, b->w - 1, paint::pixel(c));
        }
    }
}

// In slot order; the names come from the toolkit's table.
struct Piece {
    int w, h;
    void (*paint)(const Kit &, BITMAP *);
};

const Piece table[SkinPainter::pieces] = {
    {12, 18, groupBox},
    {12, 12, boxShadow},
    {18, 72, button},
    {26, 52, checkbox},
    {12, 12, clearBack},
    {18, 80, hlistButton},
    {12, 12, field},
    {18, 88, sliderBackH},
    {11, 88, sliderGripH},
    {15, 56, iconExit},
    {15, 56, iconMax},
    {15, 56, iconMin},
    {15, 56, iconRestore},
    {6, 24, listRows},
    {12, 12, menuBack},
    {18, 12, menuButton},
    {48, 126, menuItem},
    {12, 18, panelGroove},
    {12, 12, panelRaised},
    {12, 18, panelRidge},
    {12, 12, field},
    {12, 36, progressH},
    {36, 12, progressV},
    {26, 52, radio},
    {64, 96, scrollArrows},
    {18, 64, scrollHBack},
    {18, 64, scrollHGrip},
    {16, 64, scrollVBack},
    {16, 48, scrollVGrip},
    {12, 2, separator},
    {2, 12, separator},
    {18, 72, tabButton},
    {12, 12, tabWindow},
    {22, 72, sliderBackV},
    {22, 44, sliderGripV},
    {30, 8, winBottom},
    {30, 30, windowClient},
    {30, 36, winGrip},
    {8, 72, winLeft},
    {8, 72, winRight},
    {12, 12, windowText},
    {30, 8, winTop},
};

} // namespace

const char *SkinPainter::name(int slot) {
    return slot >= 0 && slot < pieces ? skinBitmapName(slot) : nullptr;
}

void SkinPainter::size(int slot, int &w, int &h) {
    w = slot >= 0 && slot < pieces ? table[slot].w : 0;
    h = slot >= 0 && slot < pieces ? table[slot].h : 0;
}

void SkinPainter::palette(RGB *pal) {
    FontMaker::gamePalette(pal);
}

BITMAP *SkinPainter::paint(int slot) const {
    if (slot < 0 || slot >= pieces) {
        return nullptr;
    }
    BITMAP *b = paint::newSprite(table[slot].w, table[slot].h);
    if (b) {
        table[slot].paint(Kit(look_), b);
    }
    return b;
}
