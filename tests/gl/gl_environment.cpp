// Opens one 800 x 600 window for the whole GL test program; every GL test runs
// with the engine's 3D state live, as a program has it after Graphics3D.
#include <gtest/gtest.h>

#include "vantor.h"

namespace {

class GLEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        Graphics3D(800, 600, 0, 2, 60);
        ASSERT_TRUE(GraphicsOpen()) << "no display could be opened";
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GLEnvironment);

} // namespace
