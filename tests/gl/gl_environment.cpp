// Opens one 800 x 600 window for the whole GL test program; every GL test runs
// with the engine's 3D state live, as a program has it after Graphics3D. With
// VANTOR_TEST_CLIENT_ARRAYS set, surfaces draw from client arrays instead of
// buffer objects, as on a driver without them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/global.h"
#include "vantor.h"

namespace {

class GLEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        Graphics3D(800, 600, 0, 2, 60);
        ASSERT_TRUE(GraphicsOpen()) << "no display could be opened";
        if (std::getenv("VANTOR_TEST_CLIENT_ARRAYS")) TGlobal::vbo_enabled = 0;
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GLEnvironment);

} // namespace
