// The demo's event lists and the music track's stretch arithmetic.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tablas.h"
#include "tmusic.h"

namespace {

using tablas::tlista;

// ReadTables fills tablas::listas. Each list holds its events, then MARCA_FINAL as a last entry,
// with pos at 0.
TEST(TimelineTest, ListsHoldTheirEventsAndTheMarker) {
    tablas::ReadTables();
    struct Case {
        const tlista& lista;
        size_t events;
        int first, last;
    };
    // Each case gives the number of events and the first and last event ticks; ticks[events - 1]
    // is the last event, and ticks[events] is the marker.
    const Case cases[] = {{tablas::listas.crash, 37, 129, 1098},
                          {tablas::listas.boing, 50, 119, 1090},
                          {tablas::listas.pow, 49, 448, 1113},
                          {tablas::listas.poum, 4, 1110, 1276},
                          {tablas::listas.powcubo, 50, 448, 1127}};
    for (const Case& c : cases) {
        ASSERT_EQ(c.lista.ticks.size(), c.events + 1);
        EXPECT_EQ(c.lista.ticks.front(), c.first);
        EXPECT_EQ(c.lista.ticks[c.events - 1], c.last);
        EXPECT_EQ(c.lista.ticks.back(), tablas::MARCA_FINAL);
        EXPECT_EQ(c.lista.pos, 0);
    }
}

TEST(TimelineTest, ALateFrameFiresOneEventAndTheRestFollowOnePerFrame) {
    // dispara(t) is true and moves pos on by one when the tick at pos is due at t. It fires at
    // most one event per call, so a frame at 35 that is late for 10, 20 and 30 fires them over
    // three calls.
    tlista lista{{10, 20, 30, tablas::MARCA_FINAL}};
    EXPECT_FALSE(lista.dispara(9));
    EXPECT_TRUE(lista.dispara(35));
    EXPECT_EQ(lista.pos, 1);
    EXPECT_TRUE(lista.dispara(35));
    EXPECT_TRUE(lista.dispara(35));
    EXPECT_FALSE(lista.dispara(35));
    EXPECT_FALSE(lista.dispara(2000000)); // never past the marker
    EXPECT_EQ(lista.pos, 3);
}

TEST(TimelineTest, CubeStepsFireFortyFiveTicksEarlyAsFourQuickSteps) {
    tablas::ReadTables();
    int steps = 0;
    // The second argument is a lead: an event fires once its tick minus 45 has been reached. At
    // 448 every tick up to 493 is due, so all four fire.
    for (int frame = 0; frame < 4; ++frame)
        steps += tablas::listas.powcubo.dispara(448, 45) ? 1 : 0;
    EXPECT_EQ(steps, 4); // 448, 461, 474 and 488 are all due at tick 448
    EXPECT_FALSE(tablas::listas.powcubo.dispara(448, 45)); // 503 - 45 = 458 is not
}

TEST(TimelineTest, CameraTrackAndBouncesReadInOrderFromTheirStart) {
    // Restarting puts each track back at its first record; the first camera record ends at 448.
    tablas::RestartCameraTrack();
    EXPECT_EQ(tablas::NextCameraRecord().cam_hasta, 448);
    tablas::tcamara_registro second = tablas::NextCameraRecord();
    EXPECT_EQ(second.cam_hasta, 557);
    EXPECT_EQ(second.cam_dist, -5);
    tablas::RestartBounces();
    EXPECT_FLOAT_EQ(tablas::NextBounce(), 0.25f);
    EXPECT_FLOAT_EQ(tablas::NextBounce(), 0.3f);
}

// A one-second stereo track at 44.1 kHz, built in memory.
class MusicPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The dummy SDL audio driver lets the channel be created with no sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        pcm_.assign(44100 * 2, 0);
        // Both samples of each stereo frame hold the frame's number, so the cued start can be
        // checked by pointer offset.
        for (size_t i = 0; i < pcm_.size(); ++i)
            pcm_[i] = static_cast<int16_t>(i / 2);
        // 44100 frames at 44100 Hz is one second. The sample points into pcm_, which is declared
        // before music_ and so outlives it.
        music_.sample = CreateStaticAudioSample(pcm_.data(), 44100, 44100, SF_STEREO16LE);
    }
    const TAudioSample& Cued() { return *ChannelSound(music_.canal)->sample; }

    std::vector<int16_t> pcm_;
    tmusic music_;
};

TEST_F(MusicPlayTest, WholeTrackIsCuedPausedFromItsFirstFrame) {
    // Play(0, 0) cues the whole track, 1000 ms long, on a paused channel.
    music_.Play(0, 0);
    ASSERT_TRUE(music_.canal);
    EXPECT_EQ(Cued().length, 44100);
    EXPECT_EQ(Cued().samples, pcm_.data()); // over the track's memory, not a copy
    EXPECT_FALSE(ChannelPlaying(music_.canal));
    EXPECT_FLOAT_EQ(music_.position(), 0.0f);
    EXPECT_EQ(music_.GetLength(), 1000);
}

TEST_F(MusicPlayTest, StretchStartsOnAWholeFrameAndEndsAtTheTrack) {
    // Traced: 15 steps of 33.33333 ms are 499.99995 ms, about 22050 frames at 44100 Hz, truncated
    // by the int cast. Stereo doubles the pointer offset, and an end of 300 is cut back to the
    // track's end.
    music_.Play(15, 300); // from half a second to past the end
    EXPECT_FLOAT_EQ(music_.in, 15.0f);
    int first = static_cast<int>(15 * 33.33333f / 1000.0f * 44100.0f);
    EXPECT_EQ(Cued().samples, pcm_.data() + 2 * first);
    EXPECT_EQ(Cued().length, static_cast<int>(44100.0f - 15 * 33.33333f / 1000.0f * 44100.0f));
    // A start of 0 with an end of 15 cues just those 15 steps, the same frame count as the start
    // offset above.
    music_.Play(0, 15);
    EXPECT_EQ(Cued().length, static_cast<int>(15 * 33.33333f / 1000.0f * 44100.0f));
}

TEST_F(MusicPlayTest, StartPastTheTrackEndsTheProgram) {
    // 31 steps are about 1033 ms, past the 1000 ms track, so Play ends the process with code 0;
    // EXPECT_EXIT runs it in a child.
    EXPECT_EXIT(music_.Play(31, 0), ::testing::ExitedWithCode(0), "");
}

} // namespace
