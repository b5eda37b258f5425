// The shader back end's table of functions.
#include "render/back_end.h"
#include "render/shaders/shaders.h"

namespace render::shaders {

const BackEnd& Table() {
    static const BackEnd table = {
        "shaders",        OpenContext,        CloseContext,
        SaveState,        RestoreState,       Set3DState,
        DisableTexturing, SetWireframe,       BeginPass,
        ClaimLightSlot,   ReleaseLightSlot,   SetLight,
        TextureUnits,     BeginMesh,          DrawSurface,
        EndMesh,          HasAccumulation,    ClearAccumulation,
        Accumulate,       ReturnAccumulation, Init2D,
        Set2DView,        Set2DBlend,         Draw2DQuads,
        Draw2DGlyphs,     DrawOverlayText,    BeginEngineText,
        EndEngineText,    ForgetBoundTexture,
    };
    return table;
}

} // namespace render::shaders
