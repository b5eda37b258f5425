// Texture commands: forward to TTexture, name filters to TTextureFilter and drawing
// into textures to TRenderTarget; a missing texture reads as zero or empty.
#include "vantor.h"

#include "commands/display_required.h"
#include "core/render_target.h"
#include "geometry/texture.h"
#include "geometry/texture_filter.h"

// Wraps TTexture, TTextureFilter and TRenderTarget for the command layer. It also holds
// DisplayOpenFor, the shared check before pixels are uploaded. The loaders run DisplayOpenFor
// before touching a file and return null when no display is open. The other texture commands check
// their handle and call the texture's own method. CreateTexture, GetBrushTexture and
// SetRenderTarget pass their arguments on without either check.
int TextureFilter(const std::string& text, int flags) {
    return TTextureFilter::TextureFilter(text, flags);
}

int ClearTextureFilters() { return TTextureFilter::ClearTextureFilters(); }

TexturePtr CreateTexture(int width, int height, int flags, int frames) {
    return TTexture::CreateTexture(width, height, flags, frames);
}

// Prints at most one error line per refused call and leaves the fallback to the caller.
// LoadTexture returns null, LoadSprite makes a plain sprite, and the mesh loaders strip textures.
// For example, LoadTexture on "grass.png" before Graphics3D prints "LoadTexture before Graphics3D:
// grass.png".
bool DisplayOpenFor(const char* command, const std::string& what) {
    if (GraphicsOpen()) return true;
    PrintError(std::string(command) + " before Graphics3D: " + what);
    return false;
}

TexturePtr LoadTexture(const std::string& file, int flags) {
    // Returning before TTexture is called means the file is not read at all while no display is
    // open.
    if (!DisplayOpenFor("LoadTexture", file)) return nullptr;
    return TTexture::LoadTexture(file, flags);
}

TexturePtr CreateTextureFromPixmap(const PixmapPtr& pixmap, int flags) {
    // There is no file name to report, so the message names the source as pixels in memory.
    if (!DisplayOpenFor("CreateTextureFromPixmap", "pixels in memory")) return nullptr;
    return TTexture::CreateTextureFromPixmap(pixmap, flags);
}

TexturePtr LoadAnimTexture(const std::string& file, int flags, int frame_width, int frame_height,
                           int first_frame, int frame_count) {
    // The check comes before any frame arguments are used, so a refused call ignores frame_width,
    // frame_count and the rest.
    if (!DisplayOpenFor("LoadAnimTexture", file)) return nullptr;
    return TTexture::LoadAnimTexture(file, flags, frame_width, frame_height, first_frame,
                                     frame_count);
}

int FreeTexture(const TexturePtr& texture) { return texture ? texture->FreeTexture() : 0; }

int TextureBlend(const TexturePtr& texture, int blend) {
    return texture ? texture->TextureBlend(blend) : 0;
}

int TextureCoords(const TexturePtr& texture, int coords) {
    return texture ? texture->TextureCoords(coords) : 0;
}

int ScaleTexture(const TexturePtr& texture, float u, float v) {
    return texture ? texture->ScaleTexture(u, v) : 0;
}

int PositionTexture(const TexturePtr& texture, float u, float v) {
    return texture ? texture->PositionTexture(u, v) : 0;
}

int RotateTexture(const TexturePtr& texture, float angle) {
    return texture ? texture->RotateTexture(angle) : 0;
}

int TextureWidth(const TexturePtr& texture) { return texture ? texture->TextureWidth() : 0; }

int TextureHeight(const TexturePtr& texture) { return texture ? texture->TextureHeight() : 0; }

std::string TextureName(const TexturePtr& texture) {
    return texture ? texture->TextureName() : std::string();
}

// The brush handle is not checked here; TTexture::GetBrushTexture receives it as given.
TexturePtr GetBrushTexture(const BrushPtr& brush, int index) {
    return TTexture::GetBrushTexture(brush, index);
}

int SetCubeFace(const TexturePtr& texture, int face) {
    return texture ? texture->SetCubeFace(face) : 0;
}

int SetCubeMode(const TexturePtr& texture, int mode) {
    return texture ? texture->SetCubeMode(mode) : 0;
}

int BackBufferToTex(const TexturePtr& texture, int mipmap_level, int frame) {
    return texture ? texture->BackBufferToTex(mipmap_level, frame) : 0;
}

// The texture handle, null included, goes to TRenderTarget unchecked.
int SetRenderTarget(const TexturePtr& texture, int frame) {
    return TRenderTarget::SetRenderTarget(texture, frame);
}

int CountMipmaps(const TexturePtr& texture) { return texture ? texture->CountMipmaps() : 0; }

int MipmapWidth(const TexturePtr& texture, int level) {
    return texture ? texture->MipmapWidth(level) : 0;
}

int MipmapHeight(const TexturePtr& texture, int level) {
    return texture ? texture->MipmapHeight(level) : 0;
}
