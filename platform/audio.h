// Audio: samples of 16-bit PCM, sounds made from them, and channels that play
// sounds through one mixer. The mixer feeds the SDL audio device, or, in a
// capture run, a WAV file advanced one frame's worth at every Flip().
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
    int flags = 0; // 1 loops
};
using SoundPtr = std::shared_ptr<TSound>;

struct TChannel;
using ChannelPtr = std::shared_ptr<TChannel>;

AudioSamplePtr
LoadAudioSample(const std::string& path); // Ogg Vorbis, decoded whole; none on failure
// A sample over existing PCM memory; nothing is copied, so the memory must outlive it.
AudioSamplePtr CreateStaticAudioSample(const void* pcm, int length, int hertz, int format);
SoundPtr LoadSound(const AudioSamplePtr& sample, int flags);
ChannelPtr CueSound(const SoundPtr& sound); // a channel at the sound's start, paused
void ResumeChannel(const ChannelPtr& channel);
void StopChannel(const ChannelPtr& channel);
bool ChannelPlaying(const ChannelPtr& channel);
SoundPtr ChannelSound(const ChannelPtr& channel); // what the channel plays

// Records what the device would play into a WAV file, one 1/60 s block per Flip(),
// instead of opening the device.
void CaptureAudio(const std::string& wav_path);
