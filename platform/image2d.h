// The 2D image layer: textured quads drawn with a persistent draw state
// (colour, alpha, blend, rotation, scale) in window pixels, origin top left.
// Drawing expects the layer's own state on the render device, which Graphics()
// sets up and the engine's 2D bracket brings back.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "pixmap.h"
#include "render/device.h"

// Blend modes of SetBlend.
constexpr int MASKBLEND = 1;  // no blending, alpha test passes alpha >= 0.5
constexpr int SOLIDBLEND = 2; // no blending, no alpha test
constexpr int ALPHABLEND = 3; // source alpha, one minus source alpha
constexpr int LIGHTBLEND = 4; // source alpha, one
constexpr int SHADEBLEND = 5; // destination colour, zero

// Image flags.
constexpr int MASKEDIMAGE = 1;   // black pixels transparent
constexpr int FILTEREDIMAGE = 4; // bilinear filtering
constexpr int MIPMAPPEDIMAGE = 8;

// Where one frame sits among its image's textures.
struct TImageCell {
    int page = -1;    // texture in pages; -1 when the frame cannot be drawn
    int x = 0, y = 0; // its top-left texel in the page, for copying it whole
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool clear = false; // every texel has alpha 0, and no mipmap mixes in a neighbour
};

struct TImage {
    int width = 0, height = 0; // one cell
    float handle_x = 0, handle_y = 0;
    int flags = 0;
    std::vector<PixmapPtr> frames; // one RGBA pixmap per cell
    // All cells share one texture (more only past the size limit), so drawing
    // frame after frame binds nothing new. Each cell is bordered by one texel copied
    // from its own edge, so filtering never reaches a neighbour. Made at loading
    // while the display is open, else at the first draw (again after the display
    // that held them closed).
    std::vector<render::TextureId> pages;
    std::vector<TImageCell> cells; // one per frame once uploaded

    TImage() = default;
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;
    ~TImage(); // deletes the textures
};
using ImagePtr = std::shared_ptr<TImage>;

ImagePtr LoadImage(const std::string& path, int flags); // none on failure
ImagePtr LoadAnimImage(const std::string& path, int cell_width, int cell_height, int first_cell,
                       int count, int flags); // cells in row order
ImagePtr CreateImageFromPixmap(const PixmapPtr& pixmap, int flags);
void SetImageHandle(const ImagePtr& image, float x, float y);
void MidHandleImage(const ImagePtr& image);
int ImageWidth(const ImagePtr& image);
int ImageHeight(const ImagePtr& image);
void DrawImage(const ImagePtr& image, float x, float y, int frame);
void DrawRect(float x, float y, float width, float height);
void DrawText(const std::string& text, float x, float y); // in the font SetFont chose
// Fonts for DrawText, TextWidth and TextHeight. The default is built into the
// engine, DejaVu Sans Mono 14 pixels high, the same on every machine. LoadFont
// takes a font file, or a family name fontconfig finds among the installed fonts.
class TFont;
using FontPtr = std::shared_ptr<TFont>;
FontPtr LoadFont(const std::string& path, int pixel_height); // none, and a line, on failure
void SetFont(const FontPtr& font);                           // none: the default font
// Sends the quads the layer holds back. Called before anything else draws, reads the
// picture or changes the drawing target (the engine's 2D bracket, the flip).
void Flush2D();
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

void SetColor(int r, int g, int b);
void SetAlpha(float alpha);
void SetRotation(float degrees);
void SetScale(float x, float y);
void SetBlend(int mode);
int GetBlend();

// Maps the layer's pixels onto a picture of width x height (the display, or a
// texture being drawn into): viewport and orthographic matrices.
void Set2DView(int width, int height);
// Puts the render device into the layer's state for a viewport of width x height:
// orthographic pixels, no depth, lighting, fog or culling. Called by Graphics().
void Init2DState(int width, int height);
// While reason is not empty, DrawImage, DrawRect and DrawText draw nothing and say
// "CALL reason" once on standard error: the device then holds another user's state.
// Graphics() allows drawing again.
void Refuse2DDrawing(const std::string& reason);
// The display's context is gone, and with it the layer's own GL objects.
void Forget2DContextObjects();
// Draws white text with the built-in font at window pixels over whatever state is
// live, setting up and taking down its own projection; leaves texturing on.
// Nothing is drawn without a display or a font.
void GLDrawText(const std::string& text, int x, int y);
// The same over the engine's 3D state: blended, and afterwards lit with blending
// and texturing off.
void DrawTextOver3D(const std::string& text, int x, int y);
