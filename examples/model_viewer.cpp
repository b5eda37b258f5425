// A model loaded from the media folder: the demo's spaceship, a 3DS file whose
// materials name their texture images, fitted into a box around the origin and
// turned under a light. Escape ends it.
#include "vantor.h"

int main() {
    EnterProgramDir(); // the media folder sits beside the program
    AppTitle("Vantor: model viewer");
    Graphics3D(800, 600, 0, 2, 60);
    AmbientLight(70, 70, 80);
    auto sun = CreateLight();
    RotateEntity(sun, 30, 40, 0);

    auto cam = CreateCamera();
    PositionEntity(cam, 0, 1.5f, -6);
    PointEntity(cam, CreatePivot());
    CameraClsColor(cam, 25, 25, 35);

    auto model = LoadMesh("media/nave2.3ds"); // a stand-in cube when the file is missing
    FitMesh(model, -2, -2, -2, 4, 4, 4, 1);   // any size of model fills the same box

    while (!KeyHit(KEY_ESCAPE) && !QuitRequested()) {
        TurnEntity(model, 0, 0.8f, 0);
        RenderWorld();
        Flip(-1);
    }
    return 0;
}
