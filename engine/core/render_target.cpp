#include "core/render_target.h"

#include "core/global.h"
#include "geometry/texture.h"
#include "platform/image2d.h"
#include "render/device.h"

bool TRenderTarget::framebuffers_enabled = false;

namespace {

struct Target {
    std::shared_ptr<TTexture> texture; // none: the display
    int frame = 0;
    bool in_framebuffer = false; // else drawn in the back buffer and copied at the end
};

Target current;

bool DrawIntoFramebuffer(const TTexture& texture, int frame) {
    return render::DrawIntoTexture(texture.FrameTexture(frame), texture.CopyFace(), texture.width,
                                   texture.height);
}

// Drawing returns to the display; the texture receives what was drawn for it: a
// texture drawn into holds what a copy from the display would give it.
void Finish(Target& target) {
    const Target done = target;
    target = Target{};
    if (!done.texture) return;
    if (done.in_framebuffer) {
        render::DrawIntoDisplay(done.texture->FrameTexture(done.frame), done.texture->CopyFace());
        done.texture->PictureChanged(done.frame);
    } else {
        done.texture->BackBufferToTex(0, done.frame);
    }
}

} // namespace

void TRenderTarget::SetUpContext() { framebuffers_enabled = render::FramebuffersAvailable(); }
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
