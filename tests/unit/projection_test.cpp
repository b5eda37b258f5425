// The device projects points without GLU: its arithmetic must give GLU's answers
// to the last bit (picking then rounds as it did with GLU), for perspective and
// orthographic passes and back again.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "render/projection.h"

namespace {

struct ProjectionCase {
    const char* name;
    double modelview[16];
    double projection[16];
    int viewport[4];
};

// A turned and moved camera through a perspective frustum, an orthographic box,
// and a viewport that does not start at the window's corner.
const ProjectionCase cases[] = {
    {"perspective",
     {0.8, 0.36, -0.48, 0, 0, 0.8, 0.6, 0, 0.6, -0.48, 0.64, 0, 1.5, -2, -9, 1},
     {1.2, 0, 0, 0, 0, 1.6, 0, 0, 0.1, -0.05, -1.002, -1, 0, 0, -0.2002, 0},
     {0, 0, 640, 480}},
    {"orthographic",
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -3, 4, -5, 1},
     {0.1, 0, 0, 0, 0, 0.125, 0, 0, 0, 0, -0.02, 0, -0.1, 0.2, -1, 1},
     {32, 48, 200, 100}},
};

TEST(Projection, MatchesGluBothWays) {
    const double points[][3] = {{0, 0, 0}, {1.25, -2.5, 3}, {-4, 7, -1.5}};
    for (const auto& c : cases) {
        for (const auto& p : points) {
            SCOPED_TRACE(c.name);
            double ours[3], glu[3];
            ASSERT_TRUE(render::ProjectWithMatrices(c.modelview, c.projection, c.viewport, p[0],
                                                    p[1], p[2], ours));
            ASSERT_EQ(gluProject(p[0], p[1], p[2], c.modelview, c.projection, c.viewport, &glu[0],
                                 &glu[1], &glu[2]),
                      GL_TRUE);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(ours[i], glu[i]);

            double back[3], glu_back[3];
            ASSERT_TRUE(render::UnprojectWithMatrices(c.modelview, c.projection, c.viewport,
                                                      ours[0], ours[1], ours[2], back));
            ASSERT_EQ(gluUnProject(glu[0], glu[1], glu[2], c.modelview, c.projection, c.viewport,
                                   &glu_back[0], &glu_back[1], &glu_back[2]),
                      GL_TRUE);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(back[i], glu_back[i]);
                EXPECT_NEAR(back[i], p[i], 1e-9);
            }
        }
    }
}

TEST(Projection, DegenerateCasesFailAsGluDoes) {
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}; // no inverse
    const double perspective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -0.2, 0};
    const int viewport[4] = {0, 0, 100, 100};
    double out[3];
    // A point in the eye's plane has w = 0.
    EXPECT_FALSE(render::ProjectWithMatrices(identity, perspective, viewport, 1, 1, 0, out));
    EXPECT_EQ(gluProject(1, 1, 0, identity, perspective, viewport, &out[0], &out[1], &out[2]),
              GL_FALSE);
    EXPECT_FALSE(render::UnprojectWithMatrices(identity, flat, viewport, 50, 50, 0.5, out));
    EXPECT_EQ(gluUnProject(50, 50, 0.5, identity, flat, viewport, &out[0], &out[1], &out[2]),
              GL_FALSE);
}

} // namespace
