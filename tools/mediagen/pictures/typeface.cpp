/*
 * Measures and draws byte strings with FreeType, one glyph per byte and no kerning. Each Typeface
 * owns its own library and face at a fixed pixel size. Width adds up the same whole-pixel advances
 * that Draw steps its pen by, so a measured width matches the drawn run. Both skip any byte whose
 * glyph fails to load.
 */
#include "typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

// Keeps the FreeType types out of the header; both handles start null and are set by the
// constructor.
struct Typeface::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

std::string FontPath(const std::string& file_name) {
    return "/usr/share/fonts/truetype/dejavu/" + file_name;
}

Typeface::Typeface(const std::string& path, int pixel_size) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("cannot start FreeType");
    if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0)
        throw std::runtime_error("cannot open font " + path);
    // A zero width tells FreeType to take the width from the height, so the pixels are square.
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixel_size));
}

// A face belongs to its library, so the face is released first.
Typeface::~Typeface() {
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
}

// Metrics are 26.6 fixed point, and shifting by 6 drops the fraction. FreeType's descender is
// negative, so Descent returns a positive distance below the baseline.
int Typeface::Ascent() const { return static_cast<int>(impl_->face->size->metrics.ascender >> 6); }
int Typeface::Descent() const {
    return static_cast<int>(-(impl_->face->size->metrics.descender >> 6));
}

int Typeface::Width(const std::string& text) {
    int width = 0;
    for (unsigned char c : text) {
        if (FT_Load_Char(impl_->face, c, FT_LOAD_DEFAULT) != 0) continue;
        width += static_cast<int>(impl_->face->glyph->advance.x >> 6);
    }
    return width;
}

void Typeface::Draw(Canvas& canvas, const std::string& text, int x, int baseline,
                    const Colour& colour) {
    for (unsigned char c : text) {
        if (FT_Load_Char(impl_->face, c, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot glyph = impl_->face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                // Glyph coverage runs 0 to 255; pitch is the byte length of one bitmap row.
                float coverage = bitmap.buffer[row * bitmap.pitch + col] / 255.0f;
                if (coverage > 0)
                    canvas.Blend(x + glyph->bitmap_left + static_cast<int>(col),
                                 baseline - glyph->bitmap_top + static_cast<int>(row), colour,
                                 coverage);
            }
        }
        x += static_cast<int>(glyph->advance.x >> 6);
    }
}
