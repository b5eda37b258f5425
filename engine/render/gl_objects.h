// The GL code both back ends share, as helpers their tables name: the GPU objects
// behind the device's handles (handle tables of GL names, never reused, forgotten
// with the context), render targets, 2D copies, read-back and fragment counting,
// and the rules for blending and light slots that each back end applies in its own
// way. Included only by engine/render/ sources (and the GL tests, for GL names).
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
// A new handle that names no object: what a texture made without a context holds,
// so that it counts as dead (not as none) once a display is open.
TextureId DeadTexture();

// What the back ends' tables name for the device's resource calls (device.h says
// what each does).
namespace gl {
TextureId CreateTexture(TextureShape shape);
void UploadTextureLevel(TextureId texture, CubeFace face, int level, const TPixmap& rgba);
void RebuildMipmaps(TextureId texture);
void CopyPictureToTexture(TextureId texture, CubeFace face, int level, int x, int y, int width,
                          int height);
void DeleteTexture(TextureId texture);
// An image texture's mipmaps: built by the driver as level 0 is uploaded (the
// compatibility pipeline's automatic mipmaps), or right after it.
enum class MipmapBuild { OnUpload, AfterUpload };
TextureId CreateImageTexture(const TPixmap& rgba, bool filtered, bool mipmapped, MipmapBuild build);
BuffersId CreateBuffers();
void FillBuffer(BuffersId buffers, BufferSlot slot, const void* data, std::size_t bytes);
void DeleteBuffers(BuffersId buffers);
bool DrawIntoTexture(TextureId texture, CubeFace face, int width, int height);
void DrawIntoDisplay(TextureId texture, CubeFace face);
void Copy2DCell(TextureId texture, int x, int y, int width, int height, int left, int top,
                int right, int bottom, int view_height);
void ReadBackBufferRgba(int width, int height, TPixmap& rgb); // read as RGBA rows, packed
void Finish();
bool BeginFragmentCount();
std::uint64_t EndFragmentCount();
} // namespace gl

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
