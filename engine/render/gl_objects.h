// What both back ends share: the GPU objects behind the device's handles (handle
// tables of GL names, never reused, forgotten with the context), fragment counting
// around each draw, and the rules for blending and light slots that each back end
// applies in its own way. Included only by engine/render/ sources.
#pragma once
#include <optional>

#include "render/device.h"
#include "render/gl_api.h"

namespace render {

GLuint TextureName(TextureId texture); // 0 for a dead or 0 handle
bool IsCubeMap(TextureId texture);
// The six buffer names of a surface (by BufferSlot); all 0 for a dead or 0 handle.
const GLuint* BufferNames(BuffersId buffers);

void ForgetObjects(); // the context is gone: every table entry emptied

// Sets GL's blending for a 2D layer blend mode; true for the masked mode, which
// blends nothing and leaves the back end to drop texels below half alpha.
bool Apply2DBlend(int blend);
// The blend factors of a surface blend mode; false for an unknown mode, which keeps
// the function set last.
bool SurfaceBlendFactors(int blend, GLenum& source, GLenum& destination);

// What claiming a light slot sets: specular white, and for a point or spot light
// a constant attenuation of 0, for a spot light an exponent of 10. What is not
// set keeps the slot's earlier value.
struct LightClaim {
    float specular = 1.0f;
    std::optional<float> constant_attenuation, spot_exponent;
};
LightClaim ClaimOf(int light_type);

// Brackets a draw while counting each draw; label names the entry.
void BeginDrawCount();
void EndDrawCount(const std::string* label);

} // namespace render
