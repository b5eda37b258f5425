// tSync: the demo's frame clock. It counts ticks of a 30 Hz timer since the last
// reset (the timeline's unit of time) and measures frames per second to give
// dt, the factor that scales per-frame motion to the pace of 60 frames a second.
#pragma once
#include <memory>

#include "vantor.h"

class tSync {
  public:
    int old_ms = 0;
    int init_ms = 0;
    int renders = 0;
    int fps = 0;
    int timer = 0;
    float frames = 0;
    int frsync = 0;
    int seg = 0;
    int in = 0;
    float maxfps = 0;
    float dt = 0;
    std::shared_ptr<TTimer> tim;

    static std::unique_ptr<tSync> crea(float maxfps);
    void reset(int in);
    void inicia();
    void sync(int flip_mode);
    void monitoriza();

    // Ends the frame's measurement without presenting it (sync is this, then Flip).
    void measure();
};
