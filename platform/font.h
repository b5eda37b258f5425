// The built-in text font: FreeType renders one face once, at one pixel size, into
// a single white texture whose alpha is the glyph coverage; text is then laid out
// as one textured quad per glyph.
#pragma once
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pixmap.h"
#include "render/device.h"

// One glyph on screen, in pixels from the top left of the text, and in the texture.
struct FT_FaceRec_; // FreeType's face, behind its FT_Face handle

// The font file fontconfig knows by a family name ("DejaVu Serif", "Noto Sans
// Mono:bold"); empty when no installed font has that family (and in a browser).
std::string FontFileOfFamily(const std::string& family);

struct TGlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class TFont {
  public:
    // Renders printable ASCII and Latin-1; none when the font file cannot be used.
    static std::unique_ptr<TFont> Load(const std::string& path, int pixel_height);
    // The same from a font file's bytes in memory, needed only during the call.
    static std::unique_ptr<TFont> LoadFromMemory(std::span<const unsigned char> file,
                                                 int pixel_height);

    int Width(const std::string& text) const;                      // advance of the whole line
    int Height() const { return line_height_; }                    // one line
    std::vector<TGlyphQuad> Layout(const std::string& text) const; // UTF-8 or Latin-1 text
    // The texture, uploaded at first use in the current display (again after a
    // display closed); deleted with the font.
    render::TextureId Texture();
    ~TFont();

  private:
    struct Glyph {
        bool present = false;
        int left = 0, top = 0; // bitmap offset from the pen on the baseline
        int width = 0, height = 0;
        int atlas_x = 0, atlas_y = 0;
        int advance = 0;
    };
    static constexpr int kGlyphCount = 256;

    static std::unique_ptr<TFont> FromFace(FT_FaceRec_* face, int pixel_height);

    const Glyph& GlyphFor(char32_t code) const; // '?' stands in for what the font lacks

    std::array<Glyph, kGlyphCount> glyphs_{};
    PixmapPtr atlas_;
    render::TextureId texture_ = 0;
    int line_height_ = 0;
    int ascender_ = 0;
};
