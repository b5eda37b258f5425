// telvar.ogg: composed on the demo's event ticks, synthesised voice by voice,
// mixed and encoded. Everything is computed from fixed values, so the file has
// the same bytes on every run.
#include <cmath>

#include "media.h"
#include "music_arrangement.h"
#include "music_score.h"
#include "music_vorbis.h"

namespace {

constexpr float FULL_SCALE = 0.89f; // -1 dB, headroom for the encoder's ripple
constexpr double ECHO_BEATS = 0.75; // a dotted eighth

} // namespace

void MakeMusic(const std::filesystem::path& media) {
    using namespace music;
    const TempoMap tempo = SongTempo();
    const long echo_delay = std::lround(ECHO_BEATS * tempo.TicksPerBeat() * score::FRAMES_PER_TICK);
    Mixer mixer(static_cast<size_t>(score::SONG_END) * score::FRAMES_PER_TICK, echo_delay);
    ArrangeSong(mixer, tempo);
    const StereoBus master =
        mixer.Master(static_cast<long>(score::FADE_START) * score::FRAMES_PER_TICK,
                     static_cast<long>(score::FADE_END) * score::FRAMES_PER_TICK, FULL_SCALE);
    WriteOggVorbis(media / "telvar.ogg", master, score::SAMPLE_RATE);
}
