// The 2D layer on the fixed-function pipeline: pixel matrices, the blend mode,
// batches of quads from client arrays and text glyphs in immediate mode. The texture last bound for
// the layer is cached (by handle, which is never reused) and forgotten whenever others may have
// bound one.
#include "render/fixed_function/fixed_function.h"
#include "render/gl_api.h"
#include "render/gl_objects.h"

namespace render::fixed_function {
namespace {

constexpr TextureId kUnknownTexture = ~0u;
TextureId bound_texture = kUnknownTexture; // 0 while texturing is off

void UseTexture(TextureId texture) {
    if (bound_texture == texture) return;
    if (bound_texture == 0 || bound_texture == kUnknownTexture) glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, TextureName(texture));
    bound_texture = texture;
}

void UseNoTexture() {
    if (bound_texture == 0) return;
    glDisable(GL_TEXTURE_2D);
    bound_texture = 0;
}

// Window pixels with the origin top left and y down, for viewports of width x height.
void LoadPixelMatrices(int width, int height) {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GlyphQuads(const Vertex2D* vertices, int quads) {
    glBegin(GL_QUADS);
    for (int i = 0; i < 4 * quads; ++i) {
        glTexCoord2f(vertices[i].u, vertices[i].v);
        glVertex2f(vertices[i].x, vertices[i].y);
    }
    glEnd();
}

} // namespace

void ForgetBoundTexture() { bound_texture = kUnknownTexture; }

void Set2DView(int width, int height) {
    glViewport(0, 0, width, height);
    LoadPixelMatrices(width, height);
}

void Set2DBlend(int blend) {
    if (Apply2DBlend(blend)) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, 0.5f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
}

void Init2D(int width, int height, int blend) {
    Set2DView(width, height);
    for (GLenum capability : {GL_DEPTH_TEST, GL_LIGHTING, GL_FOG, GL_CULL_FACE, GL_SCISSOR_TEST})
        glDisable(capability);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    bound_texture = kUnknownTexture;
    Set2DBlend(blend);
}

void Draw2DQuads(TextureId texture, const Vertex2D* vertices, int quads, const std::string* label) {
    bound_texture = kUnknownTexture; // others may have bound textures meanwhile
    if (texture)
        UseTexture(texture);
    else
        UseNoTexture();
    if (glBindBufferARB) glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    if (glClientActiveTextureARB) glClientActiveTextureARB(GL_TEXTURE0);
    constexpr GLsizei stride = sizeof(Vertex2D);
    const GLfloat* data = &vertices[0].x;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, data);
    glTexCoordPointer(2, GL_FLOAT, stride, data + 2);
    glColorPointer(4, GL_FLOAT, stride, data + 4);
    BeginDrawCount();
    glDrawArrays(GL_QUADS, 0, 4 * quads);
    EndDrawCount(label);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

void Draw2DGlyphs(TextureId font, const float colour[4], bool alpha_test, const Vertex2D* vertices,
                  int quads) {
    UseTexture(font);
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    if (alpha_test) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, 0.5f);
    }
    GlyphQuads(vertices, quads);
    if (alpha_test) glDisable(GL_ALPHA_TEST);
}

namespace {

// The matrices are kept by value: the projection stack may be only two deep, and
// the engine's 2D bracket can already hold a level of it.
void DrawGlyphsOverLiveState(TextureId font, const Vertex2D* vertices, int quads, int width,
                             int height) {
    GLint viewport[4] = {0, 0, width, height};
    if (width == 0) glGetIntegerv(GL_VIEWPORT, viewport);
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT |
                 GL_TRANSFORM_BIT);
    GLfloat projection[16], modelview[16], texture[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_TEXTURE_MATRIX, texture);
    glViewport(0, 0, viewport[2], viewport[3]);
    LoadPixelMatrices(viewport[2], viewport[3]);
    for (GLenum capability :
         {GL_DEPTH_TEST, GL_LIGHTING, GL_FOG, GL_CULL_FACE, GL_SCISSOR_TEST, GL_TEXTURE_GEN_S,
          GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q, GL_TEXTURE_CUBE_MAP})
        glDisable(capability);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, TextureName(font));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    GlyphQuads(vertices, quads);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(texture);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelview);
    glPopAttrib();
    glEnable(GL_TEXTURE_2D);
    bound_texture = kUnknownTexture;
}

// The engine's text over its 3D state: on unit 0 (without the multitexture entry
// points the only one), unlit, white and blended with whatever function the last
// drawing left.
void BeginTextOver3D() {
    if (glActiveTextureARB) glActiveTextureARB(GL_TEXTURE0);
    if (glClientActiveTextureARB) glClientActiveTextureARB(GL_TEXTURE0);
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    glEnable(GL_BLEND);
}

void EndTextOver3D() {
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

} // namespace

void DrawOverlayText(const OverlayText& text) {
    if (text.font == 0) return;
    if (text.over_3d) BeginTextOver3D();
    DrawGlyphsOverLiveState(text.font, text.vertices, text.quads, text.view_width,
                            text.view_height);
    if (text.over_3d) EndTextOver3D();
}

} // namespace render::fixed_function
