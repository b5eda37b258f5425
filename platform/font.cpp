// The built-in text font, rasterised once with FreeType and packed into one
// texture, with a transparent texel between glyphs so filtering keeps them apart.
#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <strings.h>

namespace {
// The atlas is always 256 texels wide; its height grows with the number of shelves.
constexpr int kAtlasWidth = 256;

// Rounds 26.6 fixed point to the nearest pixel: 96 (1.5 px) gives (96+32)>>6 = 2, and 95 gives 1.
int PixelsOf26Dot6(long value) { return static_cast<int>((value + 32) >> 6); }

// Printable ASCII and everything from 160 up. Control codes and 127–159 have no slot, so they draw
// as '?'.
bool HasGlyphSlot(char32_t code) { return (code >= 32 && code < 127) || code >= 160; }

// Decodes UTF-8; a byte that does not start a valid sequence stands for itself as
// Latin-1, so Latin-1 text draws too.
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> codes;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned lead = bytes[i];
        // Bytes 0xF0–0xF4 take three continuation bytes, other bytes from 0xE0 up take two,
        // 0xC2–0xDF one, and every lower byte none.
        const int extra = lead >= 0xF0 && lead <= 0xF4 ? 3
                          : lead >= 0xE0               ? 2
                          : lead >= 0xC2               ? 1
                                                       : 0;
        // Keeps the lead's payload bits: 0x1F for one extra byte, 0x0F for two, 0x07 for three.
        char32_t code = lead & (0x3F >> extra);
        // The whole sequence must lie inside the string. For "é" (C3 A9): code = 0x03, then (0x03
        // << 6) | 0x29 = 0xE9.
        bool valid = extra > 0 && i + extra < size;
        for (int k = 1; valid && k <= extra; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // On an invalid sequence only the lead byte is consumed: a lone 0xE9 gives U+00E9, and the
        // next byte is read afresh.
        codes.push_back(valid ? code : lead);
        i += valid ? 1 + extra : 1;
    }
    return codes;
}

// Shelf packing, left to right, one glyph height per shelf.
struct Shelf {
    // Starts at 1, so a texel of gap lies on the atlas's top and left edges too.
    int x = 1, y = 1, height = 0;

    void Place(int width, int glyph_height, int& out_x, int& out_y) {
        // A glyph that would not fit with its gap starts a new shelf, below the tallest glyph of
        // the last one plus one texel.
        if (x + width + 1 > kAtlasWidth) {
            x = 1;
            y += height + 1;
            height = 0;
        }
        out_x = x;
        out_y = y;
        x += width + 1;
        height = std::max(height, glyph_height);
    }
};

// Only the alpha byte of each RGBA texel is written, taken from FreeType's 8-bit coverage; rows
// step by the bitmap's pitch.
void CopyCoverage(const FT_Bitmap& bitmap, TPixmap& atlas, int at_x, int at_y) {
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* in = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        uint8_t* out = atlas.PixelPtr(at_x, at_y + static_cast<int>(row));
        for (unsigned col = 0; col < bitmap.width; ++col, out += 4)
            out[3] = in[col];
    }
}

// Colour channels become white, so a glyph's colour comes from tinting and its shape from alpha
// alone.
void WhiteTransparent(TPixmap& atlas) {
    for (int y = 0; y < atlas.height; ++y) {
        uint8_t* p = atlas.PixelPtr(0, y);
        for (int x = 0; x < atlas.width; ++x, p += 4)
            std::fill_n(p, 3, 255);
    }
}
} // namespace

namespace {
// FreeType with one face open, both closed when it goes.
struct OpenFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // Should the face fail to open, face is reset to null so that the destructor frees only the
    // library.
    template <typename Open> explicit OpenFace(Open open) {
        if (FT_Init_FreeType(&library) != 0) return;
        if (open(library, &face) != 0) face = nullptr;
    }
    // The face is released before the library that owns it.
    ~OpenFace() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};
} // namespace

// FromFace copies metrics and bitmaps out of the face, so the face can close when open leaves
// scope.
std::unique_ptr<TFont> TFont::Load(const std::string& path, int pixel_height) {
    OpenFace open([&](FT_Library library, FT_Face* face) {
        return FT_New_Face(library, path.c_str(), 0, face);
    });
    return open.face ? FromFace(open.face, pixel_height) : nullptr;
}

// FreeType reads the bytes in place, and the face closes before this returns, so the span only
// needs to live for the call.
std::unique_ptr<TFont> TFont::LoadFromMemory(std::span<const unsigned char> file,
                                             int pixel_height) {
    OpenFace open([&](FT_Library library, FT_Face* face) {
        return FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, face);
    });
    return open.face ? FromFace(open.face, pixel_height) : nullptr;
}

std::unique_ptr<TFont> TFont::FromFace(FT_Face face, int pixel_height) {
    // A width of 0 lets the width follow the height.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_height)) != 0) return nullptr;
    std::unique_ptr<TFont> font(new TFont());
    font->ascender_ = PixelsOf26Dot6(face->size->metrics.ascender);
    font->line_height_ = PixelsOf26Dot6(face->size->metrics.height);

    // First pass measures and places, second copies, so the atlas is made once.
    Shelf shelf;
    // A glyph that fails to render stays absent and draws as '?'.
    for (char32_t code = 0; code < kGlyphCount; ++code) {
        if (!HasGlyphSlot(code) || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph& glyph = font->glyphs_[code];
        glyph.present = true;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.height = static_cast<int>(slot->bitmap.rows);
        glyph.advance = PixelsOf26Dot6(slot->advance.x);
        shelf.Place(glyph.width, glyph.height, glyph.atlas_x, glyph.atlas_y);
    }
    // The height covers the last shelf plus a bottom gap, rounded up to a power of two. A last
    // shelf at y=100 that is 20 high needs 121.
    font->atlas_ = CreatePixmap(kAtlasWidth, render::PowerOfTwoAtLeast(shelf.y + shelf.height + 1),
                                PixelFormat::RGBA8888);
    WhiteTransparent(*font->atlas_);
    for (char32_t code = 0; code < kGlyphCount; ++code) {
        const Glyph& glyph = font->glyphs_[code];
        // FreeType's slot holds only the last glyph loaded, so each present glyph is rendered
        // again for its bitmap.
        if (!glyph.present || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
        CopyCoverage(face->glyph->bitmap, *font->atlas_, glyph.atlas_x, glyph.atlas_y);
    }
    return font;
}

// fontconfig always answers with its best match, a fallback font for a family it
// does not have: only a match of the family asked for counts. Nothing else here
// uses fontconfig, so its configuration is released again.
std::string FontFileOfFamily(const std::string& family) {
#ifdef __EMSCRIPTEN__
    (void)family;
    return {}; // a browser has no fontconfig
#else
    // Each return path ends with FcFini, and an empty path means the family was not found.
    if (!FcInit()) return {};
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcChar8* family_name = nullptr;
    if (pattern && FcPatternGetString(pattern, FC_FAMILY, 0, &family_name) == FcResultMatch) {
        const std::string asked = reinterpret_cast<const char*>(family_name);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* found = nullptr;
            FcChar8* file = nullptr;
            // The family is compared without regard to case, against the name as FcNameParse read
            // it.
            if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
                FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                strcasecmp(reinterpret_cast<const char*>(found), asked.c_str()) == 0)
                path = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
    }
    if (pattern) FcPatternDestroy(pattern);
    FcFini();
    return path;
#endif
}

// Codes beyond the table, or without a glyph, use '?'.
const TFont::Glyph& TFont::GlyphFor(char32_t code) const {
    if (code < kGlyphCount && glyphs_[code].present) return glyphs_[code];
    return glyphs_['?'];
}

// The sum of advances, with no kerning.
int TFont::Width(const std::string& text) const {
    int width = 0;
    for (char32_t code : CodePoints(text))
        width += GlyphFor(code).advance;
    return width;
}

// Quads are in pixels from the line's top-left corner, so y = ascender − top. With ascender 12 and
// top 9, the glyph starts 3 pixels down. Texture coordinates fall on texel edges.
std::vector<TGlyphQuad> TFont::Layout(const std::string& text) const {
    std::vector<TGlyphQuad> quads;
    const float texel_u = 1.0f / static_cast<float>(atlas_->width);
    const float texel_v = 1.0f / static_cast<float>(atlas_->height);
    int pen = 0;
    for (char32_t code : CodePoints(text)) {
        const Glyph& glyph = GlyphFor(code);
        // A glyph with no bitmap, such as a space, adds no quad but still moves the pen.
        if (glyph.width > 0 && glyph.height > 0) {
            const float x = static_cast<float>(pen + glyph.left);
            const float y = static_cast<float>(ascender_ - glyph.top);
            quads.push_back({x, y, x + static_cast<float>(glyph.width),
                             y + static_cast<float>(glyph.height),
                             static_cast<float>(glyph.atlas_x) * texel_u,
                             static_cast<float>(glyph.atlas_y) * texel_v,
                             static_cast<float>(glyph.atlas_x + glyph.width) * texel_u,
                             static_cast<float>(glyph.atlas_y + glyph.height) * texel_v});
        }
        pen += glyph.advance;
    }
    return quads;
}

render::TextureId TFont::Texture() {
    // The texture is made on first use, and made again whenever render::Live says the handle is
    // gone, as after a display closes and the device forgets its objects.
    if (!render::Live(texture_)) texture_ = render::CreateImageTexture(*atlas_, true, false);
    return texture_;
}

TFont::~TFont() { render::DeleteTexture(texture_); }
