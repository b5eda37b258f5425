#include "platform/audio.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/clock_hooks.h"
#include "platform/filesystem.h"
#include "platform/input.h"

struct TChannel {
    SoundPtr sound;
    double position = 0; // in source frames
    double step = 1;     // source frames per mixer frame
    float volume = 1;
    float pan = 0; // -1 left .. 1 right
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
// Time owed to channels while no output plays them (see KeepChannelsInTime).
int last_silent_ms = 0;
int64_t silent_remainder = 0; // milliseconds times mixer frames a second, below one frame

int SourceChannels(int format) { return format == SF_MONO16LE ? 1 : 2; }

// Adds one channel's next frames into the mix; returns false once it has ended.
bool MixChannel(TChannel& channel, int32_t* mix, int frames) {
    const TAudioSample& sample = *channel.sound->sample;
    int channels = SourceChannels(sample.format);
    const double step = channel.step;
    // Panning turns one side down, never the other up.
    const float left = channel.volume * std::min(1.0f, 1 - channel.pan);
    const float right = channel.volume * std::min(1.0f, 1 + channel.pan);
    for (int i = 0; i < frames; ++i) {
        int frame = static_cast<int>(channel.position);
        if (frame >= sample.length) {
            if (!(channel.sound->flags & 1) || sample.length == 0) return false;
            channel.position -= sample.length;
            frame = static_cast<int>(channel.position);
        }
        const int16_t* source = sample.samples + static_cast<size_t>(frame) * channels;
        mix[i * 2] += static_cast<int32_t>(source[0] * left);
        mix[i * 2 + 1] += static_cast<int32_t>(source[channels - 1] * right);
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

// Whether anything takes the mix as time passes. A browser keeps its sound
// suspended until the page is clicked or a key pressed, and a machine may have no
// sound device at all; a capture takes its blocks at each Flip.
bool OutputPlays() {
    if (capture_file) return true;
    if (device == 0) return false;
#ifdef __EMSCRIPTEN__
    // (== rather than ===, which clang-format splits inside the macro's argument)
    return EM_ASM_INT({
        const context = Module.SDL2 && Module.SDL2.audioContext;
        return context && context.state == 'running' ? 1 : 0;
    });
#else
    return true;
#endif
}

// While no output plays, the channels still move with the clock, silently: a
// sound ends when it would have ended, and music joins in at the point it has
// reached when the output starts (a visitor's first click), in step with the
// picture. Counted in whole milliseconds times the mixer's rate, so no time is
// lost or gained over a long run.
void KeepChannelsInTime() {
    const int now = DeviceMilliSecs();
    const int64_t owed =
        static_cast<int64_t>(std::max(now - last_silent_ms, 0)) * MIXER_HERTZ + silent_remainder;
    last_silent_ms = now;
    if (OutputPlays()) {
        silent_remainder = 0;
        return;
    }
    silent_remainder = owed % 1000;
    constexpr int BLOCK = MIXER_HERTZ / 10;
    std::vector<int16_t> discarded(static_cast<size_t>(BLOCK) * MIXER_CHANNELS);
    for (int64_t frames = owed / 1000; frames > 0; frames -= BLOCK)
        MixInto(discarded.data(), static_cast<int>(std::min<int64_t>(frames, BLOCK)));
}

// The mixer's lists are destroyed at exit; the device thread must be stopped first.
void CloseDevice() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
}

#ifndef __EMSCRIPTEN__
void SayNothing(const char*, int, const char*, int, const char*, ...) {}
#endif

// Where there is no sound card ALSA prints its own lines on standard error (eight
// as SDL tries its devices), before the one line this layer says. SDL loads ALSA's
// library when it opens audio; loading it first (the same library SDL then gets)
// and handing it a handler that says nothing keeps them off. Loaded rather than
// linked, so programs built on the engine need no ALSA library of their own.
void SilenceAlsa() {
#ifndef __EMSCRIPTEN__
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return; // SDL will find no ALSA either
    using SetHandler = decltype(&snd_lib_error_set_handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(SayNothing);
#endif
}

void OpenDeviceOnce() {
    if (device_tried || capture_file) return;
    device_tried = true;
    CatchQuitSignals();
    last_silent_ms = DeviceMilliSecs();
    AddFrameHook(KeepChannelsInTime);
    SilenceAlsa();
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

// An Ogg stream ends with a whole page marked end-of-stream; a file cut short ends
// inside a page, or after one without the mark, and decodes without complaint.
bool EndsWhole(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::vector<unsigned char> tail(65536 + 282); // more than the largest page
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    const long start = std::max(0L, size - static_cast<long>(tail.size()));
    std::fseek(file, start, SEEK_SET);
    tail.resize(std::fread(tail.data(), 1, tail.size(), file));
    std::fclose(file);
    for (size_t at = tail.size() >= 27 ? tail.size() - 27 : 0; at-- > 0;) {
        if (std::memcmp(&tail[at], "OggS", 4) != 0) continue;
        const size_t segments = tail[at + 26];
        if (at + 27 + segments > tail.size()) return false;
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments; ++i)
            length += tail[at + 27 + i];
        const bool end_of_stream = (tail[at + 5] & 0x04) != 0;
        return end_of_stream && at + length == tail.size();
    }
    return false;
}

// How many bytes a WAV file's data chunk says it holds beyond what the file has:
// SDL plays a file cut short without complaint.
std::uint64_t MissingWavBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint64_t>(file[at]) | file[at + 1] << 8 | file[at + 2] << 16 |
               static_cast<std::uint64_t>(file[at + 3]) << 24;
    };
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::uint64_t length = word(at + 4);
        if (std::memcmp(&file[at], "data", 4) == 0) {
            const std::uint64_t present = file.size() - (at + 8);
            return length > present ? length - present : 0;
        }
        at += 8 + static_cast<std::size_t>(length + (length & 1));
    }
    return 0;
}

// WAV data of any format SDL reads, as 16-bit PCM of one or two channels.
AudioSamplePtr LoadWav(const std::string& path) {
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &data, &bytes)) {
        std::fprintf(stderr, "%s: cannot be read as WAV (%s)\n", path.c_str(), SDL_GetError());
        return nullptr;
    }
    const Uint8 channels = wav.channels == 1 ? 1 : 2;
    SDL_AudioCVT convert;
    const int built = SDL_BuildAudioCVT(&convert, wav.format, wav.channels, wav.freq, AUDIO_S16SYS,
                                        channels, wav.freq);
    if (built < 0) {
        std::fprintf(stderr, "%s: WAV format not supported (%s)\n", path.c_str(), SDL_GetError());
        SDL_FreeWAV(data);
        return nullptr;
    }
    std::vector<Uint8> buffer(static_cast<size_t>(bytes) * std::max(convert.len_mult, 1));
    if (bytes > 0) std::memcpy(buffer.data(), data, bytes); // a WAV with no sound has no data
    SDL_FreeWAV(data);
    convert.buf = buffer.data();
    convert.len = static_cast<int>(bytes);
    if (built == 1 && SDL_ConvertAudio(&convert) != 0) {
        std::fprintf(stderr, "%s: WAV cannot be converted (%s)\n", path.c_str(), SDL_GetError());
        return nullptr;
    }
    const size_t values = static_cast<size_t>(built == 1 ? convert.len_cvt : convert.len) / 2;
    auto pcm = std::make_shared<std::vector<int16_t>>(values);
    if (values > 0) std::memcpy(pcm->data(), buffer.data(), values * 2);
    auto sample = std::make_shared<TAudioSample>();
    sample->format = channels == 1 ? SF_MONO16LE : SF_STEREO16LE;
    sample->hertz = wav.freq;
    sample->length = static_cast<int>(values / channels);
    sample->samples = pcm->data();
    sample->owned = pcm;
    if (MissingWavBytes(path) == 0) return sample;
    if (sample->length == 0) {
        std::fprintf(stderr, "%s: WAV file cut short before its sound\n", path.c_str());
        return nullptr;
    }
    std::fprintf(stderr, "%s: WAV file cut short, playing the %.1f seconds that decode\n",
                 path.c_str(), static_cast<double>(sample->length) / sample->hertz);
    return sample;
}

bool StartsWith(const std::string& path, const char* magic) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char head[4] = {};
    const bool match = std::fread(head, 1, 4, file) == 4 && std::memcmp(head, magic, 4) == 0;
    std::fclose(file);
    return match;
}

double StepOf(const TSound& sound, int hertz) {
    const int rate = hertz > 0 ? hertz : sound.sample->hertz;
    return static_cast<double>(rate) / MIXER_HERTZ;
}

// Changes one field of a channel under the mixer's lock.
template <class Change> void WithChannel(const ChannelPtr& channel, Change change) {
    if (!channel) return;
    std::lock_guard<std::mutex> lock(mixer_mutex);
    change(*channel);
}

} // namespace

AudioSamplePtr LoadAudioSample(const std::string& path) {
    if (const FileProblem problem = CheckFile(path); problem != FileProblem::Readable) {
        ReportFileProblem(path, Wording(problem));
        return nullptr;
    }
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        std::fprintf(stderr, "%s: not an Ogg Vorbis file, or damaged at its head\n", path.c_str());
        return nullptr;
    }
    vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 2) {
        ov_clear(&file);
        return nullptr;
    }
    auto pcm = std::make_shared<std::vector<int16_t>>();
    char buffer[16384];
    int section = 0;
    long got;
    bool damaged = false;
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) != 0) {
        if (got < 0) { // a damaged packet: skip it, keep what decodes
            damaged = true;
            continue;
        }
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
    if (damaged || !EndsWhole(path))
        std::fprintf(stderr, "%s: Ogg file %s, playing the %.1f seconds that decode\n",
                     path.c_str(), damaged ? "damaged" : "cut short",
                     static_cast<double>(sample->length) / sample->hertz);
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
    channel->volume = sound->volume;
    channel->pan = sound->pan;
    channel->step = StepOf(*sound, sound->hertz);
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

SoundPtr LoadSound(const std::string& path) {
    AudioSamplePtr sample;
    if (const FileProblem problem = CheckFile(path); problem != FileProblem::Readable)
        ReportFileProblem(path, Wording(problem));
    else if (StartsWith(path, "RIFF"))
        sample = LoadWav(path);
    else if (StartsWith(path, "OggS"))
        sample = LoadAudioSample(path);
    else
        std::fprintf(stderr, "%s: not a WAV or Ogg Vorbis file\n", path.c_str());
    return LoadSound(sample, 0);
}

void LoopSound(const SoundPtr& sound) {
    if (sound) sound->flags |= 1;
}

void SoundVolume(const SoundPtr& sound, float volume) {
    if (sound) sound->volume = std::max(volume, 0.0f);
}

void SoundPan(const SoundPtr& sound, float pan) {
    if (sound) sound->pan = std::clamp(pan, -1.0f, 1.0f);
}

void SoundPitch(const SoundPtr& sound, int hertz) {
    if (sound) sound->hertz = std::max(hertz, 0);
}

ChannelPtr PlaySound(const SoundPtr& sound) {
    ChannelPtr channel = CueSound(sound);
    ResumeChannel(channel);
    return channel;
}

void PauseChannel(const ChannelPtr& channel) {
    WithChannel(channel, [](TChannel& c) { c.paused = true; });
}

void ChannelVolume(const ChannelPtr& channel, float volume) {
    WithChannel(channel, [&](TChannel& c) { c.volume = std::max(volume, 0.0f); });
}

void ChannelPan(const ChannelPtr& channel, float pan) {
    WithChannel(channel, [&](TChannel& c) { c.pan = std::clamp(pan, -1.0f, 1.0f); });
}

void ChannelPitch(const ChannelPtr& channel, int hertz) {
    WithChannel(channel, [&](TChannel& c) { c.step = StepOf(*c.sound, std::max(hertz, 0)); });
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
