// The whole demo on the virtual clock: one capture run, checked at ticks inside
// each scene. Frames 0 and 1 are the loading flips, 2 to 404 the pre-roll; tick t
// of the timeline is shown by flips 406 + 2t and 407 + 2t (two frames a tick), so
// with every tenth frame kept, ticks 2, 7, 12, ... (t mod 5 = 2) have a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

#include "demo_run.h"
#include "platform/pixmap.h"

namespace {

constexpr int EVERY = 10;
constexpr int TOP_BAR = 50, PICTURE_END = 450, HEIGHT = 500;

struct Rgb {
    int r, g, b;
};

int FrameOfTick(int tick) { return 406 + 2 * tick; }

class DemoTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new std::filesystem::path(FreshDir("capture-demo"));
        run_ = new DemoRun(RunDemo("--window --capture '" + dir_->string() + "' --capture-every " +
                                   std::to_string(EVERY)));
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*dir_);
        delete dir_;
        delete run_;
    }

    static PixmapPtr Tick(int tick) {
        auto picture = LoadPixmap(FramePath(*dir_, FrameOfTick(tick)));
        EXPECT_TRUE(picture) << "no frame for tick " << tick;
        return picture;
    }

    static Rgb At(const PixmapPtr& p, int x, int y) {
        const uint8_t* px = p->PixelPtr(x, y);
        return {px[0], px[1], px[2]};
    }

    // The most frequent colour of a band of the picture, in steps of 8.
    static Rgb Dominant(const PixmapPtr& p, int y0, int y1) {
        std::map<int, int> counts;
        for (int y = y0; y < y1; y += 2)
            for (int x = 0; x < 800; x += 2) {
                Rgb c = At(p, x, y);
                ++counts[(c.r / 8) << 16 | (c.g / 8) << 8 | (c.b / 8)];
            }
        auto best = std::max_element(counts.begin(), counts.end(),
                                     [](auto& a, auto& b) { return a.second < b.second; });
        int key = best->first;
        return {(key >> 16) * 8 + 4, ((key >> 8) & 255) * 8 + 4, (key & 255) * 8 + 4};
    }

    // The share of the picture within reach of a clear colour brightened by the glow.
    static double ShareNear(const PixmapPtr& p, Rgb clear) {
        int near = 0, all = 0;
        for (int y = TOP_BAR; y < PICTURE_END; y += 2)
            for (int x = 0; x < 800; x += 2, ++all) {
                Rgb c = At(p, x, y);
                near += std::abs(c.r - clear.r * 3 / 2) < 30 &&
                        std::abs(c.g - clear.g * 3 / 2) < 30 &&
                        std::abs(c.b - clear.b * 3 / 2) < 30;
            }
        return static_cast<double>(near) / all;
    }

    // Pixels of a half of the picture dark enough to be text outlines and shadows.
    static int DarkPixels(const PixmapPtr& p, int x0) {
        int count = 0;
        for (int y = TOP_BAR + 10; y < PICTURE_END - 10; y += 2)
            for (int x = x0; x < x0 + 390; x += 2) {
                Rgb c = At(p, x, y);
                count += c.r + c.g + c.b < 60;
            }
        return count;
    }

    static double MeanLuminance(const PixmapPtr& p) {
        double sum = 0;
        int count = 0;
        for (int y = TOP_BAR + 10; y < PICTURE_END - 10; y += 4)
            for (int x = 0; x < 800; x += 4) {
                Rgb c = At(p, x, y);
                sum += 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
                ++count;
            }
        return sum / count;
    }

    static std::filesystem::path* dir_;
    static DemoRun* run_;
};

std::filesystem::path* DemoTest::dir_ = nullptr;
DemoRun* DemoTest::run_ = nullptr;

TEST_F(DemoTest, EndsByItselfAtTick1400SilentlyAtTheExit) {
    EXPECT_EQ(run_->status, 0);
    EXPECT_EQ(run_->output.find("Segundos"), std::string::npos) << run_->output;
    // Tick 1399 is the last one presented.
    EXPECT_TRUE(std::filesystem::exists(FramePath(*dir_, FrameOfTick(1397))));
    EXPECT_FALSE(std::filesystem::exists(FramePath(*dir_, FrameOfTick(1402))));
}

TEST_F(DemoTest, BarsStayBlackInEveryScene) {
    for (int tick : {97, 702, 1202, 1352}) {
        auto p = Tick(tick);
        ASSERT_TRUE(p);
        // The bump moves the picture down by up to 16 pixels, never up by more than 2.
        for (int x = 0; x < 800; x += 7) {
            for (int y : {0, 20, TOP_BAR - 5, PICTURE_END + 18, HEIGHT - 1}) {
                Rgb c = At(p, x, y);
                ASSERT_EQ(c.r + c.g + c.b, 0) << "tick " << tick << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(DemoTest, EachSceneShowsItsClearOrFogColour) {
    // The glow pass adds a faint copy of the picture, so the background comes out
    // somewhat brighter than the colour it is cleared to.
    // Intro: the clear colour 0, 20, 40 shows between the tunnel's many-coloured tiles.
    EXPECT_GT(ShareNear(Tick(147), {0, 20, 40}), 0.08);

    // Cubes: far floor and sky in the fog colour 100, 25, 100 (away from any bump).
    Rgb cubes = Dominant(Tick(702), TOP_BAR + 5, TOP_BAR + 45);
    EXPECT_GT(cubes.r, 100);
    EXPECT_NEAR(cubes.r, cubes.b, 30);
    EXPECT_LT(cubes.g, cubes.r / 2);

    // Ball: fog and clear 0, 20, 40 above the floor.
    Rgb ball = Dominant(Tick(1147), TOP_BAR + 5, TOP_BAR + 45);
    EXPECT_LT(ball.r, 16);
    EXPECT_NEAR(ball.g, 20 * 1.55, 12);
    EXPECT_NEAR(ball.b, 40 * 1.55, 12);

    // Ending: cleared to black.
    Rgb ending = Dominant(Tick(1392), TOP_BAR, PICTURE_END);
    EXPECT_LT(ending.r + ending.g + ending.b, 40);
}

TEST_F(DemoTest, ACrashFlashesThePictureWhite) {
    double before = MeanLuminance(Tick(127));
    double during = MeanLuminance(Tick(132)); // crash at 129
    EXPECT_GT(during, before + 60) << before << " -> " << during;
}

TEST_F(DemoTest, ANewTextStandsOnTheLeftAfterABoing) {
    // The first text (boing at 119) stands on the left; the title on the right from
    // the start. Text outlines and shadows are the picture's only near-black pixels.
    auto before = Tick(117), after = Tick(122);
    EXPECT_LT(DarkPixels(before, 0), 50);
    EXPECT_GT(DarkPixels(after, 0), 400);
    EXPECT_GT(DarkPixels(before, 405), 400);
    EXPECT_GT(DarkPixels(after, 405), 400);
}

} // namespace
