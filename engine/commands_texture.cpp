// Texture commands: forward to TTexture; a missing texture reads as zero or empty.
#include "vantor.h"

#include "geometry/texture.h"

// All sizes, flags and frame counts go to TTexture without range checks.
std::shared_ptr<TTexture> CreateTexture(int width, int height, int flags, int frames) {
    return TTexture::CreateTexture(width, height, flags, frames);
}

std::shared_ptr<TTexture> LoadTexture(const std::string& file, int flags) {
    return TTexture::LoadTexture(file, flags);
}

std::shared_ptr<TTexture> LoadAnimTexture(const std::string& file, int flags, int frame_width,
                                          int frame_height, int first_frame, int frame_count) {
    // The frame layout arguments are passed in the same order; TTexture decides how the image is
    // cut into frames.
    return TTexture::LoadAnimTexture(file, flags, frame_width, frame_height, first_frame,
                                     frame_count);
}

int FreeTexture(const std::shared_ptr<TTexture>& texture) {
    // Only the texture's own FreeTexture runs; the caller's shared_ptr still holds the object
    // afterwards.
    return texture ? texture->FreeTexture() : 0;
}

int TextureBlend(const std::shared_ptr<TTexture>& texture, int blend) {
    return texture ? texture->TextureBlend(blend) : 0;
}

int TextureCoords(const std::shared_ptr<TTexture>& texture, int coords) {
    return texture ? texture->TextureCoords(coords) : 0;
}

int ScaleTexture(const std::shared_ptr<TTexture>& texture, float u, float v) {
    return texture ? texture->ScaleTexture(u, v) : 0;
}

int PositionTexture(const std::shared_ptr<TTexture>& texture, float u, float v) {
    return texture ? texture->PositionTexture(u, v) : 0;
}

int RotateTexture(const std::shared_ptr<TTexture>& texture, float angle) {
    return texture ? texture->RotateTexture(angle) : 0;
}

int TextureWidth(const std::shared_ptr<TTexture>& texture) {
    // A missing texture gives width 0, height 0 and an empty name.
    return texture ? texture->TextureWidth() : 0;
}

int TextureHeight(const std::shared_ptr<TTexture>& texture) {
    return texture ? texture->TextureHeight() : 0;
}

std::string TextureName(const std::shared_ptr<TTexture>& texture) {
    return texture ? texture->TextureName() : std::string();
}

std::shared_ptr<TTexture> GetBrushTexture(const std::shared_ptr<TBrush>& brush, int index) {
    // Unlike the other wrappers, this one has no null check: a null brush goes straight to
    // TTexture::GetBrushTexture.
    return TTexture::GetBrushTexture(brush, index);
}

int SetCubeFace(const std::shared_ptr<TTexture>& texture, int face) {
    return texture ? texture->SetCubeFace(face) : 0;
}

int SetCubeMode(const std::shared_ptr<TTexture>& texture, int mode) {
    return texture ? texture->SetCubeMode(mode) : 0;
}

int BackBufferToTex(const std::shared_ptr<TTexture>& texture, int mipmap_level, int frame) {
    // mipmap_level and frame are forwarded unchecked.
    return texture ? texture->BackBufferToTex(mipmap_level, frame) : 0;
}

int CountMipmaps(const std::shared_ptr<TTexture>& texture) {
    // A missing texture counts 0 mipmaps, and MipmapWidth and MipmapHeight give 0 for it whatever
    // the level.
    return texture ? texture->CountMipmaps() : 0;
}

int MipmapWidth(const std::shared_ptr<TTexture>& texture, int level) {
    return texture ? texture->MipmapWidth(level) : 0;
}

int MipmapHeight(const std::shared_ptr<TTexture>& texture, int level) {
    return texture ? texture->MipmapHeight(level) : 0;
}
