// bench_text: the cost of drawing one line of text, in microseconds per call.
//
// Draws a 44-character line into memory bitmaps of 8, 16 and 32 bits with the
// built-in 8x8 font (Allegro's own output, for comparison) and with a
// TrueType face at two sizes, plain and anti-aliased, and prints the mean time
// per call. The first call of a face at a size also renders its glyphs into
// the cache; that cost is printed separately ("cold").
//
// Usage: bench_text [font.ttf]   (default: DejaVu Sans of fonts-dejavu-core)
#include "gui/core/Font.h"
#include "gui/core/TrueType.h"

#include <allegro.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

const char *const LINE = "Jelly-Jumper 15:13, the quick brown fox jumps";
constexpr int CALLS = 2000;

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Mean time of one call of the given drawing, after one warm-up call.
template <class Draw> double perCall(Draw draw) {
    draw();
    Clock::time_point start = Clock::now();
    for (int i = 0; i < CALLS; ++i) {
        draw();
    }
    return microsecondsSince(start) / CALLS;
}

void benchDepth(int depth, const char *faceFile) {
    BITMAP *b = create_bitmap_ex(depth, 800, 60);
    if (!b) {
        return;
    }
    int back = makecol_depth(depth, 200, 200, 180);
    int ink = makecol_depth(depth, 20, 20, 120);
    clear_to_color(b, back);

    Font builtIn;
    std::printf("%2d-bit  built-in 8x8      plain %7.2f us\n", depth,
                perCall([&] { builtIn.textout(b, LINE, 4, 4, ink, -1); }));

    for (int size : {12, 20}) {
        Font face(faceFile);
        if (!face.trueType()) {
            std::printf("cannot open %s\n", faceFile);
            break;
        }
        face.setSize(size);
        Clock::time_point start = Clock::now();
        face.textoutSmooth(b, LINE, 4, 20, ink, -1);
        double cold = microsecondsSince(start);
        double plain = perCall([&] { face.textout(b, LINE, 4, 20, ink, -1); });
        double smooth = perCall([&] { face.textoutSmooth(b, LINE, 4, 20, ink, -1); });
        double filled = perCall([&] { face.textoutSmooth(b, LINE, 4, 20, ink, back); });
        std::printf("%2d-bit  TrueType %2d px   plain %7.2f us   smooth %7.2f us   "
                    "smooth+bg %7.2f us   cold %8.1f us   width %d\n",
                    depth, size, plain, smooth, filled, cold, face.textLength(LINE));
    }
    destroy_bitmap(b);
}

} // namespace

int main(int argc, char **argv) {
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0 || ttInit() != 0) {
        std::fprintf(stderr, "Allegro or FreeType did not start\n");
        return 1;
    }
    const char *faceFile = argc > 1 ? argv[1] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    PALETTE pal;
    generate_332_palette(pal);
    set_palette(pal);
    std::printf("one line of %d characters, mean of %d calls\n", static_cast<int>(strlen(LINE)),
                CALLS);
    for (int depth : {8, 16, 32}) {
        benchDepth(depth, faceFile);
    }
    ttExit();
    return 0;
}
