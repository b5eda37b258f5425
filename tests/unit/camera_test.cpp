// Camera bookkeeping that needs no display: the viewport's y flip against the
// display height, and cam_list, which keeps cameras in render order through
// creation, EntityOrder, copies and frees.
#include <gtest/gtest.h>

#include <vector>

#include "core/camera.h"
#include "core/global.h"
#include "core/pivot.h"
#include "vantor.h"

namespace {

using CameraPtr = std::shared_ptr<TCamera>;

// cam_list is static and shared by all tests. SetUp requires it to be empty and fixes the display
// at 800x600 so the viewport numbers are predictable. TearDown frees what remains and restores the
// saved size.
class CameraListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_width = TGlobal::width;
        saved_height = TGlobal::height;
        TGlobal::width = 800;
        TGlobal::height = 600;
        ASSERT_TRUE(TCamera::cam_list.empty());
    }

    void TearDown() override {
        // The list is copied first because FreeEntity removes cameras from cam_list, which would
        // change the list while the loop walks it.
        const auto all = TCamera::cam_list;
        for (const auto& cam : all)
            FreeEntity(cam);
        TGlobal::width = saved_width;
        TGlobal::height = saved_height;
    }

    // Returns a vector snapshot of the render order so EXPECT_EQ can compare it whole.
    static std::vector<CameraPtr> Order() {
        return {TCamera::cam_list.begin(), TCamera::cam_list.end()};
    }

    int saved_width = 0, saved_height = 0;
};

// vy is display height minus y minus height. The cases give 600-0-300 = 300, 600-300-300 = 0 and
// 600-100-400 = 100. A new camera's viewport fills the display.
TEST_F(CameraListTest, ViewportYCountsFromTheTopOfTheDisplay) {
    auto cam = CreateCamera();
    EXPECT_EQ(cam->vy, 0);
    EXPECT_EQ(cam->vwidth, 800);
    EXPECT_EQ(cam->vheight, 600);
    struct Case {
        int y, height, vy;
    };
    for (const Case c : {Case{0, 300, 300}, Case{300, 300, 0}, Case{100, 400, 100}}) {
        CameraViewport(cam, 5, c.y, 800, c.height);
        EXPECT_EQ(cam->vx, 5);
        EXPECT_EQ(cam->vy, c.vy) << c.y << " " << c.height;
    }
}

// The viewport size comes from TGlobal when the camera is created, so a zero display size leaves
// it at 0 by 0.
TEST_F(CameraListTest, CameraMadeBeforeTheDisplayHasAnEmptyViewport) {
    TGlobal::width = 0;
    TGlobal::height = 0;
    auto cam = CreateCamera();
    EXPECT_EQ(cam->vwidth, 0);
    EXPECT_EQ(cam->vheight, 0);
}

// A higher order renders earlier, and equal orders keep creation order. At -1, a falls behind b at
// 0.
TEST_F(CameraListTest, EntityOrderResortsTheCameras) {
    auto a = CreateCamera(), b = CreateCamera(), c = CreateCamera();
    EXPECT_EQ(Order(), (std::vector<CameraPtr>{a, b, c}));
    c->EntityOrder(1); // renders before the order-0 cameras made earlier
    EXPECT_EQ(Order(), (std::vector<CameraPtr>{c, a, b}));
    a->EntityOrder(-1); // renders last
    EXPECT_EQ(Order(), (std::vector<CameraPtr>{c, b, a}));
    b->EntityOrder(2);
    EXPECT_EQ(Order(), (std::vector<CameraPtr>{b, c, a}));
}

// The copy carries order 1 and goes ahead of b, which has the same order. Its vy is 600-20-200 =
// 380, cls_b is 51/255 = 0.2 and fog_g is 255/255 = 1.
TEST_F(CameraListTest, CopyJoinsByItsOrderWithTheSameSettings) {
    auto a = CreateCamera(), b = CreateCamera();
    b->EntityOrder(1);
    CameraViewport(b, 10, 20, 300, 200);
    CameraClsColor(b, 255, 0, 51);
    CameraClsMode(b, 0, 1);
    CameraRange(b, 0.5f, 50);
    CameraZoom(b, 2);
    CameraProjMode(b, 2);
    CameraFogMode(b, 1);
    CameraFogColor(b, 0, 255, 0);
    CameraFogRange(b, 5, 40);
    auto copy = std::static_pointer_cast<TCamera>(CopyEntity(b));
    EXPECT_EQ(Order(), (std::vector<CameraPtr>{copy, b, a}));
    EXPECT_EQ(EntityClass(copy), "Camera");
    EXPECT_EQ(copy->order, 1);
    EXPECT_EQ(copy->vx, 10);
    EXPECT_EQ(copy->vy, 380);
    EXPECT_EQ(copy->vwidth, 300);
    EXPECT_EQ(copy->vheight, 200);
    EXPECT_FLOAT_EQ(copy->cls_b, 0.2f);
    EXPECT_EQ(copy->cls_color, 0);
    EXPECT_EQ(copy->cls_zbuffer, 1);
    EXPECT_FLOAT_EQ(copy->range_near, 0.5f);
    EXPECT_FLOAT_EQ(copy->range_far, 50);
    EXPECT_FLOAT_EQ(copy->zoom, 2);
    EXPECT_EQ(copy->proj_mode, 2);
    EXPECT_EQ(copy->fog_mode, 1);
    EXPECT_FLOAT_EQ(copy->fog_g, 1);
    EXPECT_FLOAT_EQ(copy->fog_range_near, 5);
    EXPECT_FLOAT_EQ(copy->fog_range_far, 40);
}

// EntityOrder on a freed camera does not put it back in the list. Freeing the pivot frees its
// child camera too, so only b remains.
TEST_F(CameraListTest, FreeingLeavesTheListForGood) {
    auto a = CreateCamera(), b = CreateCamera();
    auto pivot = CreatePivot();
    auto child = CreateCamera(pivot);
    FreeEntity(a);
    a->EntityOrder(5); // a freed camera does not come back
    FreeEntity(pivot); // takes its child camera along
    EXPECT_EQ(Order(), (std::vector<CameraPtr>{b}));
}

} // namespace
