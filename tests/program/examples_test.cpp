// Every example program runs a few frames on the virtual clock (a scripted run:
// the platform presses Escape at the fifth flip) and draws a picture that is not
// blank; without a display it ends with Graphics3D's reason.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demo_run.h"
#include "platform/pixmap.h"

namespace {

std::vector<std::string> Examples() {
    std::vector<std::string> names;
    std::istringstream list(VANTOR_EXAMPLES);
    for (std::string name; std::getline(list, name, ',');)
        names.push_back(name);
    return names;
}

int CountColours(const PixmapPtr& picture) {
    std::set<uint32_t> colours;
    for (int y = 0; y < picture->height; y += 4)
        for (int x = 0; x < picture->width; x += 4) {
            const uint8_t* p = picture->PixelPtr(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    return static_cast<int>(colours.size());
}

class ExampleTest : public testing::TestWithParam<std::string> {};

TEST_P(ExampleTest, RunsAFewFramesAndDrawsAPicture) {
    auto dir = FreshDir("example-" + GetParam());
    const std::string program = std::string(VANTOR_BIN_DIR) + "/vantor-example-" + GetParam();
    const std::string command = "VANTOR_RUN_FRAMES=5 VANTOR_CAPTURE_DIR='" + dir.string() + "' '" +
                                program + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto picture = LoadPixmap(FramePath(dir, 4));
    ASSERT_TRUE(picture);
    EXPECT_GT(CountColours(picture), 20) << "the fifth frame is nearly blank";
}

// Without a window system an example ends at once with Graphics3D's reason, rather
// than running where nobody sees it.
TEST_P(ExampleTest, WithoutADisplayEndsWithTheReason) {
    const std::string program = std::string(VANTOR_BIN_DIR) + "/vantor-example-" + GetParam();
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                                "VANTOR_RUN_FRAMES=5 timeout 30 '" +
                                program + "' 2>&1 >/dev/null";
    std::string said;
    FILE* run = popen(command.c_str(), "r");
    ASSERT_TRUE(run);
    char buffer[256];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, run)) > 0;)
        said.append(buffer, got);
    const int status = pclose(run);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << said;
    EXPECT_NE(said.find("No display to show the picture on"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, testing::ValuesIn(Examples()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
