#include "core/korva2d.h"

#include "core/global.h"
#include "core/render_target.h"
#include "platform/image2d.h"

int TKorva2D::Text(int x, int y, const std::string& text) {
    DrawTextOver3D(text, x, y);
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
    TGlobal::EnableStates(); // texturing off until a surface turns it on
    return 0;
}

void TKorva2D::Refuse2DOutside() { Refuse2DDrawing("outside BeginLumo2D ... EndLumo2D"); }
