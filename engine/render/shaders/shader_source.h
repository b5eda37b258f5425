// GLSL for the shader back end: one vertex and one fragment source per state key,
// written to reproduce the fixed-function pipeline the engine sets up (per-vertex
// lighting with a local viewer and a separate specular colour, texture
// environments, generated coordinates, linear fog, alpha test). The sources run on
// OpenGL 3.3 core and OpenGL ES 3.0 alike, with only the version line differing,
// and use nothing WebGL 2 lacks.
#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <tuple>

namespace render {

// How a layer gets its texture coordinates.
enum class TexGen : std::uint8_t {
    Array,      // the surface's coordinate set
    SphereMap,  // GL's sphere map from the eye-space reflection
    Reflection, // eye-space reflection vector, for a cube map
    Normal,     // eye-space normal, for a cube map
};

// One texture layer that draws (a layer without a texture name is left out, as
// the fixed-function pipeline leaves its unit disabled).
struct ShaderLayer {
    std::uint8_t unit = 0;   // texture unit and index of its sampler and matrix
    std::uint8_t blend = 2;  // TEXBLEND_... (unknown values modulate)
    std::uint8_t coords = 0; // coordinate set 0 or 1, for TexGen::Array
    TexGen gen = TexGen::Array;
    bool cube = false;   // samples a cube map with (s, t, r)
    bool matrix = false; // the layer's texture matrix is not the identity
    auto operator<=>(const ShaderLayer&) const = default;
};

// A light slot as the fixed-function pipeline would have it enabled.
enum class LightKind : std::uint8_t {
    Directional, // w = 0: direction only, no attenuation
    Point,       // w = 1, cut-off 180: attenuated, all round
    Spot,        // w = 1 with a cone
};

struct ShaderKey {
    std::uint8_t layer_count = 0;
    std::array<ShaderLayer, 8> layers{};
    std::uint8_t light_count = 0;
    std::array<LightKind, 8> lights{};
    bool lighting = true;       // false: the primary colour is the vertex colour as given
    bool vertex_colors = false; // vertex colour tracks ambient and diffuse material
    bool flat = false;          // one colour per triangle, from its last corner
    bool fog = false;           // linear fog by the eye-plane distance
    bool alpha_test = false;    // fragments with alpha below 0.5 are dropped
    bool operator==(const ShaderKey&) const = default;
    // Member by member (spelt out: the browser build's C++ library has no
    // three-way comparison of std::array yet).
    bool operator<(const ShaderKey& other) const {
        const auto tie = [](const ShaderKey& k) {
            return std::tie(k.layer_count, k.layers, k.light_count, k.lights, k.lighting,
                            k.vertex_colors, k.flat, k.fog, k.alpha_test);
        };
        return tie(*this) < tie(other);
    }
};

enum class GlslDialect { Core330, Es300 };

// Attribute locations the sources bind.
enum VertexAttribute : unsigned {
    ATTRIB_POSITION = 0,
    ATTRIB_NORMAL = 1,
    ATTRIB_COLOR = 2,
    ATTRIB_TEXCOORD0 = 3,
    ATTRIB_TEXCOORD1 = 4,
};

std::string MeshVertexShader(const ShaderKey& key, GlslDialect dialect);
std::string MeshFragmentShader(const ShaderKey& key, GlslDialect dialect);

// Which fragments of the 2D layer an alpha test drops: none, those with alpha below
// u_alpha_reference, or those at or below it.
enum class LayerAlphaTest : std::uint8_t { None, AtLeast, Above };

// The 2D layer's programs: positions in pixels through u_projection, the vertex
// colour, times the texel where textured, then the alpha test. Each combination
// is its own program, so a fragment pays only for what its quads use.
std::string LayerVertexShader(GlslDialect dialect);
std::string LayerFragmentShader(GlslDialect dialect, bool textured, LayerAlphaTest test);

// A triangle over the whole target, needing no vertex data, and each pixel's texel
// of u_source (same size as the target) times u_weight: anti-aliasing's passes are
// summed this way into a float target and the sum returned to the picture.
std::string WholeTargetVertexShader(GlslDialect dialect);
std::string WeightedCopyFragmentShader(GlslDialect dialect);

} // namespace render
