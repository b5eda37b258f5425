/*
 * Encodes a pixmap into a 24-bit BMP in memory and writes it to the file in one go. SaveBMP
 * refuses null, empty or I8 pixmaps, then EncodeBMP writes the 14-byte file header and the 40-byte
 * info header through little-endian helpers. It then appends the rows bottom to top, emitting
 * bytes 2, 1 and 0 of each pixel (the blue-green-red order BMP stores) and padding every row to a
 * multiple of four bytes.
 */
#include "writer_bmp.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr uint32_t kFileHeaderSize = 14, kInfoHeaderSize = 40;

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Low half first, so 0x00123456 is stored as the bytes 56 34 12 00.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

std::vector<uint8_t> EncodeBMP(const TPixmap& pixmap) {
    const uint32_t width = static_cast<uint32_t>(pixmap.width);
    const uint32_t height = static_cast<uint32_t>(pixmap.height);
    // Rows are rounded up to four bytes: width 5 gives 15 bytes, (15 + 3) / 4 * 4 = 16, so each
    // row gets one padding byte.
    const uint32_t stride = (width * 3 + 3) / 4 * 4;
    const uint32_t pixels_at = kFileHeaderSize + kInfoHeaderSize;
    std::vector<uint8_t> out;
    out.reserve(pixels_at + stride * height);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, pixels_at + stride * height);
    // The two reserved 16-bit fields, written as one zero word.
    PutU32(out, 0);
    PutU32(out, pixels_at);
    PutU32(out, kInfoHeaderSize);
    PutU32(out, width);
    PutU32(out, height); // positive: the last row of the picture comes first
    PutU16(out, 1);      // planes
    PutU16(out, 24);     // bits per pixel
    PutU32(out, 0);      // uncompressed
    PutU32(out, stride * height);
    PutU32(out, 2835); // 72 dots per inch, in dots per metre
    PutU32(out, 2835);
    // Palette colours used and important, both zero since there is no palette.
    PutU32(out, 0);
    PutU32(out, 0);
    // Stepping by the pixmap's pixel size lets RGBA input be read while only its first three bytes
    // are copied.
    const int step = BytesPerPixel(pixmap.format);
    for (int y = pixmap.height - 1; y >= 0; --y) {
        const uint8_t* pixel = pixmap.PixelPtr(0, y);
        for (int x = 0; x < pixmap.width; ++x, pixel += step) {
            out.push_back(pixel[2]);
            out.push_back(pixel[1]);
            out.push_back(pixel[0]);
        }
        out.resize(out.size() + (stride - width * 3), 0);
    }
    return out;
}

} // namespace

void SaveBMP(const PixmapPtr& pixmap, const std::filesystem::path& path) {
    if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0 || pixmap->format == PixelFormat::I8)
        throw std::runtime_error("cannot write " + path.string() + ": not an RGB picture");
    const std::vector<uint8_t> bytes = EncodeBMP(*pixmap);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open also fails here, so one check covers opening and writing.
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}
