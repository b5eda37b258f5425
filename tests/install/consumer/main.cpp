// A program built outside the engine's tree against an installed copy: it opens
// a window, draws a lit cube for a few frames and ends.
#include <vantor.h>

int main() {
    UseVirtualClock(true);
    Graphics3D(320, 240, 0, 2, 60);
    auto camera = CreateCamera();
    CameraClsColor(camera, 0, 0, 80);
    CreateLight();
    auto cube = CreateCube();
    PositionEntity(cube, 0, 0, 5);
    for (int frame = 0; frame < 3; ++frame) {
        TurnEntity(cube, 1, 2, 0);
        RenderWorld();
        Flip(-1);
    }
    Print("drawn");
    return 0;
}
