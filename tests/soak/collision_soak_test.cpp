// A short soak of world collisions: on random walled levels, a crowd that walks,
// falls, jumps and meets while some movers are freed, copied and teleported must
// stay in the world after every update. The long run is bench/crowd_level_bench.
#include <gtest/gtest.h>

#include "crowd_level.h"

namespace {

TEST(CollisionSoak, CrowdsStayInRandomLevels) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        ClearWorld(1, 0, 0);
        crowd::Level level({.seed = seed, .movers = 400, .cells = 64, .half = 24, .churn = 0.05f});
        std::size_t broken = 0;
        for (int update = 0; update < 400 && broken == 0; ++update) {
            level.Step();
            const auto violations = level.Violations();
            broken = violations.size();
            for (std::size_t v = 0; v < violations.size() && v < 5; ++v)
                ADD_FAILURE() << violations[v];
        }
        EXPECT_EQ(broken, 0u);
    }
    ClearWorld(1, 0, 0);
}

} // namespace
