/*
 * Runs the frame clock: crea and reset start a fresh 30 Hz timer and millisecond marks, and
 * measure, once a frame, derives ticks, elapsed time and dt from them.
 */
#include "tsync.h"

#include <string>

std::unique_ptr<tSync> tSync::crea(float maxfps) {
    auto clock = std::make_unique<tSync>();
    clock->old_ms = MilliSecs();
    clock->maxfps = maxfps;
    clock->tim = CreateTimer(30.0f);
    clock->reset(0);
    return clock;
}

void tSync::reset(int in_) {
    dt = 1.0f;
    renders = 60;
    timer = 0;
    init_ms = MilliSecs();
    frsync = 0;
    in = in_;
    StopTimer(tim);
    // A new timer replaces the old one so its ticks count from zero again, and frsync then counts
    // from in.
    tim = CreateTimer(30.0f);
}

void tSync::inicia() {}

void tSync::measure() {
    renders += 1;
    int now = MilliSecs();
    int elapsed = now - old_ms;
    timer = now - init_ms;
    frames = static_cast<float>(timer) / (1000.0f / maxfps);
    frsync = TimerTicks(tim) + in;
    seg = timer / 1000;
    if (elapsed >= 1000) {
        old_ms = now;
        fps = renders;
        renders = 0;
    }
    // dt compares maxfps with the frames counted in the last whole second: at maxfps 60 and 30
    // frames counted, dt is 2, so per-frame motion doubles.
    dt = maxfps / static_cast<float>(fps);
}

void tSync::sync(int flip_mode) {
    measure();
    Flip(flip_mode);
}

void tSync::monitoriza() {
    SetColor(255, 0, 0);
    SetBlend(SOLIDBLEND);
    SetScale(1, 1);
    SetRotation(0);
    DrawText("FPS: " + std::to_string(fps), 0, 0);
    DrawText("DT: " + std::to_string(dt), 0, 20);
    DrawText("TIMER: " + std::to_string(timer), 0, 40);
    DrawText("FRAMES: " + std::to_string(frames), 0, 60);
    DrawText("SEGUNDOS: " + std::to_string(seg), 0, 80);
    DrawText("FRSYNC: " + std::to_string(frsync), 0, 100);
}
