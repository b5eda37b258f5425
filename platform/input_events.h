// Inside the platform: input as events, between the window system and the state
// the program reads. Live, PollSystem takes and applies them at once; a recording
// or a replay hands them over at each frame's end.
#pragma once
#include <vector>

#include "platform/recording_file.h"

// Drains the window system's queue (opening and closing gamepads as they come and
// go) into events, without applying them.
std::vector<InputEvent> TakeDeviceEvents();
// What the program reads changes as the event says; values out of range are ignored.
void ApplyInputEvent(const InputEvent& event);
