// A model viewer: opens the model named on the command line (glTF, OBJ, B3D or
// 3DS), or the demo's spaceship from the media folder when none is given, scaled
// to fill the same box. Dragging with the left button, or the arrow keys, orbit
// the camera; the number keys play the model's animation sequences (1 the first,
// which plays from the start). Escape ends it.
#include <algorithm>
#include <filesystem>
#include <string>

#include "vantor.h"

int main(int argc, char** argv) {
    // The name given is taken from where the program was started.
    const std::string given = argc > 1 ? std::filesystem::absolute(argv[1]).string() : "";
    EnterProgramDir(); // the media folder sits beside the program
    AppTitle("Vantor: model viewer");
    if (Graphics3D(800, 600, 0, 2, 60) != 0) return 1;
    AmbientLight(70, 70, 80);
    auto sun = CreateLight();
    RotateEntity(sun, 30, 40, 0);

    auto orbit = CreatePivot();
    auto cam = CreateCamera(orbit);
    PositionEntity(cam, 0, 0, -7);
    CameraClsColor(cam, 25, 25, 35);

    EntityPtr model;
    if (given.empty()) {
        auto ship = LoadMesh("media/nave2.3ds"); // a stand-in cube when the file is missing
        FitMesh(ship, -2, -2, -2, 4, 4, 4, 1);   // any size of model fills the same box
        model = ship;
    } else {
        // Measured once collapsed, shown as its hierarchy so that it can animate.
        auto measure = LoadMesh(given);
        const float size = std::max({MeshWidth(measure), MeshHeight(measure), MeshDepth(measure)});
        const float scale = size > 0 ? 4 / size : 1;
        const float height = MeshHeight(measure) * scale;
        FreeEntity(measure);
        model = LoadAnimMesh(given);
        ScaleEntity(model, scale, scale, scale);
        PositionEntity(model, 0, -height / 2, 0); // models stand on their origin
        Animate(model, 1, 1, 0);                  // the first sequence, if it has any
    }

    float pitch = 15, yaw = 0;
    while (!KeyHit(KEY_ESCAPE) && !QuitRequested()) {
        const int moved_x = MouseXSpeed(), moved_y = MouseYSpeed(); // read every frame
        if (MouseDown(1)) {                                         // drag to orbit
            yaw += static_cast<float>(moved_x) * 0.5f;
            pitch += static_cast<float>(moved_y) * 0.5f;
        }
        yaw += static_cast<float>(KeyDown(KEY_RIGHT) - KeyDown(KEY_LEFT)) * 2;
        pitch += static_cast<float>(KeyDown(KEY_DOWN) - KeyDown(KEY_UP)) * 2;
        pitch = std::clamp(pitch, -89.0f, 89.0f);
        RotateEntity(orbit, pitch, yaw, 0);
        for (int seq = 0; seq < 9; ++seq)
            if (KeyHit('1' + seq)) Animate(model, 1, 1, seq, 10);
        if (given.empty()) TurnEntity(model, 0, 0.8f, 0);
        UpdateWorld();
        RenderWorld();
        Flip(-1);
    }
    return 0;
}
