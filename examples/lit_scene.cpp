// A lit, textured, rotating scene in fog, with a glowing sprite: a checkered floor,
// a turning cube and a shiny ball under a turning light. Both textures are painted
// into pixmaps at start-up and loaded like image files. Escape ends it.
#include <cmath>
#include <string>

#include "painted_image.h"
#include "vantor.h"

namespace {

std::string CheckerImage() {
    return PaintImage("vantor_lit_scene_checker.png", 64, 64, [](int x, int y, uint8_t* p) {
        const bool light = ((x / 8) + (y / 8)) % 2 == 0;
        p[0] = light ? 230 : 40, p[1] = light ? 220 : 60, p[2] = light ? 200 : 90, p[3] = 255;
    });
}

// White in the middle, fading to black at the rim: drawn additively, a soft glow.
std::string GlowImage() {
    return PaintImage("vantor_lit_scene_glow.png", 64, 64, [](int x, int y, uint8_t* p) {
        const float dx = (x - 31.5f) / 32.0f, dy = (y - 31.5f) / 32.0f;
        const float fall = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
        const auto v = static_cast<uint8_t>(255.0f * fall * fall);
        p[0] = v, p[1] = v, p[2] = static_cast<uint8_t>(v * 0.6f), p[3] = 255;
    });
}

} // namespace

int main() {
    AppTitle("Vantor: lit scene");
    if (Graphics3D(800, 600, 0, 2, 60) != 0) return 1;
    HidePointer();
    AmbientLight(50, 50, 60);

    auto cam = CreateCamera();
    PositionEntity(cam, 0, 3, -9);
    RotateEntity(cam, 15, 0, 0);
    CameraClsColor(cam, 30, 40, 60);
    CameraFogMode(cam, 1);
    CameraFogColor(cam, 30, 40, 60);
    CameraFogRange(cam, 6, 30);

    auto sun = CreateLight(1);
    RotateEntity(sun, 40, 30, 0);

    auto checker = LoadTexture(CheckerImage(), TEX_COLOR | TEX_MIPMAPPED);
    ScaleTexture(checker, 0.25f, 0.25f);
    auto floor = CreateCube();
    ScaleEntity(floor, 20, 0.1f, 20);
    PositionEntity(floor, 0, -1.1f, 0);
    EntityTexture(floor, checker);

    auto cube = CreateCube();
    PositionEntity(cube, -1.8f, 0, 0);
    EntityTexture(cube, LoadTexture(CheckerImage(), TEX_COLOR | TEX_MIPMAPPED));

    auto ball = CreateSphere(24);
    PositionEntity(ball, 1.8f, 0, 0);
    EntityColor(ball, 220, 80, 60);
    EntityShininess(ball, 0.8f);

    auto glow = LoadSprite(GlowImage(), TEX_COLOR);
    EntityFX(glow, FX_FULLBRIGHT | FX_NO_FOG); // no fog: fog would tint its black rim
    PositionEntity(glow, 0, 2, 0);
    ScaleSprite(glow, 1.5f, 1.5f);

    for (int frame = 0; !KeyHit(KEY_ESCAPE) && !QuitRequested(); ++frame) {
        TurnEntity(cube, 0.7f, 1.1f, 0);
        TurnEntity(sun, 0, 1.5f, 0);
        PositionEntity(glow, std::sin(frame * 0.03f) * 2.0f, 2, std::cos(frame * 0.03f) * 2.0f);
        RotateSprite(glow, frame * 0.5f);
        RenderWorld();
        Flip(-1);
    }
    return 0;
}
