// The shader back end's table of functions.
#include "render/back_end.h"
#include "render/gl_objects.h"
#include "render/shaders/shaders.h"

namespace render::shaders {

// Returns the shader back end's function table, which is the same object on every call; each slot
// points either at a shared gl:: routine (textures, buffers, render targets, read-back, fragment
// counts) or at this back end's own (state, passes, lights, meshes, accumulation, 2D layer).
const BackEnd& Table() {
    // Built once, on the first call. C++20 designated initializers must follow BackEnd's
    // declaration order, and any slot not named keeps its default. create_image_texture takes the
    // local wrapper, which builds mipmaps after the upload, not gl::CreateImageTexture directly.
    static const BackEnd table = {
        .open_context = OpenContext,
        .close_context = CloseContext,
        .create_texture = gl::CreateTexture,
        .upload_texture_level = gl::UploadTextureLevel,
        .rebuild_mipmaps = gl::RebuildMipmaps,
        .copy_picture_to_texture = gl::CopyPictureToTexture,
        .delete_texture = gl::DeleteTexture,
        .create_image_texture = CreateImageTexture,
        .create_buffers = gl::CreateBuffers,
        .fill_buffer = gl::FillBuffer,
        .delete_buffers = gl::DeleteBuffers,
        .draw_into_texture = gl::DrawIntoTexture,
        .draw_into_display = gl::DrawIntoDisplay,
        .copy_2d_cell = gl::Copy2DCell,
        .read_back_buffer = gl::ReadBackBufferRgba,
        .finish = gl::Finish,
        .begin_fragment_count = gl::BeginFragmentCount,
        .end_fragment_count = gl::EndFragmentCount,
        .save_state = SaveState,
        .restore_state = RestoreState,
        .set_3d_state = Set3DState,
        .set_wireframe = SetWireframe,
        .begin_pass = BeginPass,
        .claim_light_slot = ClaimLightSlot,
        .release_light_slot = ReleaseLightSlot,
        .set_light = SetLight,
        .texture_units = TextureUnits,
        .begin_mesh = BeginMesh,
        .draw_surface = DrawSurface,
        .end_mesh = EndMesh,
        .has_accumulation = HasAccumulation,
        .clear_accumulation = ClearAccumulation,
        .accumulate = Accumulate,
        .return_accumulation = ReturnAccumulation,
        .init_2d = Init2D,
        .set_2d_view = Set2DView,
        .set_2d_blend = Set2DBlend,
        .draw_2d_quads = Draw2DQuads,
        .draw_2d_glyphs = Draw2DGlyphs,
        .draw_overlay_text = DrawOverlayText,
    };
    // The static lives until the program ends, so callers may keep this reference.
    return table;
}

} // namespace render::shaders
