// Cube and sphere maps. The left ball is sphere-mapped with a painted picture of
// sky, sun and ground, which looks like a reflection that follows the camera. The
// right ball is cube-mapped with its real surroundings: every frame a camera at
// its centre films the six directions into the faces of a cube-map texture, so
// the coloured pillars around it show in it as they move. Escape ends it.
#include <array>
#include <cmath>
#include <string>

#include "painted_image.h"
#include "vantor.h"

namespace {

constexpr int FACE_SIZE = 256;

// The camera's turn for each cube face, in face order.
struct FaceTurn {
    CubeFace face;
    float pitch, yaw;
};
constexpr std::array<FaceTurn, 6> FACE_TURNS = {{{CUBE_LEFT, 0, 90},
                                                 {CUBE_FORWARD, 0, 0},
                                                 {CUBE_RIGHT, 0, -90},
                                                 {CUBE_BACK, 0, 180},
                                                 {CUBE_UP, -90, 0},
                                                 {CUBE_DOWN, 90, 0}}};

// Sky above, ground below, a sun to the upper left: seen as a reflection.
std::string SkyImage() {
    return PaintImage("vantor_environment_sky.png", 128, 128, [](int x, int y, uint8_t* p) {
        const bool sky = y < 64;
        p[0] = sky ? static_cast<uint8_t>(80 + y) : 70, p[1] = sky ? 140 : 110;
        p[2] = sky ? 230 : 50, p[3] = 255;
        if (std::hypot(x - 40.0f, y - 30.0f) < 12) p[0] = 255, p[1] = 240, p[2] = 170;
    });
}

void FilmSurroundings(const CameraPtr& cube_cam, const TexturePtr& cube_map) {
    for (const FaceTurn& turn : FACE_TURNS) {
        SetCubeFace(cube_map, turn.face);
        RotateEntity(cube_cam, turn.pitch, turn.yaw, 0);
        RenderWorld();
        BackBufferToTex(cube_map);
    }
}

} // namespace

int main() {
    AppTitle("Vantor: cube and sphere maps");
    if (Graphics3D(800, 600, 0, 2, 60) != 0) return 1;
    CreateLight();

    auto sphere_ball = CreateSphere(24);
    PositionEntity(sphere_ball, -1.6f, 0, 0);
    EntityTexture(sphere_ball, LoadTexture(SkyImage(), TEX_COLOR | TEX_SPHERE_MAP));

    auto cube_ball = CreateSphere(24);
    PositionEntity(cube_ball, 1.6f, 0, 0);
    auto cube_map = CreateTexture(FACE_SIZE, FACE_SIZE, TEX_COLOR | TEX_CUBE_MAP);
    EntityTexture(cube_ball, cube_map);
    EntityFX(cube_ball, FX_FULLBRIGHT); // a mirror: its colour is all reflection

    auto floor = CreateCube();
    ScaleEntity(floor, 20, 0.1f, 20);
    PositionEntity(floor, 0, -1.6f, 0);
    EntityColor(floor, 70, 110, 60);

    auto ring = CreatePivot(); // coloured pillars circling both balls
    for (int i = 0; i < 8; ++i) {
        auto pillar = CreateCylinder(12, 1, ring);
        ScaleEntity(pillar, 0.3f, 1.5f, 0.3f);
        PositionEntity(pillar, 5 * std::sin(i * 0.785f), 0, 5 * std::cos(i * 0.785f));
        EntityColor(pillar, i % 2 ? 255 : 60, i % 3 ? 90 : 255, i % 4 ? 60 : 255);
    }

    auto cube_cam = CreateCamera(); // at the ball's centre
    PositionEntity(cube_cam, 1.6f, 0, 0);
    CameraViewport(cube_cam, 0, 0, FACE_SIZE, FACE_SIZE);
    CameraClsColor(cube_cam, 30, 40, 70);
    auto cam = CreateCamera();
    PositionEntity(cam, 0, 1, -6);
    CameraClsColor(cam, 30, 40, 70);

    while (!KeyHit(KEY_ESCAPE) && !QuitRequested()) {
        TurnEntity(ring, 0, 0.5f, 0);
        HideEntity(cam); // the ball's own view: itself hidden, from its centre
        HideEntity(cube_ball);
        ShowEntity(cube_cam);
        FilmSurroundings(cube_cam, cube_map);
        HideEntity(cube_cam);
        ShowEntity(cube_ball);
        ShowEntity(cam);
        RenderWorld();
        Flip(-1);
    }
    return 0;
}
