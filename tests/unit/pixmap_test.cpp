// Pixmaps: decoding of small PNG, JPEG and BMP fixtures written by the tests,
// rejection of damaged files, and the pixel operations (window, copy, convert,
// resize, mask, save).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "platform/pixmap.h"

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<uint8_t>;

// A pixel widened to ints so expectations can be written as literals and compared whole. Alpha
// defaults to 255, so a three-value initialiser means an opaque colour. The defaulted equality
// compares alpha too.
struct Rgba {
    int r, g, b, a = 255;
    bool operator==(const Rgba&) const = default;
};

// gtest finds this through argument-dependent lookup, so a failing comparison prints pixels as
// "(r,g,b,a)" instead of raw bytes.
void PrintTo(const Rgba& c, std::ostream* os) {
    *os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// The 3 x 2 picture most fixtures encode, row by row from the top left.
const std::vector<Rgba> kPicture = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                    {255, 255, 0}, {0, 255, 255}, {10, 20, 30}};

// Reads through PixelPtr, so a window whose pitch is wider than its own row is read correctly. I8
// is replicated into r, g and b, and formats without alpha read back as 255. For example, an I8
// byte 77 becomes (77,77,77,255).
std::vector<Rgba> PixelsOf(const TPixmap& pixmap) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < pixmap.height; ++y) {
        for (int x = 0; x < pixmap.width; ++x) {
            const uint8_t* p = pixmap.PixelPtr(x, y);
            switch (pixmap.format) {
            case PixelFormat::I8:
                pixels.push_back({p[0], p[0], p[0]});
                break;
            case PixelFormat::RGB888:
                pixels.push_back({p[0], p[1], p[2]});
                break;
            case PixelFormat::RGBA8888:
                pixels.push_back({p[0], p[1], p[2], p[3]});
                break;
            }
        }
    }
    return pixels;
}

// Fills pixels in row-major order: index i goes to x = i % width and y = i / width, so for width
// 3, i = 4 lands at (1,1). Only the first BytesPerPixel channels are stored, so I8 keeps r and
// RGB888 drops alpha. The pixels vector needs at least width * height entries.
PixmapPtr PixmapOf(int width, int height, PixelFormat format, const std::vector<Rgba>& pixels) {
    PixmapPtr pixmap = CreatePixmap(width, height, format);
    for (int i = 0; i < width * height; ++i) {
        uint8_t* p = pixmap->PixelPtr(i % width, i / width);
        const int values[4] = {pixels[i].r, pixels[i].g, pixels[i].b, pixels[i].a};
        for (int c = 0; c < BytesPerPixel(format); ++c)
            p[c] = static_cast<uint8_t>(values[c]);
    }
    return pixmap;
}

// ---- Fixture encoders ----

struct PngFixture {
    int width, height, colour_type, depth;
    std::vector<Bytes> rows; // packed as libpng expects them
    // png_set_PLTE is called only when this is non-empty.
    std::vector<png_color> palette = {};
    // Alpha for the palette entries in order. Under the PNG rules, entries past its end stay
    // opaque.
    Bytes transparency = {};
};

// libpng's write callback. png_get_io_ptr hands back the vector given to png_set_write_fn, so the
// encoded file grows in memory. No flush function is registered.
void AppendToBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Rows are written as given, so there must be exactly height of them, each packed for the declared
// depth.
Bytes EncodePng(const PngFixture& fixture) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendToBytes, nullptr);
    png_set_IHDR(png, info, fixture.width, fixture.height, fixture.depth, fixture.colour_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!fixture.palette.empty())
        png_set_PLTE(png, info, fixture.palette.data(), static_cast<int>(fixture.palette.size()));
    if (!fixture.transparency.empty())
        png_set_tRNS(png, info, fixture.transparency.data(),
                     static_cast<int>(fixture.transparency.size()), nullptr);
    // The header is written only after PLTE and tRNS are set, so both chunks come before the image
    // data.
    png_write_info(png, info);
    for (const Bytes& row : fixture.rows)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Grey images take only the r value of each pixel. Quality 100 keeps decoded values close enough
// for the small tolerances used later.
Bytes EncodeJpeg(int width, int height, bool grey, const std::vector<Rgba>& pixels) {
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the buffer itself. buffer and size hold the finished file only
    // after jpeg_finish_compress.
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = width;
    jpeg.image_height = height;
    jpeg.input_components = grey ? 1 : 3;
    jpeg.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The input colour space must be set before jpeg_set_defaults, because the defaults are chosen
    // from it.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 100, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    Bytes row;
    for (int y = 0; y < height; ++y) {
        row.clear();
        for (int x = 0; x < width; ++x) {
            const Rgba& c = pixels[y * width + x];
            if (grey) {
                row.push_back(static_cast<uint8_t>(c.r));
            } else {
                row.insert(row.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                                       static_cast<uint8_t>(c.b)});
            }
        }
        // jpeg_write_scanlines takes an array of row pointers; here it is an array of one.
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&jpeg, &pointer, 1);
    }
    jpeg_finish_compress(&jpeg);
    // The bytes are copied out before the compressor is destroyed. The memory destination leaves
    // freeing the buffer to the caller.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&jpeg);
    std::free(buffer);
    return out;
}

// Describes a 40-byte-header BMP. compression 0 is plain pixels and 3 is bit fields; masks are
// written straight after the header.
struct BmpFixture {
    int width, height, bits;
    bool top_down;
    std::vector<Rgba> pixels;       // top row first; palettised files store palette indices
    std::vector<Rgba> palette = {}; // for 1, 4 and 8 bits
    uint32_t compression = 0;
    std::vector<uint32_t> masks = {}; // r, g, b for bit fields
};

// Little-endian write into bytes that already exist. The vector is never grown, so at + 2 must be
// within its size.
void PutU16(Bytes& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Low half first, so the four bytes come out least significant first.
void PutU32(Bytes& out, size_t at, uint32_t v) {
    PutU16(out, at, v & 0xFFFF);
    PutU16(out, at + 2, v >> 16);
}

Bytes BmpRow(const BmpFixture& fixture, int y) {
    // Rows are padded to a multiple of 4 bytes. At 3 pixels × 24 bits: (72 + 31) / 32 × 4 = 12
    // bytes, which is 9 of data and 3 of padding. At 10 pixels × 1 bit the row is 4 bytes.
    const size_t stride = (static_cast<size_t>(fixture.width) * fixture.bits + 31) / 32 * 4;
    Bytes row(stride, 0);
    for (int x = 0; x < fixture.width; ++x) {
        const Rgba& c = fixture.pixels[y * fixture.width + x];
        // A palette index, kept in r, is placed with the leftmost pixel in the high bits. At 4
        // bits, x = 0 shifts by 4 and x = 1 by 0. At 1 bit, x = 9 goes to byte 1 with shift 6.
        // Each index must fit in the given number of bits.
        if (fixture.bits <= 8) {
            const int bit = x * fixture.bits;
            row[bit / 8] |= static_cast<uint8_t>(c.r << (8 - fixture.bits - bit % 8));
        } else if (fixture.bits == 24) {
            row[3 * x] = static_cast<uint8_t>(c.b);
            row[3 * x + 1] = static_cast<uint8_t>(c.g);
            row[3 * x + 2] = static_cast<uint8_t>(c.r);
        } else {
            // One little-endian word with blue in the low byte and alpha in the top byte.
            PutU32(row, 4 * x, static_cast<uint32_t>(c.b | c.g << 8 | c.r << 16 | c.a << 24));
        }
    }
    return row;
}

// The 14-byte file header and the 40-byte info header take 54 bytes, followed by the masks, the
// palette, then the rows. For example, the bit-field case puts its pixels at 54 + 12 = 66.
Bytes EncodeBmp(const BmpFixture& fixture) {
    const size_t masks = fixture.masks.size() * 4;
    const size_t pixels_at = 54 + masks + fixture.palette.size() * 4;
    Bytes out(pixels_at, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 10, static_cast<uint32_t>(pixels_at));
    PutU32(out, 14, 40);
    PutU32(out, 18, static_cast<uint32_t>(fixture.width));
    // A negative height marks rows stored top row first. Converted to unsigned, -2 is written as
    // 0xFFFFFFFE.
    PutU32(out, 22, static_cast<uint32_t>(fixture.top_down ? -fixture.height : fixture.height));
    PutU16(out, 26, 1);
    PutU16(out, 28, static_cast<uint32_t>(fixture.bits));
    PutU32(out, 30, fixture.compression);
    PutU32(out, 46, static_cast<uint32_t>(fixture.palette.size()));
    for (size_t i = 0; i < fixture.masks.size(); ++i)
        PutU32(out, 54 + 4 * i, fixture.masks[i]);
    for (size_t i = 0; i < fixture.palette.size(); ++i) {
        const Rgba& c = fixture.palette[i];
        // Each palette entry is blue, green, red and a reserved byte left at 0. Palette alpha is
        // never written.
        out[54 + masks + 4 * i] = static_cast<uint8_t>(c.b);
        out[54 + masks + 4 * i + 1] = static_cast<uint8_t>(c.g);
        out[54 + masks + 4 * i + 2] = static_cast<uint8_t>(c.r);
    }
    // A bottom-up file stores the last picture row first. For height 2, i = 0 writes picture row
    // 1.
    for (int i = 0; i < fixture.height; ++i) {
        const Bytes row = BmpRow(fixture, fixture.top_down ? i : fixture.height - 1 - i);
        out.insert(out.end(), row.begin(), row.end());
    }
    // The file size is written last, once all rows are appended.
    PutU32(out, 2, static_cast<uint32_t>(out.size()));
    return out;
}

// Puts each value into r, which BmpRow packs as a palette index.
std::vector<Rgba> Indices(std::initializer_list<int> values) {
    std::vector<Rgba> out;
    for (int v : values)
        out.push_back({v, 0, 0});
    return out;
}

// Expected values for decoders that force alpha to 255.
std::vector<Rgba> Opaque(std::vector<Rgba> pixels) {
    for (Rgba& c : pixels)
        c.a = 255;
    return pixels;
}

// Each test works in its own temporary directory, named after the test. It is created in SetUp and
// removed with everything in it in TearDown.
class PixmapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vantor_pixmap_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Without a name, successive writes in one test overwrite the same file.
    std::string Write(const Bytes& bytes, const std::string& name = "image") {
        const std::string path = (dir_ / name).string();
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // Goes through a real file, so decoding is tested by the same path-based LoadPixmap that
    // callers use.
    PixmapPtr Decode(const Bytes& bytes) { return LoadPixmap(Write(bytes)); }

    fs::path dir_;
};

// ---- PNG ----

TEST_F(PixmapTest, PngColourTypesDecodeToRgbOrRgba) {
    struct Case {
        const char* name;
        PngFixture fixture;
        PixelFormat format;
        std::vector<Rgba> pixels;
    };
    // Expected pixels, traced from the encoded bytes. The 1-bit row 0b10100000 reads bits 1, 0, 1,
    // which gives white, black, white. The 16-bit case keeps the high byte of each sample, so
    // 0x1234 becomes 0x12. The 2-bit palette byte 0b00011000 holds indices 0, 1 and 2. tRNS gives
    // the first two indices alpha 0 and 128, and the third, past its end, is opaque.
    const std::vector<Case> cases = {
        {"rgb",
         {3,
          2,
          PNG_COLOR_TYPE_RGB,
          8,
          {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {255, 255, 0, 0, 255, 255, 10, 20, 30}}},
         PixelFormat::RGB888,
         kPicture},
        {"rgba",
         {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{1, 2, 3, 4, 5, 6, 7, 8}}},
         PixelFormat::RGBA8888,
         {{1, 2, 3, 4}, {5, 6, 7, 8}}},
        {"grey",
         {2, 1, PNG_COLOR_TYPE_GRAY, 8, {{0, 77}}},
         PixelFormat::RGB888,
         {{0, 0, 0}, {77, 77, 77}}},
        {"grey 1-bit",
         {3, 1, PNG_COLOR_TYPE_GRAY, 1, {{0b10100000}}},
         PixelFormat::RGB888,
         {{255, 255, 255}, {0, 0, 0}, {255, 255, 255}}},
        {"grey alpha",
         {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{90, 40}}},
         PixelFormat::RGBA8888,
         {{90, 90, 90, 40}}},
        {"rgb 16-bit",
         {1, 1, PNG_COLOR_TYPE_RGB, 16, {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}}},
         PixelFormat::RGB888,
         {{0x12, 0xAB, 0xFF}}},
        {"palette 2-bit with tRNS",
         {3,
          1,
          PNG_COLOR_TYPE_PALETTE,
          2,
          {{0b00011000}},
          {{9, 8, 7}, {200, 100, 50}, {1, 2, 3}},
          {0, 128}},
         PixelFormat::RGBA8888,
         {{9, 8, 7, 0}, {200, 100, 50, 128}, {1, 2, 3, 255}}},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case name.
        SCOPED_TRACE(c.name);
        PixmapPtr pixmap = Decode(EncodePng(c.fixture));
        // ASSERT ends the test on a null pixmap, so the following lines never dereference it.
        ASSERT_TRUE(pixmap);
        EXPECT_EQ(pixmap->format, c.format);
        EXPECT_EQ(pixmap->width, c.fixture.width);
        EXPECT_EQ(pixmap->height, c.fixture.height);
        EXPECT_EQ(PixelsOf(*pixmap), c.pixels);
    }
}

TEST_F(PixmapTest, SavedPngReadsBackThroughAWindow) {
    // The sheet's filler colour would show up in the saved file if saving ignored the window's
    // offset or pitch.
    PixmapPtr sheet =
        PixmapOf(4, 3, PixelFormat::RGBA8888, std::vector<Rgba>(12, {50, 60, 70, 80}));
    PixmapPtr window = PixmapWindow(sheet, 1, 1, 3, 2);
    for (int i = 0; i < 6; ++i) {
        const Rgba& c = kPicture[i];
        uint8_t* p = window->PixelPtr(i % 3, i / 3);
        p[0] = static_cast<uint8_t>(c.r);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.b);
        // A different alpha for each pixel, so the RGBA round trip checks alpha values and not
        // just their presence.
        p[3] = static_cast<uint8_t>(100 + i);
    }
    for (PixelFormat format : {PixelFormat::RGB888, PixelFormat::RGBA8888}) {
        // The RGB888 pass saves a converted copy; the RGBA pass saves the window itself.
        PixmapPtr source = format == PixelFormat::RGBA8888 ? window : ConvertPixmap(window, format);
        const std::string path = (dir_ / "saved.png").string();
        ASSERT_TRUE(SavePixmapPNG(source, path, 1));
        PixmapPtr loaded = LoadPixmap(path);
        ASSERT_TRUE(loaded);
        // The loaded format must match the saved one, with no alpha added or dropped.
        EXPECT_EQ(loaded->format, format);
        EXPECT_EQ(PixelsOf(*loaded), PixelsOf(*source));
    }
    // The "missing" directory is never created, so the file cannot be opened.
    EXPECT_FALSE(SavePixmapPNG(window, (dir_ / "missing" / "x.png").string(), 1));
    EXPECT_FALSE(SavePixmapPNG(nullptr, (dir_ / "none.png").string(), 1));
}

// ---- JPEG ----

TEST_F(PixmapTest, JpegDecodesToRgbAndGreyBecomesRgb) {
    // An 8×8 image of one colour, which is a single JPEG block. The ±4 tolerance allows for lossy
    // coding.
    const std::vector<Rgba> red(64, {240, 16, 16});
    PixmapPtr colour = Decode(EncodeJpeg(8, 8, false, red));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->format, PixelFormat::RGB888);
    // Index 27 is x = 3, y = 3 in the 8-wide image.
    const Rgba centre = PixelsOf(*colour)[27];
    EXPECT_NEAR(centre.r, 240, 4);
    EXPECT_NEAR(centre.g, 16, 4);
    EXPECT_NEAR(centre.b, 16, 4);

    // Grey input must come back as RGB888 with all three channels equal, within 2 of 128.
    PixmapPtr grey = Decode(EncodeJpeg(8, 4, true, std::vector<Rgba>(32, {128, 0, 0})));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->format, PixelFormat::RGB888);
    EXPECT_EQ(grey->width, 8);
    EXPECT_EQ(grey->height, 4);
    for (const Rgba& c : PixelsOf(*grey)) {
        EXPECT_NEAR(c.r, 128, 2);
        EXPECT_EQ(c.g, c.r);
        EXPECT_EQ(c.b, c.r);
    }
}

// ---- BMP ----

TEST_F(PixmapTest, BmpEncodingsDecode) {
    const std::vector<Rgba> two_colours = {{0, 0, 0}, {250, 240, 230}};
    const std::vector<Rgba> alpha_picture = {{1, 2, 3, 0}, {4, 5, 6, 128}, {7, 8, 9, 255}};
    struct Case {
        const char* name;
        BmpFixture fixture;
        PixelFormat format;
        std::vector<Rgba> pixels;
    };
    // The palettised cases use kPicture as the palette, so index i decodes to kPicture[i]. Ten
    // 1-bit pixels span two bytes. Index 7 in a 2-entry palette decodes as black. 32-bit pixels
    // whose alpha is all zero decode opaque. In the bit-field case the red mask 0xFF picks the low
    // byte, which BmpRow filled with blue, so (1,2,3) reads as (3,2,1). With no alpha mask, alpha
    // is 255.
    const std::vector<Case> cases = {
        {"24-bit bottom-up", {3, 2, 24, false, kPicture}, PixelFormat::RGB888, kPicture},
        {"24-bit top-down", {3, 2, 24, true, kPicture}, PixelFormat::RGB888, kPicture},
        {"8-bit",
         {3, 2, 8, false, Indices({0, 1, 2, 3, 4, 5}), kPicture},
         PixelFormat::RGB888,
         kPicture},
        {"4-bit top-down",
         {3, 2, 4, true, Indices({0, 1, 2, 3, 4, 5}), kPicture},
         PixelFormat::RGB888,
         kPicture},
        {"1-bit across a byte",
         {10, 1, 1, false, Indices({1, 0, 0, 1, 1, 0, 1, 0, 1, 1}), two_colours},
         PixelFormat::RGB888,
         {two_colours[1], two_colours[0], two_colours[0], two_colours[1], two_colours[1],
          two_colours[0], two_colours[1], two_colours[0], two_colours[1], two_colours[1]}},
        {"index past the palette is black",
         {2, 1, 8, false, Indices({1, 7}), two_colours},
         PixelFormat::RGB888,
         {two_colours[1], {0, 0, 0}}},
        {"32-bit with alpha",
         {3, 1, 32, false, alpha_picture},
         PixelFormat::RGBA8888,
         alpha_picture},
        {"32-bit with unused alpha is opaque",
         {3, 1, 32, true, {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}}},
         PixelFormat::RGBA8888,
         Opaque(alpha_picture)},
        {"32-bit bit fields",
         {3, 1, 32, false, alpha_picture, {}, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}},
         PixelFormat::RGBA8888,
         {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixmapPtr pixmap = Decode(EncodeBmp(c.fixture));
        ASSERT_TRUE(pixmap);
        EXPECT_EQ(pixmap->format, c.format);
        EXPECT_EQ(pixmap->width, c.fixture.width);
        EXPECT_EQ(pixmap->height, c.fixture.height);
        EXPECT_EQ(PixelsOf(*pixmap), c.pixels);
    }
}

// ---- Damaged files ----

Bytes Cut(Bytes bytes, size_t size) {
    // Keeps only the first size bytes.
    bytes.resize(size);
    return bytes;
}

// Returns a copy with one little-endian field overwritten. The original is left intact for the
// other cases.
Bytes WithU32(Bytes bytes, size_t at, uint32_t value) {
    PutU32(bytes, at, value);
    return bytes;
}

// The frame size in a baseline JPEG's start-of-frame segment, which has no checksum.
Bytes WithJpegSize(Bytes bytes, int width, int height) {
    // After the 0xFF 0xC0 marker come 2 length bytes and 1 precision byte, then big-endian height
    // and width at offsets 5 to 8. The bound keeps i + 8 inside the file. Only the first marker is
    // changed, and a file without one comes back unchanged.
    for (size_t i = 0; i + 9 < bytes.size(); ++i) {
        if (bytes[i] != 0xFF || bytes[i + 1] != 0xC0) continue;
        bytes[i + 5] = height >> 8, bytes[i + 6] = height & 0xFF;
        bytes[i + 7] = width >> 8, bytes[i + 8] = width & 0xFF;
        break;
    }
    return bytes;
}

Bytes Flipped(Bytes bytes, size_t at) {
    // 0x5A is non-zero, so the byte always changes.
    bytes[at] ^= 0x5A;
    return bytes;
}

TEST_F(PixmapTest, DamagedFilesDecodeToNone) {
    std::vector<Rgba> gradient;
    for (int i = 0; i < 16 * 16; ++i)
        gradient.push_back({i % 256, (i * 7) % 256, (i * 13) % 256});
    std::vector<Bytes> png_rows(16, Bytes(48));
    for (int i = 0; i < 16 * 48; ++i)
        png_rows[i / 48][i % 48] = static_cast<uint8_t>(i * 31);
    // 16 RGB pixels make rows of 48 bytes. The i * 31 pattern, wrapped to a byte, gives varied
    // pixel data.
    const Bytes png = EncodePng({16, 16, PNG_COLOR_TYPE_RGB, 8, png_rows});
    const Bytes jpeg = EncodeJpeg(16, 16, false, gradient);
    const Bytes bmp = EncodeBmp({3, 2, 24, false, kPicture});
    const Bytes bmp8 = EncodeBmp({3, 2, 8, false, Indices({0, 1, 2, 3, 4, 5}), kPicture});
    // The intact files must decode, so each failure below comes from its damage alone.
    ASSERT_TRUE(Decode(png));
    ASSERT_TRUE(Decode(jpeg));
    ASSERT_TRUE(Decode(bmp));
    ASSERT_TRUE(Decode(bmp8));

    // Byte 29 of the PNG is the first byte of the header chunk's CRC: 8 signature bytes, 4 length,
    // 4 type and 13 data. Byte 45 lies past the header chunk, which ends at byte 33. The last 12
    // bytes are the empty end chunk. In the BMPs, offset 10 is the pixel offset, 14 the header
    // size, 18 the width, 22 the height, 28 the bit count, 30 the compression and 46 the palette
    // count. Writing 32 bits at 28 also sets the low half of the compression field, which stays 0.
    // 0xFFFFFFFD is a width of -3.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty file", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png signature only", Cut(png, 8)},
        {"png cut in the header", Cut(png, 20)},
        {"png cut in the pixels", Cut(png, png.size() / 2)},
        {"png without its end", Cut(png, png.size() - 12)},
        {"png with a broken header checksum", Flipped(png, 29)},
        {"png with broken pixel data", Flipped(png, 45)},
        {"jpeg cut in the header", Cut(jpeg, 20)},
        {"jpeg cut in the pixels", Cut(jpeg, jpeg.size() / 2)},
        {"jpeg without its end marker", Cut(jpeg, jpeg.size() - 2)},
        {"bmp header only", Cut(bmp, 54)},
        {"bmp cut in the pixels", Cut(bmp, bmp.size() - 1)},
        {"bmp pixels past the end", WithU32(bmp, 10, 0xFFFFFFF0)},
        {"bmp run-length encoded", WithU32(bmp8, 30, 1)},
        {"bmp 16-bit", WithU32(bmp, 28, 16)},
        {"bmp core header", WithU32(bmp, 14, 12)},
        {"bmp header larger than the file", WithU32(bmp, 14, 0x7FFFFFFF)},
        {"bmp zero width", WithU32(bmp, 18, 0)},
        {"bmp negative width", WithU32(bmp, 18, 0xFFFFFFFD)},
        {"bmp most negative height", WithU32(bmp, 22, 0x80000000)},
        {"bmp huge size", WithU32(WithU32(bmp, 18, 0x40000000), 22, 0x40000000)},
        {"bmp claiming 60000 x 60000", WithU32(WithU32(bmp, 18, 60000), 22, 60000)},
        {"jpeg claiming 60000 x 60000", WithJpegSize(jpeg, 60000, 60000)},
        {"bmp palette past the end", WithU32(bmp8, 46, 256)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Decode(c.file));
    }
    // Neither a missing file nor a directory decodes.
    EXPECT_FALSE(LoadPixmap((dir_ / "missing.png").string()));
    EXPECT_FALSE(LoadPixmap(dir_.string()));
}

TEST_F(PixmapTest, ADamagedFileIsReportedByName) {
    const std::string path = (dir_ / "damaged.png").string();
    // Only a valid PNG signature followed by text, so decoding starts and then fails.
    std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n broken";
    // Capturing must begin before the load; GetCapturedStderr ends it and returns what was
    // written.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadPixmap(path));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged.png"), std::string::npos);
}

// ---- Pixel operations ----

TEST_F(PixmapTest, WindowSharesPixelsWithItsParent) {
    // Pitch 12 for 4 RGB888 pixels. Window pixel (1,1) is parent pixel (2,2).
    PixmapPtr parent = CreatePixmap(4, 3, PixelFormat::RGB888);
    PixmapPtr window = PixmapWindow(parent, 1, 1, 2, 2);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->pitch, parent->pitch);
    EXPECT_EQ(window->storage, parent->storage);
    window->PixelPtr(1, 1)[2] = 99;
    EXPECT_EQ(parent->PixelPtr(2, 2)[2], 99);

    // Windows nest: (1,0) in the window is (2,1) in the parent.
    PixmapPtr inner = PixmapWindow(window, 1, 0, 1, 1);
    inner->PixelPtr(0, 0)[0] = 42;
    EXPECT_EQ(parent->PixelPtr(2, 1)[0], 42);

    PixmapPtr copy = CopyPixmap(window);
    // The copy is packed: 2 pixels × 3 bytes.
    EXPECT_EQ(copy->pitch, 6);
    EXPECT_NE(copy->storage, parent->storage);
    EXPECT_EQ(PixelsOf(*copy), PixelsOf(*window));

    const struct {
        int x, y, width, height;
    } outside[] = {{-1, 0, 1, 1}, {0, -1, 1, 1}, {3, 0, 2, 1},
                   {0, 2, 1, 2},  {0, 0, -1, 1}, {5, 0, 0, 0}};
    for (const auto& r : outside)
        EXPECT_FALSE(PixmapWindow(parent, r.x, r.y, r.width, r.height));
    // An empty rectangle may start exactly at the far corner.
    EXPECT_TRUE(PixmapWindow(parent, 4, 3, 0, 0));
}

TEST_F(PixmapTest, ConvertBetweenFormats) {
    PixmapPtr rgba = PixmapOf(2, 1, PixelFormat::RGBA8888, {{10, 20, 30, 40}, {90, 60, 30, 0}});
    EXPECT_EQ(PixelsOf(*ConvertPixmap(rgba, PixelFormat::RGB888)),
              (std::vector<Rgba>{{10, 20, 30}, {90, 60, 30}}));
    // For these pixels the grey value equals both the green value and the channel mean, so either
    // rule passes.
    EXPECT_EQ(PixelsOf(*ConvertPixmap(rgba, PixelFormat::I8)),
              (std::vector<Rgba>{{20, 20, 20}, {60, 60, 60}}));
    PixmapPtr grey = PixmapOf(1, 1, PixelFormat::I8, {{77, 0, 0}});
    EXPECT_EQ(PixelsOf(*ConvertPixmap(grey, PixelFormat::RGBA8888)),
              (std::vector<Rgba>{{77, 77, 77, 255}}));
    PixmapPtr same = ConvertPixmap(rgba, PixelFormat::RGBA8888);
    // Converting to the same format still gives separate storage.
    EXPECT_NE(same->storage, rgba->storage);
    EXPECT_FALSE(ConvertPixmap(nullptr, PixelFormat::RGB888));
}

TEST_F(PixmapTest, ResizeIsBilinear) {
    PixmapPtr gradient = PixmapOf(2, 1, PixelFormat::RGB888, {{0, 0, 0}, {255, 255, 255}});
    std::vector<int> row;
    for (const Rgba& c : PixelsOf(*ResizePixmap(gradient, 4, 1)))
        row.push_back(c.r);
    // These values match sampling at pixel centres with clamping at the edges. Destination x maps
    // to (x + 0.5) × 2 / 4 - 0.5, giving -0.25, 0.25, 0.75 and 1.25. Clamped and blended, those
    // are 0, 63.75, 191.25 and 255, rounded.
    EXPECT_EQ(row, (std::vector<int>{0, 64, 191, 255}));

    PixmapPtr column = PixmapOf(1, 2, PixelFormat::I8, {{0, 0, 0}, {255, 0, 0}});
    std::vector<int> tall;
    for (const Rgba& c : PixelsOf(*ResizePixmap(column, 1, 4)))
        tall.push_back(c.r);
    EXPECT_EQ(tall, (std::vector<int>{0, 64, 191, 255}));

    PixmapPtr wide = PixmapOf(4, 1, PixelFormat::RGBA8888,
                              {{0, 0, 0, 0}, {100, 0, 0, 0}, {200, 0, 0, 0}, {255, 0, 0, 255}});
    // Halving samples at source positions 0.5 and 2.5. Red gives (0 + 100) / 2 = 50 and (200 +
    // 255) / 2 = 227.5, rounded to 228. Alpha gives 127.5, rounded to 128. Colour is blended
    // without weighting by alpha.
    EXPECT_EQ(PixelsOf(*ResizePixmap(wide, 2, 1)),
              (std::vector<Rgba>{{50, 0, 0, 0}, {228, 0, 0, 128}}));
    EXPECT_FALSE(ResizePixmap(gradient, 0, 1));
}

TEST_F(PixmapTest, MaskClearsExactColourAndFillsFromNeighbours) {
    // Centre pixel is black and surrounded by colours; (0, 0, 1) is not black.
    PixmapPtr picture = PixmapOf(3, 3, PixelFormat::RGB888,
                                 {{0, 0, 1},
                                  {10, 0, 0},
                                  {20, 0, 0},
                                  {30, 0, 0},
                                  {0, 0, 0},
                                  {40, 0, 0},
                                  {50, 0, 0},
                                  {60, 9, 0},
                                  {70, 0, 0}});
    PixmapPtr masked = MaskPixmap(picture, 0, 0, 0);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->format, PixelFormat::RGBA8888);
    const std::vector<Rgba> pixels = PixelsOf(*masked);
    EXPECT_EQ(pixels[0], (Rgba{0, 0, 1, 255}));
    // The red channels of the eight neighbours sum to 280. Only one green is 9 and one blue is 1,
    // so the expected colour is their integer mean (35, 1, 0) with alpha 0.
    EXPECT_EQ(pixels[4], (Rgba{280 / 8, 9 / 8, 1 / 8, 0}));
    EXPECT_EQ(pixels[8], (Rgba{70, 0, 0, 255}));

    // The left pixel has only masked neighbours and keeps its colour.
    PixmapPtr strip = PixmapOf(3, 1, PixelFormat::RGB888, {{5, 5, 5}, {5, 5, 5}, {90, 60, 30}});
    // The middle pixel averages only its unmasked neighbour, (90,60,30). The right pixel,
    // unmasked, stays opaque.
    EXPECT_EQ(PixelsOf(*MaskPixmap(strip, 5, 5, 5)),
              (std::vector<Rgba>{{5, 5, 5, 0}, {90, 60, 30, 0}, {90, 60, 30, 255}}));
}

TEST_F(PixmapTest, CreateRefusesImpossibleSizes) {
    PixmapPtr blank = CreatePixmap(2, 2, PixelFormat::RGBA8888);
    ASSERT_TRUE(blank);
    // Rows are packed: 2 pixels × 4 bytes.
    EXPECT_EQ(blank->pitch, 8);
    // New pixels are zero in every channel, alpha included.
    EXPECT_EQ(PixelsOf(*blank), std::vector<Rgba>(4, {0, 0, 0, 0}));
    EXPECT_FALSE(CreatePixmap(-1, 2, PixelFormat::RGB888));
    // 2^20 × 2^20 pixels × 4 bytes is 2^42 bytes.
    EXPECT_FALSE(CreatePixmap(1 << 20, 1 << 20, PixelFormat::RGBA8888));
}
} // namespace
