// The song itself: the beat grid drawn through the demo's event ticks, and
// where every voice plays, section by section, on that grid.
#pragma once
#include "music_mixer.h"
#include "music_tempo.h"

namespace music {

// Beats count from the drop (tick 448, beat 0): the intro's backbeat crashes
// sit on odd beats before it, and every kick after it is a beat.
TempoMap SongTempo();

void ArrangeSong(Mixer& mixer, const TempoMap& tempo);

} // namespace music
