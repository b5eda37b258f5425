/*
 * Holds TGlobal's static world state and the calls that open, reopen and close the 3D display.
 * Graphics3D installs the terminate handler and opens the platform display with back, depth and
 * accumulation buffers. On a first open it runs GraphicsInit and claims light slots; on a reopen
 * it pops back to the 2D layer's state first and then sets up the same context again. AntiAlias
 * fills the jitter offsets that the accumulation passes read. PushAllState and PopAllState must
 * stay paired, because Graphics3D, BeginLumo2D and EndLumo2D each undo the other's half.
 */
#include "core/global.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>

#include "core/camera.h"
#include "core/entity.h"
#include "core/flags.h"
#include "core/hardware_info.h"
#include "core/korva2d.h"
#include "core/light.h"
#include "core/render_target.h"
#include "geometry/texture.h"
#include "geometry/texture_filter.h"
#include "platform/display.h"
#include "platform/log.h"
#include "platform/recording.h"
#include "render/device.h"

int TGlobal::width = 0;
int TGlobal::height = 0;
int TGlobal::mode = 0;
int TGlobal::depth = 0;
int TGlobal::rate = 0;
// Grey ambient by default: 0.5 is what AmbientLight(127.5, 127.5, 127.5) would store.
float TGlobal::ambient_red = 0.5f;
float TGlobal::ambient_green = 0.5f;
float TGlobal::ambient_blue = 0.5f;
int TGlobal::vbo_enabled = 0;
int TGlobal::aa = 0;
int TGlobal::ACSIZE = 0;
int TGlobal::jitter = 0;
// Filled by AntiAlias; rows at or past ACSIZE keep whatever an earlier call left there.
float TGlobal::j[16][2] = {};

namespace {

// FNV-1a over every entity's world position, in list order: the state a recorded
// run keeps each frame, so a replay that strays is noticed at the frame it does.
std::uint32_t EntityPositionChecksum() {
    // The FNV-1a 32-bit offset basis; the multiplier below is the FNV prime.
    std::uint32_t hash = 2166136261u;
    for (const auto& ent : TEntity::entity_list)
        for (int axis = 0; axis < 3; ++axis) {
            std::uint32_t bits;
            // Row 3 of the matrix is hashed. memcpy takes the float's bit pattern, so 0.0f and
            // -0.0f hash differently even though they compare equal.
            std::memcpy(&bits, &ent->mat.grid[3][axis], sizeof bits);
            for (int byte = 0; byte < 4; ++byte)
                hash = (hash ^ ((bits >> (8 * byte)) & 0xFF)) * 16777619u;
        }
    return hash;
}

// Only the first samples entries of pairs are meaningful.
struct JitterTable {
    int samples;
    float pairs[16][2];
};

// Sub-pixel offsets for each anti-aliasing sample count, in pass order.
const JitterTable jitter_tables[] = {
    {2, {{0.25f, 0.75f}, {0.75f, 0.25f}}},
    {3, {{0.5033923f, 0.8317967f}, {0.7806016f, 0.2504381f}, {0.2261829f, 0.4131553f}}},
    {4, {{0.375f, 0.25f}, {0.125f, 0.75f}, {0.875f, 0.25f}, {0.625f, 0.75f}}},
    {5, {{0.5f, 0.5f}, {0.3f, 0.1f}, {0.7f, 0.9f}, {0.9f, 0.3f}, {0.1f, 0.7f}}},
    {6,
     {{0.4646465f, 0.4646465f},
      {0.1313131f, 0.7979798f},
      {0.5353535f, 0.8686869f},
      {0.8686869f, 0.5353535f},
      {0.7979798f, 0.1313131f},
      {0.2020202f, 0.2020202f}}},
    {8,
     {{0.5625f, 0.4375f},
      {0.0625f, 0.9375f},
      {0.3125f, 0.6875f},
      {0.6875f, 0.8125f},
      {0.8125f, 0.1875f},
      {0.9375f, 0.5625f},
      {0.4375f, 0.0625f},
      {0.1875f, 0.3125f}}},
    {9,
     {{0.5f, 0.5f},
      {0.1666667f, 0.9444444f},
      {0.5f, 0.1666667f},
      {0.5f, 0.8333333f},
      {0.1666667f, 0.2777778f},
      {0.8333333f, 0.3888889f},
      {0.1666667f, 0.6111111f},
      {0.8333333f, 0.7222222f},
      {0.8333333f, 0.05555556f}}},
    {12,
     {{0.4166667f, 0.625f},
      {0.9166667f, 0.875f},
      {0.25f, 0.375f},
      {0.4166667f, 0.125f},
      {0.75f, 0.125f},
      {0.08333334f, 0.125f},
      {0.75f, 0.625f},
      {0.25f, 0.875f},
      {0.5833333f, 0.375f},
      {0.9166667f, 0.375f},
      {0.08333334f, 0.625f},
      {0.5833333f, 0.875f}}},
    {16,
     {{0.375f, 0.4375f},
      {0.625f, 0.0625f},
      {0.875f, 0.1875f},
      {0.125f, 0.0625f},
      {0.375f, 0.6875f},
      {0.875f, 0.4375f},
      {0.625f, 0.5625f},
      {0.375f, 0.9375f},
      {0.625f, 0.3125f},
      {0.125f, 0.5625f},
      {0.125f, 0.8125f},
      {0.375f, 0.1875f},
      {0.875f, 0.9375f},
      {0.875f, 0.6875f},
      {0.125f, 0.3125f},
      {0.625f, 0.8125f}}},
};

// A request for 1 sample gets the 2-sample table; a count with no table, such as 7 or -3, gives
// nullptr.
const JitterTable* FindJitterTable(int samples) {
    if (samples == 1) samples = 2;
    auto found = std::find_if(std::begin(jitter_tables), std::end(jitter_tables),
                              [samples](const JitterTable& t) { return t.samples == samples; });
    return found == std::end(jitter_tables) ? nullptr : &*found;
}

// The handler that was in place before EndOnUncaughtError; it is recorded once and stays null if
// there was none.
std::terminate_handler default_terminate = nullptr;

} // namespace

void TGlobal::EndOnUncaughtError() {
    try {
        // Rethrowing is the only way to test the current exception's type. With no current
        // exception, control falls through to the previous handler.
        if (auto error = std::current_exception()) std::rethrow_exception(error);
    } catch (const VantorError& error) {
        // Flushing stdout first makes earlier output appear before the error line. _Exit then
        // skips atexit handlers and static destructors.
        std::fflush(stdout);
        PrintError(error.what());
        std::_Exit(EXIT_FAILURE);
    } catch (...) {
    }
    // abort also covers a previous handler that returns.
    if (default_terminate) default_terminate();
    std::abort();
}

int TGlobal::RequestedDepth(int depth, int mode) {
    // Examples: (0, 1) gives 16, (32, 0) gives 32, and (32, 2) gives 0.
    if (mode != 0 && mode != 1) return 0;
    return depth == 0 ? 16 : depth;
}

// A second call keeps the open display's OpenGL context, so the textures and
// buffers of the world keep their names; only the window changes. The engine's
// state is taken down to the 2D layer's first, which the display then updates for
// the new size, and set up again over it.
int TGlobal::Graphics3D(int width_, int height_, int depth_, int mode_, int rate_) {
    const bool reopening = GraphicsOpen();
    if (reopening) {
        TRenderTarget::SetRenderTarget(nullptr);
        // Popping first leaves the 2D layer's state current while the display changes size.
        PopAllState();
    }
    // This runs before width and height change, because it compares each camera against the old
    // size.
    FollowDisplaySize(width_, height_);
    depth = RequestedDepth(depth_, mode_);
    mode = mode_;
    rate = rate_;
    // Installing only once matters: a second install would record EndOnUncaughtError as the
    // default, and it would then call itself.
    if (std::get_terminate() != EndOnUncaughtError)
        default_terminate = std::set_terminate(EndOnUncaughtError);
    // The platform has said why on standard error.
    if (!Graphics(width, height, depth, rate,
                  GRAPHICS_BACKBUFFER | GRAPHICS_DEPTHBUFFER | GRAPHICS_ACCUMBUFFER))
        return GRAPHICS3D_NO_DISPLAY;
    // A reopen keeps the context, so the start-up texture filter is not added again.
    if (reopening)
        SetUpContext();
    else
        GraphicsInit();
    // Only a first open claims slots; a reopen keeps the context and its light setup.
    if (!reopening) TLight::ClaimSlots();
    SetStateChecksum(EntityPositionChecksum); // kept beside a recording's input
    TKorva2D::Refuse2DOutside();
    return 0;
}

void TGlobal::FollowDisplaySize(int new_width, int new_height) {
    if (new_width == width && new_height == height) return;
    for (const auto& cam : TCamera::cam_list) {
        // Example: old size 800x600 and new 1024x768. A camera at (0, 0, 800, 600) grows to
        // 1024x768, while one at (0, 0, 400, 600) is left as it is.
        const bool whole =
            cam->vx == 0 && cam->vy == 0 && cam->vwidth == width && cam->vheight == height;
        if (whole) cam->vwidth = new_width, cam->vheight = new_height;
    }
    width = new_width;
    height = new_height;
}

int TGlobal::EndGraphics() {
    // Without an open display this does nothing and still returns 0.
    if (!GraphicsOpen()) return 0;
    TRenderTarget::SetRenderTarget(nullptr);
    CloseGraphics();
    // Runs after the close, once the display's GPU objects are gone.
    TTexture::ForgetDeadTextures();
    return 0;
}

// samples 0 turns anti-aliasing off but keeps ACSIZE and j. An unknown count also turns it off and
// sets ACSIZE to 0. A count of 1 runs 2 passes.
int TGlobal::AntiAlias(int samples) {
    aa = 1;
    if (samples == 0) {
        aa = 0;
        return 0;
    }
    const JitterTable* table = FindJitterTable(samples);
    if (!table) {
        aa = 0;
        ACSIZE = 0;
        return 0;
    }
    ACSIZE = table->samples;
    for (int k = 0; k < ACSIZE; ++k) {
        j[k][0] = table->pairs[k][0];
        j[k][1] = table->pairs[k][1];
    }
    return 0;
}

int TGlobal::Wireframe(int enable) {
    render::SetWireframe(enable != 0);
    return 0;
}

int TGlobal::AmbientLight(float red, float green, float blue) {
    // Channels in 0..255 map to 0..1 with no clamp, so 510 gives 2.
    ambient_red = red / 255;
    ambient_green = green / 255;
    ambient_blue = blue / 255;
    return 0;
}

int TGlobal::GraphicsInit() {
    // 9 is TEX_COLOR plus TEX_MIPMAPPED.
    TTextureFilter::TextureFilter("", 9);
    SetUpContext();
    return 0;
}

void TGlobal::SetUpContext() {
    // The probe must run before vbo_enabled is read from it.
    THardwareInfo::GetInfo();
    vbo_enabled = THardwareInfo::VBOSupport;
    TRenderTarget::SetUpContext();
    // The 2D layer's state is saved before EnableStates overwrites it, so PopAllState can bring it
    // back.
    PushAllState();
    EnableStates();
}

int TGlobal::EnableStates() {
    render::Set3DState();
    return 0;
}

void TGlobal::PushAllState() { render::SaveState(); }

void TGlobal::PopAllState() { render::RestoreState(); }
