// The command set's named flags and the one exception the engine raises.
// The public page includes this header; code inside the engine includes it
// instead of the page, so inner code never depends on the command set.
#pragma once
#include <stdexcept>
#include <string>

// ---- Errors -----------------------------------------------------------------------
// The one exception the engine raises: a file read as B3D that is not one, or of a
// version it does not know ("Invalid b3d file", "Invalid b3d file version";
// LoadMesh, LoadAnimMesh, LoadAnimSeq). what() is the message, ": " and the file.
// Uncaught, it ends the program with that line on standard error and status 1.
class VantorError : public std::runtime_error {
  public:
    VantorError(const std::string& message, const std::string& file)
        : std::runtime_error(message + ": " + file), file_(file) {}
    const std::string& File() const { return file_; }

  private:
    std::string file_;
};

// ---- Flags ------------------------------------------------------------------------
// Framebuffer blend modes of brushes and entities (EntityBlend, BrushBlend); any
// other value leaves the blend function as the previous surface set it.
enum BrushBlendMode : int {
    BLEND_UNSET = 0,    // defers to the surface's mode; drawn as alpha
    BLEND_ALPHA = 1,    // source alpha, one minus source alpha
    BLEND_MULTIPLY = 2, // destination colour times source colour
    BLEND_ADD = 3,      // source alpha, one: lights up what is behind
};

// Effect flags of brushes and entities (EntityFX, BrushFX), combinable bits.
enum BrushEffect : int {
    FX_FULLBRIGHT = 1,         // lit as if by white ambient light
    FX_VERTEX_COLORS = 2,      // vertex colours replace the material colour
    FX_FLAT_SHADED = 4,        // one colour per triangle
    FX_NO_FOG = 8,             // fog off while the surface is drawn
    FX_NO_CULLING = 16,        // both faces drawn
    FX_FORCE_TRANSPARENT = 32, // drawn with the transparent surfaces even when opaque
};

// Texture flags (LoadTexture, CreateTexture, TextureFilter), combinable bits.
enum TextureFlag : int {
    TEX_COLOR = 1,       // colour channels
    TEX_ALPHA = 2,       // images without alpha get alpha = (r + g + b) / 3
    TEX_MASKED = 4,      // black pixels transparent, all others opaque
    TEX_MIPMAPPED = 8,   // a full chain of halved images is uploaded
    TEX_CLAMP_U = 16,    // u clamped to the edge instead of repeating
    TEX_CLAMP_V = 32,    // v clamped to the edge instead of repeating
    TEX_SPHERE_MAP = 64, // coordinates generated as a sphere map
    TEX_CUBE_MAP = 128,  // a horizontal strip of six faces
};

// Texture blend modes (TextureBlend): how a layer combines with the layers below.
enum TextureBlendMode : int {
    TEXBLEND_OFF = 0,       // replace, as 1
    TEXBLEND_REPLACE = 1,   // the texture replaces the colour
    TEXBLEND_MODULATE = 2,  // colour times texture, the default; also any unknown value
    TEXBLEND_ADD = 3,       // colour plus texture
    TEXBLEND_DOT3 = 4,      // dot product of colour and texture as normal vectors
    TEXBLEND_MODULATE2 = 5, // colour times texture, doubled
};

// Cube faces (SetCubeFace), by position in a cube-map strip.
enum CubeFace : int {
    CUBE_LEFT = 0,
    CUBE_FORWARD = 1,
    CUBE_RIGHT = 2,
    CUBE_BACK = 3,
    CUBE_UP = 4,
    CUBE_DOWN = 5,
};

// Cube-map coordinate modes (SetCubeMode).
enum CubeMode : int {
    CUBEMODE_REFLECTION = 1, // reflection vectors: a mirror of the surroundings
    CUBEMODE_NORMAL = 2,     // normal vectors: lit by the surroundings
};

// Collision methods (Collisions): what the destination entities are to a mover.
// The pick modes (EntityPickMode) use the same numbers; 0 is not pickable.
enum CollisionMethod : int {
    COLLIDE_SPHERE = 1,   // the ellipsoid of EntityRadius (a pick: the sphere of rx)
    COLLIDE_POLYGONS = 2, // a mesh's triangles, front faces only; never hits other entities
    COLLIDE_BOX = 3,      // the box of EntityBox, in the entity's unscaled frame
};
enum PickMode : int {
    PICK_NONE = 0,
    PICK_SPHERE = 1,
    PICK_POLYGONS = 2,
    PICK_BOX = 3,
};

// Collision responses (Collisions): what a mover does at a contact.
enum CollisionResponse : int {
    RESPONSE_STOP = 1,     // stays at the contact
    RESPONSE_SLIDE = 2,    // slides along the surface for the rest of its movement's length
    RESPONSE_SLIDE_XZ = 3, // slides, measured in x and z; climbs slopes, never slides down them
};

// Graphics3D's result when no display could be opened.
constexpr int GRAPHICS3D_NO_DISPLAY = 1;
