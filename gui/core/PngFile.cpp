// PngFile: RGBA rows through libpng, into memory (see PngFile.h).
#include "gui/core/PngFile.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <vector>

namespace PngFile {
namespace {
// libpng calls this for each chunk it writes; it appends the bytes to the string that
// png_set_write_fn registered as the io pointer.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto *out = static_cast<std::string *>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char *>(data), length);
}

// The output goes into memory, so a flush has nothing to do.
void flushNothing(png_structp) {}

// libpng reports errors by longjmp; everything that must be released
// afterwards lives outside the function that calls setjmp.
bool writeRows(std::string &out, const std::vector<png_bytep> &rows, int w, int h) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // If either creation fails, info is null; destroying then releases whatever write struct
    // exists.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // setjmp answers nonzero when libpng jumps back on an error. The structs are freed and false
    // answered, and any partial bytes stay in out for the caller to clear.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // rows holds one pointer per row into the caller's pixel buffer; libpng takes a non-const
    // pointer array, hence the cast.
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool encode(BITMAP *bmp, Alpha alpha, std::string &bytes) {
    bytes.clear();
    if (!bmp || bmp->w <= 0 || bmp->h <= 0) {
        return false;
    }
    const int depth = bitmap_color_depth(bmp);
    // Alpha::KEEP reads the top byte, which only a 32-bit bitmap has.
    if (alpha == Alpha::KEEP && depth != 32) {
        return false;
    }
    // A single buffer of w*h*4 bytes, sized in size_t; row y starts at y*w*4, so with w = 10, row
    // 2 starts at byte 80.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(bmp->w) * bmp->h * 4);
    std::vector<png_bytep> rows(static_cast<std::size_t>(bmp->h));
    for (int y = 0; y < bmp->h; ++y) {
        unsigned char *row = &pixels[static_cast<std::size_t>(y) * bmp->w * 4];
        rows[y] = row;
        for (int x = 0; x < bmp->w; ++x) {
            const int c = getpixel(bmp, x, y);
            // The *_depth accessors decode c by the bitmap's depth, so any depth yields 8-bit
            // channels.
            row[4 * x] = static_cast<unsigned char>(getr_depth(depth, c));
            row[4 * x + 1] = static_cast<unsigned char>(getg_depth(depth, c));
            row[4 * x + 2] = static_cast<unsigned char>(getb_depth(depth, c));
            row[4 * x + 3] = static_cast<unsigned char>(alpha == Alpha::KEEP ? geta32(c) : 255);
        }
    }
    if (!writeRows(bytes, rows, bmp->w, bmp->h)) {
        bytes.clear();
        return false;
    }
    return true;
}

bool write(const std::string &path, BITMAP *bmp) {
    std::string bytes;
    if (!encode(bmp, Alpha::KEEP, bytes)) {
        return false;
    }
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose is checked too, because buffered bytes can fail to reach the file only when it
    // closes.
    return std::fclose(file) == 0 && ok;
}
} // namespace PngFile
