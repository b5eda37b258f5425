// Anti-aliasing's accumulation without an accumulation buffer: a float texture the
// size of the window sums the jittered passes. Each pass's picture is copied into
// a texture and added into the sum, weighted, by additive blending; the sum is
// returned by drawing it over the picture. Blending and the scissor box are off
// for these steps, as the accumulation buffer ignores them.
#include "render/shaders/shaders.h"

namespace render::shaders {
namespace {

struct Accumulation {
    GLuint framebuffer = 0, sum = 0, picture = 0, vao = 0, program = 0;
    GLint source = -1, weight = -1;
    int width = 0, height = 0;
};
Accumulation acc;

GLuint MakeTexture(GLenum internal_format, GLenum type, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal_format), width, height, 0, GL_RGBA,
                 type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

void DeleteTargets() {
    if (acc.framebuffer) glDeleteFramebuffers(1, &acc.framebuffer);
    const GLuint textures[2] = {acc.sum, acc.picture};
    glDeleteTextures(2, textures);
    acc.framebuffer = acc.sum = acc.picture = 0;
}

// The sum in half floats (ES 3.0 and WebGL 2 blend into those with the float
// colour-buffer extension); false where the driver cannot draw into it.
bool EnsureTargets(int width, int height) {
    if (acc.framebuffer && acc.width == width && acc.height == height) return true;
    DeleteTargets();
    acc.width = width;
    acc.height = height;
    acc.sum = MakeTexture(GL_RGBA16F, GL_HALF_FLOAT, width, height);
    acc.picture = MakeTexture(GL_RGBA8, GL_UNSIGNED_BYTE, width, height);
    glGenFramebuffers(1, &acc.framebuffer);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, acc.framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, acc.sum, 0);
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) DeleteTargets();
    return complete;
}

bool EnsureProgram() {
    if (acc.program) return true;
    acc.program = Link(WholeTargetVertexShader(Dialect()), WeightedCopyFragmentShader(Dialect()));
    if (!acc.program) return false;
    acc.source = glGetUniformLocation(acc.program, "u_source");
    acc.weight = glGetUniformLocation(acc.program, "u_weight");
    glGenVertexArrays(1, &acc.vao);
    return true;
}

// Runs a step with blending, depth and scissor tests off and the whole window as
// the viewport, then puts them back.
template <class Step> void OnWholeWindow(Step step) {
    const bool blend = glIsEnabled(GL_BLEND) == GL_TRUE;
    const bool depth = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    GLint viewport[4], source = GL_ONE, destination = GL_ZERO;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, acc.width, acc.height);
    step();
    SetEnabled(GL_BLEND, blend);
    SetEnabled(GL_DEPTH_TEST, depth);
    SetEnabled(GL_SCISSOR_TEST, scissor);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
}

// Draws `source` times `weight` over the whole of the bound draw framebuffer.
void DrawWeighted(GLuint source, float weight) {
    glUseProgram(acc.program);
    glUniform1i(acc.source, 0);
    glUniform1f(acc.weight, weight);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindVertexArray(acc.vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace

void ForgetAccumulation() { acc = Accumulation{}; }

bool HasAccumulation() {
    int width = 0, height = 0;
    WindowSize(width, height);
    return width > 0 && height > 0 && EnsureProgram() && EnsureTargets(width, height);
}

void ClearAccumulation() {
    if (!HasAccumulation()) return;
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, acc.framebuffer);
    OnWholeWindow([] {
        const GLfloat zero[4] = {0, 0, 0, 0};
        glClearBufferfv(GL_COLOR, 0, zero);
    });
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// The picture drawn so far (the bound draw framebuffer) is copied, then added in.
void Accumulate(float weight) {
    if (!HasAccumulation()) return;
    GLint previous = 0, previous_read = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous_read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    glBindTexture(GL_TEXTURE_2D, acc.picture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, acc.width, acc.height);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, acc.framebuffer);
    OnWholeWindow([weight] {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        DrawWeighted(acc.picture, weight);
        glDisable(GL_BLEND);
    });
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous_read));
}

void ReturnAccumulation() {
    if (!HasAccumulation()) return;
    OnWholeWindow([] { DrawWeighted(acc.sum, 1.0f); });
    glFlush();
}

} // namespace render::shaders
