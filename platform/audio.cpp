#include "platform/audio.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>

#include "platform/clock_hooks.h"

struct TChannel {
    SoundPtr sound;
    double position = 0; // in source frames
    bool paused = true;
    bool playing = true;
};

namespace {

constexpr int MIXER_CHANNELS = 2;
constexpr int FRAMES_PER_FLIP = MIXER_HERTZ / 60;

std::mutex mixer_mutex;
std::list<ChannelPtr> active_channels;
bool device_tried = false;
SDL_AudioDeviceID device = 0;
std::FILE* capture_file = nullptr;
uint32_t captured_bytes = 0;

int SourceChannels(int format) { return format == SF_MONO16LE ? 1 : 2; }

// Adds one channel's next frames into the mix; returns false once it has ended.
bool MixChannel(TChannel& channel, int32_t* mix, int frames) {
    const TAudioSample& sample = *channel.sound->sample;
    int channels = SourceChannels(sample.format);
    double step = static_cast<double>(sample.hertz) / MIXER_HERTZ;
    for (int i = 0; i < frames; ++i) {
        int frame = static_cast<int>(channel.position);
        if (frame >= sample.length) {
            if (!(channel.sound->flags & 1) || sample.length == 0) return false;
            channel.position -= sample.length;
            frame = static_cast<int>(channel.position);
        }
        const int16_t* source = sample.samples + static_cast<size_t>(frame) * channels;
        mix[i * 2] += source[0];
        mix[i * 2 + 1] += source[channels - 1];
        channel.position += step;
    }
    return true;
}

void MixInto(int16_t* out, int frames) {
    std::vector<int32_t> mix(static_cast<size_t>(frames) * MIXER_CHANNELS, 0);
    {
        std::lock_guard<std::mutex> lock(mixer_mutex);
        for (auto it = active_channels.begin(); it != active_channels.end();) {
            TChannel& channel = **it;
            if (channel.paused) {
                ++it;
                continue;
            }
            if (MixChannel(channel, mix.data(), frames)) {
                ++it;
            } else {
                channel.playing = false;
                it = active_channels.erase(it);
            }
        }
    }
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
}

void DeviceCallback(void*, Uint8* stream, int bytes) {
    MixInto(reinterpret_cast<int16_t*>(stream), bytes / (2 * MIXER_CHANNELS));
}

// The mixer's lists are destroyed at exit; the device thread must be stopped first.
void CloseDevice() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
}

void OpenDeviceOnce() {
    if (device_tried || capture_file) return;
    device_tried = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "No audio device: playing silently (%s)\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = MIXER_HERTZ;
    want.format = AUDIO_S16SYS;
    want.channels = MIXER_CHANNELS;
    want.samples = 512; // about 12 ms: playback starts within a frame of a resume
    want.callback = DeviceCallback;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        std::fprintf(stderr, "No audio device: playing silently (%s)\n", SDL_GetError());
        return;
    }
    std::atexit(CloseDevice);
    SDL_PauseAudioDevice(device, 0);
}

void PutLE32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void WriteWavHeader() {
    uint8_t header[44] = {'R',
                          'I',
                          'F',
                          'F',
                          0,
                          0,
                          0,
                          0,
                          'W',
                          'A',
                          'V',
                          'E',
                          'f',
                          'm',
                          't',
                          ' ',
                          16,
                          0,
                          0,
                          0,
                          1,
                          0,
                          MIXER_CHANNELS,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          2 * MIXER_CHANNELS,
                          0,
                          16,
                          0,
                          'd',
                          'a',
                          't',
                          'a',
                          0,
                          0,
                          0,
                          0};
    PutLE32(header + 4, 36 + captured_bytes);
    PutLE32(header + 24, MIXER_HERTZ);
    PutLE32(header + 28, MIXER_HERTZ * 2 * MIXER_CHANNELS);
    PutLE32(header + 40, captured_bytes);
    std::fseek(capture_file, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof header, capture_file);
    std::fseek(capture_file, 0, SEEK_END);
}

// One flip's worth of audio; the header is kept valid so the file is whole at any exit.
void CaptureBlock() {
    int16_t block[FRAMES_PER_FLIP * MIXER_CHANNELS];
    MixInto(block, FRAMES_PER_FLIP);
    std::fwrite(block, 1, sizeof block, capture_file);
    captured_bytes += sizeof block;
    WriteWavHeader();
    std::fflush(capture_file);
}

} // namespace

AudioSamplePtr LoadAudioSample(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return nullptr;
    vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 2) {
        ov_clear(&file);
        return nullptr;
    }
    auto pcm = std::make_shared<std::vector<int16_t>>();
    char buffer[16384];
    int section = 0;
    long got;
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) != 0) {
        if (got < 0) continue; // a damaged packet: skip it, keep what decodes
        size_t old = pcm->size();
        pcm->resize(old + got / 2);
        std::memcpy(pcm->data() + old, buffer, static_cast<size_t>(got / 2) * 2);
    }
    auto sample = std::make_shared<TAudioSample>();
    sample->format = info->channels == 1 ? SF_MONO16LE : SF_STEREO16LE;
    sample->hertz = static_cast<int>(info->rate);
    sample->length = static_cast<int>(pcm->size() / info->channels);
    sample->samples = pcm->data();
    sample->owned = pcm;
    ov_clear(&file);
    return sample;
}

AudioSamplePtr CreateStaticAudioSample(const void* pcm, int length, int hertz, int format) {
    auto sample = std::make_shared<TAudioSample>();
    sample->samples = static_cast<const int16_t*>(pcm);
    sample->length = std::max(length, 0);
    sample->hertz = hertz;
    sample->format = format;
    return sample;
}

SoundPtr LoadSound(const AudioSamplePtr& sample, int flags) {
    if (!sample) return nullptr;
    auto sound = std::make_shared<TSound>();
    sound->sample = sample;
    sound->flags = flags;
    return sound;
}

ChannelPtr CueSound(const SoundPtr& sound) {
    if (!sound) return nullptr;
    OpenDeviceOnce();
    auto channel = std::make_shared<TChannel>();
    channel->sound = sound;
    std::lock_guard<std::mutex> lock(mixer_mutex);
    active_channels.push_back(channel);
    return channel;
}

void ResumeChannel(const ChannelPtr& channel) {
    if (!channel) return;
    std::lock_guard<std::mutex> lock(mixer_mutex);
    channel->paused = false;
}

void StopChannel(const ChannelPtr& channel) {
    if (!channel) return;
    std::lock_guard<std::mutex> lock(mixer_mutex);
    channel->playing = false;
    active_channels.remove(channel);
}

bool ChannelPlaying(const ChannelPtr& channel) {
    if (!channel) return false;
    std::lock_guard<std::mutex> lock(mixer_mutex);
    return channel->playing && !channel->paused;
}

SoundPtr ChannelSound(const ChannelPtr& channel) { return channel ? channel->sound : nullptr; }

void CaptureAudio(const std::string& wav_path) {
    capture_file = std::fopen(wav_path.c_str(), "wb");
    if (!capture_file) {
        std::fprintf(stderr, "Cannot write %s\n", wav_path.c_str());
        return;
    }
    WriteWavHeader();
    AddFrameHook(CaptureBlock);
}
