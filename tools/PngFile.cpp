// PngFile: RGBA rows through libpng (see PngFile.h).
#include "tools/PngFile.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <vector>

namespace PngFile {
namespace {
// libpng reports errors by longjmp; everything that must be released
// afterwards lives outside the function that calls setjmp.
bool writeRows(FILE *file, const std::vector<png_bytep> &rows, int w, int h) {
    // With null handlers libpng keeps its default error handling, which longjmps to the buffer set
    // below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Checking info alone covers both failures, because info is null whenever png is.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // setjmp returns nonzero when a later libpng call fails and jumps back here; both structs are
    // then freed, and the file stays open for the caller to close.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Eight bits per channel in RGBA order matches the four bytes per pixel that write lays out.
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool write(const std::string &path, BITMAP *bmp) {
    // Only 32-bit bitmaps are accepted, because the alpha read below comes from their top byte.
    if (!bmp || bitmap_color_depth(bmp) != 32) {
        return false;
    }
    // Sizes are computed in size_t so that width times height times 4 cannot overflow int.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(bmp->w) * bmp->h * 4);
    std::vector<png_bytep> rows(static_cast<std::size_t>(bmp->h));
    for (int y = 0; y < bmp->h; ++y) {
        unsigned char *row = &pixels[static_cast<std::size_t>(y) * bmp->w * 4];
        rows[y] = row;
        for (int x = 0; x < bmp->w; ++x) {
            int c = getpixel(bmp, x, y);
            row[4 * x] = static_cast<unsigned char>(getr32(c));
            row[4 * x + 1] = static_cast<unsigned char>(getg32(c));
            row[4 * x + 2] = static_cast<unsigned char>(getb32(c));
            row[4 * x + 3] = static_cast<unsigned char>(geta32(c));
        }
    }
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool ok = writeRows(file, rows, bmp->w, bmp->h);
    // The file is closed on every path after it opens, and a failed close counts as failure
    // because buffered bytes may not have been written.
    return std::fclose(file) == 0 && ok;
}
} // namespace PngFile
