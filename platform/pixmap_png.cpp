// PNG through libpng: any colour type decodes to 8-bit RGB or RGBA, and pixmaps
// save as RGB, RGBA or grey PNGs. libpng reports errors by longjmp, so the frames
// that call into it hold no object with a destructor.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pixmap_codecs.h"

namespace {
// Read position over a file held in memory; pos never exceeds size, so size - pos is the number of
// bytes left.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Comparing against what remains avoids overflowing pos + count; png_error goes through
    // OnError and longjmps back to ReadPng, so a cut-off file fails instead of reading past the
    // buffer.
    if (count > reader->size - reader->pos) png_error(png, "unexpected end of file");
    std::memcpy(out, reader->data + reader->pos, count);
    reader->pos += count;
}

// Both the read and write structs register this handler, so a libpng error returns to the setjmp
// in ReadPng or WritePng, which then yields false.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Warnings are ignored and decoding goes on.
void OnWarning(png_structp, png_const_charp) {}

// Palette, grey, low bit depths, 16 bits and tRNS all become 8-bit RGB or RGBA.
void RequestRgb8(png_structp png, png_infop info) {
    // Transforms have to be requested before png_read_update_info, which then makes channels and
    // row bytes describe the output rather than the stored file.
    const int colour = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // This lets png_read_image run every interlace pass into the full rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Rows are reached through PixelPtr, so a window's pitch and offset are honoured.
void PointRows(TPixmap& pixmap, std::vector<png_bytep>& rows) {
    rows.resize(pixmap.height);
    for (int y = 0; y < pixmap.height; ++y)
        rows[y] = pixmap.PixelPtr(0, y);
}

bool ReadPng(png_structp png, png_infop info, MemoryReader* reader, PixmapPtr& pixmap,
             std::vector<png_bytep>& rows) {
    // pixmap and rows live in the caller's frame, so a longjmp here skips no destructor.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, reader, ReadFromMemory);
    png_read_info(png, info);
    RequestRgb8(png, info);
    const int channels = png_get_channels(png, info);
    // Any resulting layout other than RGB or RGBA is refused.
    if (channels != 3 && channels != 4) return false;
    pixmap = CreatePixmap(static_cast<int>(png_get_image_width(png, info)),
                          static_cast<int>(png_get_image_height(png, info)),
                          channels == 4 ? PixelFormat::RGBA8888 : PixelFormat::RGB888);
    // libpng writes rowbytes into each row pointer, so that count has to match the pixmap's row
    // length exactly.
    if (!pixmap || png_get_rowbytes(png, info) != static_cast<size_t>(pixmap->pitch)) return false;
    PointRows(*pixmap, rows);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

// RGBA8888, and any value not listed, maps to RGB_ALPHA.
int ColourType(PixelFormat format) {
    switch (format) {
    case PixelFormat::I8:
        return PNG_COLOR_TYPE_GRAY;
    case PixelFormat::RGB888:
        return PNG_COLOR_TYPE_RGB;
    case PixelFormat::RGBA8888:
        break;
    }
    return PNG_COLOR_TYPE_RGB_ALPHA;
}

bool WritePng(png_structp png, png_infop info, std::FILE* file, TPixmap& pixmap,
              std::vector<png_bytep>& rows, int compression) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, pixmap.width, pixmap.height, 8, ColourType(pixmap.format),
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // compression arrives already clamped to 0..9 by SavePixmapPNG.
    png_set_compression_level(png, compression);
    // At fast levels one cheap filter keeps per-frame captures quick.
    if (compression <= 3) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    PointRows(pixmap, rows);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}
} // namespace

PixmapPtr DecodePng(std::span<const uint8_t> file) {
    // The 8-byte PNG signature is checked before any libpng state is created.
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{file.data(), file.size(), 0};
    PixmapPtr pixmap;
    std::vector<png_bytep> rows;
    // If the info struct could not be created, reading is skipped, and the read struct is still
    // destroyed on the next line.
    const bool ok = info && ReadPng(png, info, &reader, pixmap, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    // On failure, a partly filled pixmap is dropped.
    return ok ? pixmap : nullptr;
}

bool SavePixmapPNG(const PixmapPtr& pixmap, const std::string& path, int compression) {
    // Zero-sized pixmaps are refused before any file is created.
    if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows;
    const bool ok = info && WritePng(png, info, file, *pixmap, rows, std::clamp(compression, 0, 9));
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered output, so a failed close also counts as a failed save.
    const bool closed = std::fclose(file) == 0;
    if (ok && closed) return true;
    // A failed save deletes its file rather than leave a partial PNG behind.
    std::remove(path.c_str());
    return false;
}
