// Inside the platform: where this run's outside input comes from. Live it comes
// from the devices; while recording it is kept as it passes; while replaying it
// comes from the recording instead.
#pragma once
#include "platform/recording_file.h"

// Recording or replaying: device events wait for the end of the frame instead of
// reaching the program at the next query, so each frame sees one set of them.
bool InputHeldForFrames();
// Each clock reading the program takes passes here: kept, replaced by the recorded
// one, or passed on.
ClockReading PassClockReading(ClockReading live);
// Input the platform makes itself (a scripted run's Escape and quit request):
// applied, and kept while recording; a replay ignores it, its recording holds it.
void InjectInput(const InputEvent& event);
