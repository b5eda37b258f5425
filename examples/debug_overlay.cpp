// The debug overlay over a small hierarchy: a turning cube carrying a ball and a
// cone, a capped cylinder of two surfaces and a light, all under one pivot. Keypad
// + and - step through the pivot's descendants, / and * through the selected mesh's
// surfaces, 0 shows or hides the red sphere and surface copy, 1 to 5 choose the
// text page; holding W shows the world's entity counts instead. Escape ends it.
#include "vantor.h"

int main() {
    AppTitle("Vantor: debug overlay");
    if (Graphics3D(800, 600, 0, 2, 60) != 0) return 1;
    AmbientLight(60, 60, 70);

    auto cam = CreateCamera();
    PositionEntity(cam, 0, 2, -8);
    RotateEntity(cam, 12, 0, 0);
    CameraClsColor(cam, 25, 30, 45);

    auto scene = CreatePivot();
    NameEntity(scene, "scene");
    auto sun = CreateLight(1, scene);
    NameEntity(sun, "sun");
    RotateEntity(sun, 40, 30, 0);

    auto cube = CreateCube(scene);
    NameEntity(cube, "cube");
    PositionEntity(cube, -2, 0, 0);
    EntityColor(cube, 90, 160, 230);
    auto ball = CreateSphere(12, cube);
    NameEntity(ball, "ball");
    PositionEntity(ball, 0, 1.6f, 0);
    ScaleEntity(ball, 0.5f, 0.5f, 0.5f);
    EntityColor(ball, 230, 120, 60);
    auto cone = CreateCone(16, 1, cube);
    NameEntity(cone, "cone");
    PositionEntity(cone, 0, -1.6f, 0);
    ScaleEntity(cone, 0.5f, 0.5f, 0.5f);

    auto cylinder = CreateCylinder(16, 1, scene);
    NameEntity(cylinder, "cylinder");
    PositionEntity(cylinder, 2, 0, 0);
    EntityColor(cylinder, 120, 220, 120);

    while (!KeyHit(KEY_ESCAPE) && !QuitRequested()) {
        TurnEntity(cube, 0.4f, 0.9f, 0);
        TurnEntity(cylinder, 0.6f, 0, 0.3f);
        RenderWorld();
        // Both write at the left edge, so the world's counts show while W is held.
        if (KeyDown('W'))
            DebugWorld();
        else
            DebugEntity(scene, cam);
        Text(0, 580, "Keypad: + - entity, / * surface, 0 debug meshes, 1-5 page; W counts; Esc");
        Flip(-1);
    }
    return 0;
}
