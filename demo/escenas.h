// The four scenes of the timeline and the hand-overs between them, run once per
// timeline frame after the events: 0 the intro (ship, tunnel, live scroller on
// the ship's skin), 1 walking cubes, 2 bouncing ball, 3 the ending.
#pragma once
#include <array>

#include "tablas.h"

namespace escenas {

constexpr int TICK_ESCENA_1 = 448;
constexpr int TICK_ESCENA_2 = 1100;
constexpr int TICK_ESCENA_3 = 1304;
constexpr int TICK_FINAL = 1400;

// What the scenes carry from frame to frame. The defaults are the start of the
// sequence: the director resets it to them before the loop.
struct tescenas {
    int escena = 0;      // the scene playing, 0 to 3
    bool choque = false; // set by a crash, consumed by the intro
    float giro = 0;      // extra yaw speed of the ship after a crash
    float fase = 0;      // phase of the scroller's wobble
    // The scroller's column offsets; the last column starts one pixel further on.
    std::array<float, 4> scroll_y = {0, 512, 1024, 1537};
    // The camera track's current record; its cam_yaw turns as scene 1 runs.
    tablas::tcamara_registro registro_camara{};
};

extern tescenas estado;

// The current scene's update, or the hand-over to the next scene on the frame
// that reaches its tick; ends the program at the last tick.
void Update();

} // namespace escenas
