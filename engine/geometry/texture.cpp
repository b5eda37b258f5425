#include "geometry/texture.h"

#include <algorithm>
#include <climits>

#include "core/flags.h"
#include "core/global.h"
#include "core/render_target.h"
#include "geometry/brush.h"
#include "geometry/texture_filter.h"
#include "platform/filesystem.h"
#include "platform/image2d.h"
#include "platform/log.h"

std::list<std::shared_ptr<TTexture>> TTexture::tex_list;

namespace {

// Where BackBufferToTex writes each face: up and down are swapped against the
// strip's faces because the cube-map texture matrix mirrors y and z when drawing.
render::CubeFace CopyFaceOf(int face) {
    if (face == CUBE_UP) return render::FACE_DOWN;
    if (face == CUBE_DOWN) return render::FACE_UP;
    return static_cast<render::CubeFace>(face);
}

// Uploads level 0 and, when mipmapped, every halved level down to 1 x 1. Returns
// the number of the last level.
int UploadImage(render::TextureId texture, PixmapPtr image, bool mipmapped) {
    render::UploadTextureLevel(texture, render::FACE_NONE, 0, *image);
    int level = 0;
    while (mipmapped && (image->width > 1 || image->height > 1)) {
        image = ResizePixmap(image, std::max(image->width / 2, 1), std::max(image->height / 2, 1));
        render::UploadTextureLevel(texture, render::FACE_NONE, ++level, *image);
    }
    return level;
}

// Makes a texture for one frame and uploads its window at power-of-two size.
// False when the power-of-two image is too large to be made.
bool UploadFrame(TTexture& tex, int frame, const PixmapPtr& window) {
    const PixmapPtr image = TTexture::AdjustPixmap(window);
    if (!image) return false;
    tex.width = image->width;
    tex.height = image->height;
    const render::TextureId texture = render::CreateTexture(render::TextureShape::Flat);
    tex.no_mipmaps = UploadImage(texture, image, tex.flags & TEX_MIPMAPPED);
    tex.frame_textures[frame] = texture;
    return true;
}

// Uploads the six faces of tex.pixmap, side by side, as one cube map.
bool UploadCubeFaces(TTexture& tex, int face_width, int face_height) {
    tex.no_frames = 1;
    tex.frame_textures.assign(1, 0);
    const render::TextureId texture = render::CreateTexture(render::TextureShape::Cube);
    for (int face = 0; face < 6; ++face) {
        auto window = PixmapWindow(tex.pixmap, face * face_width, 0, face_width, face_height);
        const PixmapPtr image = TTexture::AdjustPixmap(window);
        if (!image) return false;
        tex.width = image->width;
        tex.height = image->height;
        render::UploadTextureLevel(texture, static_cast<render::CubeFace>(face), 0, *image);
    }
    tex.frame_textures[0] = texture;
    tex.no_mipmaps = 0;
    return true;
}

// Decoded pixels as 32-bit RGBA with the alpha and mask rules of the flags applied;
// none when the conversion cannot be made.
PixmapPtr PrepareImage(PixmapPtr image, int flags) {
    const bool had_alpha = image->format == PixelFormat::RGBA8888;
    if (!had_alpha) image = ConvertPixmap(image, PixelFormat::RGBA8888);
    if (!image) return nullptr;
    if ((flags & TEX_ALPHA) && !had_alpha) image = TTexture::ApplyAlpha(image);
    if (flags & TEX_MASKED) image = MaskPixmap(image, 0, 0, 0);
    return image;
}

std::shared_ptr<TTexture> CannotLoad(const std::string& file) {
    PrintError("ERROR: Cannot load texture: " + file);
    return nullptr;
}

// The load steps shared by 2D and cube textures: find the file, add the filter
// flags, consult the cache and decode. Returns the cached texture when one matches,
// none on failure, and otherwise the target with its prepared pixmap.
std::shared_ptr<TTexture> BeginLoad(const std::shared_ptr<TTexture>& target, std::string file,
                                    int flags) {
    if (!TTexture::FileFind(file)) return nullptr;
    target->file = file;
    target->file_abs = TTexture::FileAbs(file);
    target->flags = flags;
    target->FilterFlags();
    auto cached = target->TexInList();
    if (cached && cached != target) return cached;
    auto decoded = LoadPixmap(file); // says why when it cannot
    if (!decoded) return nullptr;
    auto prepared = PrepareImage(decoded, target->flags);
    if (!prepared) return CannotLoad(file);
    target->pixmap = prepared;
    return target;
}

std::shared_ptr<TTexture> TargetOrNew(const std::shared_ptr<TTexture>& into) {
    return into ? into : std::make_shared<TTexture>();
}

void AddToList(const std::shared_ptr<TTexture>& tex) {
    auto& list = TTexture::tex_list;
    if (std::find(list.begin(), list.end(), tex) == list.end()) list.push_back(tex);
}

// A strip of frames side by side must have a positive size that fits in an int.
bool ValidStrip(int width, int height, int frames) {
    if (width < 1 || height < 1 || frames < 1) return false;
    return static_cast<long long>(width) * frames <= INT_MAX;
}

struct FrameGrid {
    int width, height; // of one frame
    int per_row, rows; // frames in the sheet
    int column, row;   // of the first frame
};

// The frame layout of a sheet, or false when the frames do not fit in the image
// or there are more of them than the sheet holds.
bool LayOutFrames(const TPixmap& sheet, int frame_width, int frame_height, int first_frame,
                  int frame_count, FrameGrid& grid) {
    if (frame_width == 0 && frame_height == 0) {
        frame_width = sheet.width;
        frame_height = sheet.height;
    }
    if (frame_width < 1 || frame_height < 1 || frame_count < 1 || first_frame < 0) return false;
    if (frame_width > sheet.width || frame_height > sheet.height) return false;
    grid.width = frame_width;
    grid.height = frame_height;
    grid.per_row = sheet.width / frame_width;
    grid.rows = sheet.height / frame_height;
    if (frame_count > grid.per_row * grid.rows) return false;
    grid.column = first_frame % grid.per_row;
    grid.row = first_frame / grid.per_row % grid.rows;
    return true;
}

} // namespace

int TTexture::FreeTexture() {
    pixmap.reset();
    cube_pixmap = {};
    // Textures of a closed display went with it; the device ignores their handles.
    for (const render::TextureId texture : frame_textures)
        render::DeleteTexture(texture);
    frame_textures.clear();
    // Last: the list may hold the only reference to this texture.
    tex_list.remove_if([this](const std::shared_ptr<TTexture>& t) { return t.get() == this; });
    return 0;
}

void TTexture::ForgetDeadTextures() {
    tex_list.remove_if([](const std::shared_ptr<TTexture>& tex) {
        return std::any_of(tex->frame_textures.begin(), tex->frame_textures.end(),
                           [](render::TextureId t) { return t != 0 && !render::Live(t); });
    });
}

// The texels start transparent black; callers fill them with BackBufferToTex.
std::shared_ptr<TTexture> TTexture::CreateTexture(int width, int height, int flags, int frames,
                                                  std::shared_ptr<TTexture> into) {
    if (flags & TEX_CUBE_MAP) return CreateCubeMapTexture(width, height, flags, into);
    if (!ValidStrip(width, height, frames)) return nullptr;
    auto strip = CreatePixmap(width * frames, height, PixelFormat::RGBA8888);
    if (!strip) return nullptr;
    auto tex = TargetOrNew(into);
    tex->pixmap = strip;
    tex->flags = flags;
    tex->no_frames = frames;
    tex->frame_textures.assign(frames, 0);
    for (int i = 0; i < frames; ++i)
        if (!UploadFrame(*tex, i, PixmapWindow(strip, i * width, 0, width, height))) return nullptr;
    if (!into) tex_list.push_back(tex);
    return tex;
}

std::shared_ptr<TTexture> TTexture::CreateTextureFromPixmap(const PixmapPtr& pixmap, int flags) {
    if (!pixmap || pixmap->width < 1 || pixmap->height < 1 || (flags & TEX_CUBE_MAP))
        return nullptr;
    auto prepared = PrepareImage(pixmap, flags);
    if (!prepared) return nullptr;
    auto tex = std::make_shared<TTexture>();
    tex->pixmap = prepared;
    tex->flags = flags;
    tex->no_frames = 1;
    tex->frame_textures.assign(1, 0);
    if (!UploadFrame(*tex, 0, prepared)) return nullptr;
    tex_list.push_back(tex);
    return tex;
}

std::shared_ptr<TTexture> TTexture::LoadTexture(const std::string& file, int flags,
                                                std::shared_ptr<TTexture> into) {
    return LoadAnimTexture(file, flags, 0, 0, 0, 1, into);
}

// Frames are read row by row from the sheet; past the last row they wrap to the top.
std::shared_ptr<TTexture> TTexture::LoadAnimTexture(const std::string& file, int flags,
                                                    int frame_width, int frame_height,
                                                    int first_frame, int frame_count,
                                                    std::shared_ptr<TTexture> into) {
    if (flags & TEX_CUBE_MAP) return LoadCubeMapTexture(file, flags, into);
    auto tex = TargetOrNew(into);
    auto loaded = BeginLoad(tex, file, flags);
    if (loaded != tex) return loaded;
    FrameGrid grid;
    if (!LayOutFrames(*tex->pixmap, frame_width, frame_height, first_frame, frame_count, grid)) {
        PrintError("ERROR: Texture frames do not fit the image: " + tex->file);
        return nullptr;
    }
    tex->no_frames = frame_count;
    tex->frame_textures.assign(frame_count, 0);
    for (int i = 0; i < frame_count; ++i) {
        auto window = PixmapWindow(tex->pixmap, grid.column * grid.width, grid.row * grid.height,
                                   grid.width, grid.height);
        if (!UploadFrame(*tex, i, window)) return CannotLoad(tex->file);
        if (++grid.column == grid.per_row) {
            grid.column = 0;
            grid.row = (grid.row + 1) % grid.rows;
        }
    }
    AddToList(tex);
    return tex;
}

std::shared_ptr<TTexture> TTexture::CreateCubeMapTexture(int width, int height, int flags,
                                                         std::shared_ptr<TTexture> into) {
    if (!ValidStrip(width, height, 6)) return nullptr;
    auto strip = CreatePixmap(width * 6, height, PixelFormat::RGBA8888);
    if (!strip) return nullptr;
    auto tex = TargetOrNew(into);
    tex->pixmap = strip;
    tex->flags = flags;
    if (!UploadCubeFaces(*tex, width, height)) return nullptr;
    if (!into) tex_list.push_back(tex);
    return tex;
}

std::shared_ptr<TTexture> TTexture::LoadCubeMapTexture(const std::string& file, int flags,
                                                       std::shared_ptr<TTexture> into) {
    auto tex = TargetOrNew(into);
    auto loaded = BeginLoad(tex, file, flags);
    if (loaded != tex) return loaded;
    if (tex->pixmap->width < 6) {
        PrintError("ERROR: Cube map strip is narrower than six faces: " + tex->file);
        return nullptr;
    }
    if (!UploadCubeFaces(*tex, tex->pixmap->width / 6, tex->pixmap->height))
        return CannotLoad(tex->file);
    AddToList(tex);
    return tex;
}

int TTexture::TextureBlend(int blend) {
    this->blend = blend;
    return 0;
}

int TTexture::TextureCoords(int coords) {
    this->coords = coords;
    return 0;
}

int TTexture::ScaleTexture(float u, float v) {
    u_scale = 1.0f / u;
    v_scale = 1.0f / v;
    return 0;
}

int TTexture::PositionTexture(float u, float v) {
    u_pos = -u;
    v_pos = -v;
    return 0;
}

int TTexture::RotateTexture(float angle) {
    this->angle = angle;
    return 0;
}

int TTexture::TextureWidth() const { return width; }

int TTexture::TextureHeight() const { return height; }

std::string TTexture::TextureName() const { return file_abs; }

std::shared_ptr<TTexture> TTexture::GetBrushTexture(const std::shared_ptr<TBrush>& brush,
                                                    int index) {
    if (!brush || index < 0 || index >= TBrush::max_layers) return nullptr;
    return brush->tex[index];
}

int TTexture::SetCubeFace(int face) {
    cube_face = face;
    return 0;
}

int TTexture::SetCubeMode(int mode) {
    cube_mode = mode;
    return 0;
}

// Copies the top-left width x height corner of the picture being drawn (the
// display, or the texture drawing goes to); GL's window origin is the bottom-left
// corner, hence y = picture height - height. A frame or cube face that does not
// exist is left alone. A copy into level 0 of a mipmapped texture rebuilds the
// smaller levels, which would otherwise keep the old picture.
int TTexture::BackBufferToTex(int mipmap_level, int frame) {
    Flush2D();
    if (!HasFrame(frame)) return 0;
    const int y = TRenderTarget::Height() - height;
    render::CopyPictureToTexture(FrameTexture(frame), CopyFace(), mipmap_level, 0, y, width,
                                 height);
    if (mipmap_level == 0) PictureChanged(frame);
    return 0;
}

bool TTexture::HasFrame(int frame) const {
    if (flags & TEX_CUBE_MAP) return !frame_textures.empty() && cube_face >= 0 && cube_face <= 5;
    return frame >= 0 && frame < static_cast<int>(frame_textures.size());
}

render::CubeFace TTexture::CopyFace() const {
    return flags & TEX_CUBE_MAP ? CopyFaceOf(cube_face) : render::FACE_NONE;
}

render::TextureId TTexture::FrameTexture(int frame) const {
    return frame_textures[flags & TEX_CUBE_MAP ? 0 : frame];
}

void TTexture::PictureChanged(int frame) {
    if (no_mipmaps == 0 || (flags & TEX_CUBE_MAP)) return;
    render::RebuildMipmaps(frame_textures[frame]);
}

int TTexture::CountMipmaps() const { return no_mipmaps; }

// Each level halves the sides of the one above, never below 1; levels that were
// not uploaded report 0.
int TTexture::MipmapWidth(int level) const {
    if (level < 0 || level > no_mipmaps) return 0;
    return std::max(width >> level, 1);
}

int TTexture::MipmapHeight(int level) const {
    if (level < 0 || level > no_mipmaps) return 0;
    return std::max(height >> level, 1);
}

// When the name is not found as given, its directory part (after either kind of
// slash) is dropped and the bare name is looked for in the current directory. A
// name that is there but no file to read (a folder, a device) is refused as it is;
// an empty file is left for the decoder to name.
int TTexture::FileFind(std::string& file) {
    const std::string given = file;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const FileProblem problem = CheckFile(file);
        if (problem == FileProblem::Readable || problem == FileProblem::Empty) return 1;
        if (problem != FileProblem::NotFound) {
            ReportFileProblem(file, Wording(problem));
            return 0;
        }
        file = file.substr(file.rfind('\\') + 1);
        file = file.substr(file.rfind('/') + 1);
    }
    PrintError("ERROR: Cannot find texture: " + file +
               (file == given ? std::string() : " (given as " + given + ")"));
    return 0;
}

// Names with a drive letter or a leading slash are already absolute.
std::string TTexture::FileAbs(const std::string& file) {
    std::string path = file;
    const bool absolute = path.find(':') != std::string::npos || path.starts_with('/');
    if (!absolute) path = CurrentDir() + "/" + path;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::shared_ptr<TTexture> TTexture::TexInList() const {
    for (const auto& tex : tex_list) {
        if (tex->file == file && tex->flags == flags && tex->blend == blend &&
            tex->u_scale == u_scale && tex->v_scale == v_scale && tex->u_pos == u_pos &&
            tex->v_pos == v_pos && tex->angle == angle)
            return tex;
    }
    return nullptr;
}

// Filter texts match as case-sensitive substrings; the empty text matches every name.
void TTexture::FilterFlags() {
    for (const auto& filter : TTextureFilter::filter_list)
        if (file.find(filter->text) != std::string::npos) flags |= filter->flags;
}

PixmapPtr TTexture::AdjustPixmap(const PixmapPtr& pixmap) {
    if (!pixmap) return nullptr;
    const int width = Pow2Size(pixmap->width);
    const int height = Pow2Size(pixmap->height);
    if (width == pixmap->width && height == pixmap->height) return pixmap;
    return ResizePixmap(pixmap, width, height);
}

// The smallest power of two not below n, at least 1 (and at most 2^30).
int TTexture::Pow2Size(int n) {
    int size = 1;
    while (size < n && size < (1 << 30))
        size *= 2;
    return size;
}

// Alpha becomes the integer mean of red, green and blue; colours are unchanged.
// Works in place on 32-bit RGBA pixels; other formats are converted first.
PixmapPtr TTexture::ApplyAlpha(const PixmapPtr& pixmap) {
    PixmapPtr image = pixmap;
    if (image && image->format != PixelFormat::RGBA8888)
        image = ConvertPixmap(image, PixelFormat::RGBA8888);
    if (!image) return nullptr;
    for (int y = 0; y < image->height; ++y) {
        uint8_t* pixel = image->PixelPtr(0, y);
        for (int x = 0; x < image->width; ++x, pixel += 4)
            pixel[3] = static_cast<uint8_t>((pixel[0] + pixel[1] + pixel[2]) / 3);
    }
    return image;
}
