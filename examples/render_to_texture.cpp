// Render to texture, and the glow trick of the demo. A second camera films a
// spinning cube far away straight into a texture (SetRenderTarget) shown on a
// monitor. Then the main view is rendered small in the back buffer, copied into
// a texture (BackBufferToTex) and laid over the next frame as a stretched,
// additive quad in front of the camera: bright parts bleed into a soft glow.
// Escape ends it.
#include "vantor.h"

namespace {

constexpr int TV_SIZE = 256;
constexpr int GLOW_SIZE = 512;
constexpr float FAR_AWAY = 10000; // the filmed scene, out of the main camera's sight

// A square of two triangles spanning -1..1, textured corner to corner.
MeshPtr CreateQuad(const EntityPtr& parent) {
    auto quad = CreateMesh(parent);
    auto surface = CreateSurface(quad);
    AddVertex(surface, -1, 1, 0, 0, 0);
    AddVertex(surface, 1, 1, 0, 1, 0);
    AddVertex(surface, -1, -1, 0, 0, 1);
    AddVertex(surface, 1, -1, 0, 1, 1);
    AddTriangle(surface, 0, 1, 2);
    AddTriangle(surface, 3, 2, 1);
    return quad;
}

// The glow overlay: the last small copy of the view, over the whole view. The square
// copy saw 90 degrees both across and up, so at distance 1 it spans -1..1 both ways.
// It comes out upside down (the back buffer's rows run bottom-up), so it is mirrored.
MeshPtr CreateGlowOverlay(const CameraPtr& cam, const TexturePtr& glow) {
    auto overlay = CreateQuad(cam);
    ScaleMesh(overlay, 1, -1, 1);
    FlipMesh(overlay);
    PositionEntity(overlay, 0, 0, 1);
    EntityTexture(overlay, glow);
    EntityFX(overlay, FX_FULLBRIGHT | FX_NO_FOG | FX_FORCE_TRANSPARENT);
    EntityBlend(overlay, BLEND_ADD);
    EntityAlpha(overlay, 0.6f);
    EntityOrder(overlay, -10000); // drawn last, over everything
    return overlay;
}

} // namespace

int main() {
    AppTitle("Vantor: render to texture and glow");
    if (Graphics3D(800, 600, 0, 2, 60) != 0) return 1;
    CreateLight();

    auto filmed = CreateCube();
    PositionEntity(filmed, FAR_AWAY, 0, 4);
    EntityColor(filmed, 255, 200, 40);
    auto tv_cam = CreateCamera();
    PositionEntity(tv_cam, FAR_AWAY, 0, 0);
    CameraClsColor(tv_cam, 40, 0, 60);
    auto tv = CreateTexture(TV_SIZE, TV_SIZE);

    auto monitor = CreateCube();
    ScaleEntity(monitor, 2, 2, 0.2f);
    PositionEntity(monitor, 0, 0, 6);
    EntityTexture(monitor, tv);
    EntityFX(monitor, FX_FULLBRIGHT);

    auto cam = CreateCamera();
    CameraRange(cam, 0.1f, 100);
    CameraClsColor(cam, 10, 10, 20);
    auto glow = CreateTexture(GLOW_SIZE, GLOW_SIZE);
    CreateGlowOverlay(cam, glow);

    while (!KeyHit(KEY_ESCAPE) && !QuitRequested()) {
        TurnEntity(filmed, 1.2f, 1.7f, 0);
        TurnEntity(monitor, 0, 0.4f, 0);

        HideEntity(cam); // the filmed scene alone, drawn into the texture
        ShowEntity(tv_cam);
        SetRenderTarget(tv);
        CameraViewport(tv_cam, 0, 0, TV_SIZE, TV_SIZE); // placed in the texture's picture
        RenderWorld();
        SetRenderTarget(nullptr);

        HideEntity(tv_cam); // the view, small, for the glow of the next frame
        ShowEntity(cam);
        CameraViewport(cam, 0, 0, GLOW_SIZE, GLOW_SIZE);
        RenderWorld();
        BackBufferToTex(glow);

        CameraViewport(cam, 0, 0, 800, 600);
        RenderWorld();
        Flip(-1);
    }
    return 0;
}
