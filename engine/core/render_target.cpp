#include "core/render_target.h"

#include <GL/glew.h>

#include "core/global.h"
#include "geometry/texture.h"
#include "platform/image2d.h"
#include "vantor.h"

bool TRenderTarget::framebuffers_enabled = false;

namespace {

struct Target {
    std::shared_ptr<TTexture> texture; // none: the display
    int frame = 0;
    bool in_framebuffer = false; // else drawn in the back buffer and copied at the end
};

Target current;
bool display_has_alpha = false;
bool alpha_swizzle = false; // textures can be told to read their alpha as 1
GLuint framebuffer = 0;
GLuint depth_buffer = 0;
int depth_width = 0, depth_height = 0;

bool HaveFramebufferEntryPoints() {
    return glGenFramebuffers && glBindFramebuffer && glFramebufferTexture2D &&
           glCheckFramebufferStatus && glGenRenderbuffers && glBindRenderbuffer &&
           glRenderbufferStorage && glFramebufferRenderbuffer;
}

// One depth buffer serves every target; it follows the size of the last one.
void SizeDepthBuffer(int width, int height) {
    if (!depth_buffer) glGenRenderbuffers(1, &depth_buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer);
    if (width != depth_width || height != depth_height) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        depth_width = width;
        depth_height = height;
    }
}

bool DrawIntoFramebuffer(const TTexture& texture, int frame) {
    if (!framebuffer) glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture.CopyTarget(),
                           texture.GLName(frame), 0);
    SizeDepthBuffer(texture.width, texture.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_buffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
}

// A texture drawn into holds what a copy from the display would give it: where the
// display has no alpha channel, alpha reads 1 everywhere. A 2D texture is told to
// read its alpha as 1, which costs nothing; a cube map's face has its alpha cleared
// to 1, since the reading rule would reach its other faces too.
void MatchDisplayAlpha(const TTexture& texture, int frame) {
    if (display_has_alpha) return;
    if (alpha_swizzle && !(texture.flags & TEX_CUBE_MAP)) {
        glBindTexture(GL_TEXTURE_2D, texture.GLName(frame));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
        return;
    }
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

// Drawing returns to the display; the texture receives what was drawn for it.
void Finish(Target& target) {
    const Target done = target;
    target = Target{};
    if (!done.texture) return;
    if (done.in_framebuffer) {
        MatchDisplayAlpha(*done.texture, done.frame);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        done.texture->PictureChanged(done.frame);
    } else {
        done.texture->BackBufferToTex(0, done.frame);
    }
}

} // namespace

void TRenderTarget::SetUpContext() {
    framebuffers_enabled = HaveFramebufferEntryPoints();
    GLint alpha_bits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alpha_bits);
    display_has_alpha = alpha_bits > 0;
    alpha_swizzle = GLEW_VERSION_3_3 || GLEW_ARB_texture_swizzle || GLEW_EXT_texture_swizzle;
}

int TRenderTarget::SetRenderTarget(const std::shared_ptr<TTexture>& texture, int frame) {
    Flush2D();
    Finish(current);
    if (!texture) return 1;
    if (!texture->HasFrame(frame)) return 0;
    const bool in_framebuffer = framebuffers_enabled && DrawIntoFramebuffer(*texture, frame);
    current = Target{texture, frame, in_framebuffer};
    return 1;
}

int TRenderTarget::Width() {
    return current.in_framebuffer ? current.texture->width : TGlobal::width;
}

int TRenderTarget::Height() {
    return current.in_framebuffer ? current.texture->height : TGlobal::height;
}
