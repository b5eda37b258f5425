// World commands: set-up, rendering, update and clearing forward to TGlobal, the
// 2D overlay bracket to TKorva2D, hardware information to THardwareInfo.
#include "vantor.h"

#include "core/global.h"
#include "core/hardware_info.h"
#include "core/korva2d.h"
#include "platform/display.h"

// Passes set-up, rendering, update and clearing through to TGlobal. It passes the 2D overlay calls
// to TKorva2D and display information to THardwareInfo. SetRenderer is the only command that
// decides anything itself: it picks the display context from a renderer constant.
int Graphics3D(int width, int height, int depth, int mode, int rate) {
    return TGlobal::Graphics3D(width, height, depth, mode, rate);
}
int EndGraphics() { return TGlobal::EndGraphics(); }
int SetRenderer(int renderer) {
    // Each known renderer constant chooses one display context and returns 1; any other value
    // chooses nothing and returns 0.
    switch (renderer) {
    case RENDERER_FIXED:
        ChooseDisplayContext(DisplayContext::FixedFunction);
        return 1;
    case RENDERER_SHADERS:
        ChooseDisplayContext(DisplayContext::Core33);
        return 1;
    case RENDERER_GLES:
        ChooseDisplayContext(DisplayContext::ES30);
        return 1;
    default:
        return 0;
    }
}
int AntiAlias(int samples) { return TGlobal::AntiAlias(samples); }
int Wireframe(int enable) { return TGlobal::Wireframe(enable); }
int AmbientLight(float red, float green, float blue) {
    return TGlobal::AmbientLight(red, green, blue);
}
int RenderWorld() { return TGlobal::RenderWorld(); }
int UpdateWorld(float anim_speed) { return TGlobal::UpdateWorld(anim_speed); }
int ClearWorld(int entities, int brushes, int textures) {
    return TGlobal::ClearWorld(entities, brushes, textures);
}

// BeginLumo2D and EndLumo2D are separate calls; Text goes to TKorva2D with its coordinates
// unchanged.
int BeginLumo2D() { return TKorva2D::BeginLumo2D(); }
int EndLumo2D() { return TKorva2D::EndLumo2D(); }
int Text(int x, int y, const std::string& text) { return TKorva2D::Text(x, y, text); }

int DisplayInfo(int log_file) { return THardwareInfo::DisplayInfo(log_file); }
