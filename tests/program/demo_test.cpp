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
        run_ = new DemoRun(RunDemo("--window --capture '" + dir_->string() +
                                   "' --capture-every " + std::to_string(EVERY)));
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

    // The most frequent colour of the picture area, in steps of 8.
    static Rgb Dominant(const PixmapPtr& p) {
        std::map<int, int> counts;
        for (int y = TOP_BAR + 20; y < PICTURE_END - 20; y += 3)
            for (int x = 0; x < 800; x += 3) {
                Rgb c = At(p, x, y);
                ++counts[(c.r / 8) << 16 | (c.g / 8) << 8 | (c.b / 8)];
            }
        auto best = std::max_element(counts.begin(), counts.end(),
                                     [](auto& a, auto& b) { return a.second < b.second; });
        int key = best->first;
        return {(key >> 16) * 8 + 4, ((key >> 8) & 255) * 8 + 4, (key & 255) * 8 + 4};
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
    Rgb intro = Dominant(Tick(302));
    EXPECT_LT(intro.r, 24);
    EXPECT_GT(intro.b, intro.g);
    EXPECT_GT(intro.g, intro.r);

    Rgb cubes = Dominant(Tick(802)); // fog and clear 100, 25, 100
    EXPECT_GT(cubes.r, 70);
    EXPECT_NEAR(cubes.r, cubes.b, 24);
    EXPECT_LT(cubes.g, cubes.r / 2);

    Rgb ball = Dominant(Tick(1252)); // fog and clear 0, 20, 40
    EXPECT_LT(ball.r, 24);
    EXPECT_GT(ball.b, ball.g);

    Rgb ending = Dominant(Tick(1392)); // clear 0, 0, 0
    EXPECT_LT(ending.r + ending.g + ending.b, 40);
}

TEST_F(DemoTest, ACrashFlashesThePictureWhite) {
    double before = MeanLuminance(Tick(127));
    double during = MeanLuminance(Tick(132)); // crash at 129
    EXPECT_GT(during, before + 60) << before << " -> " << during;
}

TEST_F(DemoTest, ANewTextStandsOnTheLeftAfterABoing) {
    // The first text (boing at 119) stands on the left half; the title on the right.
    auto before = Tick(117), after = Tick(122);
    auto changed = [&](int x0) {
        int count = 0;
        for (int y = TOP_BAR + 20; y < TOP_BAR + 380; y += 4)
            for (int x = x0; x < x0 + 380; x += 4) {
                Rgb a = At(before, x, y), b = At(after, x, y);
                count += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 120;
            }
        return count;
    };
    EXPECT_GT(changed(10), 2 * changed(410) + 200);
}

} // namespace
