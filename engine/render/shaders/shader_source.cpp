/*
 * Builds GLSL source strings for the shader back end. Mesh programs reproduce fixed-function GL:
 * per vertex, lighting, texture coordinate generation and texture matrices; per fragment, texture
 * environments, the specular sum, linear fog and the alpha test. There are also small programs for
 * 2D layers, a whole-target triangle and a weighted texel copy. A ShaderKey decides which
 * declarations and statements appear. MeshVertexShader and MeshFragmentShader ask the same
 * helpers, such as ConstantColor, Specular, ColorVaryings and TexCoordVaryings, so the varyings
 * one stage writes are the ones the other reads. Uniform and attribute names here are the ones
 * programs.cpp looks up.
 */
#include "render/shaders/shader_source.h"

namespace render {

namespace {

// #version has to come first in the source, so every generator starts with this text. Core 330
// needs nothing more, while GLSL ES has no default float precision in fragment shaders and gets
// explicit ones.
std::string Header(GlslDialect dialect) {
    if (dialect == GlslDialect::Core330) return "#version 330 core\n";
    // Everything in highp, as desktop GL computes: 8-bit colours and texture
    // coordinates over large textures both need it.
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp samplerCube;\n";
}

std::string Index(int i) { return std::to_string(i); }

// The colour outputs of the vertex stage; flat shading takes each triangle's last
// corner, as GL's default provoking vertex does.
// Lit by the scene's ambient light alone, a surface without vertex colours has one
// colour over all its vertices; it comes as a uniform, computed once per draw, and
// the fragments interpolate no colour.
bool ConstantColor(const ShaderKey& key) {
    // Example: lighting on, no lights, no vertex colours gives true. With lighting off, the colour
    // comes from a_color per vertex instead, so this is false.
    return key.lighting && key.light_count == 0 && !key.vertex_colors;
}

// The specular sum is zero without lights: then nothing is added to the fragments.
bool Specular(const ShaderKey& key) { return key.lighting && key.light_count > 0; }

// The vertex stage calls this with "out" and the fragment stage with "in", both with the same key,
// so names, types and the flat qualifier agree on both sides. Example: flat with two lights gives
// "flat out vec4 v_primary;" and "flat out vec3 v_secondary;".
std::string ColorVaryings(const ShaderKey& key, const char* direction) {
    if (ConstantColor(key)) return "";
    const std::string qualifier = key.flat ? "flat " : "";
    std::string s = qualifier + direction + " vec4 v_primary;\n";
    if (Specular(key)) s += qualifier + direction + " vec3 v_secondary;\n";
    return s;
}

// Each layer interpolates only the coordinates it samples with: (s, t) for a 2D
// texture, (s, t, r) for a cube map.
std::string TexCoordVaryings(const ShaderKey& key, const char* direction) {
    std::string s;
    // Varyings are numbered by the layer's position in the key, while samplers and texture
    // matrices are numbered by its texture unit.
    for (int i = 0; i < key.layer_count; ++i)
        s += std::string(direction) +
             (key.layers[static_cast<std::size_t>(i)].cube ? " vec3" : " vec2") + " v_texcoord" +
             Index(i) + ";\n";
    return s;
}

// GL's lighting equation for one light slot, with the sums in `primary` and
// `secondary`: attenuation 1 / (k0 + k1 d + k2 d^2) for positional lights, the
// spot cone's cosine raised to its exponent, diffuse by n.L and specular by the
// half vector towards a local viewer (n.L > 0 only).
std::string LightTerm(LightKind kind, int i) {
    // Each light is wrapped in its own block, so to_light, d and attenuation can be declared again
    // for every slot without name clashes.
    const std::string n = Index(i);
    std::string s = "    {\n";
    // For a directional light, the xyz of the position is taken as the direction towards the
    // light. For other lights, d is the distance from the eye-space vertex; with k = (1, 0, 0) the
    // attenuation is 1 at any distance.
    if (kind == LightKind::Directional) {
        s += "        vec3 to_light = normalize(u_light_position[" + n +
             "].xyz);\n"
             "        float attenuation = 1.0;\n";
    } else {
        s += "        vec3 to_light = u_light_position[" + n +
             "].xyz - eye;\n"
             "        float d = length(to_light);\n"
             "        to_light = to_light / d;\n"
             "        vec3 k = u_light_attenuation[" +
             n +
             "];\n"
             "        float attenuation = 1.0 / (k.x + k.y * d + k.z * d * d);\n";
    }
    // spot is the cosine between the spot direction and the ray from the light to the vertex;
    // below the cutoff's cosine the light adds nothing. An exponent of 0 skips pow, whose result
    // GLSL leaves undefined for 0 to the power 0.
    if (kind == LightKind::Spot) {
        s += "        float spot = dot(-to_light, u_spot_direction[" + n +
             "]);\n"
             "        if (spot < u_spot_cos_cutoff[" +
             n +
             "]) attenuation = 0.0;\n"
             "        else if (u_spot_exponent[" +
             n +
             "] > 0.0)\n"
             "            attenuation *= pow(max(spot, 0.0), u_spot_exponent[" +
             n + "]);\n";
    }
    // The diffuse and specular terms are added only on the side facing the light, so a surface lit
    // from behind gets neither a diffuse term nor a highlight.
    s += "        float n_dot_l = dot(normal, to_light);\n"
         "        if (n_dot_l > 0.0) {\n"
         "            primary += attenuation * n_dot_l * u_light_diffuse[" +
         n +
         "] * diffuse.rgb;\n"
         "            vec3 half_vector = normalize(to_light + to_viewer);\n"
         "            float n_dot_h = max(dot(normal, half_vector), 0.0);\n"
         "            secondary += attenuation * pow(n_dot_h, u_shininess) * u_light_specular[" +
         n +
         "] * u_material_specular.rgb;\n"
         "        }\n"
         "    }\n";
    return s;
}

std::string Lighting(const ShaderKey& key) {
    // Unlit meshes pass the vertex colour through clamped. Specular is false for them, so no
    // secondary colour is written.
    if (!key.lighting) return "    v_primary = clamp(a_color, 0.0, 1.0);\n";
    if (ConstantColor(key)) return "";
    // With vertex colours, a_color takes the place of both the material's ambient and diffuse
    // colours.
    std::string s = key.vertex_colors ? "    vec4 ambient = a_color;\n    vec4 diffuse = a_color;\n"
                                      : "    vec4 ambient = u_material_ambient;\n"
                                        "    vec4 diffuse = u_material_diffuse;\n";
    // The viewer sits at the eye-space origin, so to_viewer points from the vertex back to it.
    s += "    vec3 primary = u_scene_ambient.rgb * ambient.rgb;\n"
         "    vec3 secondary = vec3(0.0);\n"
         "    vec3 to_viewer = -normalize(eye);\n";
    for (int i = 0; i < key.light_count; ++i)
        s += LightTerm(key.lights[static_cast<std::size_t>(i)], i);
    // Alpha comes from the diffuse colour alone; the lighting sums change only rgb.
    s += "    v_primary = vec4(clamp(primary, 0.0, 1.0), clamp(diffuse.a, 0.0, 1.0));\n";
    if (Specular(key)) s += "    v_secondary = clamp(secondary, 0.0, 1.0);\n";
    return s;
}

// The coordinates a layer generates or reads, before its texture matrix.
std::string SourceCoords(const ShaderLayer& layer) {
    // Each result is a vec4, so a mat4 texture matrix can multiply it; attribute coordinates are
    // padded with r = 0 and q = 1.
    switch (layer.gen) {
    case TexGen::SphereMap:
        return "sphere_coords";
    case TexGen::Reflection:
        return "vec4(reflection, 1.0)";
    case TexGen::Normal:
        return "vec4(normal, 1.0)";
    case TexGen::Array:
        break;
    }
    // Array generation, and any layer without generation, reads its attribute: coords 0 selects
    // a_texcoord0, and any other value selects a_texcoord1.
    return layer.coords == 0 ? "vec4(a_texcoord0, 0.0, 1.0)" : "vec4(a_texcoord1, 0.0, 1.0)";
}

// Sphere mapping is built from the reflection vector too, so both kinds of generation require it.
bool UsesReflection(const ShaderKey& key) {
    for (int i = 0; i < key.layer_count; ++i) {
        const TexGen gen = key.layers[static_cast<std::size_t>(i)].gen;
        if (gen == TexGen::SphereMap || gen == TexGen::Reflection) return true;
    }
    return false;
}

bool UsesSphereMap(const ShaderKey& key) {
    for (int i = 0; i < key.layer_count; ++i)
        if (key.layers[static_cast<std::size_t>(i)].gen == TexGen::SphereMap) return true;
    return false;
}

std::string TexCoords(const ShaderKey& key) {
    std::string s;
    // The reflection vector is computed once and shared by every layer that uses it: r = u - 2 n
    // (n . u), with u the unit vector from the eye to the vertex.
    if (UsesReflection(key))
        s += "    vec3 eye_unit = normalize(eye);\n"
             "    vec3 reflection = eye_unit - 2.0 * normal * dot(normal, eye_unit);\n";
    // Example: r = (0, 0, 1) gives m = 2 * sqrt(4) = 4 and coordinates (0.5, 0.5), the centre of
    // the sphere map.
    if (UsesSphereMap(key))
        s +=
            "    float m = 2.0 * sqrt(reflection.x * reflection.x + reflection.y * reflection.y +\n"
            "                         (reflection.z + 1.0) * (reflection.z + 1.0));\n"
            "    vec4 sphere_coords = vec4(reflection.x / m + 0.5, reflection.y / m + 0.5, 0.0, "
            "1.0);\n";
    for (int i = 0; i < key.layer_count; ++i) {
        const ShaderLayer& layer = key.layers[static_cast<std::size_t>(i)];
        std::string coords = SourceCoords(layer);
        // Example: layer 1 on unit 3 with a matrix, reading coords 1, gives "v_texcoord1 =
        // (u_texture_matrix3 * vec4(a_texcoord1, 0.0, 1.0)).xy;". Cube layers keep .xyz instead.
        if (layer.matrix) coords = "(u_texture_matrix" + Index(layer.unit) + " * " + coords + ")";
        s += "    v_texcoord" + Index(i) + " = " + coords + (layer.cube ? ".xyz" : ".xy") + ";\n";
    }
    return s;
}

// One texture environment: the layer's texel `t` over the colour so far `c`, each
// step clamped as the fixed-function units clamp.
std::string Environment(int blend) {
    // Any code other than 0, 1, 3, 4 and 5, including 2, falls to the default and multiplies the
    // colour by the texel.
    switch (blend) {
    case 0: // off: replace
    case 1:
        return "    c = t;\n";
    case 3:
        return "    c = vec4(min(c.rgb + t.rgb, 1.0), c.a * t.a);\n";
    // Example: t = c = (1, 1, 1) gives 4 * 0.75 = 3, which clamps to 1. Any channel at 0.5 in t or
    // c contributes 0.
    case 4: // combine DOT3_RGB: 4 * ((t - 0.5) . (c - 0.5)) in every channel
        return "    c = vec4(vec3(clamp(4.0 * dot(t.rgb - 0.5, c.rgb - 0.5), 0.0, 1.0)), c.a * "
               "t.a);\n";
    case 5: // combine modulate with an RGB scale of 2
        return "    c = vec4(min(2.0 * c.rgb * t.rgb, 1.0), c.a * t.a);\n";
    default:
        return "    c = c * t;\n";
    }
}

} // namespace

// Attribute locations are fixed at 0 to 4 so they match however the draws bind their arrays. The
// 2D layer shader reuses locations 0, 2 and 3.
std::string MeshVertexShader(const ShaderKey& key, GlslDialect dialect) {
    std::string s = Header(dialect);
    s += "layout(location = 0) in vec3 a_position;\n"
         "layout(location = 1) in vec3 a_normal;\n"
         "layout(location = 2) in vec4 a_color;\n"
         "layout(location = 3) in vec2 a_texcoord0;\n"
         "layout(location = 4) in vec2 a_texcoord1;\n"
         "uniform mat4 u_model_view;\n"
         "uniform mat4 u_projection;\n"
         "uniform mat3 u_normal_matrix;\n";
    // The material uniforms are declared only when lighting is computed per vertex. In the
    // constant-colour case BuildMeshProgram finds none of them and gets -1.
    if (key.lighting && !ConstantColor(key))
        s += "uniform vec4 u_scene_ambient;\n"
             "uniform vec4 u_material_ambient;\n"
             "uniform vec4 u_material_diffuse;\n"
             "uniform vec4 u_material_specular;\n"
             "uniform float u_shininess;\n";
    // The arrays always have 8 slots; only slots 0 to light_count - 1 are read, one for each of
    // the key's lights in order.
    if (key.lighting && key.light_count > 0)
        s += "uniform vec4 u_light_position[8];\n"
             "uniform vec3 u_light_diffuse[8];\n"
             "uniform vec3 u_light_specular[8];\n"
             "uniform vec3 u_light_attenuation[8];\n"
             "uniform vec3 u_spot_direction[8];\n"
             "uniform float u_spot_cos_cutoff[8];\n"
             "uniform float u_spot_exponent[8];\n";
    for (int i = 0; i < key.layer_count; ++i) {
        const ShaderLayer& layer = key.layers[static_cast<std::size_t>(i)];
        // Only layers with a matrix declare one, named by the layer's texture unit.
        if (layer.matrix) s += "uniform mat4 u_texture_matrix" + Index(layer.unit) + ";\n";
    }
    s += ColorVaryings(key, "out") + TexCoordVaryings(key, "out");
    if (key.fog) s += "out float v_fog_distance;\n";
    // u_normal_matrix is the inverse of the model-view's 3 x 3 part: a normal's eye
    // coordinate i is its dot product with column i, as fixed-function GL takes it.
    s += "void main() {\n"
         "    vec4 eye4 = u_model_view * vec4(a_position, 1.0);\n"
         "    vec3 eye = eye4.xyz / eye4.w;\n"
         "    vec3 normal = normalize(a_normal * u_normal_matrix);\n"
         "    gl_Position = u_projection * eye4;\n";
    s += Lighting(key) + TexCoords(key);
    // The fog distance is the eye-space depth, not the true distance to the eye.
    if (key.fog) s += "    v_fog_distance = abs(eye4.z);\n";
    s += "}\n";
    return s;
}

std::string MeshFragmentShader(const ShaderKey& key, GlslDialect dialect) {
    std::string s = Header(dialect);
    for (int i = 0; i < key.layer_count; ++i) {
        const ShaderLayer& layer = key.layers[static_cast<std::size_t>(i)];
        // Samplers are declared by texture unit, matching the binding BuildMeshProgram makes for
        // u_textureN.
        s += std::string("uniform ") + (layer.cube ? "samplerCube" : "sampler2D") + " u_texture" +
             Index(layer.unit) + ";\n";
    }
    if (key.fog)
        s += "uniform float u_fog_start;\n"
             "uniform float u_fog_end;\n"
             "uniform vec3 u_fog_color;\n"
             "in float v_fog_distance;\n";
    // u_color is declared only in the constant-colour case, so the v_primary varying and u_color
    // never exist together.
    if (ConstantColor(key)) s += "uniform vec4 u_color;\n";
    s += ColorVaryings(key, "in") + TexCoordVaryings(key, "in");
    s += "out vec4 fragment_color;\n"
         "void main() {\n";
    // c starts as the lit or vertex colour, and each layer then folds its texel into it in key
    // order, so the order of layers changes the result.
    s += ConstantColor(key) ? "    vec4 c = u_color;\n" : "    vec4 c = v_primary;\n";
    s += "    vec4 t;\n";
    for (int i = 0; i < key.layer_count; ++i) {
        const ShaderLayer& layer = key.layers[static_cast<std::size_t>(i)];
        s += "    t = texture(u_texture" + Index(layer.unit) + ", v_texcoord" + Index(i) + ");\n";
        s += Environment(layer.blend);
    }
    // The specular sum is added after all texture layers, so texturing does not dim the highlight.
    if (Specular(key)) s += "    c.rgb = min(c.rgb + v_secondary, 1.0);\n";
    // Linear fog: with start 10, end 50 and distance 30, f = 20 / 40 = 0.5, so half of the fog
    // colour is mixed in. Distances up to start give f = 1 and no fog.
    if (key.fog)
        s += "    float f = clamp((u_fog_end - v_fog_distance) / (u_fog_end - u_fog_start), 0.0, "
             "1.0);\n"
             "    c.rgb = mix(u_fog_color, c.rgb, f);\n";
    // The threshold is fixed at 0.5 and tested after fog and specular have been applied.
    if (key.alpha_test) s += "    if (c.a < 0.5) discard;\n";
    s += "    fragment_color = c;\n"
         "}\n";
    return s;
}

std::string LayerVertexShader(GlslDialect dialect) {
    return Header(dialect) + "layout(location = 0) in vec2 a_position;\n"
                             "layout(location = 2) in vec4 a_color;\n"
                             "layout(location = 3) in vec2 a_texcoord0;\n"
                             "uniform mat4 u_projection;\n"
                             "out vec4 v_color;\n"
                             "out vec2 v_texcoord;\n"
                             "void main() {\n"
                             "    v_color = clamp(a_color, 0.0, 1.0);\n"
                             "    v_texcoord = a_texcoord0;\n"
                             "    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);\n"
                             "}\n";
}

// With a reference of 0.5, an alpha of exactly 0.5 is kept by AtLeast and discarded by Above. None
// declares no reference uniform, so Program2D reads -1 for it.
std::string LayerFragmentShader(GlslDialect dialect, bool textured, LayerAlphaTest test) {
    std::string s = Header(dialect);
    if (textured) s += "uniform sampler2D u_texture;\n";
    if (test != LayerAlphaTest::None) s += "uniform float u_alpha_reference;\n";
    s += "in vec4 v_color;\n"
         "in vec2 v_texcoord;\n"
         "out vec4 fragment_color;\n"
         "void main() {\n";
    s += textured ? "    vec4 c = v_color * texture(u_texture, v_texcoord);\n"
                  : "    vec4 c = v_color;\n";
    if (test == LayerAlphaTest::AtLeast) s += "    if (c.a < u_alpha_reference) discard;\n";
    if (test == LayerAlphaTest::Above) s += "    if (c.a <= u_alpha_reference) discard;\n";
    s += "    fragment_color = c;\n"
         "}\n";
    return s;
}

std::string WholeTargetVertexShader(GlslDialect dialect) {
    // Needs no vertex attributes: a three-vertex draw gives IDs 0, 1 and 2, which map to (-1, -1),
    // (3, -1) and (-1, 3). That one triangle covers the whole [-1, 1] square.
    return Header(dialect) + "void main() {\n"
                             "    vec2 p = vec2(float((gl_VertexID & 1) * 4) - 1.0, "
                             "float((gl_VertexID & 2) * 2) - 1.0);\n"
                             "    gl_Position = vec4(p, 0.0, 1.0);\n"
                             "}\n";
}

std::string WeightedCopyFragmentShader(GlslDialect dialect) {
    // gl_FragCoord.xy is a pixel centre such as (4.5, 7.5), which truncates to texel (4, 7). The
    // source is read one texel per pixel at level 0, and all four channels are scaled by u_weight.
    return Header(dialect) + "uniform sampler2D u_source;\n"
                             "uniform float u_weight;\n"
                             "out vec4 fragment_color;\n"
                             "void main() {\n"
                             "    vec4 c = texelFetch(u_source, ivec2(gl_FragCoord.xy), 0);\n"
                             "    fragment_color = c * u_weight;\n"
                             "}\n";
}

} // namespace render
