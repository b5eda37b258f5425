/*
 * Makes the falloff cube map: an inside-out, gradient-textured sphere is placed far from the world
 * with a camera of its own, and renderFalloff photographs its inside through each cube face. Both
 * are shown only for those renders and hidden otherwise.
 */
#include "tfalloff.h"

namespace {

// Where the sphere and its camera sit, out of reach of every other camera.
constexpr float FAR_AWAY = 1000000;

struct FaceTurn {
    float pitch, yaw, roll;
};

// The camera's turn for each cube face: left, forward, right, back, up, down.
constexpr FaceTurn FACE_TURNS[6] = {{0, 90, 0},  {0, 0, 0},   {0, -90, 0},
                                    {0, 180, 0}, {-90, 0, 0}, {90, 0, 0}};

} // namespace

std::unique_ptr<tfalloff> tfalloff::CreateFalloff(const std::shared_ptr<TTexture>& gradient,
                                                  int size, int blend) {
    auto f = std::make_unique<tfalloff>();
    f->sphere = CreateSphere(8);
    FlipMesh(f->sphere);
    ScaleMesh(f->sphere, 50, 50, 50);
    RotateMesh(f->sphere, -90, 0, 0);
    EntityFX(f->sphere, FX_FULLBRIGHT | FX_NO_FOG);
    EntityTexture(f->sphere, gradient, 0, 0);
    PositionEntity(f->sphere, FAR_AWAY, FAR_AWAY, FAR_AWAY);

    f->size = size;
    f->falloff = CreateTexture(size, size, TEX_COLOR | TEX_CUBE_MAP, 1);
    SetCubeMode(f->falloff, CUBEMODE_NORMAL);
    TextureBlend(f->falloff, blend);

    f->camera = CreateCamera();
    CameraViewport(f->camera, 0, 0, size, size);
    CameraRange(f->camera, 1, 100);
    PositionEntity(f->camera, FAR_AWAY, FAR_AWAY, FAR_AWAY);

    HideEntity(f->sphere);
    HideEntity(f->camera);
    f->renderFalloff(45, 45);
    return f;
}

void tfalloff::renderFalloff(float pitch, float yaw) {
    RotateEntity(sphere, pitch, yaw, 0);
    ShowEntity(sphere);
    ShowEntity(camera);
    RenderWorld();
    // face indexes FACE_TURNS directly, so CUBE_LEFT to CUBE_DOWN must be the six values 0 to 5 in
    // that table's order; each face's picture is copied from the back buffer into the face just
    // selected.
    for (int face = CUBE_LEFT; face <= CUBE_DOWN; ++face) {
        SetCubeFace(falloff, face);
        RotateEntity(camera, FACE_TURNS[face].pitch, FACE_TURNS[face].yaw, FACE_TURNS[face].roll);
        RenderWorld();
        BackBufferToTex(falloff, 0, 0);
    }
    HideEntity(sphere);
    HideEntity(camera);
}
