// Cameras against a live GL context: viewport and scissor, clears, fog, the
// projection (zoom, modes, anti-aliasing jitter), projecting points and the
// frustum test, read back from GL after the camera's Update.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>

#include "core/camera.h"
#include "core/global.h"
#include "core/pivot.h"
#include "gl_helpers.h"
#include "vantor.h"

namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        while (glGetError() != GL_NO_ERROR) // errors left by earlier tests
            continue;
        if (FixedFunctionContext()) {
            glPushAttrib(GL_ALL_ATTRIB_BITS);
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
        }
        cam = CreateCamera();
    }

    void TearDown() override {
        FreeEntity(cam);
        if (FixedFunctionContext()) {
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
            glPopAttrib();
        }
        EXPECT_EQ(glGetError(), GL_NO_ERROR);
    }

    // Fills the whole window with one colour and depth, whatever the scissor box.
    static void FillWindow(float grey, double depth) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(grey, grey, grey, 1.0f);
        glClearDepth(depth);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
        glEnable(GL_SCISSOR_TEST);
    }

    static float ReadDepth(int x, int y) {
        float depth = 0.0f;
        glReadPixels(x, 600 - 1 - y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }

    std::shared_ptr<TCamera> cam;
};

TEST_F(CameraTest, NewCameraCoversTheDisplay) {
    EXPECT_EQ(EntityClass(cam), "Camera");
    cam->Update();
    EXPECT_EQ(cam->viewport[0], 0);
    EXPECT_EQ(cam->viewport[1], 0);
    EXPECT_EQ(cam->viewport[2], 800);
    EXPECT_EQ(cam->viewport[3], 600);
}

TEST_F(CameraTest, ViewportAtTheTopIsFlippedAndClearsOnlyItsOwnPixels) {
    FillWindow(0.0f, 1.0);
    CameraViewport(cam, 0, 0, 800, 300);
    CameraClsColor(cam, 255, 0, 127.5f);
    EXPECT_EQ(cam->vy, 300);
    cam->Update();

    GLint box[4] = {};
    glGetIntegerv(GL_VIEWPORT, box);
    EXPECT_EQ(box[1], 300);
    EXPECT_EQ(box[3], 300);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[1], 300);
    EXPECT_EQ(box[3], 300);
    EXPECT_TRUE(Near(ReadPixel(10, 10), {255, 0, 128}));
    EXPECT_TRUE(Near(ReadPixel(790, 299), {255, 0, 128}));
    EXPECT_TRUE(Near(ReadPixel(10, 300), {0, 0, 0}));
    EXPECT_TRUE(Near(ReadPixel(400, 590), {0, 0, 0}));
}

TEST_F(CameraTest, ScissorIsCutToTheViewportAndLimitsTheClear) {
    struct Case {
        const char* what;
        int x, y, width, height;
        GLint box[4]; // GL window coordinates, y from the bottom
    };
    const Case cases[] = {
        {"inside", 50, 40, 200, 100, {150, 360, 200, 100}},
        {"over the left and bottom edges", -50, 350, 100, 100, {100, 100, 50, 50}},
        {"outside", 700, 0, 50, 50, {800, 450, 0, 50}},
        {"width 0 lifts it", 0, 0, 0, 100, {100, 100, 600, 400}},
    };
    CameraViewport(cam, 100, 100, 600, 400);
    CameraClsColor(cam, 255, 255, 255);
    for (const Case& c : cases) {
        CameraScissor(cam, c.x, c.y, c.width, c.height);
        cam->Update();
        GLint box[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(box[i], c.box[i]) << c.what << ", " << i;
    }
    FillWindow(0.0f, 1.0);
    CameraScissor(cam, 50, 40, 200, 100);
    cam->Update();
    EXPECT_TRUE(Near(ReadPixel(200, 190), {255, 255, 255}));
    EXPECT_TRUE(Near(ReadPixel(600, 190), {0, 0, 0})); // in the viewport, not the scissor
    auto copy = std::static_pointer_cast<TCamera>(CopyEntity(cam));
    EXPECT_EQ(copy->scissor_width, 200);
    FreeEntity(copy);
}

TEST_F(CameraTest, ClsModeChoosesTheBuffersCleared) {
    struct Case {
        int cls_color, cls_zbuffer;
        bool colour_cleared, depth_cleared;
    };
    const Case cases[] = {
        {1, 1, true, true}, {1, 0, true, false}, {0, 1, false, true}, {0, 0, false, false}};
    CameraClsColor(cam, 255, 255, 255);
    for (const Case& c : cases) {
        FillWindow(0.0f, 0.5);
        glDepthMask(GL_FALSE); // a clear of depth must switch writes back on
        CameraClsMode(cam, c.cls_color, c.cls_zbuffer);
        cam->Update();
        const bool white = Near(ReadPixel(400, 300), {255, 255, 255});
        EXPECT_EQ(white, c.colour_cleared) << c.cls_color << c.cls_zbuffer;
        EXPECT_NEAR(ReadDepth(400, 300), c.depth_cleared ? 1.0f : 0.5f, 1e-3)
            << c.cls_color << c.cls_zbuffer;
    }
}

TEST_F(CameraTest, FogFollowsTheCamera) {
    CameraFogColor(cam, 255, 51, 0);
    CameraFogRange(cam, 10, 200);
    for (int mode : {1, 5}) {
        glDisable(GL_FOG);
        CameraFogMode(cam, mode);
        cam->Update();
        EXPECT_TRUE(IsEnabled(GL_FOG)) << mode;
        EXPECT_EQ(GetInt(GL_FOG_MODE), GL_LINEAR);
        float start = 0, end = 0, color[4] = {};
        glGetFloatv(GL_FOG_START, &start);
        glGetFloatv(GL_FOG_END, &end);
        glGetFloatv(GL_FOG_COLOR, color);
        EXPECT_FLOAT_EQ(start, 10);
        EXPECT_FLOAT_EQ(end, 200);
        EXPECT_FLOAT_EQ(color[0], 1.0f);
        EXPECT_FLOAT_EQ(color[1], 0.2f);
        EXPECT_FLOAT_EQ(color[2], 0.0f);
    }
    CameraFogMode(cam, 0);
    cam->Update();
    EXPECT_FALSE(IsEnabled(GL_FOG));
}

// proj_mat is column-major: [0] scales x, [5] scales y, [15] is w's own term.
TEST_F(CameraTest, ZoomAndProjectionModeShapeTheProjection) {
    struct Case {
        float zoom;
        int mode;
        double x_scale, y_scale, w_term;
    };
    const Case cases[] = {
        {1, 1, 1.0, 4.0 / 3.0, 0.0}, // fovy = 2 atan(0.75), 90 degrees across
        {2, 1, 2.0, 8.0 / 3.0, 0.0}, // half the near-plane window
        {1, 2, 1.0, 4.0 / 3.0, 1.0}, // the near-plane window as an orthographic box
        {1, 0, 1.0, 1.0, 1.0},       // identity
    };
    CameraRange(cam, 1, 100);
    for (const Case& c : cases) {
        CameraZoom(cam, c.zoom);
        CameraProjMode(cam, c.mode);
        cam->Update();
        EXPECT_NEAR(cam->proj_mat[0], c.x_scale, 1e-5) << c.zoom << " " << c.mode;
        EXPECT_NEAR(cam->proj_mat[5], c.y_scale, 1e-5) << c.zoom << " " << c.mode;
        EXPECT_NEAR(cam->proj_mat[15], c.w_term, 1e-6) << c.zoom << " " << c.mode;
    }
    CameraZoom(cam, 1);
    CameraProjMode(cam, 1);
    cam->Update();
    EXPECT_NEAR(2 * std::atan(1 / cam->proj_mat[5]) * 180 / M_PI, 73.74, 0.01);
}

TEST_F(CameraTest, AntiAliasingShiftsTheProjectionByThePassJitter) {
    AntiAlias(4);
    TGlobal::jitter = 1; // (0.125, 0.75) pixels
    cam->Update();
    TGlobal::jitter = 0;
    AntiAlias(0);
    // A shift of dx at the near plane moves clip x by 2 dx / (right - left).
    EXPECT_NEAR(cam->proj_mat[8], -2 * 0.125 / 800, 1e-6);
    EXPECT_NEAR(cam->proj_mat[9], -2 * 0.75 / 600, 1e-6);
    cam->Update();
    EXPECT_NEAR(cam->proj_mat[8], 0.0, 1e-9);
}

TEST_F(CameraTest, ViewMatrixUndoesTheCameraTransform) {
    PositionEntity(cam, 1, 2, 3);
    TurnEntity(cam, 0, 90, 0);
    ScaleEntity(cam, 2, 2, 2);
    cam->Update();
    // The camera's own place lands at the eye.
    const double* m = cam->mod_mat;
    const double eye_x = m[0] * 1 + m[4] * 2 + m[8] * -3 + m[12];
    const double eye_y = m[1] * 1 + m[5] * 2 + m[9] * -3 + m[13];
    const double eye_z = m[2] * 1 + m[6] * 2 + m[10] * -3 + m[14];
    EXPECT_NEAR(eye_x, 0, 1e-4);
    EXPECT_NEAR(eye_y, 0, 1e-4);
    EXPECT_NEAR(eye_z, 0, 1e-4);
}

TEST_F(CameraTest, ProjectGivesPixelsFromTheViewportTopLeft) {
    struct Case {
        int vx, vy, vw, vh;
        float x, y, z;
        float px, py;
    };
    const Case cases[] = {
        {0, 0, 800, 600, 0, 0, 10, 400, 300},    // straight ahead: the centre
        {0, 0, 800, 600, 10, 0, 10, 800, 300},   // 45 degrees right: the right edge
        {0, 0, 800, 600, 0, 7.5f, 10, 400, 0},   // up to the top edge
        {100, 50, 400, 300, 0, 0, 10, 200, 150}, // a smaller viewport's own centre
    };
    for (const Case& c : cases) {
        CameraViewport(cam, c.vx, c.vy, c.vw, c.vh);
        cam->Update();
        CameraProject(cam, c.x, c.y, c.z);
        EXPECT_NEAR(ProjectedX(), c.px, 1e-2) << c.x << " " << c.y << " " << c.vw;
        EXPECT_NEAR(ProjectedY(), c.py, 1e-2) << c.x << " " << c.y << " " << c.vw;
        EXPECT_GT(ProjectedZ(), 0.0f);
        EXPECT_LT(ProjectedZ(), 1.0f);
    }
}

TEST_F(CameraTest, ProjectFollowsAMovedCamera) {
    PositionEntity(cam, 5, 0, -10);
    TurnEntity(cam, 0, -90, 0); // now looking along +x
    cam->Update();
    CameraProject(cam, 15, 0, -10);
    EXPECT_NEAR(ProjectedX(), 400, 1e-2);
    EXPECT_NEAR(ProjectedY(), 300, 1e-2);
}

TEST_F(CameraTest, FrustumKeepsSpheresThatReachIntoTheView) {
    struct Case {
        float x, y, z, radius;
        bool visible;
    };
    const Case cases[] = {
        {0, 0, 10, 1, true},
        {0, 0, 0.5f, 1, true},    // behind the near plane by less than its radius
        {0, 0, -5, 1, false},     // behind the camera
        {0, 0, 1000.5f, 1, true}, // reaches back over the far plane
        {0, 0, 1002, 1, false},   // wholly beyond the far plane
        {100, 0, 10, 1, false},   // off to the right
        {0, -100, 10, 1, false},  // below
    };
    cam->Update();
    auto pivot = CreatePivot();
    for (const Case& c : cases) {
        PositionEntity(pivot, c.x, c.y, c.z);
        MeshCullRadius(pivot, c.radius);
        const float seen = EntityInView(cam, pivot);
        EXPECT_EQ(seen > 0, c.visible) << c.x << " " << c.y << " " << c.z;
    }
    // In view: the distance in front of the near plane plus the radius.
    PositionEntity(pivot, 0, 0, 10);
    EXPECT_NEAR(EntityInView(cam, pivot), 9 + 1, 1e-3);
    FreeEntity(pivot);
}

// Spheres at depth 10, where the view spans x -10..10 and y -7.5..7.5; the scissor
// rectangle keeps the top-left quarter of the window's width and rows: x -10..0, y 3.75..7.5.
TEST_F(CameraTest, FrustumShrinksToTheScissorRectangle) {
    struct Case {
        float x, y;
        bool visible;
    };
    const Case cases[] = {
        {-5, 5, true},    // inside
        {0.5f, 5, true},  // reaches over the right edge by half its radius
        {5, 5, false},    // right of the rectangle
        {-5, 0, false},   // below it
        {-5, 2.9f, true}, // reaches up into it
    };
    CameraScissor(cam, 0, 0, 400, 150);
    cam->Update();
    auto pivot = CreatePivot();
    MeshCullRadius(pivot, 1);
    for (const Case& c : cases) {
        PositionEntity(pivot, c.x, c.y, 10);
        EXPECT_EQ(EntityInView(cam, pivot) > 0, c.visible) << c.x << " " << c.y;
    }
    CameraScissor(cam, 0, 0, 0, 0);
    cam->Update();
    PositionEntity(pivot, 5, 0, 10);
    EXPECT_GT(EntityInView(cam, pivot), 0);
    FreeEntity(pivot);
}

TEST_F(CameraTest, AMeshIsCulledByItsGeometryNotItsOrigin) {
    cam->Update();
    auto mesh = CreateCube();
    PositionMesh(mesh, 0, 0, 20); // the geometry sits 20 ahead of the entity's origin
    PositionEntity(mesh, 0, 0, -19);
    EXPECT_GT(EntityInView(cam, mesh), 0); // the box at z 1 reaches the view
    PositionEntity(mesh, 0, 0, -30);
    EXPECT_EQ(EntityInView(cam, mesh), 0); // the box at z -10 is behind the camera
    PositionEntity(mesh, 0, 0, 0);
    ScaleEntity(mesh, 3, 3, 3); // the centre moves to z 60; the radius grows with the scale
    EXPECT_NEAR(EntityInView(cam, mesh), 60 - 1 + 3 * std::sqrt(3.0f), 1e-2);
    FreeEntity(mesh);
}

TEST_F(CameraTest, CopyRendersWithTheSameSettingsFromItsFirstPass) {
    CameraViewport(cam, 10, 20, 300, 200);
    CameraClsColor(cam, 0, 255, 0);
    CameraFogMode(cam, 1);
    auto copy = std::static_pointer_cast<TCamera>(CopyEntity(cam));
    FillWindow(0.0f, 1.0);
    copy->Update();
    GLint box[4] = {};
    glGetIntegerv(GL_VIEWPORT, box);
    EXPECT_EQ(box[0], 10);
    EXPECT_EQ(box[1], 600 - 200 - 20);
    EXPECT_TRUE(Near(ReadPixel(20, 30), {0, 255, 0}));
    EXPECT_TRUE(IsEnabled(GL_FOG));
    FreeEntity(copy);
}

TEST_F(CameraTest, CommandsLeaveAMissingCameraAlone) {
    const std::shared_ptr<TCamera> none;
    EXPECT_EQ(CameraViewport(none, 0, 0, 1, 1), 0);
    EXPECT_EQ(CameraScissor(none, 0, 0, 1, 1), 0);
    EXPECT_EQ(CameraProject(none, 0, 0, 1), 0);
    EXPECT_EQ(EntityInView(none, cam), 0.0f);
    EXPECT_EQ(EntityInView(cam, nullptr), 0.0f);
}

} // namespace
