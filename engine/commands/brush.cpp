// Brush commands: forward to TBrush; a missing brush is left alone.
#include "vantor.h"

#include "commands/display_required.h"
#include "geometry/brush.h"

BrushPtr CreateBrush(float red, float green, float blue) {
    return TBrush::CreateBrush(red, green, blue);
}

// Before Graphics3D the texture is left out, as LoadTexture gives none: one empty
// layer, as for a missing file.
BrushPtr LoadBrush(const std::string& file, int flags, float u_scale, float v_scale) {
    if (DisplayOpenFor("LoadBrush", file)) return TBrush::LoadBrush(file, flags, u_scale, v_scale);
    auto brush = TBrush::CreateBrush();
    brush->no_texs = 1;
    return brush;
}

int FreeBrush(const BrushPtr& brush) { return brush ? brush->FreeBrush() : 0; }

int BrushColor(const BrushPtr& brush, float red, float green, float blue) {
    return brush ? brush->BrushColor(red, green, blue) : 0;
}

int BrushAlpha(const BrushPtr& brush, float alpha) { return brush ? brush->BrushAlpha(alpha) : 0; }

int BrushShininess(const BrushPtr& brush, float shine) {
    return brush ? brush->BrushShininess(shine) : 0;
}

int BrushTexture(const BrushPtr& brush, const TexturePtr& texture, int frame, int index) {
    return brush ? brush->BrushTexture(texture, frame, index) : 0;
}

int BrushBlend(const BrushPtr& brush, int blend) { return brush ? brush->BrushBlend(blend) : 0; }

int BrushFX(const BrushPtr& brush, int fx) { return brush ? brush->BrushFX(fx) : 0; }
