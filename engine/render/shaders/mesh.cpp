// Mesh surfaces on the shader back end: each draw item becomes a state key (its
// live texture layers, the enabled lights, fog and effects), the key's program,
// uniforms for the pass and the brush, textures with sampler objects for their
// filtering, and one indexed draw from the surface's buffers through a vertex
// array object.
#include <algorithm>
#include <cmath>
#include <vector>

#include "render/gl_objects.h"
#include "render/matrix4.h"
#include "render/shaders/shaders.h"

namespace render::shaders {
namespace {

GLuint mesh_vao = 0;
bool depth_tested = true;
// Sampler objects by filtering: bit 0 mipmapped, 1 clamped u, 2 clamped v; the
// last one serves cube maps.
GLuint samplers[9] = {};

constexpr float kPi = 3.14159265358979323846f;

GLuint SamplerFor(const TextureLayer& layer, bool cube) {
    const int index = cube ? 8
                           : ((layer.flags & TEX_MIPMAPPED) ? 1 : 0) |
                                 ((layer.flags & TEX_CLAMP_U) ? 2 : 0) |
                                 ((layer.flags & TEX_CLAMP_V) ? 4 : 0);
    GLuint& sampler = samplers[index];
    if (sampler) return sampler;
    glGenSamplers(1, &sampler);
    if (cube) {
        for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
            glSamplerParameteri(sampler, wrap, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return sampler;
    }
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                        (index & 1) ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, (index & 2) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, (index & 4) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    return sampler;
}

// The blend function of a surface; unknown modes keep the one set last.
void SetBlendFunction(int blend) {
    PassState& s = Pass3D();
    SurfaceBlendFactors(blend, s.blend_source, s.blend_destination);
    glBlendFunc(s.blend_source, s.blend_destination);
}

// The layer's texture matrix as the fixed-function path builds it: translated,
// rotated, scaled, mirrored for sphere and cube maps, and for a cube map turned
// back from eye to world directions by the transpose of the view's rotation.
void TextureMatrix(const TextureLayer& layer, float out[16]) {
    Identity(out);
    float step[16], product[16];
    auto apply = [&] {
        Multiply(out, step, product);
        std::copy(product, product + 16, out);
    };
    if (layer.u_pos != 0.0f || layer.v_pos != 0.0f) {
        Identity(step);
        step[12] = layer.u_pos;
        step[13] = layer.v_pos;
        apply();
    }
    if (layer.angle != 0.0f) {
        Identity(step);
        const float radians = layer.angle * kPi / 180.0f;
        const float s = std::sin(radians), c = std::cos(radians);
        step[0] = c, step[1] = s, step[4] = -s, step[5] = c;
        apply();
    }
    const auto scale = [&](float x, float y, float z) {
        Identity(step);
        step[0] = x, step[5] = y, step[10] = z;
        apply();
    };
    if (layer.u_scale != 0.0f || layer.v_scale != 0.0f) scale(layer.u_scale, layer.v_scale, 1.0f);
    if (layer.flags & TEX_SPHERE_MAP) scale(1.0f, -1.0f, -1.0f);
    if (!(layer.flags & TEX_CUBE_MAP)) return;
    scale(1.0f, -1.0f, -1.0f);
    const float* view = Pass3D().view;
    Identity(step);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            step[c * 4 + r] = view[r * 4 + c];
    apply();
}

TexGen GenerationOf(const TextureLayer& layer) {
    if (layer.flags & TEX_CUBE_MAP)
        return layer.cube_mode == 2 ? TexGen::Normal : TexGen::Reflection;
    if (layer.flags & TEX_SPHERE_MAP) return TexGen::SphereMap;
    return TexGen::Array;
}

LightKind KindOf(const LightSlot& light) {
    if (light.position[3] == 0.0f) return LightKind::Directional;
    return light.spot_cutoff == 180.0f ? LightKind::Point : LightKind::Spot;
}

struct DrawLayers {
    GLuint names[8] = {};
    float matrices[8][16];
};

// The key of an item, with the textures and matrices of its live layers. Only a
// layer with a texture draws; the last such layer says whether alpha is tested,
// as each fixed-function unit sets the one alpha test in turn.
ShaderKey KeyOf(const DrawItem& item, DrawLayers& layers) {
    ShaderKey key;
    const int count = std::clamp(item.layer_count, 0, 8);
    for (int i = 0; i < count; ++i) {
        const TextureLayer& layer = item.layers[i];
        const GLuint name = TextureName(layer.texture);
        if (name == 0) continue;
        ShaderLayer& l = key.layers[key.layer_count++];
        l.unit = static_cast<std::uint8_t>(i);
        l.blend = static_cast<std::uint8_t>(std::clamp(layer.blend, 0, 6));
        l.coords = layer.coords == 0 ? 0 : 1;
        l.gen = GenerationOf(layer);
        l.cube = (layer.flags & TEX_CUBE_MAP) != 0;
        TextureMatrix(layer, layers.matrices[i]);
        l.matrix = !IsIdentity(layers.matrices[i]);
        layers.names[i] = name;
        key.alpha_test = (layer.flags & TEX_MASKED) != 0;
    }
    const PassState& pass = Pass3D();
    for (const LightSlot& light : pass.lights)
        if (light.enabled) key.lights[key.light_count++] = KindOf(light);
    key.vertex_colors = (item.fx & FX_VERTEX_COLORS) != 0;
    key.flat = (item.fx & FX_FLAT_SHADED) != 0;
    key.fog = pass.fog.on && !(item.fx & FX_NO_FOG);
    return key;
}

void SetLightUniforms(const MeshProgram& p) {
    const PassState& pass = Pass3D();
    float position[8][4], diffuse[8][3], specular[8][3], attenuation[8][3], direction[8][3];
    float cos_cutoff[8], exponent[8];
    int n = 0;
    for (const LightSlot& light : pass.lights) {
        if (!light.enabled) continue;
        std::copy(light.position, light.position + 4, position[n]);
        std::copy(light.diffuse, light.diffuse + 3, diffuse[n]);
        std::copy(light.specular, light.specular + 3, specular[n]);
        std::copy(light.attenuation, light.attenuation + 3, attenuation[n]);
        std::copy(light.spot_direction, light.spot_direction + 3, direction[n]);
        cos_cutoff[n] = std::cos(light.spot_cutoff * kPi / 180.0f);
        exponent[n] = light.spot_exponent;
        ++n;
    }
    if (n == 0) return;
    glUniform4fv(p.light_position, n, &position[0][0]);
    glUniform3fv(p.light_diffuse, n, &diffuse[0][0]);
    glUniform3fv(p.light_specular, n, &specular[0][0]);
    glUniform3fv(p.light_attenuation, n, &attenuation[0][0]);
    glUniform3fv(p.spot_direction, n, &direction[0][0]);
    glUniform1fv(p.spot_cos_cutoff, n, cos_cutoff);
    glUniform1fv(p.spot_exponent, n, exponent);
}

void SetUniforms(const MeshProgram& p, const DrawItem& item, const DrawLayers& layers) {
    const PassState& pass = Pass3D();
    float model_view[16], normal[9];
    Multiply(pass.view, item.model, model_view);
    NormalInverse(model_view, normal);
    glUniformMatrix4fv(p.model_view, 1, GL_FALSE, model_view);
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, pass.projection);
    glUniformMatrix3fv(p.normal_matrix, 1, GL_FALSE, normal);
    const bool full_bright = (item.fx & FX_FULLBRIGHT) != 0;
    const float ambient[4] = {full_bright ? 1.0f : pass.ambient[0],
                              full_bright ? 1.0f : pass.ambient[1],
                              full_bright ? 1.0f : pass.ambient[2], 1.0f};
    const float colour[4] = {item.red, item.green, item.blue, item.alpha};
    const float specular[4] = {item.shine, item.shine, item.shine, item.shine};
    if (p.color >= 0) {
        // The vertex stage's ambient term, as it would compute it for every vertex.
        const float lit[4] = {std::clamp(ambient[0] * colour[0], 0.0f, 1.0f),
                              std::clamp(ambient[1] * colour[1], 0.0f, 1.0f),
                              std::clamp(ambient[2] * colour[2], 0.0f, 1.0f),
                              std::clamp(colour[3], 0.0f, 1.0f)};
        glUniform4fv(p.color, 1, lit);
    }
    if (p.scene_ambient >= 0) {
        glUniform4fv(p.scene_ambient, 1, ambient);
        glUniform4fv(p.material_ambient, 1, colour);
        glUniform4fv(p.material_diffuse, 1, colour);
        glUniform4fv(p.material_specular, 1, specular);
        glUniform1f(p.shininess, 100.0f);
        SetLightUniforms(p);
    }
    for (int i = 0; i < 8; ++i)
        if (p.texture_matrix[i] >= 0)
            glUniformMatrix4fv(p.texture_matrix[i], 1, GL_FALSE, layers.matrices[i]);
    if (p.fog_start >= 0) {
        glUniform1f(p.fog_start, pass.fog.start);
        glUniform1f(p.fog_end, pass.fog.end);
        const float fog_colour[3] = {pass.fog.red, pass.fog.green, pass.fog.blue};
        glUniform3fv(p.fog_color, 1, fog_colour);
    }
}

void BindTextures(const DrawItem& item, const DrawLayers& layers) {
    const int count = std::clamp(item.layer_count, 0, 8);
    for (int i = 0; i < count; ++i) {
        if (!layers.names[i]) continue;
        const bool cube = (item.layers[i].flags & TEX_CUBE_MAP) != 0;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, layers.names[i]);
        glBindSampler(static_cast<GLuint>(i), SamplerFor(item.layers[i], cube));
    }
    glActiveTexture(GL_TEXTURE0);
}

void Attribute(GLuint index, GLint size, GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// Client arrays go through streamed buffers: a core context draws from buffer
// objects only. The vertex count is one past the largest index.
void StreamVertices(const VertexSource& src, int triangles) {
    const auto* end = src.tris + 3 * triangles;
    const std::size_t vertices = triangles > 0 ? *std::max_element(src.tris, end) + 1u : 0u;
    const auto bytes = [&](int components) { return vertices * components * sizeof(float); };
    Attribute(ATTRIB_POSITION, 3, StreamBuffer(GL_ARRAY_BUFFER, 0, src.coords, bytes(3)));
    Attribute(ATTRIB_NORMAL, 3, StreamBuffer(GL_ARRAY_BUFFER, 1, src.normals, bytes(3)));
    Attribute(ATTRIB_COLOR, 4, StreamBuffer(GL_ARRAY_BUFFER, 2, src.colors, bytes(4)));
    Attribute(ATTRIB_TEXCOORD0, 2, StreamBuffer(GL_ARRAY_BUFFER, 3, src.tex_coords0, bytes(2)));
    Attribute(ATTRIB_TEXCOORD1, 2, StreamBuffer(GL_ARRAY_BUFFER, 4, src.tex_coords1, bytes(2)));
    StreamBuffer(GL_ELEMENT_ARRAY_BUFFER, 5, src.tris, 3u * triangles * sizeof(std::uint16_t));
}

void BindVertices(const VertexSource& src, int triangles) {
    if (!mesh_vao) {
        glGenVertexArrays(1, &mesh_vao);
        glBindVertexArray(mesh_vao);
        for (GLuint a :
             {ATTRIB_POSITION, ATTRIB_NORMAL, ATTRIB_COLOR, ATTRIB_TEXCOORD0, ATTRIB_TEXCOORD1})
            glEnableVertexAttribArray(a);
    }
    glBindVertexArray(mesh_vao);
    if (!src.from_buffers) {
        StreamVertices(src, triangles);
        return;
    }
    const GLuint* names = BufferNames(src.buffers);
    const GLuint* coords = BufferNames(src.coords_buffers ? src.coords_buffers : src.buffers);
    Attribute(ATTRIB_POSITION, 3, coords[SLOT_COORDS]);
    Attribute(ATTRIB_NORMAL, 3, names[SLOT_NORMALS]);
    Attribute(ATTRIB_COLOR, 4, names[SLOT_COLORS]);
    Attribute(ATTRIB_TEXCOORD0, 2, names[SLOT_TEX_COORDS0]);
    Attribute(ATTRIB_TEXCOORD1, 2, names[SLOT_TEX_COORDS1]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, names[SLOT_TRIS]);
}

// OpenGL ES has no polygon modes: wireframe draws each triangle's three edges as
// lines, from the surface's triangle indices in memory (the ones its buffer holds;
// WebGL cannot map a buffer to read it).
void DrawEdges(const std::uint16_t* tris, int triangles) {
    if (!tris) return;
    const auto count = static_cast<std::size_t>(triangles) * 3;
    std::vector<std::uint16_t> lines;
    lines.reserve(count * 2);
    for (std::size_t t = 0; t < count; t += 3)
        for (std::size_t e = 0; e < 3; ++e) {
            lines.push_back(tris[t + e]);
            lines.push_back(tris[t + (e + 1) % 3]);
        }
    StreamBuffer(GL_ELEMENT_ARRAY_BUFFER, 7, lines.data(), lines.size() * 2);
    glDrawElements(GL_LINES, static_cast<GLsizei>(lines.size()), GL_UNSIGNED_SHORT, nullptr);
}

} // namespace

void ForgetMeshObjects() {
    mesh_vao = 0;
    std::fill(std::begin(samplers), std::end(samplers), 0u);
}

// A program samples any of its eight units.
int TextureUnits() { return 8; }

void BeginMesh(bool depth_tested_) {
    depth_tested = depth_tested_;
    SetEnabled(GL_DEPTH_TEST, depth_tested);
    glDepthMask(depth_tested ? GL_TRUE : GL_FALSE);
}

void DrawSurface(const DrawItem& item) {
    if (item.triangles <= 0 || !item.model) return;
    DrawLayers layers;
    const ShaderKey key = KeyOf(item, layers);
    const MeshProgram& program = ProgramFor(key);
    if (!program.id) return;

    SetEnabled(GL_BLEND, item.transparent);
    glDepthMask(item.transparent ? GL_FALSE : GL_TRUE);
    SetBlendFunction(item.blend);
    SetEnabled(GL_CULL_FACE, (item.fx & FX_NO_CULLING) == 0);

    glUseProgram(program.id);
    SetUniforms(program, item, layers);
    BindTextures(item, layers);
    BindVertices(item.vertices, item.triangles);
    BeginDrawCount();
    if (Pass3D().wireframe && Dialect() == GlslDialect::Es300)
        DrawEdges(item.vertices.tris, item.triangles);
    else
        glDrawElements(GL_TRIANGLES, item.triangles * 3, GL_UNSIGNED_SHORT, nullptr);
    EndDrawCount(item.label);
}

void EndMesh() {
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace render::shaders
