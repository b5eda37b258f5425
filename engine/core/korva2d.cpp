#include "core/korva2d.h"

#include <GL/glew.h>

#include "core/global.h"
#include "core/render_target.h"
#include "platform/image2d.h"

int TKorva2D::Text(int x, int y, const std::string& text) {
    // Without the multitexture entry points (or a display) unit 0 is the only one.
    if (glActiveTextureARB) glActiveTextureARB(GL_TEXTURE0);
    if (glClientActiveTextureARB) glClientActiveTextureARB(GL_TEXTURE0);
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    glEnable(GL_BLEND);
    GLDrawText(text, x, y);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    return 0;
}

// The 2D layer's pixels map onto the picture being drawn: the display, or a
// texture that drawing goes to.
int TKorva2D::BeginLumo2D() {
    Flush2D();
    TGlobal::PopAllState();
    Refuse2DDrawing("");
    Set2DView(TRenderTarget::Width(), TRenderTarget::Height());
    return 0;
}

int TKorva2D::EndLumo2D() {
    Flush2D();
    Refuse2DOutside();
    TGlobal::PushAllState();
    TGlobal::EnableStates();
    glDisable(GL_TEXTURE_2D);
    TGlobal::SetFixedState();
    return 0;
}

void TKorva2D::Refuse2DOutside() { Refuse2DDrawing("outside BeginLumo2D ... EndLumo2D"); }
