// The 2D image layer: images are packed per image into texture pages when loaded
// while the display is open (else at their first draw), then every draw is one
// quad placed by the persistent draw state, or a copy of the texels where the quad
// would show each on a pixel of its own. Quads are held back and sent together to
// the render device, in the order they were drawn, until the texture page or the
// blend mode changes or something else draws (Flush2D). Pages of a display that
// closed are made again at the image's next draw.
#include "image2d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "default_font.h"
#include "display.h"
#include "filesystem.h"
#include "font.h"
#include "render/device.h"

namespace {
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr int kFontPixelHeight = 14;

struct DrawState {
    float red = 1, green = 1, blue = 1, alpha = 1;
    float cos_rotation = 1, sin_rotation = 0;
    float scale_x = 1, scale_y = 1;
    int blend = SOLIDBLEND;
    int view_width = 0, view_height = 0;
};

DrawState state;

// Quads held back: all from one texture page (or none), each vertex with its own
// position, texture coordinates and colour.
struct QuadBatch {
    render::TextureId texture = 0;
    int quads = 0;
    std::vector<render::Vertex2D> vertices;
};

QuadBatch batch;

// The engine's own font, loaded at the first text drawn or measured.
TFont* DefaultFont() {
    static bool tried = false;
    static std::unique_ptr<TFont> font;
    if (tried) return font.get();
    tried = true;
    font = TFont::LoadFromMemory(DefaultFontFile(), kFontPixelHeight);
    if (!font) std::fprintf(stderr, "Cannot load the built-in font; text will not be drawn\n");
    return font.get();
}

FontPtr chosen_font; // SetFont's; none for the default

TFont* CurrentFont() { return chosen_font ? chosen_font.get() : DefaultFont(); }

void ApplyBlend(int mode) {
    Flush2D();
    render::Set2DBlend(mode);
}

bool BlendsOrTestsAlpha(int mode) {
    return mode >= MASKBLEND && mode <= SHADEBLEND && mode != SOLIDBLEND;
}

// Places points given in pixels relative to an origin: scaled, then rotated
// (clockwise on screen for positive angles, as y points down), then moved there.
struct Placement {
    float x, y;
    float xx = state.scale_x * state.cos_rotation, xy = -state.scale_y * state.sin_rotation;
    float yx = state.scale_x * state.sin_rotation, yy = state.scale_y * state.cos_rotation;

    float X(float px, float py) const { return x + xx * px + xy * py; }
    float Y(float px, float py) const { return y + yx * px + yy * py; }
};

// The four corners of a quad, in drawing order, in the current colour.
void AddQuad(std::vector<render::Vertex2D>& out, const Placement& at, float x0, float y0, float x1,
             float y1, float u0, float v0, float u1, float v1) {
    const auto vertex = [&](float px, float py, float u, float v) {
        out.push_back(
            {at.X(px, py), at.Y(px, py), u, v, state.red, state.green, state.blue, state.alpha});
    };
    vertex(x0, y0, u0, v0);
    vertex(x1, y0, u1, v0);
    vertex(x1, y1, u1, v1);
    vertex(x0, y1, u0, v1);
}

// Adds a quad, in the current colour, to the batch, which is sent first when it
// holds quads of another texture page.
void BatchQuad(render::TextureId texture, const Placement& at, float x0, float y0, float x1,
               float y1, float u0, float v0, float u1, float v1) {
    if (batch.quads > 0 && batch.texture != texture) Flush2D();
    batch.texture = texture;
    batch.quads += 1;
    AddQuad(batch.vertices, at, x0, y0, x1, y1, u0, v0, u1, v1);
}

// Modes in which a fragment of alpha 0 leaves the picture as it is.
bool AlphaZeroHides() {
    return state.blend == ALPHABLEND || state.blend == LIGHTBLEND || state.blend == MASKBLEND;
}

// A quad changes no pixel when it lies wholly outside the view (no pixel centre
// inside), or when its alpha is 0 in a mode where alpha 0 leaves the picture as it
// is. Such quads are not sent at all.
bool ChangesNothing(const Placement& at, float x0, float y0, float x1, float y1) {
    if (state.alpha <= 0.0f && AlphaZeroHides()) return true;
    if (state.view_width <= 0 || state.view_height <= 0) return false;
    const float xs[4] = {at.X(x0, y0), at.X(x1, y0), at.X(x1, y1), at.X(x0, y1)};
    const float ys[4] = {at.Y(x0, y0), at.Y(x1, y0), at.Y(x1, y1), at.Y(x0, y1)};
    const auto [left, right] = std::minmax_element(xs, xs + 4);
    const auto [top, bottom] = std::minmax_element(ys, ys + 4);
    return *right <= 0 || *bottom <= 0 || *left >= static_cast<float>(state.view_width) ||
           *top >= static_cast<float>(state.view_height);
}

// ---- Copies ----

// Where a draw would put each texel of a cell on a pixel of its own (solid, white,
// unrotated, at scale 1 or mirrored upright, corners on whole pixels), the texels
// are copied instead: the same pixels, with no texturing or filtering to work out.
bool DrawsAsCopy(const TImage& image, const Placement& at, float x0, float y0) {
    if (state.blend != SOLIDBLEND || !render::CopiesAvailable()) return false;
    if (state.red != 1 || state.green != 1 || state.blue != 1 || state.alpha != 1) return false;
    if (image.flags & MIPMAPPEDIMAGE) return false;
    if (state.cos_rotation != 1 || state.sin_rotation != 0 || state.scale_x != 1) return false;
    if (state.scale_y != 1 && state.scale_y != -1) return false;
    const float x = at.X(x0, y0), y = at.Y(x0, y0);
    return x == std::floor(x) && y == std::floor(y) && state.view_height > 0;
}

// Copies the cell's texels to the quad's pixels.
void CopyCell(const TImage& image, const TImageCell& cell, const Placement& at, float x0, float y0,
              float x1, float y1) {
    Flush2D(); // quads drawn before stay under the copy
    render::Copy2DCell(image.pages[cell.page], cell.x, cell.y, image.width, image.height,
                       static_cast<int>(at.X(x0, y0)), static_cast<int>(at.Y(x0, y0)),
                       static_cast<int>(at.X(x1, y1)), static_cast<int>(at.Y(x1, y1)),
                       state.view_height);
}

std::string BatchLabel() {
    char label[96];
    std::snprintf(label, sizeof label, "2D quads, %s, blend %d",
                  batch.texture ? "textured" : "untextured", state.blend);
    return label;
}

// The glyphs' quads placed at `at`, for the device (the colour is given with them),
// in a buffer kept from one text to the next.
const std::vector<render::Vertex2D>& GlyphVertices(const Placement& at,
                                                   const std::vector<TGlyphQuad>& glyphs) {
    static std::vector<render::Vertex2D> vertices;
    vertices.clear();
    for (const TGlyphQuad& g : glyphs)
        AddQuad(vertices, at, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1);
    return vertices;
}

// ---- Texture pages ----

struct PagePlan {
    int columns = 0, width = 0, height = 0;
};

// The grid for count slots whose power-of-two texture has the least area.
PagePlan PlanPage(int count, int slot_width, int slot_height, int max_size) {
    PagePlan best;
    long long best_area = 0;
    const int max_columns = std::min(count, max_size / slot_width);
    for (int columns = 1; columns <= max_columns; ++columns) {
        const int rows = (count + columns - 1) / columns;
        if (static_cast<long long>(rows) * slot_height > max_size) continue;
        const int width = render::PowerOfTwoAtLeast(columns * slot_width);
        const int height = render::PowerOfTwoAtLeast(rows * slot_height);
        const long long area = static_cast<long long>(width) * height;
        if (best.columns == 0 || area < best_area ||
            (area == best_area && std::max(width, height) < std::max(best.width, best.height))) {
            best = {columns, width, height};
            best_area = area;
        }
    }
    return best;
}

bool AllTransparent(const TPixmap& cell) {
    for (int y = 0; y < cell.height; ++y) {
        const uint8_t* pixel = cell.PixelPtr(0, y);
        for (int x = 0; x < cell.width; ++x, pixel += 4)
            if (pixel[3] != 0) return false;
    }
    return true;
}

// Copies a cell into its slot, one texel in from the corner, and repeats its
// outermost texels into the border around it.
void CopyCellWithBorder(const TPixmap& cell, TPixmap& page, int slot_x, int slot_y) {
    const size_t row_bytes = static_cast<size_t>(cell.width) * 4;
    for (int y = -1; y <= cell.height; ++y) {
        const uint8_t* in = cell.PixelPtr(0, std::clamp(y, 0, cell.height - 1));
        uint8_t* out = page.PixelPtr(slot_x, slot_y + 1 + y);
        std::memcpy(out, in, 4);
        std::memcpy(out + 4, in, row_bytes);
        std::memcpy(out + 4 + row_bytes, in + row_bytes - 4, 4);
    }
}

void UploadPage(TImage& image, int first, int count, const PagePlan& plan) {
    PixmapPtr page = CreatePixmap(plan.width, plan.height, PixelFormat::RGBA8888);
    if (!page) return;
    const int slot_width = image.width + 2, slot_height = image.height + 2;
    const int page_index = static_cast<int>(image.pages.size());
    const bool mipmapped = (image.flags & MIPMAPPEDIMAGE) != 0;
    for (int i = 0; i < count; ++i) {
        const int slot_x = i % plan.columns * slot_width;
        const int slot_y = i / plan.columns * slot_height;
        CopyCellWithBorder(*image.frames[first + i], *page, slot_x, slot_y);
        const float texel_u = 1.0f / static_cast<float>(plan.width);
        const float texel_v = 1.0f / static_cast<float>(plan.height);
        image.cells[first + i] = {page_index,
                                  slot_x + 1,
                                  slot_y + 1,
                                  static_cast<float>(slot_x + 1) * texel_u,
                                  static_cast<float>(slot_y + 1) * texel_v,
                                  static_cast<float>(slot_x + 1 + image.width) * texel_u,
                                  static_cast<float>(slot_y + 1 + image.height) * texel_v,
                                  !mipmapped && AllTransparent(*image.frames[first + i])};
    }
    image.pages.push_back(
        render::CreateImageTexture(*page, (image.flags & FILTEREDIMAGE) != 0, mipmapped));
}

// Frames that do not fit in a texture of the largest size keep page -1 and are not drawn.
void UploadImage(TImage& image) {
    const int frame_count = static_cast<int>(image.frames.size());
    image.cells.assign(frame_count, TImageCell{});
    image.pages.clear();
    const int max_size = render::MaxTextureSize();
    const int slot_width = image.width + 2, slot_height = image.height + 2;
    const int per_page = (max_size / slot_width) * (max_size / slot_height);
    if (per_page == 0) return;
    for (int first = 0; first < frame_count; first += per_page) {
        const int count = std::min(per_page, frame_count - first);
        UploadPage(image, first, count, PlanPage(count, slot_width, slot_height, max_size));
    }
}

// ---- Images ----

int EffectiveFlags(int flags) { return flags == -1 ? FILTEREDIMAGE : flags; }

PixmapPtr PrepareRgba(const PixmapPtr& pixmap, int flags) {
    if (flags & MASKEDIMAGE) return MaskPixmap(pixmap, 0, 0, 0);
    return ConvertPixmap(pixmap, PixelFormat::RGBA8888);
}

// Cells are taken in rows from the top left: cell k is at column k mod (cells per
// row), row k div (cells per row); the image's frames are cells first..first+count-1.
ImagePtr ImageFromCells(const PixmapPtr& source, int cell_width, int cell_height, int first,
                        int count, int flags) {
    if (!source || cell_width <= 0 || cell_height <= 0 || first < 0 || count < 1) return nullptr;
    const int per_row = source->width / cell_width;
    const int rows = source->height / cell_height;
    if (per_row == 0 || rows == 0 || first > per_row * rows - count) return nullptr;
    const int effective = EffectiveFlags(flags);
    PixmapPtr rgba = PrepareRgba(source, effective);
    if (!rgba) return nullptr;
    auto image = std::make_shared<TImage>();
    image->width = cell_width;
    image->height = cell_height;
    image->flags = effective;
    for (int k = first; k < first + count; ++k)
        image->frames.push_back(PixmapWindow(rgba, k % per_row * cell_width,
                                             k / per_row * cell_height, cell_width, cell_height));
    // Packed now, while loading, rather than at the first draw in the middle of a frame.
    if (GraphicsOpen()) UploadImage(*image);
    return image;
}

// Why drawing is refused now (empty when it is not), and the calls already told.
std::string drawing_refused;
std::vector<std::string> refusals_reported;

// Drawing while OpenGL holds someone else's state would draw nothing and upset
// theirs, so the call is refused, saying so once for each call.
bool MayDraw(const char* call) {
    if (drawing_refused.empty()) return true;
    if (std::find(refusals_reported.begin(), refusals_reported.end(), call) ==
        refusals_reported.end()) {
        refusals_reported.emplace_back(call);
        std::fprintf(stderr, "%s %s: nothing drawn\n", call, drawing_refused.c_str());
    }
    return false;
}
} // namespace

void Refuse2DDrawing(const std::string& reason) { drawing_refused = reason; }

// Pages of a closed display are dead handles, which the device ignores.
TImage::~TImage() {
    for (render::TextureId page : pages)
        render::DeleteTexture(page);
}

ImagePtr LoadImage(const std::string& path, int flags) {
    PixmapPtr pixmap = LoadPixmap(path);
    if (!pixmap) return nullptr;
    return ImageFromCells(pixmap, pixmap->width, pixmap->height, 0, 1, flags);
}

ImagePtr LoadAnimImage(const std::string& path, int cell_width, int cell_height, int first_cell,
                       int count, int flags) {
    return ImageFromCells(LoadPixmap(path), cell_width, cell_height, first_cell, count, flags);
}

ImagePtr CreateImageFromPixmap(const PixmapPtr& pixmap, int flags) {
    if (!pixmap) return nullptr;
    return ImageFromCells(pixmap, pixmap->width, pixmap->height, 0, 1, flags);
}

void SetImageHandle(const ImagePtr& image, float x, float y) {
    if (!image) return;
    image->handle_x = x;
    image->handle_y = y;
}

void MidHandleImage(const ImagePtr& image) {
    if (image) SetImageHandle(image, image->width / 2.0f, image->height / 2.0f);
}

int ImageWidth(const ImagePtr& image) { return image ? image->width : 0; }

int ImageHeight(const ImagePtr& image) { return image ? image->height : 0; }

void DrawImage(const ImagePtr& image, float x, float y, int frame) {
    if (!MayDraw("DrawImage")) return;
    if (!image || frame < 0 || frame >= static_cast<int>(image->frames.size())) return;
    const bool pages_gone = !image->pages.empty() && !render::Live(image->pages.front());
    if (image->cells.empty() || pages_gone) {
        if (!GraphicsOpen()) return;
        UploadImage(*image);
    }
    const TImageCell& cell = image->cells[frame];
    if (cell.page < 0 || (cell.clear && AlphaZeroHides())) return;
    const Placement at{x, y};
    const float left = -image->handle_x, top = -image->handle_y;
    const float right = left + static_cast<float>(image->width);
    const float bottom = top + static_cast<float>(image->height);
    if (ChangesNothing(at, left, top, right, bottom)) return;
    if (DrawsAsCopy(*image, at, left, top)) {
        CopyCell(*image, cell, at, left, top, right, bottom);
        return;
    }
    BatchQuad(image->pages[cell.page], at, left, top, right, bottom, cell.u0, cell.v0, cell.u1,
              cell.v1);
}

void DrawRect(float x, float y, float width, float height) {
    if (!MayDraw("DrawRect")) return;
    const Placement at{x, y};
    if (ChangesNothing(at, 0, 0, width, height)) return;
    BatchQuad(0, at, 0, 0, width, height, 0, 0, 0, 0);
}

void Flush2D() {
    if (batch.quads == 0) return;
    // Taken first: counting the draw's fragments flushes too.
    const int quads = std::exchange(batch.quads, 0);
    if (render::CountingEachDraw()) {
        const std::string label = BatchLabel();
        render::Draw2DQuads(batch.texture, batch.vertices.data(), quads, &label);
    } else {
        render::Draw2DQuads(batch.texture, batch.vertices.data(), quads);
    }
    batch.vertices.clear();
}

void DrawText(const std::string& text, float x, float y) {
    if (!MayDraw("DrawText")) return;
    TFont* font = CurrentFont();
    if (!font || text.empty() || !GraphicsOpen()) return;
    Flush2D();
    // Without blending or an alpha test glyphs would show as solid boxes, so
    // solid-mode text drops its transparent texels.
    const bool test_alpha_here = !BlendsOrTestsAlpha(state.blend);
    const float colour[4] = {state.red, state.green, state.blue, state.alpha};
    const auto& vertices = GlyphVertices(Placement{x, y}, font->Layout(text));
    render::Draw2DGlyphs(font->Texture(), colour, test_alpha_here, vertices.data(),
                         static_cast<int>(vertices.size() / 4));
}

int TextWidth(const std::string& text) {
    TFont* font = CurrentFont();
    return font ? font->Width(text) : 0;
}

int TextHeight(const std::string&) {
    TFont* font = CurrentFont();
    return font ? font->Height() : 0;
}

void SetColor(int r, int g, int b) {
    state.red = static_cast<float>(r) / 255.0f;
    state.green = static_cast<float>(g) / 255.0f;
    state.blue = static_cast<float>(b) / 255.0f;
}

void SetAlpha(float alpha) { state.alpha = alpha; }

void SetRotation(float degrees) {
    state.cos_rotation = std::cos(degrees * kDegreesToRadians);
    state.sin_rotation = std::sin(degrees * kDegreesToRadians);
}

void SetScale(float x, float y) {
    state.scale_x = x;
    state.scale_y = y;
}

void SetBlend(int mode) {
    if (mode == state.blend) return;
    Flush2D(); // the held-back quads keep the mode they were drawn with
    state.blend = mode;
    ApplyBlend(mode);
}

int GetBlend() { return state.blend; }

void Set2DView(int width, int height) {
    Flush2D();
    state.view_width = width;
    state.view_height = height;
    render::Set2DView(width, height);
}

void Forget2DContextObjects() { batch = QuadBatch{}; }

void Init2DState(int width, int height) {
    drawing_refused.clear();
    Flush2D();
    state.view_width = width;
    state.view_height = height;
    render::Init2D(width, height, state.blend);
}

namespace {
void DrawOverlayText(const std::string& text, int x, int y, bool over_3d) {
    Flush2D();
    TFont* font = DefaultFont();
    if (!font || !GraphicsOpen()) return;
    const auto& vertices = GlyphVertices(
        Placement{static_cast<float>(x), static_cast<float>(y), 1, 0, 0, 1}, font->Layout(text));
    render::DrawOverlayText({font->Texture(), vertices.data(),
                             static_cast<int>(vertices.size() / 4), state.view_width,
                             state.view_height, over_3d});
}
} // namespace

void GLDrawText(const std::string& text, int x, int y) { DrawOverlayText(text, x, y, false); }

void DrawTextOver3D(const std::string& text, int x, int y) { DrawOverlayText(text, x, y, true); }

// A name that is no file is a family name, which fontconfig finds among the
// installed fonts.
FontPtr LoadFont(const std::string& path, int pixel_height) {
    if (pixel_height < 1 || pixel_height > 256) {
        ReportFileProblem(path, "LoadFont size " + std::to_string(pixel_height) +
                                    " is not 1..256 pixels");
        return nullptr;
    }
    const std::string family_file = FileExists(path) ? "" : FontFileOfFamily(path);
    const std::string& file = family_file.empty() ? path : family_file;
    if (const FileProblem problem = CheckFile(file); problem != FileProblem::Readable) {
        const bool unknown = problem == FileProblem::NotFound;
        ReportFileProblem(path, unknown ? "neither a font file nor an installed font family"
                                        : Wording(problem));
        return nullptr;
    }
    FontPtr font = TFont::Load(file, pixel_height);
    if (!font) ReportFileProblem(path, "not a font FreeType can read, or damaged");
    return font;
}

void SetFont(const FontPtr& font) {
    Flush2D(); // held-back glyphs use the old font's texture
    chosen_font = font;
}
