// The drum machine: one-shot percussion voices, each struck at a frame with a
// gain and written into the mixer's tracks. Kicks and booms also duck the
// pumped track, so the pads and bass breathe around them.
#pragma once
#include "music_mixer.h"

namespace music {

void PlayKick(Mixer& mixer, long at, float gain);  // a sine sweeping down from 160 Hz
void PlayCrash(Mixer& mixer, long at, float gain); // noise and metal with a long tail
void PlayBoom(Mixer& mixer, long at, float gain);  // a deep, slow sweep with rumble
void PlayHat(Mixer& mixer, long at, float gain, double decay, float pan); // decay in seconds
// Rising filtered noise from one frame to another, cut off at the end.
void PlayRiser(Mixer& mixer, long from, long to, float gain);

} // namespace music
