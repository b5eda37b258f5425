// An animated model from the media folder: the generated figure, a B3D file with a
// skeleton and three sequences cut from its one animation. It idles, blends into
// a walk, then into a wave and back, while UpdateWorld plays it. Escape ends it.
#include "vantor.h"

int main() {
    EnterProgramDir(); // the media folder sits beside the program
    AppTitle("Vantor: animated figure");
    if (Graphics3D(800, 600, 0, 2, 60) != 0) return 1;
    AmbientLight(80, 80, 90);
    auto sun = CreateLight();
    RotateEntity(sun, 35, -30, 0);

    auto cam = CreateCamera();
    PositionEntity(cam, 0, 1.1f, -3.2f);
    CameraClsColor(cam, 30, 35, 45);

    auto floor = CreateCube();
    ScaleEntity(floor, 3, 0.05f, 3);
    PositionEntity(floor, 0, -0.05f, 0);
    EntityColor(floor, 90, 110, 90);

    auto figure = LoadAnimMesh("media/figure.b3d");
    const int idle = ExtractAnimSeq(figure, 0, 20);
    const int walk = ExtractAnimSeq(figure, 21, 61);
    const int wave = ExtractAnimSeq(figure, 62, 92);

    // Every 150 frames the next sequence, reached through a 10-frame blend.
    const int order[] = {idle, walk, wave, walk};
    const float speeds[] = {0.5f, 1, 0.6f, 1};
    int frame = 0;
    while (!KeyHit(KEY_ESCAPE) && !QuitRequested()) {
        if (frame % 150 == 0) {
            const int next = (frame / 150) % 4;
            Animate(figure, 1, speeds[next], order[next], frame == 0 ? 0 : 10);
        }
        TurnEntity(figure, 0, 0.4f, 0);
        UpdateWorld();
        RenderWorld();
        Flip(-1);
        ++frame;
    }
    return 0;
}
