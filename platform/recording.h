// Recording a run's outside input, and replaying it. A recording keeps, frame by
// frame, everything from outside that the program read: keys, typed text, the mouse,
// gamepads, window size, quit requests, every clock reading, and the random seed.
// Replayed, the same program and build reach the same state frame for frame.
//   VANTOR_RECORD=FILE       records the run from its start
//   VANTOR_REPLAY=FILE       replays FILE instead of the devices; at its end the
//                            program is asked to quit, as by the window's close button
//   VANTOR_REPLAY_THEN=live  at the end, hands the program back to the devices instead
//   VANTOR_CAPTURE_DIR=DIR   with a replay, also writes the sound to DIR/audio.wav
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Records from here on into path (a replay starts the program from its beginning,
// so record from the start). False, with the reason on standard error, when the
// file cannot be made or a recording or replay is already under way.
bool RecordInput(const std::string& path);
void StopRecording(); // the file keeps every frame ended so far

// A checksum of the program's state, taken as each frame ends and kept beside its
// input; a replay compares them and says the first frame where they differ. The
// engine gives one over its entities' positions.
void SetStateChecksum(std::function<std::uint32_t()> checksum);
