// Brush commands: forward to TBrush; a missing brush is left alone.
#include "vantor.h"

#include "geometry/brush.h"

// CreateBrush and LoadBrush hand their arguments to TBrush and return its new brush. The other
// commands check the brush handle and call the brush's method, returning 0 when the handle is
// missing. The handles are plain shared pointers to TBrush, so a brush stays alive while any
// caller still holds it.
std::shared_ptr<TBrush> CreateBrush(float red, float green, float blue) {
    return TBrush::CreateBrush(red, green, blue);
}

std::shared_ptr<TBrush> LoadBrush(const std::string& file, int flags, float u_scale,
                                  float v_scale) {
    return TBrush::LoadBrush(file, flags, u_scale, v_scale);
}

int FreeBrush(const std::shared_ptr<TBrush>& brush) { return brush ? brush->FreeBrush() : 0; }

int BrushColor(const std::shared_ptr<TBrush>& brush, float red, float green, float blue) {
    return brush ? brush->BrushColor(red, green, blue) : 0;
}

int BrushAlpha(const std::shared_ptr<TBrush>& brush, float alpha) {
    return brush ? brush->BrushAlpha(alpha) : 0;
}

int BrushShininess(const std::shared_ptr<TBrush>& brush, float shine) {
    return brush ? brush->BrushShininess(shine) : 0;
}

// Only the brush is checked; the texture handle, even a null one, goes to BrushTexture with frame
// and index unchanged.
int BrushTexture(const std::shared_ptr<TBrush>& brush, const std::shared_ptr<TTexture>& texture,
                 int frame, int index) {
    return brush ? brush->BrushTexture(texture, frame, index) : 0;
}

int BrushBlend(const std::shared_ptr<TBrush>& brush, int blend) {
    return brush ? brush->BrushBlend(blend) : 0;
}

int BrushFX(const std::shared_ptr<TBrush>& brush, int fx) { return brush ? brush->BrushFX(fx) : 0; }
