// The GPU objects behind the device's handles, for the back ends: handle tables
// of GL names (never reused, forgotten with the context), and fragment counting
// around each draw. Included only by engine/render/ sources.
#pragma once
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

// Brackets a draw while counting each draw; label names the entry.
void BeginDrawCount();
void EndDrawCount(const std::string* label);

} // namespace render
