// Tests that build entities start and end with an empty world.
#pragma once
#include <gtest/gtest.h>

#include "vantor.h"

// Frees every entity; textures stay cached.
inline void FreeWorld() { ClearWorld(1, 0, 0); }

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override { FreeWorld(); }
    void TearDown() override { FreeWorld(); }
};
