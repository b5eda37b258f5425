// Command-line options for watching and recording the demo. Without options the
// demo plays full screen on the real clock.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct DemoOptions {
    bool window = false;     // --window: a window instead of the whole screen
    std::string capture_dir; // --capture DIR: virtual clock, frames and audio.wav into DIR
    int capture_every = 1;   // --capture-every N: keep every Nth frame
    // --capture-ticks A-B,C,...: also keep every frame of these ticks of the music
    std::vector<std::pair<int, int>> capture_ticks;
    int until = -1;            // --until TICK: end as Escape would at this tick of the music
    std::string profile;       // --profile FILE: virtual clock, frame times per scene into FILE
    std::string profile_draws; // --profile-draws FILE: the same with phase shares and fragments
};

// Fills options from the arguments; on a bad argument prints the usage line and
// returns false.
bool ParseOptions(int argc, char** argv, DemoOptions& options);

// Whether --capture-ticks asks for every frame of this tick.
bool CapturesTick(const DemoOptions& options, int tick);
