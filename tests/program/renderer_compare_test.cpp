// The shader back end draws the demo as the fixed-function one does: the start of
// the timeline, run once by each on the virtual clock, keeps every sampled frame within 2 levels
// on 99.5 % of its pixels and shows no visible difference. scripts/compare-renderers compares the
// whole run.
#include <gtest/gtest.h>

#include <string>

#include "demo_run.h"
#include "frame_compare.h"
#include "platform/pixmap.h"

namespace {

// Flips 406 + 2t and 407 + 2t show tick t; the run ends at tick 32.
const std::string kTicks = "3,12,24,31";
constexpr int kFrames[] = {412, 430, 454, 468};

std::filesystem::path Capture(const std::string& renderer) {
    auto dir = FreshDir("renderer-" + renderer);
    const DemoRun run = RunDemo("--window --until 32 --capture '" + dir.string() +
                                    "' --capture-every 100000 --capture-ticks " + kTicks,
                                "env VANTOR_RENDERER=" + renderer);
    EXPECT_EQ(run.status, 0) << renderer << ": " << run.output;
    return dir;
}

TEST(RendererCompareTest, ShaderBackEndMatchesTheFixedFunctionPicture) {
    const auto fixed = Capture("fixed"), shaders = Capture("shaders");
    for (int frame : kFrames) {
        auto a = LoadPixmap(FramePath(fixed, frame)), b = LoadPixmap(FramePath(shaders, frame));
        ASSERT_TRUE(a && b) << "frame " << frame << " missing";
        a = ConvertPixmap(a, PixelFormat::RGB888);
        b = ConvertPixmap(b, PixelFormat::RGB888);
        const auto r = frame_compare::Compare(std::to_string(frame), a, b);
        EXPECT_FALSE(frame_compare::Fails(r))
            << "frame " << frame << ": " << 100 * r.close_share << " % close, " << r.visible
            << " visibly different pixels";
    }
    std::filesystem::remove_all(fixed);
    std::filesystem::remove_all(shaders);
}

} // namespace
