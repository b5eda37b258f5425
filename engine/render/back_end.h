// The render device's one back-end interface: a table of named functions per back
// end, chosen once when the context opens from the kind of context the display
// opened. device.cpp forwards every call that touches the GPU through the table
// (one indirect call per object, pass, draw item or batch of 2D quads): GPU
// objects, read-back and queries as well as drawing. Where both back ends do the
// same GL work, their tables name the shared helpers of gl_objects.h.
//
// The back ends, and what each supports:
//   fixed_function/  OpenGL compatibility contexts (desktop only): texture layers
//                    on the driver's fixed-function units (up to 8), anti-aliasing
//                    through the display's accumulation buffer where it has one,
//                    wireframe as a polygon mode, surfaces from client arrays.
//   shaders/         OpenGL 3.3 core and OpenGL ES 3.0 contexts (WebGL 2 in a
//                    browser): one program per state key, 8 texture layers,
//                    anti-aliasing through a half-float texture, wireframe as a
//                    polygon mode (core) or drawn edges (ES), client arrays
//                    streamed into buffers.
// Another back end is a folder with its Table() and one line in OpenContext.
#pragma once
#include "render/device.h"

namespace render {

struct BackEnd {
    void (*open_context)();  // after the shared objects are ready
    void (*close_context)(); // the context is gone: forget, delete nothing

    // GPU objects, the picture and queries (the shared ones in gl_objects.h).
    TextureId (*create_texture)(TextureShape shape);
    void (*upload_texture_level)(TextureId texture, CubeFace face, int level, const TPixmap& rgba);
    void (*rebuild_mipmaps)(TextureId texture);
    void (*copy_picture_to_texture)(TextureId texture, CubeFace face, int level, int x, int y,
                                    int width, int height);
    void (*delete_texture)(TextureId texture);
    TextureId (*create_image_texture)(const TPixmap& rgba, bool filtered, bool mipmapped);
    BuffersId (*create_buffers)();
    void (*fill_buffer)(BuffersId buffers, BufferSlot slot, const void* data, std::size_t bytes);
    void (*delete_buffers)(BuffersId buffers);
    bool (*draw_into_texture)(TextureId texture, CubeFace face, int width, int height);
    void (*draw_into_display)(TextureId texture, CubeFace face);
    void (*copy_2d_cell)(TextureId texture, int x, int y, int width, int height, int left, int top,
                         int right, int bottom, int view_height);
    void (*read_back_buffer)(int width, int height, TPixmap& rgb);
    void (*finish)();
    bool (*begin_fragment_count)();
    std::uint64_t (*end_fragment_count)();

    void (*save_state)();
    void (*restore_state)();
    void (*set_3d_state)();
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
    void (*draw_overlay_text)(const OverlayText& text);
};

namespace fixed_function {
const BackEnd& Table();
}
namespace shaders {
const BackEnd& Table(); // on OpenGL 3.3 core and OpenGL ES 3.0 contexts
}

} // namespace render
