// The 2D layer on the shader back end: quads streamed into a buffer and drawn as
// two triangles each (corners 0 1 3 and 1 2 3, as GL splits a quad), one small
// program for all of it, the blend mode as blending plus an alpha test in the
// program. Streamed buffers (shared with meshes drawn from client arrays) live here.
#include <algorithm>
#include <vector>

#include "render/gl_objects.h"
#include "render/matrix4.h"
#include "render/shaders/shaders.h"

namespace render::shaders {
namespace {

GLuint layer_vao = 0;
GLuint quad_indices = 0; // 0 1 3, 1 2 3 for each quad, for quad_index_count quads
int quad_index_count = 0;
GLuint streams[8] = {};
float projection_2d[16];
float alpha_reference = -1.0f;           // the blend mode's alpha test; negative: none
int window_width = 0, window_height = 0; // as the display last set up the layer

// Window pixels with the origin top left and y down, as glOrtho(0, w, h, 0, -1, 1).
void PixelMatrix(int width, int height, float m[16]) {
    Identity(m);
    m[0] = 2.0f / static_cast<float>(width);
    m[5] = -2.0f / static_cast<float>(height);
    m[10] = -1.0f;
    m[12] = -1.0f;
    m[13] = 1.0f;
}

void EnsureQuadIndices(int quads) {
    if (quad_indices && quads <= quad_index_count) return;
    const int count = std::max(quads, std::max(256, 2 * quad_index_count));
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(count) * 6);
    for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(count); ++q)
        for (std::uint32_t corner : {0u, 1u, 3u, 1u, 2u, 3u})
            indices.push_back(4 * q + corner);
    if (!quad_indices) glGenBuffers(1, &quad_indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    quad_index_count = count;
}

// Draws quads of Vertex2D with the layer's program; reference < 0 tests no alpha.
void DrawQuads(GLuint texture, const Vertex2D* vertices, int quads, float reference, bool greater,
               const std::string* label) {
    if (quads <= 0) return;
    const LayerAlphaTest test = reference < 0.0f ? LayerAlphaTest::None
                                : greater        ? LayerAlphaTest::Above
                                                 : LayerAlphaTest::AtLeast;
    const FlatProgram& p = Program2D(texture != 0, test);
    if (!p.id) return;
    if (!layer_vao) glGenVertexArrays(1, &layer_vao);
    glBindVertexArray(layer_vao);
    const GLuint buffer = StreamBuffer(GL_ARRAY_BUFFER, 6, vertices,
                                       static_cast<std::size_t>(quads) * 4 * sizeof(Vertex2D));
    constexpr GLsizei stride = sizeof(Vertex2D);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(ATTRIB_POSITION);
    glEnableVertexAttribArray(ATTRIB_TEXCOORD0);
    glEnableVertexAttribArray(ATTRIB_COLOR);
    glVertexAttribPointer(ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(ATTRIB_TEXCOORD0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glVertexAttribPointer(ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    EnsureQuadIndices(quads);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_indices);

    glUseProgram(p.id);
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, projection_2d);
    if (p.alpha_reference >= 0) glUniform1f(p.alpha_reference, reference);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0); // the image's own filtering
    glBindTexture(GL_TEXTURE_2D, texture);
    BeginDrawCount();
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
    EndDrawCount(label);
    glBindVertexArray(0);
    glUseProgram(0);
}

// The glyphs' vertices in one colour.
std::vector<Vertex2D> Coloured(const Vertex2D* vertices, int quads, const float colour[4]) {
    std::vector<Vertex2D> out(vertices, vertices + 4 * std::max(quads, 0));
    for (Vertex2D& v : out)
        v.red = colour[0], v.green = colour[1], v.blue = colour[2], v.alpha = colour[3];
    return out;
}

} // namespace

GLuint StreamBuffer(GLenum target, int slot, const void* data, std::size_t bytes) {
    GLuint& buffer = streams[slot];
    if (!buffer) glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    return buffer;
}

void ForgetStreams() { std::fill(std::begin(streams), std::end(streams), 0u); }

void WindowSize(int& width, int& height) {
    width = window_width;
    height = window_height;
}

void ForgetLayerObjects() {
    layer_vao = 0;
    quad_indices = 0;
    quad_index_count = 0;
    alpha_reference = -1.0f;
}

void Set2DView(int width, int height) {
    glViewport(0, 0, width, height);
    PixelMatrix(width, height, projection_2d);
}

void Set2DBlend(int blend) { alpha_reference = Apply2DBlend(blend) ? 0.5f : -1.0f; }

void Init2D(int width, int height, int blend) {
    window_width = width;
    window_height = height;
    Set2DView(width, height);
    for (GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST})
        glDisable(capability);
    Set2DBlend(blend);
}

void Draw2DQuads(TextureId texture, const Vertex2D* vertices, int quads, const std::string* label) {
    DrawQuads(TextureName(texture), vertices, quads, alpha_reference, false, label);
}

void Draw2DGlyphs(TextureId font, const float colour[4], bool alpha_test, const Vertex2D* vertices,
                  int quads) {
    const std::vector<Vertex2D> glyphs = Coloured(vertices, quads, colour);
    const float reference = alpha_test ? 0.5f : alpha_reference;
    DrawQuads(TextureName(font), glyphs.data(), quads, reference, false, nullptr);
}

// White glyphs over whatever state is live, dropping transparent texels; the
// viewport and the switches it changes are put back. Over the 3D state the text is
// blended, and blending is left off.
void DrawOverlayText(const OverlayText& text) {
    if (text.font == 0) return;
    if (text.over_3d) glEnable(GL_BLEND);
    GLint viewport[4] = {0, 0, text.view_width, text.view_height};
    if (text.view_width == 0) glGetIntegerv(GL_VIEWPORT, viewport);
    const bool depth = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    const bool cull = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    GLint previous_viewport[4];
    glGetIntegerv(GL_VIEWPORT, previous_viewport);
    float projection[16];
    std::copy(projection_2d, projection_2d + 16, projection);
    for (GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST})
        glDisable(capability);
    glViewport(0, 0, viewport[2], viewport[3]);
    PixelMatrix(viewport[2], viewport[3], projection_2d);
    const float white[4] = {1, 1, 1, 1};
    const std::vector<Vertex2D> glyphs = Coloured(text.vertices, text.quads, white);
    DrawQuads(TextureName(text.font), glyphs.data(), text.quads, 0.0f, true, nullptr);
    std::copy(projection, projection + 16, projection_2d);
    glViewport(previous_viewport[0], previous_viewport[1], previous_viewport[2],
               previous_viewport[3]);
    SetEnabled(GL_DEPTH_TEST, depth);
    SetEnabled(GL_CULL_FACE, cull);
    SetEnabled(GL_SCISSOR_TEST, scissor);
    if (text.over_3d) glDisable(GL_BLEND);
}

} // namespace render::shaders
