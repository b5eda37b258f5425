// The fixed-function back end's pieces, gathered into its table by table.cpp:
// engine state and camera passes (state.cpp), mesh surfaces (mesh.cpp) and the
// 2D layer (layer2d.cpp), all on the OpenGL compatibility pipeline.
#pragma once
#include "render/device.h"

namespace render::fixed_function {

void OpenContext();
void CloseContext();
void ReadBackBuffer(int width, int height, TPixmap& rgb);
TextureId CreateImageTexture(const TPixmap& rgba, bool filtered, bool mipmapped);

void SaveState();
void RestoreState();
void Set3DState();
void SetWireframe(bool on);
void BeginPass(const Pass& pass, PassMatrices& matrices);
void ClaimLightSlot(int slot, int light_type);
void ReleaseLightSlot(int slot);
void SetLight(const Light& light);
bool HasAccumulation();
void ClearAccumulation();
void Accumulate(float weight);
void ReturnAccumulation();

// The ambient light of the pass being drawn.
extern float pass_ambient[3];

int TextureUnits();
void BeginMesh(bool depth_tested);
void DrawSurface(const DrawItem& item);
void EndMesh();

void Init2D(int width, int height, int blend);
void Set2DView(int width, int height);
void Set2DBlend(int blend);
void Draw2DQuads(TextureId texture, const Vertex2D* vertices, int quads, const std::string* label);
void Draw2DGlyphs(TextureId font, const float colour[4], bool alpha_test, const Vertex2D* vertices,
                  int quads);
void DrawOverlayText(const OverlayText& text);
void ForgetBoundTexture(); // the context is gone

} // namespace render::fixed_function
