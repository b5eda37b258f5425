// Every example program runs a few frames on the virtual clock (a scripted run:
// the platform presses Escape at the fifth flip) and draws a picture that is not
// blank.
#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, testing::ValuesIn(Examples()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
