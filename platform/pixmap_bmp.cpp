// BMP read by hand: uncompressed 1-, 4- and 8-bit palettised, 24-bit and 32-bit
// pictures (32-bit also with bit-field masks), stored bottom-up or top-down.
// Every size and offset is checked against the file before any pixel is read.
#include <algorithm>
#include <bit>

#include "pixmap_codecs.h"

namespace {
// The file header is 14 bytes and the smallest accepted info header is 40, so fields are read at
// fixed offsets, such as 18 for width and 28 for bit count.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;

// Little-endian reads with no bounds check; every fixed offset read below stays under 54, which
// ReadLayout requires the file to reach first.
uint32_t U16(std::span<const uint8_t> file, size_t at) { return file[at] | file[at + 1] << 8; }

uint32_t U32(std::span<const uint8_t> file, size_t at) {
    return U16(file, at) | U16(file, at + 2) << 16;
}

// What ReadLayout learns about the file: stride is the padded byte length of one stored row, and
// the default masks match 32-bit pixels stored as blue, green, red, alpha bytes.
struct BmpLayout {
    int64_t width = 0, height = 0;
    bool top_down = false;
    int bits = 0;
    uint32_t compression = 0;
    size_t pixels_at = 0;
    uint64_t stride = 0;
    size_t palette_at = 0;
    uint32_t palette_size = 0;
    uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}; // r, g, b, a
};

// Only 32-bit pictures may use bit-field masks; run-length and other compressions are refused.
bool SupportedEncoding(int bits, uint32_t compression) {
    if (bits == 32) return compression == kUncompressed || compression == kBitFields;
    return compression == kUncompressed && (bits == 1 || bits == 4 || bits == 8 || bits == 24);
}

// Bit-field masks sit inside a large header, or just after a 40-byte one.
bool ReadMasks(std::span<const uint8_t> file, uint32_t header_size, BmpLayout& bmp) {
    // Masks are read at file offset 54 in both cases: right after a 40-byte header they follow it,
    // and in a header of 56 bytes or more they are its fields at that same place, alpha included.
    const size_t at = kFileHeaderSize + kInfoHeaderSize;
    const int count = header_size >= 56 ? 4 : 3;
    if (at + 4 * count > file.size()) return false;
    for (int i = 0; i < count; ++i)
        bmp.masks[i] = U32(file, at + 4 * i);
    // With only three masks there is no alpha, so that channel decodes as 0 everywhere.
    if (count == 3) bmp.masks[3] = 0;
    return true;
}

bool ReadPalette(std::span<const uint8_t> file, uint32_t header_size, BmpLayout& bmp) {
    // A palette never has more than 2^bits entries: a colours-used field of 0 means the full set,
    // such as 16 for 4 bits, and a larger value is cut down to it.
    const uint32_t full = 1u << bmp.bits;
    const uint32_t used = U32(file, kFileHeaderSize + 32);
    bmp.palette_size = used == 0 ? full : std::min(used, full);
    // The palette follows the info header, whatever its size, with 4 bytes per entry.
    bmp.palette_at = kFileHeaderSize + header_size;
    return bmp.palette_at + 4 * uint64_t{bmp.palette_size} <= file.size();
}

bool ReadLayout(std::span<const uint8_t> file, BmpLayout& bmp) {
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M')
        return false;
    const uint32_t header_size = U32(file, kFileHeaderSize);
    if (header_size < kInfoHeaderSize || kFileHeaderSize + uint64_t{header_size} > file.size())
        return false;
    // Width and height are signed 32-bit fields, and a negative height marks rows stored top
    // first.
    bmp.width = static_cast<int32_t>(U32(file, 18));
    const int64_t height = static_cast<int32_t>(U32(file, 22));
    bmp.top_down = height < 0;
    bmp.height = bmp.top_down ? -height : height;
    bmp.bits = static_cast<int>(U16(file, 28));
    bmp.compression = U32(file, 30);
    if (bmp.width <= 0 || bmp.height <= 0 || !SupportedEncoding(bmp.bits, bmp.compression))
        return false;
    if (bmp.compression == kBitFields && !ReadMasks(file, header_size, bmp)) return false;
    if (bmp.bits <= 8 && !ReadPalette(file, header_size, bmp)) return false;
    bmp.pixels_at = U32(file, 10);
    // Rows are padded to whole 4-byte words: 3 pixels at 24 bits are 9 bytes, stored as (72 + 31)
    // / 32 * 4 = 12.
    bmp.stride = (static_cast<uint64_t>(bmp.width) * bmp.bits + 31) / 32 * 4;
    // This single check bounds every row that DecodeBmp reads, and 64-bit arithmetic keeps a huge
    // stride times height from wrapping past it.
    return bmp.pixels_at + bmp.stride * static_cast<uint64_t>(bmp.height) <= file.size();
}

// One channel of a bit-field pixel, scaled to 8 bits.
uint8_t MaskedChannel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    // The field is shifted down to bit 0 and then fitted to 8 bits: wider fields drop low bits (10
    // bits shift right by 2), and narrower ones stretch so their maximum becomes 255, so a 5-bit
    // 16 gives 16 * 255 / 31 = 131.
    const uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    const int width = std::popcount(mask);
    if (width >= 8) return static_cast<uint8_t>(value >> (width - 8));
    return static_cast<uint8_t>(value * 255 / ((1u << width) - 1));
}

void DecodeIndexedRow(std::span<const uint8_t> file, const BmpLayout& bmp, const uint8_t* in,
                      uint8_t* out) {
    // Pixels are packed from the high bits of each byte: at 4 bits, x = 0 uses shift 4 and x = 1
    // uses shift 0; at 1 bit, x = 0 reads bit 7.
    const int per_byte = 8 / bmp.bits;
    const uint32_t low_bits = (1u << bmp.bits) - 1;
    for (int64_t x = 0; x < bmp.width; ++x, out += 3) {
        const int shift = 8 - bmp.bits * static_cast<int>(x % per_byte + 1);
        const uint32_t index = (in[x / per_byte] >> shift) & low_bits;
        // Indices beyond the palette's stored entries become black instead of reading past the
        // palette.
        if (index >= bmp.palette_size) {
            out[0] = out[1] = out[2] = 0;
            continue;
        }
        const size_t entry = bmp.palette_at + 4 * size_t{index}; // blue, green, red, unused
        out[0] = file[entry + 2];
        out[1] = file[entry + 1];
        out[2] = file[entry];
    }
}

// 24-bit pixels are stored blue, green, red, and a row's trailing padding is never read.
void DecodeBgrRow(const uint8_t* in, int64_t width, uint8_t* out) {
    for (int64_t x = 0; x < width; ++x, in += 3, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
    }
}

void DecodeMaskedRow(const BmpLayout& bmp, const uint8_t* in, uint8_t* out) {
    for (int64_t x = 0; x < bmp.width; ++x, in += 4, out += 4) {
        // The pixel is assembled little-endian, so the masks apply to the value as the file stores
        // it.
        const uint32_t pixel = in[0] | in[1] << 8 | in[2] << 16 | uint32_t{in[3]} << 24;
        for (int c = 0; c < 4; ++c)
            out[c] = MaskedChannel(pixel, bmp.masks[c]);
    }
}

// Many writers leave the fourth byte of 32-bit pixels at zero; such a picture is
// opaque, not invisible.
void OpaqueWhenAlphaUnused(TPixmap& pixmap) {
    for (int y = 0; y < pixmap.height; ++y)
        for (int x = 0; x < pixmap.width; ++x)
            if (pixmap.PixelPtr(x, y)[3] != 0) return;
    for (int y = 0; y < pixmap.height; ++y)
        for (int x = 0; x < pixmap.width; ++x)
            pixmap.PixelPtr(x, y)[3] = 255;
}
} // namespace

PixmapPtr DecodeBmp(std::span<const uint8_t> file) {
    BmpLayout bmp;
    if (!ReadLayout(file, bmp)) return nullptr;
    // Palettised and 24-bit pictures have no alpha, so only 32-bit ones decode to RGBA.
    const PixelFormat format = bmp.bits == 32 ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    PixmapPtr pixmap =
        CreatePixmap(static_cast<int>(bmp.width), static_cast<int>(bmp.height), format);
    if (!pixmap) return nullptr;
    for (int row = 0; row < pixmap->height; ++row) {
        // Unless top_down is set, file rows run bottom-up, so stored row 0 lands on the pixmap's
        // last row.
        const uint8_t* in = file.data() + bmp.pixels_at + bmp.stride * row;
        uint8_t* out = pixmap->PixelPtr(0, bmp.top_down ? row : pixmap->height - 1 - row);
        if (bmp.bits <= 8)
            DecodeIndexedRow(file, bmp, in, out);
        else if (bmp.bits == 24)
            DecodeBgrRow(in, bmp.width, out);
        else
            DecodeMaskedRow(bmp, in, out);
    }
    // This also covers a 40-byte header's three masks, whose alpha decodes as 0 throughout.
    if (bmp.bits == 32) OpaqueWhenAlphaUnused(*pixmap);
    return pixmap;
}
