// The weld grid against the rule it speeds up: each position joins the first
// welded position within the tolerance on every axis, compared one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/weld_grid.h"

namespace {

using Vec3 = TWeldGrid::Vec3;

// The rule, by comparing every pair.
std::vector<int> WeldOneByOne(const std::vector<Vec3>& points) {
    std::vector<Vec3> welded;
    std::vector<int> result;
    for (const Vec3& p : points) {
        int found = -1;
        for (int i = 0; i < static_cast<int>(welded.size()) && found < 0; ++i) {
            bool near = true;
            for (int k = 0; k < 3; ++k)
                near = near && std::fabs(welded[i][k] - p[k]) <= TWeldGrid::tolerance;
            if (near) found = i;
        }
        if (found < 0) {
            found = static_cast<int>(welded.size());
            welded.push_back(p);
        }
        result.push_back(found);
    }
    return result;
}

std::vector<int> WeldInGrid(const std::vector<Vec3>& points, int room) {
    TWeldGrid grid(room);
    std::vector<int> result;
    for (const Vec3& p : points)
        result.push_back(grid.Weld(p));
    return result;
}

// Clusters of positions a fraction of the tolerance apart around centres of every
// scale, so that chains longer than the tolerance form and clusters straddle the
// grid's cells wherever these fall.
std::vector<Vec3> Clusters(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(-8, 8);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const float scales[] = {0.0f, 1e-5f, 1.0f, 300.0f, 1e5f};
    std::vector<Vec3> points;
    for (int c = 0; c < 300; ++c) {
        const float scale = scales[c % 5];
        const Vec3 centre{unit(random) * scale, unit(random) * scale, unit(random) * scale};
        for (int n = 0; n < 12; ++n) {
            Vec3 p = centre;
            for (float& v : p)
                v += step(random) * 0.4e-6f;
            points.push_back(p);
        }
    }
    std::shuffle(points.begin(), points.end(), random);
    return points;
}

TEST(WeldGrid, WeldsAsComparingEveryPairWould) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const auto points = Clusters(seed);
        const auto expected = WeldOneByOne(points);
        // With room for all, and with room for few (the grid grows on the way).
        EXPECT_EQ(WeldInGrid(points, static_cast<int>(points.size())), expected) << seed;
        EXPECT_EQ(WeldInGrid(points, 1), expected) << seed;
    }
}

TEST(WeldGrid, EdgesOfTheTolerance) {
    const float tol = TWeldGrid::tolerance;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        std::vector<int> welded;
    };
    const Case cases[] = {
        {"exactly the tolerance apart", {{0, 0, 0}, {tol, -tol, tol}}, {0, 0}},
        {"just beyond on one axis",
         {{0, 0, 0}, {0, std::nextafter(tol, 1.0f), 0}, {0, 0, -tol}},
         {0, 1, 0}},
        {"signed zeros", {{0, -0.0f, 0}, {-0.0f, 0, -0.0f}}, {0, 0}},
        // The third is near the second only, which joined the first: it starts its own.
        {"not transitive", {{0, 0, 0}, {0.8e-6f, 0, 0}, {1.6e-6f, 0, 0}}, {0, 0, 1}},
        {"numbers that are no numbers",
         {{nan, 0, 0}, {nan, 0, 0}, {inf, 0, 0}, {inf, 0, 0}, {1, 2, 3}, {1, 2, 3}},
         {0, 1, 2, 3, 4, 4}},
        {"far out",
         {{3e38f, -3e38f, 1e20f}, {3e38f, -3e38f, 1e20f}, {-3e38f, 3e38f, 1e20f}},
         {0, 0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeldInGrid(c.points, 4), c.welded) << c.name;
}

} // namespace
