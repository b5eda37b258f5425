// The fixed-function back end's table of functions.
#include "render/back_end.h"
#include "render/fixed_function/fixed_function.h"

namespace render::fixed_function {

// Builds the table on the first call only; a function-local static is initialized once and
// thread-safely, so every caller gets the same object, whose function pointers lead to this back
// end's OpenGL routines.
const BackEnd& Table() {
    // Designated initializers must follow the order in which BackEnd declares its members, or the
    // build fails; any member left out is value-initialized.
    static const BackEnd table = {
        .open_context = OpenContext,
        .close_context = CloseContext,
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
    // The static lives until program exit, so the returned reference stays valid.
    return table;
}

} // namespace render::fixed_function
