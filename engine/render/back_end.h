// What differs between the render device's back ends: one table of functions per
// back end, chosen once when the context opens. device.cpp forwards each of its
// drawing calls through the table (one indirect call per pass, draw item or batch
// of 2D quads); GPU objects (textures, buffers, framebuffers, queries) are shared
// code in gl_objects.cpp, since every back end makes them the same way.
#pragma once
#include "render/device.h"

namespace render {

struct BackEnd {
    const char* name;        // as DeviceInfo::back_end reports it
    void (*open_context)();  // after the shared objects are ready
    void (*close_context)(); // the context is gone: forget, delete nothing

    void (*save_state)();
    void (*restore_state)();
    void (*set_3d_state)();
    void (*disable_texturing)();
    void (*set_wireframe)(bool on);

    void (*begin_pass)(const Pass& pass, PassMatrices& matrices);
    void (*claim_light_slot)(int slot, int light_type);
    void (*release_light_slot)(int slot);
    void (*set_light)(const Light& light);

    int (*texture_units)();
    void (*begin_mesh)(bool depth_tested);
    void (*draw_surface)(const DrawItem& item);
    void (*end_mesh)();

    bool (*has_accumulation)();
    void (*clear_accumulation)();
    void (*accumulate)(float weight);
    void (*return_accumulation)();

    void (*init_2d)(int width, int height, int blend);
    void (*set_2d_view)(int width, int height);
    void (*set_2d_blend)(int blend);
    void (*draw_2d_quads)(TextureId texture, const Vertex2D* vertices, int quads,
                          const std::string* label);
    void (*draw_2d_glyphs)(TextureId font, const float colour[4], bool alpha_test,
                           const Vertex2D* vertices, int quads);
    void (*draw_overlay_text)(TextureId font, const Vertex2D* vertices, int quads, int view_width,
                              int view_height);
    void (*begin_engine_text)();
    void (*end_engine_text)();
    void (*forget_bound_texture)();
};

namespace fixed_function {
const BackEnd& Table();
}
namespace shaders {
const BackEnd& Table(); // on OpenGL 3.3 core and OpenGL ES 3.0 contexts
}

} // namespace render
