// The demo's frame clock on the virtual clock: each AdvanceVirtualClock() is
// 1/60 s, so a frame rate is a number of steps per sync().
#include <gtest/gtest.h>

#include "tsync.h"

namespace {

class TSyncTest : public ::testing::Test {
  protected:
    void SetUp() override { UseVirtualClock(true); }
    void TearDown() override { UseVirtualClock(false); }

    // One frame of `steps` sixtieths of a second, then the clock's measurement.
    static void Frame(tSync& clock, int steps) {
        for (int i = 0; i < steps; ++i)
            AdvanceVirtualClock();
        clock.measure();
    }
};

TEST_F(TSyncTest, NewClockStartsAtTickZeroWithSeededRenders) {
    auto clock = tSync::crea(60.0f);
    EXPECT_EQ(clock->frsync, 0);
    EXPECT_EQ(clock->renders, 60);
    EXPECT_EQ(clock->fps, 0);
    EXPECT_FLOAT_EQ(clock->dt, 1.0f);
    EXPECT_FLOAT_EQ(clock->maxfps, 60.0f);
}

TEST_F(TSyncTest, DtFollowsTheMeasuredFrameRate) {
    struct Case {
        int steps_per_frame;
        float dt_after_two_seconds;
    };
    // The first measurement counts the 60 seeded renders too; the second is clean.
    for (Case c : {Case{1, 1.0f}, Case{2, 2.0f}}) {
        auto clock = tSync::crea(60.0f);
        int frames_per_second = 60 / c.steps_per_frame;
        for (int i = 0; i < 2 * frames_per_second; ++i)
            Frame(*clock, c.steps_per_frame);
        EXPECT_EQ(clock->fps, frames_per_second) << c.steps_per_frame;
        EXPECT_FLOAT_EQ(clock->dt, c.dt_after_two_seconds) << c.steps_per_frame;
    }
}

TEST_F(TSyncTest, FirstMeasurementIncludesTheSixtySeededRenders) {
    auto clock = tSync::crea(60.0f);
    for (int i = 0; i < 30; ++i)
        Frame(*clock, 2); // one second at 30 fps
    EXPECT_EQ(clock->fps, 90);
    EXPECT_FLOAT_EQ(clock->dt, 60.0f / 90.0f);
}

TEST_F(TSyncTest, TicksCountAtThirtyHertzPlusTheOffset) {
    auto clock = tSync::crea(60.0f);
    for (int i = 0; i < 10; ++i)
        Frame(*clock, 1);
    EXPECT_EQ(clock->frsync, 5);
    EXPECT_EQ(clock->timer, 166);
    EXPECT_FLOAT_EQ(clock->frames, 166 / (1000.0f / 60.0f));

    clock->reset(448);
    EXPECT_EQ(clock->frsync, 0);
    Frame(*clock, 0);
    EXPECT_EQ(clock->frsync, 448);
    for (int i = 0; i < 120; ++i)
        Frame(*clock, 1);
    EXPECT_EQ(clock->frsync, 448 + 60);
    EXPECT_EQ(clock->seg, 2);
}

TEST_F(TSyncTest, ResetKeepsTheMeasurementWindow) {
    auto clock = tSync::crea(60.0f);
    for (int i = 0; i < 30; ++i)
        Frame(*clock, 1);
    int old_ms = clock->old_ms;
    clock->reset(0);
    EXPECT_EQ(clock->old_ms, old_ms);
    EXPECT_EQ(clock->renders, 60);
    EXPECT_EQ(clock->timer, 0);
    EXPECT_FLOAT_EQ(clock->dt, 1.0f);
}

} // namespace
