/*
 * Plays stretches of the soundtrack given in ticks of the 30 Hz clock by cutting a static sample
 * over the loaded PCM and cueing it; stop and position act on that channel.
 */
#include "tmusic.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Milliseconds per tick of the 30 Hz clock, in single precision.
constexpr float MS_PER_TICK = 33.33333f;

// Mono 16-bit frames take 2 bytes; any other format counts as 4.
int BytesPerFrame(int format) { return format == SF_MONO16LE ? 2 : 4; }

} // namespace

std::unique_ptr<tmusic> tmusic::Load(const std::string& path) {
    auto music = std::make_unique<tmusic>();
    music->sample = LoadAudioSample(path);
    if (!music->sample) {
        std::fprintf(stderr, "Cannot load %s\n", path.c_str());
        std::exit(1);
    }
    return music;
}

void tmusic::stop() { StopChannel(canal); }

// Example: start 30 is 999.9999 ms, which at 44100 Hz truncates to frame 44099. A start past the
// end exits with status 0, and end 0 plays to the sample's end.
void tmusic::Play(float start, float end) {
    in = start;
    float start_ms = start * MS_PER_TICK;
    float end_ms = end * MS_PER_TICK;
    float start_frame = start_ms / 1000.0f * static_cast<float>(sample->hertz);
    if (start_frame > static_cast<float>(sample->length)) std::exit(0);
    float end_frame = static_cast<float>(sample->length);
    if (end != 0)
        end_frame = std::min(end_ms / 1000.0f * static_cast<float>(sample->hertz),
                             static_cast<float>(sample->length));
    // The stretch starts on a whole frame, so the PCM stays aligned to its samples.
    int first_frame = static_cast<int>(start_frame);
    size_t offset = static_cast<size_t>(first_frame) * BytesPerFrame(sample->format);
    int frames = static_cast<int>(end_frame - start_frame);
    const auto* pcm = reinterpret_cast<const unsigned char*>(sample->samples) + offset;
    auto stretch = CreateStaticAudioSample(pcm, frames, sample->hertz, sample->format);
    stretch->owned = sample->owned; // the stretch keeps the track's memory alive
    canal = CueSound(LoadSound(stretch, 0));
}

// Reports 1 while the channel plays and 0 otherwise, not a time.
float tmusic::position() { return ChannelPlaying(canal) ? 1.0f : 0.0f; }

int tmusic::GetLength() {
    return static_cast<int>(static_cast<float>(sample->length) / sample->hertz * 1000);
}
