// An image uploaded as GPU textures (one per animation frame, or one cube map)
// with the drawing settings brushes refer to. Loaded textures are cached in
// tex_list by file name and settings, so loading a file twice shares one texture.
#pragma once
#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixmap.h"
#include "render/device.h"

class TBrush;

class TTexture {
  public:
    std::string file; // as found, possibly reduced to its bare name; first cache key
    int flags = 0;    // TEX_... bits, including the bits added by filters
    int blend = 2;    // TEXBLEND_MODULATE
    int coords = 0;   // 0: coordinate set 0, anything else set 1
    float u_scale = 1.0f, v_scale = 1.0f; // reciprocals of the ScaleTexture values
    float u_pos = 0.0f, v_pos = 0.0f;     // negated PositionTexture values
    float angle = 0.0f;
    std::string file_abs;                  // absolute path with forward slashes
    int width = 0, height = 0;             // power-of-two size of the last frame or face uploaded
    PixmapPtr pixmap;                      // the prepared source image
    // One device texture per frame; a cube map uses entry 0. Handles of a closed
    // display are dead (the device forgets their objects with the context).
    std::vector<render::TextureId> frame_textures = {0};
    std::array<PixmapPtr, 7> cube_pixmap;  // unused
    int no_frames = 1;
    int no_mipmaps = 0; // number of the last mipmap level uploaded
    int cube_face = 0;  // CUBE_LEFT
    int cube_mode = 1;  // CUBEMODE_REFLECTION

    static std::list<std::shared_ptr<TTexture>> tex_list;

    // Drops from the cache every texture whose GPU textures went with a closed
    // display, so loading the file again makes a new one.
    static void ForgetDeadTextures();
    // Leaves the cache and deletes the GPU textures; wearers keep an empty texture.
    int FreeTexture();
    static std::shared_ptr<TTexture> CreateTexture(int width, int height, int flags = 1,
                                                   int frames = 1,
                                                   std::shared_ptr<TTexture> into = nullptr);
    static std::shared_ptr<TTexture> LoadTexture(const std::string& file, int flags = 1,
                                                 std::shared_ptr<TTexture> into = nullptr);
    static std::shared_ptr<TTexture> LoadAnimTexture(const std::string& file, int flags,
                                                     int frame_width, int frame_height,
                                                     int first_frame, int frame_count,
                                                     std::shared_ptr<TTexture> into = nullptr);
    // A texture of its own (never cached) from pixels in memory, with the load flags'
    // alpha and mask rules applied; none for an empty or undecodable pixmap.
    static std::shared_ptr<TTexture> CreateTextureFromPixmap(const PixmapPtr& pixmap, int flags);
    static std::shared_ptr<TTexture> CreateCubeMapTexture(int width, int height, int flags,
                                                          std::shared_ptr<TTexture> into = nullptr);
    static std::shared_ptr<TTexture> LoadCubeMapTexture(const std::string& file, int flags,
                                                        std::shared_ptr<TTexture> into = nullptr);
    int TextureBlend(int blend);
    int TextureCoords(int coords);
    int ScaleTexture(float u, float v);
    int PositionTexture(float u, float v);
    int RotateTexture(float angle);
    int TextureWidth() const;
    int TextureHeight() const;
    std::string TextureName() const;
    static std::shared_ptr<TTexture> GetBrushTexture(const std::shared_ptr<TBrush>& brush,
                                                     int index = 0);
    int SetCubeFace(int face);
    int SetCubeMode(int mode);
    int BackBufferToTex(int mipmap_level = 0, int frame = 0);
    // For drawing into the texture: whether the frame (or the chosen cube face)
    // exists, the cube face (or none) and texture it is written through, and the
    // smaller levels rebuilt once its picture has changed.
    bool HasFrame(int frame) const;
    render::CubeFace CopyFace() const;
    render::TextureId FrameTexture(int frame) const;
    void PictureChanged(int frame);
    int CountMipmaps() const;
    int MipmapWidth(int level) const;
    int MipmapHeight(int level) const;

    // Load steps.
    static int FileFind(std::string& file);
    static std::string FileAbs(const std::string& file);
    std::shared_ptr<TTexture> TexInList() const;
    void FilterFlags();
    static PixmapPtr AdjustPixmap(const PixmapPtr& pixmap);
    static int Pow2Size(int n);
    static PixmapPtr ApplyAlpha(const PixmapPtr& pixmap);
};
