// CameraPick through the matrices a camera read back at its last render: the
// window pixel at a mesh's centre finds it, pixels beside it find nothing, and a
// point projected by CameraProject picks back the entity it came from.
#include <gtest/gtest.h>

#include <cmath>

#include "collision/pick.h"
#include "render_scene.h"
#include "vantor.h"

namespace {

class CameraPickTest : public RenderScene {
  protected:
    void TearDown() override {
        TPick::ClearPicks();
        RenderScene::TearDown();
    }
};

TEST_F(CameraPickTest, PixelsPickWhatTheCameraShows) {
    MeshPtr cube = Keep(CreateCube());
    PositionEntity(cube, 0, 0, 5);
    EntityPickMode(cube, PICK_POLYGONS);
    EntityPtr ball = Keep(CreatePivot());
    PositionEntity(ball, 3, 2, 10);
    EntityPickMode(ball, PICK_SPHERE);
    RenderWorld();

    ASSERT_EQ(CameraPick(cam, 400, 300), cube);
    EXPECT_NEAR(PickedX(), 0, 1e-2f);
    EXPECT_NEAR(PickedZ(), 4, 1e-3f);
    EXPECT_FLOAT_EQ(PickedNZ(), -1);
    EXPECT_EQ(CameraPick(cam, 5, 5), nullptr);
    EXPECT_FLOAT_EQ(PickedTime(), 1);

    // The ray from the camera through the ball's centre meets its sphere of
    // radius 1 one unit short of the centre.
    CameraProject(cam, 3, 2, 10);
    ASSERT_EQ(CameraPick(cam, ProjectedX(), ProjectedY()), ball);
    const float shortened = 1.0f - 1.0f / std::sqrt(3.0f * 3.0f + 2.0f * 2.0f + 10.0f * 10.0f);
    EXPECT_NEAR(PickedX(), 3 * shortened, 0.01f);
    EXPECT_NEAR(PickedY(), 2 * shortened, 0.01f);
    EXPECT_NEAR(PickedZ(), 10 * shortened, 0.01f);
}

} // namespace
