// 2D images and text over a 3D scene: the world renders first, then everything
// between BeginLumo2D and EndLumo2D is drawn in window pixels on top of it, with
// the 2D layer's colour, alpha, blend, rotation and scale. Escape ends it.
#include <cmath>
#include <string>

#include "painted_image.h"
#include "vantor.h"

namespace {

// A round badge: an orange disc with a soft edge, transparent around it.
std::string BadgeImage() {
    return PaintImage("vantor_overlay_badge.png", 64, 64, [](int x, int y, uint8_t* p) {
        const float r = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
        const float edge = std::fmin(1.0f, std::fmax(0.0f, (1.0f - r) * 8.0f));
        p[0] = 255, p[1] = 160, p[2] = 40, p[3] = static_cast<uint8_t>(255 * edge);
    });
}

void DrawHud(const ImagePtr& badge, int frame) {
    SetBlend(ALPHABLEND);
    SetColor(0, 0, 0);
    SetAlpha(0.5f);
    SetRotation(0);
    SetScale(1, 1);
    DrawRect(0, 540, 800, 60); // a dark band along the bottom

    SetColor(255, 255, 255);
    SetAlpha(1);
    DrawText("2D over 3D: frame " + std::to_string(frame), 20, 560);

    SetRotation(frame * 2.0f);
    SetScale(1.0f + 0.2f * std::sin(frame * 0.1f), 1.0f + 0.2f * std::sin(frame * 0.1f));
    DrawImage(badge, 720, 80); // turns about its middle, set by MidHandleImage
}

} // namespace

int main() {
    AppTitle("Vantor: 2D over 3D");
    if (Graphics3D(800, 600, 0, 2, 60) != 0) return 1;
    auto cam = CreateCamera();
    CameraClsColor(cam, 20, 30, 50);
    CreateLight();
    auto cube = CreateCube();
    PositionEntity(cube, 0, 0, 5);
    EntityColor(cube, 90, 160, 230);

    auto badge = LoadImage(BadgeImage());
    MidHandleImage(badge);

    for (int frame = 0; !KeyHit(KEY_ESCAPE) && !QuitRequested(); ++frame) {
        TurnEntity(cube, 0.6f, 1.0f, 0);
        RenderWorld();
        BeginLumo2D();
        DrawHud(badge, frame);
        EndLumo2D();
        Text(20, 20, "Text draws outside the bracket too");
        Flip(-1);
    }
    return 0;
}
