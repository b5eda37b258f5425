// Inside the platform: work that must happen once per presented frame, such as
// writing the audio that belongs to the frame in a capture run.
#pragma once
#include <functional>

// Runs hook at every flip, just before the virtual clock steps forward.
void AddFrameHook(std::function<void()> hook);
