// A small game of the kind people write on the engine, built outside the engine's
// tree from its installed web package (tests/web/build_outside_game): a crate
// textured from the game's own media folder, a camera turned by mouse-look, motion
// stepped by a 60 Hz timer, and a loop that shows each frame at once (Flip(0)) and
// then rests with Delay(1). Every 100 frames it prints how many it has shown and
// when, by its own clock. It runs until Escape or the close button.
#include <vantor.h>

#include <string>

int main() {
    if (Graphics3D(640, 480, 0, 2, 60) != 0) return 1;
    auto camera = CreateCamera();
    CameraClsColor(camera, 30, 40, 90);
    auto light = CreateLight();
    TurnEntity(light, 30, -30, 0);
    auto crate = CreateCube();
    EntityTexture(crate, LoadTexture("media/crate.png"));
    PositionEntity(crate, 0, 0, 4);
    GrabPointer(true);
    auto timer = CreateTimer(60);
    int stepped = 0;
    int frames = 0;
    while (!KeyHit(KEY_ESCAPE) && !QuitRequested()) {
        for (const int due = TimerTicks(timer); stepped < due; ++stepped) {
            TurnEntity(camera, MouseYSpeed() * 0.2f, -MouseXSpeed() * 0.2f, 0);
            TurnEntity(crate, 0.4f, 0.7f, 0);
        }
        RenderWorld();
        Flip(0);
        if (++frames % 100 == 0)
            Print(std::to_string(frames) + " frames at " + std::to_string(MilliSecs()) + " ms");
        Delay(1);
    }
}
