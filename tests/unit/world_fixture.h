// Tests that build entities start and end with an empty world.
#pragma once
#include <gtest/gtest.h>

#include "core/entity.h"

// Frees every entity. A snapshot of the list is walked, as each free edits it.
inline void FreeWorld() {
    const TEntity::EntityList all = TEntity::entity_list;
    for (const auto& e : all)
        e->FreeEntity();
}

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override { FreeWorld(); }
    void TearDown() override { FreeWorld(); }
};
