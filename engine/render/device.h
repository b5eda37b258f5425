// The render device: the only code that talks to the GPU.
//
// The scene graph, the meshes and the 2D layer describe what to draw as plain
// data (a pass, draw items, 2D quads) and hand it here; nothing outside
// engine/render/ includes an OpenGL header (render/gl_api.h is that one place).
//
// The device owns every GPU object. Callers hold small integer handles
// (TextureId, BuffersId; 0 means none) that are never reused, so a handle made
// in one display context can never name an object of the next: when the display
// closes, CloseContext forgets every object and the old handles turn dead
// (Live() says so); their owners make new ones when they need them.
//
// One back end runs at a time, chosen once when the context opens from the kind
// of context the display opened (see back_end.h for what each supports). Each
// call below goes to the chosen back end once per call (per draw item, per pass,
// per batch of 2D quads), never per vertex.
//
// The per-frame path, top to bottom:
//   BeginPass (one per camera: viewport, scissor, clear, projection, view, fog)
//   SetLight x lights
//   BeginMesh, DrawSurface x surfaces, EndMesh   (per mesh, in drawing order)
//   ... then the 2D layer: Set2DView, Set2DBlend, Draw2DQuads / Copy2DCell / Draw2DGlyphs
// and around it render-target switches, back-buffer copies and the accumulation
// passes of anti-aliasing.
//
// Numbers that mirror the command set (blend modes, fx bits, texture flags) carry
// the same values as the public page, so callers pass them through unchanged.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TPixmap;

namespace render {

// ---- Handles ----------------------------------------------------------------

using TextureId = std::uint32_t; // a 2D texture or a cube map; 0: none
using BuffersId = std::uint32_t; // the six GPU buffers of one surface; 0: none

// ---- Context ----------------------------------------------------------------

// The kind of context the display opened. It chooses the back end once: a
// compatibility context draws with the fixed-function pipeline, a core or ES one
// with shaders.
enum class Profile { Compatibility, Core, ES };
enum class BackEndKind { FixedFunction, Shaders };

// After the window system has made a context of that profile current: loads the
// entry points (once per process), reads what the driver offers and starts
// counting handles for this context.
void OpenContext(Profile profile);
// The context is gone (or about to be): every object it held is forgotten, not
// deleted, and every handle made so far is dead.
void CloseContext();
bool ContextOpen();
bool Live(TextureId texture); // made in the current context and not deleted
bool LiveBuffers(BuffersId buffers);

// What the device and its context offer, read when the context opens.
struct DeviceInfo {
    BackEndKind back_end = BackEndKind::FixedFunction;
    Profile profile = Profile::Compatibility;
    std::string vendor, renderer, version, shading_language;
    std::string extensions;
    int max_texture_units = 0; // fixed-function units a brush's layers may use (1..8)
    int max_texture_size = 0;
    int max_lights = 0;
    bool buffers = false;           // vertex/index buffer objects
    bool framebuffers = false;      // drawing into textures
    bool blit = false;              // copying between framebuffers
    bool display_alpha = false;     // the display keeps an alpha channel
    bool accumulation = false;      // an accumulation buffer for anti-aliasing
    bool fragment_counting = false; // fragment statistics queries
};
const DeviceInfo& Info();

// ---- Textures ---------------------------------------------------------------

enum class TextureShape { Flat, Cube };
// Faces of a cube map, numbered as the public page's CubeFace (by position in a
// cube-map strip); Flat textures use FACE_NONE.
enum CubeFace : int {
    FACE_NONE = -1,
    FACE_LEFT = 0, // -x
    FACE_FORWARD,  // +z
    FACE_RIGHT,    // +x
    FACE_BACK,     // -z
    FACE_UP,       // +y
    FACE_DOWN,     // -y
};

TextureId CreateTexture(TextureShape shape);
// Level `level` (of one face of a cube) from 32-bit RGBA pixels, as stored (row pitch kept).
void UploadTextureLevel(TextureId texture, CubeFace face, int level, const TPixmap& rgba);
// Rebuilds levels 1.. of a flat texture from level 0, where the driver can.
void RebuildMipmaps(TextureId texture);
// Copies width x height pixels at (x, y) (bottom-left origin) of the picture being
// drawn into a level of the texture (or of one cube face).
void CopyPictureToTexture(TextureId texture, CubeFace face, int level, int x, int y, int width,
                          int height);
void DeleteTexture(TextureId texture); // a dead or 0 handle is ignored
// A texture for the 2D layer: clamped edges, bilinear when filtered (else nearest),
// its mipmaps built on upload when mipmapped.
TextureId CreateImageTexture(const TPixmap& rgba, bool filtered, bool mipmapped);
int MaxTextureSize();
// The smallest power of two not below n (1 for n <= 1): the sides of the textures
// the 2D layer and its fonts make, which every driver takes.
int PowerOfTwoAtLeast(int n);

// ---- Surface buffers ----------------------------------------------------------

// Slots of a surface's buffers.
enum BufferSlot : int {
    SLOT_COORDS = 0,
    SLOT_TEX_COORDS0 = 1,
    SLOT_TEX_COORDS1 = 2,
    SLOT_NORMALS = 3,
    SLOT_COLORS = 4,
    SLOT_TRIS = 5, // 16-bit indices
    SLOT_COUNT = 6,
};
bool BuffersAvailable(); // the driver offers buffer objects
BuffersId CreateBuffers();
void FillBuffer(BuffersId buffers, BufferSlot slot, const void* data, std::size_t bytes);
void DeleteBuffers(BuffersId buffers); // a dead or 0 handle is ignored

// ---- Engine state around the world and the 2D layer -----------------------------

// The 3D state over the 2D layer's: SaveState keeps the layer's whole state aside,
// Set3DState puts the engine's in place (texturing off until a surface turns it
// on), RestoreState brings the layer's back.
void SaveState();
void RestoreState();
void Set3DState();
void SetWireframe(bool on);

// ---- A camera pass -----------------------------------------------------------

enum Projection : int { PROJ_NONE = 0, PROJ_PERSPECTIVE = 1, PROJ_ORTHOGRAPHIC = 2 };

struct Fog {
    bool on = false; // linear fog from start to end
    float start = 0, end = 0;
    float red = 0, green = 0, blue = 0;
};

struct Pass {
    int viewport[4];              // x, y (bottom-left origin), width, height
    int scissor[4];               // the same, inside the viewport
    float clear_colour[3];        // 0..1
    bool clear_colour_on = false; // clears inside the scissor box
    bool clear_depth_on = false;
    Projection projection = PROJ_PERSPECTIVE;
    // The view volume at the near plane (already moved by the sub-pixel jitter),
    // as glFrustum / glOrtho take it; ProjectionMatrix gives the matrix.
    float left = 0, right = 0, bottom = 0, top = 0, near_dist = 0, far_dist = 0;
    float view[16];   // world to eye, column-major
    float ambient[3]; // ambient light, 0..1
    Fog fog;
};

// The matrices and viewport a pass ended up with, for projecting points.
struct PassMatrices {
    double modelview[16];
    double projection[16];
    int viewport[4];
};

void BeginPass(const Pass& pass, PassMatrices& matrices);
// Column-major projection matrix of a pass (identity for PROJ_NONE).
void ProjectionMatrix(const Pass& pass, float out[16]);

// Lights: eight slots. A slot is claimed when a light is made (specular white;
// a point or spot light's constant attenuation 0, a spot's exponent 10) and
// released when it is freed; each pass then sets every light into its slot.
constexpr int max_lights = 8;
enum LightType : int { LIGHT_DIRECTIONAL = 1, LIGHT_POINT = 2, LIGHT_SPOT = 3 };
void ClaimLightSlot(int slot, int light_type);
void ReleaseLightSlot(int slot);

struct Light {
    int slot = 0;
    bool hidden = false; // the slot is switched off for this pass
    int type =
        LIGHT_DIRECTIONAL; // 1 (and below) directional along +z of its matrix, 2 point, 3 spot
    float red = 1, green = 1, blue = 1;
    float linear_attenuation = 0; // point and spot
    float cutoff = 45;            // spot: half the outer cone angle, degrees
    float matrix[16];             // light to world, column-major
};
void SetLight(const Light& light);

// Projects a world point (engine's stored z) through a pass's matrices to window
// coordinates; false for a point in the eye plane.
bool ProjectPoint(const PassMatrices& m, double x, double y, double z, double out[3]);
bool UnprojectPoint(const PassMatrices& m, double wx, double wy, double wz, double out[3]);

// ---- Mesh draw items -------------------------------------------------------------

// Values as on the public page.
enum SurfaceBlend : int { BLEND_UNSET = 0, BLEND_ALPHA = 1, BLEND_MULTIPLY = 2, BLEND_ADD = 3 };
enum SurfaceFx : int {
    FX_FULLBRIGHT = 1,
    FX_VERTEX_COLORS = 2,
    FX_FLAT_SHADED = 4,
    FX_NO_FOG = 8,
    FX_NO_CULLING = 16,
};
enum TextureFlag : int {
    TEX_MASKED = 4,
    TEX_MIPMAPPED = 8,
    TEX_CLAMP_U = 16,
    TEX_CLAMP_V = 32,
    TEX_SPHERE_MAP = 64,
    TEX_CUBE_MAP = 128,
};
enum TextureBlend : int {
    TEXBLEND_OFF = 0,
    TEXBLEND_REPLACE = 1,
    TEXBLEND_MODULATE = 2, // also any unknown value
    TEXBLEND_ADD = 3,
    TEXBLEND_DOT3 = 4,
    TEXBLEND_MODULATE2 = 5,
};

// One texture layer of a draw item. texture 0 (or a dead handle) leaves the layer off.
struct TextureLayer {
    TextureId texture = 0; // the frame drawn, already chosen
    int flags = 0;         // TextureFlag bits
    int blend = TEXBLEND_MODULATE;
    int coords = 0;    // 0: coordinate set 0, anything else set 1
    int cube_mode = 1; // 1 reflection vectors, 2 normal vectors, others keep the last
    // The layer's 2D transform: translated, rotated (degrees), then scaled.
    float u_pos = 0, v_pos = 0, angle = 0, u_scale = 1, v_scale = 1;
};

// Where a surface's vertices come from: its buffers (positions possibly from a
// deformed copy's buffers), or arrays in memory.
struct VertexSource {
    bool from_buffers = false;
    BuffersId buffers = 0;         // normals, colours, coordinates, indices
    BuffersId coords_buffers = 0;  // positions
    const float* coords = nullptr; // x, y, -z per vertex
    const float* normals = nullptr;
    const float* colors = nullptr; // r, g, b, a
    const float* tex_coords0 = nullptr;
    const float* tex_coords1 = nullptr;
    const std::uint16_t* tris = nullptr;
};

struct DrawItem {
    VertexSource vertices;
    int triangles = 0;
    float red = 1, green = 1, blue = 1, alpha = 1, shine = 0; // the combined brush
    int blend = BLEND_UNSET;
    int fx = 0;               // SurfaceFx bits
    bool transparent = false; // blended, without depth writes
    int layer_count = 0;      // layers[0 .. layer_count) are looked at
    TextureLayer layers[8];
    const float* model = nullptr; // 16 floats, column-major: object to world
    // Named only while CountingEachDraw(): what the draw was, for the profile.
    const std::string* label = nullptr;
};

// Texture layers a draw item can use at once (1..8).
int TextureUnits();
void BeginMesh(bool depth_tested); // depth test and writes for the mesh's surfaces
void DrawSurface(const DrawItem& item);
void EndMesh();

// ---- Anti-aliasing: passes averaged in an accumulation buffer -------------------

bool HasAccumulation();
void ClearAccumulation();
void Accumulate(float weight);
void ReturnAccumulation();

// ---- Render targets --------------------------------------------------------------

bool FramebuffersAvailable();
// Drawing goes into a level-0 texture image (or a cube face) of width x height
// with a depth buffer of the same size; false when the driver refuses it (drawing
// then stays on the display).
bool DrawIntoTexture(TextureId texture, CubeFace face, int width, int height);
// Drawing returns to the display; where the display has no alpha channel the
// texture's alpha reads 1, as a copy from the display would give.
void DrawIntoDisplay(TextureId texture, CubeFace face);

// ---- The 2D layer -------------------------------------------------------------------

// Blend modes of the 2D layer, as on its page.
enum Blend2D : int {
    BLEND2D_MASK = 1,
    BLEND2D_SOLID = 2,
    BLEND2D_ALPHA = 3,
    BLEND2D_LIGHT = 4,
    BLEND2D_SHADE = 5,
};

// A 2D vertex: pixel position (origin top left, y down), texture coordinates, colour.
struct Vertex2D {
    float x, y, u, v, red, green, blue, alpha;
};

// The layer's own state for a picture of width x height: pixel matrices, no depth,
// lighting, fog or culling, the blend mode applied.
void Init2D(int width, int height, int blend);
void Set2DView(int width, int height);
void Set2DBlend(int blend);
// Quads (four vertices each) with one texture (0: untextured).
void Draw2DQuads(TextureId texture, const Vertex2D* vertices, int quads,
                 const std::string* label = nullptr);
// Text glyphs in one colour; alpha_test drops transparent texels (for solid mode).
void Draw2DGlyphs(TextureId font, const float colour[4], bool alpha_test, const Vertex2D* vertices,
                  int quads);
// Copies a width x height block of texels at (x, y) of a texture to the picture at
// (left, top)-(right, bottom) in view pixels (y down).
void Copy2DCell(TextureId texture, int x, int y, int width, int height, int left, int top,
                int right, int bottom, int view_height);
bool CopiesAvailable();
// White glyphs drawn over whatever state is live, with their own pixel matrices
// and viewport (view_width 0: the viewport's size); the state is put back
// afterwards, with texturing left on.
struct OverlayText {
    TextureId font = 0;
    const Vertex2D* vertices = nullptr;
    int quads = 0;
    int view_width = 0, view_height = 0;
    // The engine's Text over its 3D state: drawn on unit 0, unlit and blended, and
    // left lit with blending and texturing off.
    bool over_3d = false;
};
void DrawOverlayText(const OverlayText& text);

// ---- The picture and profiling --------------------------------------------------------

// The back buffer's pixels as 24-bit RGB rows, top row first.
void ReadBackBuffer(int width, int height, TPixmap& rgb);
void Finish(); // waits until the GPU has drawn all it was given

// Fragment counting: one query around a stretch of drawing, or one per draw
// while counting each draw (the mesh and 2D draws above add entries).
bool BeginFragmentCount();
std::uint64_t EndFragmentCount();
void CountEachDraw(bool on);
bool CountingEachDraw();
struct DrawCount {
    std::string what;
    std::uint64_t fragments = 0; // the fragment stage's invocations, as the driver counts them
    // Of the draw's fragments, those that passed the depth test. A driver that
    // tests depth before shading (llvmpipe does, for shaders that neither discard
    // nor write depth) counts its invocations before the test, so this is what
    // it really shaded.
    std::uint64_t passed = 0;
};
std::vector<DrawCount> TakeDrawCounts();

} // namespace render
