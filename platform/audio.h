// Audio: samples of 16-bit PCM, sounds made from them, and channels that play
// sounds through one mixer. The mixer feeds the SDL audio device, or, in a
// capture run, a WAV file advanced one frame's worth at every Flip(). While nothing
// plays the mix (no device, or a browser's sound still waiting for a click), the
// channels move on with the clock at every Flip(), silently.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Sample formats.
constexpr int SF_MONO16LE = 1;
constexpr int SF_STEREO16LE = 2;

constexpr int MIXER_HERTZ = 44100;

struct TAudioSample {
    const int16_t* samples = nullptr; // interleaved PCM, owned or borrowed
    int length = 0;                   // in frames
    int hertz = 0;
    int format = SF_STEREO16LE;
    std::shared_ptr<std::vector<int16_t>> owned; // empty for a sample over borrowed memory
};
using AudioSamplePtr = std::shared_ptr<TAudioSample>;

struct TSound {
    AudioSamplePtr sample;
    int flags = 0;    // 1 loops
    float volume = 1; // 0..1 and beyond (louder, clipped in the mix)
    float pan = 0;    // -1 left .. 1 right
    int hertz = 0;    // playback rate; 0 plays at the sample's own
};
using SoundPtr = std::shared_ptr<TSound>;

struct TChannel;
using ChannelPtr = std::shared_ptr<TChannel>;

AudioSamplePtr
LoadAudioSample(const std::string& path); // Ogg Vorbis, decoded whole; none on failure
// A sample over existing PCM memory; nothing is copied, so the memory must outlive it.
AudioSamplePtr CreateStaticAudioSample(const void* pcm, int length, int hertz, int format);
SoundPtr LoadSound(const AudioSamplePtr& sample, int flags);
// A sound from a WAV (PCM of 8, 16 or 32 bits, float or A/mu-law, any rate) or Ogg
// Vorbis file; none, with a line naming the file on standard error, on failure.
SoundPtr LoadSound(const std::string& path);
void LoopSound(const SoundPtr& sound); // plays from the start again when it ends
void SoundVolume(const SoundPtr& sound, float volume);
void SoundPan(const SoundPtr& sound, float pan);
void SoundPitch(const SoundPtr& sound, int hertz);
ChannelPtr PlaySound(const SoundPtr& sound); // plays at once with the sound's settings
void PauseChannel(const ChannelPtr& channel);
void ChannelVolume(const ChannelPtr& channel, float volume);
void ChannelPan(const ChannelPtr& channel, float pan);
void ChannelPitch(const ChannelPtr& channel, int hertz);
ChannelPtr CueSound(const SoundPtr& sound); // a channel at the sound's start, paused
void ResumeChannel(const ChannelPtr& channel);
void StopChannel(const ChannelPtr& channel);
bool ChannelPlaying(const ChannelPtr& channel);
SoundPtr ChannelSound(const ChannelPtr& channel); // what the channel plays

// Records what the device would play into a WAV file, one 1/60 s block per Flip(),
// instead of opening the device.
void CaptureAudio(const std::string& wav_path);
