// The synthesiser's pitched voices: an FM bell for the melody, a plucked saw
// for arpeggios, a filtered saw bass and a detuned saw pad. Notes are MIDI
// numbers (69 is A 440 Hz); times are frames of the song.
#pragma once
#include "music_mixer.h"

namespace music {

double NoteHertz(int note);

// The bright melody note: a two-operator FM bell, into the echo and the hall.
void PlayBell(Mixer& mixer, long at, int note, float gain, float pan);
// A short plucked saw with a snapping filter, on the pumped track.
void PlayPluck(Mixer& mixer, long at, int note, float gain, float pan);

// The bass filter's cutoff jumps by sweep at each note and falls back to
// cutoff with the given time constant in seconds.
struct BassTone {
    double cutoff, sweep, fall;
};
// A saw and a square, low-passed, held from one frame to another.
void PlayBass(Mixer& mixer, long from, long to, int note, float gain, const BassTone& tone);

// The pad's cutoff glides from cutoff_from to cutoff_to over the note; attack
// and release are in seconds.
struct PadTone {
    double cutoff_from, cutoff_to, attack, release;
};
// One note of a chord: three detuned saws spread across the stereo field.
void PlayPad(Mixer& mixer, long from, long to, int note, float gain, const PadTone& tone);

} // namespace music
