// Inside the platform: work that must happen once per presented frame, such as
// writing the audio that belongs to the frame in a capture run.
#pragma once
#include <functional>

#include "platform/recording_file.h"

// Runs hook at every flip, just before the virtual clock steps forward.
void AddFrameHook(std::function<void()> hook);

// The clock as it runs, never recorded or replayed: for the platform's own
// bookkeeping, which is no reading of the program's.
int DeviceMilliSecs();
// A reading in milliseconds.
double ReadingMillis(ClockReading reading);
