// Sound effects heard through the mixer's capture: a forked child loads a WAV,
// plays it placed in the world or on a channel, and records what would play; the
// test reads the recording's two sides.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "demo_run.h"
#include "vantor.h"

namespace {

// A mono tone of 16-bit samples at 22050 Hz, a quarter of full scale.
void WriteToneWav(const std::string& path, int frames) {
    auto le = [](std::ofstream& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>(value >> (8 * i)));
    };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    le(out, 36 + frames * 2, 4);
    out << "WAVEfmt ";
    le(out, 16, 4), le(out, 1, 2), le(out, 1, 2), le(out, 22050, 4), le(out, 44100, 4);
    le(out, 2, 2), le(out, 16, 2);
    out << "data";
    le(out, frames * 2, 4);
    for (int i = 0; i < frames; ++i)
        le(out, static_cast<uint16_t>(static_cast<int16_t>(8192 * std::sin(i * 0.1))), 2);
}

struct Sides {
    double left = 0, right = 0; // mean absolute sample
};

Sides ReadSides(const std::string& wav) {
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    Sides sides;
    if (bytes.size() <= 44) return sides;
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.data() + 44);
    const size_t frames = (bytes.size() - 44) / 4;
    for (size_t i = 0; i < frames; ++i) {
        sides.left += std::abs(samples[2 * i]);
        sides.right += std::abs(samples[2 * i + 1]);
    }
    sides.left /= frames, sides.right /= frames;
    return sides;
}

// Runs play in a child with a window open and the mixer captured into a WAV
// file, for 20 frames; returns what the two sides heard.
Sides Capture(const std::string& name, const std::function<void()>& play) {
    const auto dir = FreshDir("sound-" + name);
    const std::string wav = (dir / "out.wav").string();
    pid_t pid = fork();
    if (pid == 0) {
        if (Graphics3D(160, 120, 0, 2) != 0) _exit(2);
        CaptureAudio(wav);
        play();
        for (int i = 0; i < 20; ++i) {
            UpdateWorld();
            Flip(0);
        }
        _exit(0);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    return ReadSides(wav);
}

std::string ToneFile() {
    static const std::string path = [] {
        std::string file = (FreshDir("sound-tone") / "tone.wav").string();
        WriteToneWav(file, 22050);
        return file;
    }();
    return path;
}

// A placed sound: the listener sits on a camera at the origin looking along +z.
Sides PlacedAt(const std::string& name, float x) {
    return Capture(name, [x] {
        CreateListener(CreateCamera());
        auto source = CreatePivot();
        PositionEntity(source, x, 0, 2);
        EmitSound(LoadSound(ToneFile()), source);
    });
}

TEST(SoundTest, APlacedSoundIsLouderOnItsSideAndFadesWithDistance) {
    const Sides right = PlacedAt("right", 4), left = PlacedAt("left", -4);
    const Sides far_left = PlacedAt("far-left", -40);
    EXPECT_GT(right.right, 1000);
    EXPECT_GT(right.right, 2 * right.left);
    EXPECT_GT(left.left, 2 * left.right);
    EXPECT_NEAR(left.left, right.right, right.right * 0.05) << "the same sound mirrored";
    EXPECT_LT(far_left.left, left.left / 4);
    EXPECT_GT(far_left.left, far_left.right);
}

TEST(SoundTest, ChannelsPlayWithTheirVolumePanAndLoop) {
    const Sides plain = Capture("plain", [] { PlaySound(LoadSound(ToneFile())); });
    EXPECT_NEAR(plain.left, plain.right, 1);
    EXPECT_GT(plain.left, 1000);

    const Sides quiet_left = Capture("quiet-left", [] {
        auto sound = LoadSound(ToneFile());
        SoundVolume(sound, 0.5f);
        auto channel = PlaySound(sound);
        ChannelPan(channel, -1);
    });
    EXPECT_NEAR(quiet_left.left, plain.left / 2, plain.left * 0.05);
    EXPECT_EQ(quiet_left.right, 0);

    // 20 frames are a third of a second; a 0.05 s sound looped fills them all, and
    // one played once leaves most of them silent.
    auto short_sound = [](bool loop) {
        const std::string file = (FreshDir(loop ? "sound-loop" : "sound-once") / "s.wav").string();
        WriteToneWav(file, 1102);
        auto sound = LoadSound(file);
        if (loop) LoopSound(sound);
        PlaySound(sound);
    };
    const Sides once = Capture("once", [&] { short_sound(false); });
    const Sides looped = Capture("looped", [&] { short_sound(true); });
    EXPECT_GT(looped.left, 4 * once.left);
    EXPECT_NEAR(looped.left, plain.left, plain.left * 0.1);
}

// With no sound device (a browser keeps its sound off until a click in the same
// way), channels still move with the clock: a sound ends on time, a looped one goes
// on, and a cued channel keeps its place until resumed. The child reports which
// expectation failed, one bit each.
TEST(SoundTest, WithoutAnOutputChannelsKeepTimeSilently) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        UseVirtualClock(true);
        if (Graphics3D(160, 120, 0, 2) != 0) _exit(255);
        auto flips = [](int n) {
            for (int i = 0; i < n; ++i)
                Flip(0);
        };
        auto sound = LoadSound(ToneFile()); // 1 s
        const std::string short_file = (FreshDir("sound-silent") / "s.wav").string();
        WriteToneWav(short_file, 1102); // 0.05 s
        auto short_sound = LoadSound(short_file);
        auto looped = LoadSound(short_file);
        LoopSound(looped);
        auto once = PlaySound(short_sound);
        auto loop = PlaySound(looped);
        auto cued = CueSound(short_sound);
        auto long_one = PlaySound(sound);
        int failures = 0;
        flips(2);
        failures |= ChannelPlaying(once) ? 0 : 1;
        flips(8);
        failures |= ChannelPlaying(once) ? 2 : 0;
        failures |= ChannelPlaying(loop) ? 0 : 4;
        ResumeChannel(cued);
        flips(2);
        failures |= ChannelPlaying(cued) ? 0 : 8;
        flips(8);
        failures |= ChannelPlaying(cued) ? 16 : 0;
        failures |= ChannelPlaying(long_one) ? 0 : 32;
        flips(50); // 70 flips: beyond the long sound's second
        failures |= ChannelPlaying(long_one) ? 64 : 0;
        _exit(failures);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "bits: 1 ended early, 2 did not end, 4 loop ended, 8/16 cued channel lost its "
           "place, 32/64 long sound ended early/late";
}

} // namespace
