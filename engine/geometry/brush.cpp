/*
 * Defines a brush's surface look: colour, alpha, shininess, blend, fx, up to max_layers texture
 * layers, and one frame. The create and load functions build brushes, and the setters write single
 * fields. CompareBrushes decides whether two brushes would draw alike, PaintFrom copies another
 * brush while keeping this one's frame, and IsTransparent classifies a brush for the drawing
 * order.
 */
#include "geometry/brush.h"

#include <algorithm>

#include "core/flags.h"
#include "geometry/texture.h"

namespace {

bool ValidLayer(int index) { return index >= 0 && index < TBrush::max_layers; }

bool SameLayer(const std::shared_ptr<TTexture>& a, const std::shared_ptr<TTexture>& b) {
    // Two empty layers match; an empty layer never matches a filled one.
    if (!a || !b) return !a && !b;
    // The texture object must be the same, so two distinct textures holding identical images do
    // not match.
    return a == b && a->blend == b->blend && a->coords == b->coords;
}

} // namespace

std::shared_ptr<TBrush> TBrush::Copy() const { return std::make_shared<TBrush>(*this); }

int TBrush::FreeBrush() { return 0; }

std::shared_ptr<TBrush> TBrush::CreateBrush(float red, float green, float blue) {
    auto brush = std::make_shared<TBrush>();
    brush->BrushColor(red, green, blue);
    return brush;
}

// The scales are accepted for compatibility and have no effect.
std::shared_ptr<TBrush> TBrush::LoadBrush(const std::string& file, int flags, float, float) {
    auto brush = std::make_shared<TBrush>();
    // The texture goes into layer 0, and the layer count is set to 1.
    brush->tex[0] = TTexture::LoadTexture(file, flags);
    brush->no_texs = 1;
    return brush;
}

int TBrush::BrushColor(float red, float green, float blue) {
    // Colours come in as 0..255 and are stored as 0..1, so 255 becomes 1.0 and 128 becomes about
    // 0.502.
    this->red = red / 255.0f;
    this->green = green / 255.0f;
    this->blue = blue / 255.0f;
    return 0;
}

int TBrush::BrushAlpha(float alpha) {
    this->alpha = alpha;
    return 0;
}

int TBrush::BrushShininess(float shine) {
    this->shine = shine;
    return 0;
}

// A layer index outside 0..7 is ignored. A texture without frames gives frame 0,
// never -1, so the renderer cannot index before its name table.
int TBrush::BrushTexture(const std::shared_ptr<TTexture>& texture, int frame, int index) {
    if (!ValidLayer(index)) return 0;
    tex[index] = texture;
    // The layer count only grows. Setting layer 3 on a one-layer brush makes it 4, leaving layers
    // 1 and 2 empty, and clearing a layer with no texture still counts it.
    no_texs = std::max(no_texs, index + 1);
    if (!texture) return 0;
    if (frame < 0) frame = 0;
    // With 4 frames, frame 9 becomes 3. With no frames, the clamp gives -1, which the max below
    // turns into 0.
    if (frame > texture->no_frames - 1) frame = texture->no_frames - 1;
    tex_frame = std::max(frame, 0);
    return 0;
}

int TBrush::BrushBlend(int blend) {
    this->blend = blend;
    return 0;
}

int TBrush::BrushFX(int fx) {
    this->fx = fx;
    return 0;
}

int TBrush::CompareBrushes(const std::shared_ptr<TBrush>& a, const std::shared_ptr<TBrush>& b) {
    // Two missing brushes count as equal; a single missing one does not.
    if (!a || !b) return !a && !b;
    return CompareBrushes(*a, *b);
}

// Name and frame take no part: two brushes match when they would draw the same.
int TBrush::CompareBrushes(const TBrush& a, const TBrush& b) {
    if (a.no_texs != b.no_texs || a.red != b.red || a.green != b.green || a.blue != b.blue ||
        a.alpha != b.alpha || a.shine != b.shine || a.blend != b.blend || a.fx != b.fx)
        return 0;
    for (int i = 0; i < max_layers; ++i)
        if (!SameLayer(a.tex[i], b.tex[i])) return 0;
    return 1;
}

void TBrush::PaintFrom(const TBrush& source) {
    // Everything is copied except tex_frame, which keeps this brush's own value.
    const int frame = tex_frame;
    *this = source;
    tex_frame = frame;
}

bool TBrush::IsTransparent() const {
    // Only layer 0's alpha flag is checked; the other layers never make a brush transparent.
    if (alpha < 1.0f || blend == BLEND_MULTIPLY || blend == BLEND_ADD) return true;
    if (fx & FX_FORCE_TRANSPARENT) return true;
    return tex[0] && (tex[0]->flags & TEX_ALPHA);
}
