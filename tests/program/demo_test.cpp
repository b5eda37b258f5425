// The whole demo on the virtual clock: one capture run, checked at ticks inside
// each scene. Frames 0 and 1 are the loading flips, 2 to 404 the pre-roll; tick t
// of the timeline is shown by flips 406 + 2t and 407 + 2t (two frames a tick), so
// with every tenth frame kept, ticks 2, 7, 12, ... (t mod 5 = 2) have a frame.
// Both frames of the ticks around the scene changes are kept as well, and the
// sound of the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "demo_run.h"
#include "platform/pixmap.h"

namespace {

constexpr int EVERY = 10;
const std::string TICKS_KEPT = "448-449,1100-1101,1304";
constexpr int TOP_BAR = 50, PICTURE_END = 450, HEIGHT = 500;

struct Rgb {
    int r, g, b;
};

int FrameOfTick(int tick) { return 406 + 2 * tick; }

// The ticks with a frame kept by every tenth, from first to last.
std::vector<int> KeptTicks(int first, int last) {
    std::vector<int> ticks;
    for (int tick = first + (7 - first % 5) % 5; tick <= last; tick += 5)
        ticks.push_back(tick);
    return ticks;
}

class DemoTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new std::filesystem::path(FreshDir("capture-demo"));
        run_ = new DemoRun(RunDemo("--window --capture '" + dir_->string() + "' --capture-every " +
                                   std::to_string(EVERY) + " --capture-ticks " + TICKS_KEPT));
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*dir_);
        delete dir_;
        delete run_;
    }

    static PixmapPtr Tick(int tick) { return Frame(FrameOfTick(tick)); }

    static PixmapPtr Frame(int frame) {
        auto picture = LoadPixmap(FramePath(*dir_, frame));
        EXPECT_TRUE(picture) << "no frame " << frame;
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

// A frame's picture area in blocks of 25 x 25 pixels, each its mean colour: the
// rows the bump can move are left out, and so is detail a small move changes.
std::vector<double> BlockMeans(const PixmapPtr& p) {
    constexpr int SIZE = 25, TOP = 75, ROWS = 14, COLUMNS = 32;
    std::vector<double> means(ROWS * COLUMNS * 3, 0);
    for (int y = 0; y < ROWS * SIZE; ++y)
        for (int x = 0; x < COLUMNS * SIZE; ++x) {
            const uint8_t* px = p->PixelPtr(x, TOP + y);
            for (int c = 0; c < 3; ++c)
                means[((y / SIZE) * COLUMNS + x / SIZE) * 3 + c] += px[c] / double(SIZE * SIZE);
        }
    return means;
}

double Change(const PixmapPtr& a, const PixmapPtr& b) {
    std::vector<double> ma = BlockMeans(a), mb = BlockMeans(b);
    double sum = 0;
    for (size_t i = 0; i < ma.size(); ++i)
        sum += std::fabs(ma[i] - mb[i]);
    return sum / ma.size();
}

// The first frame of a new scene already shows it as the frames after it do: it
// changes from the next frame no more than that one changes from the one after.
TEST_F(DemoTest, TheFirstFrameOfAScenePlacesItsCameraLikeTheNext) {
    for (int tick : {448, 1100}) {
        const int first = FrameOfTick(tick);
        auto a = Frame(first), b = Frame(first + 1), c = Frame(first + 2);
        ASSERT_TRUE(a && b && c);
        EXPECT_LT(Change(a, b), 1.6 * Change(b, c)) << "scene change at tick " << tick;
    }
}

// Pixels of the band near the camera in the fog's purple: scene 1's camera looks
// down on the floor, so there they would be empty space past its edge.
double PurpleShareNearTheCamera(const PixmapPtr& p) {
    int purple = 0, all = 0;
    for (int y = 300; y < 440; y += 2)
        for (int x = 0; x < 800; x += 2, ++all) {
            const uint8_t* c = p->PixelPtr(x, y);
            purple += c[1] < 70 && c[0] > 90 && c[2] > 90 && std::abs(c[0] - c[2]) < 50;
        }
    return static_cast<double>(purple) / all;
}

// Columns of a scene-2 picture where the background at the top ends sharply on
// something bright: the floor's edge rather than the floor fading into the fog.
int EdgesUnderTheBackground(const PixmapPtr& p) {
    const int background[3] = {0, 31, 62}; // 0, 20, 40 brightened by the glow
    auto distance = [&](int x, int y) {
        const uint8_t* c = p->PixelPtr(x, y);
        int most = 0;
        for (int k = 0; k < 3; ++k)
            most = std::max(most, std::abs(c[k] - background[k]));
        return most;
    };
    constexpr int TOP = 66, BOTTOM = 434;
    int edges = 0;
    for (int x = 0; x < 800; x += 4) {
        int y = TOP;
        while (y < BOTTOM && distance(x, y) <= 12)
            ++y;
        if (y == TOP || y + 2 >= BOTTOM) continue;
        edges += distance(x, y + 2) > 40;
    }
    return edges;
}

TEST_F(DemoTest, TheFloorReachesPastTheViewInScenesOneAndTwo) {
    for (int tick : KeptTicks(452, 1099)) {
        auto p = Tick(tick);
        ASSERT_TRUE(p);
        EXPECT_LT(PurpleShareNearTheCamera(p), 0.05) << "tick " << tick;
    }
    for (int tick : KeptTicks(1102, 1303)) {
        auto p = Tick(tick);
        ASSERT_TRUE(p);
        EXPECT_LT(EdgesUnderTheBackground(p), 20) << "tick " << tick << ", of 200 columns";
    }
}

// The ending looks into the tunnel until the exit.
TEST_F(DemoTest, TheEndingShowsTheTunnelToTheLastTick) {
    for (int tick : KeptTicks(1305, 1399)) {
        auto p = Tick(tick);
        ASSERT_TRUE(p);
        EXPECT_GT(MeanLuminance(p), 20) << "tick " << tick;
    }
}

// The ball of red and white tiles bursts on the first frame of the ending. Its
// red (red more than twice green and blue, and not red in the still tunnel a
// second later) lies round the middle of the picture, clear of the bottom bar.
TEST_F(DemoTest, TheLastTextBurstsFromTheMiddleOfThePicture) {
    auto first = Frame(FrameOfTick(1304)), later = Tick(1342);
    ASSERT_TRUE(first && later);
    auto red = [](const PixmapPtr& p, int x, int y) {
        const uint8_t* c = p->PixelPtr(x, y);
        return c[0] > 60 && c[0] > 2 * c[1] && c[0] > 2 * c[2];
    };
    double sum_x = 0, sum_y = 0;
    int count = 0, lowest = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < 800; ++x)
            if (red(first, x, y) && !red(later, x, y)) {
                sum_x += x, sum_y += y, ++count;
                lowest = std::max(lowest, y);
            }
    ASSERT_GT(count, 5000);
    EXPECT_NEAR(sum_x / count, 400, 12);
    EXPECT_NEAR(sum_y / count, TOP_BAR + 200, 15);
    EXPECT_LT(lowest, PICTURE_END - 5);
}

// The music has faded to silence before the program ends: the last 100 ms of
// the sound the run played are silent, the second before it is not.
TEST_F(DemoTest, TheMusicHasFadedOutBeforeTheExit) {
    std::ifstream wav(*dir_ / "audio.wav", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(wav)), {});
    ASSERT_GT(bytes.size(), 44u);
    std::vector<int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    constexpr size_t TENTH = 4410 * 2, SECOND = 44100 * 2; // stereo samples
    ASSERT_GT(samples.size(), SECOND + TENTH);
    const auto end = samples.end();
    auto peak = [](auto from, auto to) {
        int most = 0;
        for (auto it = from; it != to; ++it)
            most = std::max(most, std::abs(int(*it)));
        return most;
    };
    EXPECT_LE(peak(end - TENTH, end), 8);
    EXPECT_GT(peak(end - TENTH - SECOND, end - TENTH), 1000);
}

} // namespace
