// The demo as a whole program: capture runs on the virtual clock, options, and
// the Escape exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "demo_run.h"
#include "platform/pixmap.h"

namespace {

// Channels are held as int, so the sum in IsBlack and the differences in EXPECT_NEAR are done in
// int arithmetic rather than on raw bytes.
struct Pixel {
    int r, g, b;
};

// Reads the first three bytes at (x, y) as red, green and blue; any further channel is ignored.
Pixel At(const PixmapPtr& image, int x, int y) {
    const uint8_t* p = image->PixelPtr(x, y);
    return {p[0], p[1], p[2]};
}

// Each channel comes from a byte and cannot be negative, so a zero sum means all three are exactly
// zero.
bool IsBlack(Pixel p) { return p.r + p.g + p.b == 0; }

TEST(SpineTest, CaptureRunShowsTheLoadingPictureBetweenBlackBars) {
    auto dir = FreshDir("capture-spine");
    // The run has to exit with status 0, and its output must end with exactly these two lines.
    DemoRun run = RunDemo("--window --capture '" + dir.string() + "' --until 30");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string last_lines = "Segundos: 1\nFrames: 30\n";
    ASSERT_GE(run.output.size(), last_lines.size());
    EXPECT_EQ(run.output.substr(run.output.size() - last_lines.size()), last_lines) << run.output;

    auto loading = LoadPixmap(std::string(VANTOR_MEDIA_DIR) + "/loading.png");
    ASSERT_TRUE(loading);
    // The two loading flips, then 201 ticks of pre-roll at two frames a tick, all
    // under the opaque loading picture.
    for (int frame : {0, 1, 100, 404}) {
        auto picture = LoadPixmap(FramePath(dir, frame));
        ASSERT_TRUE(picture) << frame;
        ASSERT_EQ(picture->width, 800);
        // An 800x500 frame with bars 50 rows high leaves rows 50..449 for the loading picture, 400
        // rows in all.
        ASSERT_EQ(picture->height, 500); // a window fits every mode
        for (int x : {0, 399, 799}) {
            EXPECT_TRUE(IsBlack(At(picture, x, 0))) << frame;
            EXPECT_TRUE(IsBlack(At(picture, x, 49))) << frame;
            EXPECT_TRUE(IsBlack(At(picture, x, 450))) << frame;
            EXPECT_TRUE(IsBlack(At(picture, x, 499))) << frame;
        }
        // Frame row 50 + y is compared with loading row y. For example, (700, 390) reads frame row
        // 440, which is still above the lower bar at 450.
        for (auto [x, y] : {std::pair{10, 10}, std::pair{400, 200}, std::pair{700, 390}}) {
            Pixel shown = At(picture, x, 50 + y), expected = At(loading, x, y);
            // Each channel may differ from the loading picture by at most 2.
            EXPECT_NEAR(shown.r, expected.r, 2) << frame << " at " << x << "," << y;
            EXPECT_NEAR(shown.g, expected.g, 2) << frame << " at " << x << "," << y;
            EXPECT_NEAR(shown.b, expected.b, 2) << frame << " at " << x << "," << y;
        }
    }
}

TEST(SpineTest, CaptureEveryKeepsEveryNthFrameAndAudioCoversEveryFrame) {
    auto dir = FreshDir("capture-every");
    DemoRun run =
        RunDemo("--window --capture '" + dir.string() + "' --capture-every 100 --until 0");
    ASSERT_EQ(run.status, 0) << run.output;
    // Frames 0, 100, 200, 300 and 400 are kept. The run's last frame is 404, so there is no frame
    // 500, and frame 1 falls between two kept frames.
    EXPECT_TRUE(std::filesystem::exists(FramePath(dir, 0)));
    EXPECT_TRUE(std::filesystem::exists(FramePath(dir, 400)));
    EXPECT_FALSE(std::filesystem::exists(FramePath(dir, 1)));
    EXPECT_FALSE(std::filesystem::exists(FramePath(dir, 500)));
    // Two loading flips and 403 pre-roll frames, 735 stereo 16-bit frames each.
    EXPECT_EQ(std::filesystem::file_size(dir / "audio.wav"), 44u + 405u * 735u * 4u);
}

// Both profiles of a short run: the frame-time table, and the phase table with the
// fragments each sampled draw call shaded.
TEST(SpineTest, ProfilesSummariseTheFramesOfScene0) {
    auto dir = FreshDir("profiles");
    const auto frames = dir / "frames.txt", draws = dir / "draws.txt";
    // Each profile needs its own run, because each option is given separately with the same
    // --until 40.
    ASSERT_EQ(RunDemo("--window --profile '" + frames.string() + "' --until 40").status, 0);
    ASSERT_EQ(RunDemo("--window --profile-draws '" + draws.string() + "' --until 40").status, 0);
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string frame_table = read(frames), draw_table = read(draws);
    // Calling rfind with position 0 returns 0 only when the header begins the file.
    EXPECT_EQ(frame_table.rfind("scene frames median_ms p99_ms cores", 0), 0u) << frame_table;
    // The leading newline ties the match to the start of a row: scene 0 with 80 frames.
    EXPECT_NE(frame_table.find("\n0 80 "), std::string::npos) << frame_table;
    EXPECT_NE(draw_table.find("## scene 0"), std::string::npos) << draw_table;
    EXPECT_NE(draw_table.find("2D quads, textured, blend 3"), std::string::npos) << draw_table;
    EXPECT_NE(draw_table.find("Mesh"), std::string::npos) << draw_table;
}

TEST(SpineTest, CaptureWithoutAWindowSystemDrawsTheSameFrames) {
    auto shown = FreshDir("capture-display"), offscreen = FreshDir("capture-offscreen");
    const std::string options = " --capture-every 100 --until 0";
    ASSERT_EQ(RunDemo("--window --capture '" + shown.string() + "'" + options).status, 0);
    // env -u removes these variables from the environment, so the demo starts without a display to
    // open a window on.
    DemoRun run = RunDemo("--window --capture '" + offscreen.string() + "'" + options,
                          "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    ASSERT_EQ(run.status, 0) << run.output;
    for (int frame : {0, 400}) {
        std::ifstream a(FramePath(shown, frame), std::ios::binary);
        std::ifstream b(FramePath(offscreen, frame), std::ios::binary);
        ASSERT_TRUE(a && b) << frame;
        // The four-iterator std::equal fails when the files differ in length as well as in any
        // byte.
        EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {},
                               std::istreambuf_iterator<char>(b), {}))
            << "frame " << frame << " differs";
    }
}

TEST(SpineTest, BadOptionsPrintUsageAndExitWithTwo) {
    // The list covers unknown flags, missing values, non-numbers, a zero step, a reversed range, a
    // trailing comma and a negative tick.
    for (const char* arguments :
         {"--nonsense", "--until", "--until -3", "--capture-every 0", "--capture-every x",
          "--capture", "--capture-ticks", "--capture-ticks 5-3", "--capture-ticks 1,",
          "--capture-ticks 1-x", "--capture-ticks -4"}) {
        // Usage goes to stderr, which is discarded here. An empty output therefore means nothing
        // at all reached stdout.
        DemoRun run = RunDemo(std::string(arguments) + " 2>/dev/null");
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.output, "") << arguments;
    }
}

// The script polls for the window by its title up to 100 times, 0.1 s apart, then waits 0.5 s and
// sends Escape. Because wait $pid runs last, the status is the demo's own exit status.
TEST(SpineTest, EscapeEndsTheRunWithTheTwoLines) {
    // xdotool types Escape into the demo's window once it shows.
    std::string command = "--window & pid=$!; "
                          "for i in $(seq 100); do "
                          "  xdotool search --name 'Zandro Studios 2008' >/dev/null 2>&1 && break; "
                          "  sleep 0.1; done; "
                          "sleep 0.5; xdotool search --name 'Zandro Studios 2008' windowfocus "
                          "--sync key Escape >/dev/null 2>&1; "
                          "wait $pid";
    DemoRun run = RunDemo(command);
    ASSERT_EQ(run.status, 0) << run.output;
    size_t seconds = run.output.find("Segundos: ");
    ASSERT_NE(seconds, std::string::npos) << run.output;
    // This search starts at the Segundos line, so it passes only when Frames comes after it.
    EXPECT_NE(run.output.find("\nFrames: ", seconds), std::string::npos) << run.output;
}

} // namespace
