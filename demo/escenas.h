// The four scenes of the timeline and the hand-overs between them, run once per
// timeline frame after the events: 0 the intro (ship, tunnel, live scroller on
// the ship's skin), 1 walking cubes, 2 bouncing ball, 3 the ending.
#pragma once
#include <array>

namespace escenas {

constexpr int TICK_ESCENA_1 = 448;
constexpr int TICK_ESCENA_2 = 1100;
constexpr int TICK_ESCENA_3 = 1304;
constexpr int TICK_FINAL = 1400;

extern bool choque;                   // set by a crash, consumed by the intro
extern float giro;                    // extra yaw speed of the ship after a crash
extern float fase;                    // phase of the scroller's wobble
extern std::array<float, 4> scroll_y; // vertical offsets of the scroller's columns

void IniciaScroller();
void IniciaCamara();
// The current scene's update, or the hand-over to the next scene on the frame
// that reaches its tick; ends the program at the last tick.
void Actualiza();

} // namespace escenas
