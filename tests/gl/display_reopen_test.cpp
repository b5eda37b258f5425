// A program that closes its display and opens another draws on the new one as on
// the first: meshes made before, textures made after, 2D images and text, and
// drawing into a texture. Nothing of the old context is deleted into the new one,
// and a texture of the old display never shows another texture's picture.
// The tests after these run on the reopened display.
#include <gtest/gtest.h>

#include "core/global.h"
#include "gl_helpers.h"
#include "render/gl_objects.h"
#include "vantor.h"

namespace {

const Rgb kClear = {10, 20, 30};
const Rgb kWhite = {255, 255, 255};
const Rgb kGreen = {0, 255, 0};

// A full-bright quad filling the middle of the view at depth 4.
MeshPtr Quad() {
    auto mesh = CreateMesh();
    auto surf = CreateSurface(mesh);
    AddVertex(surf, -1, -1, 0, 0, 1);
    AddVertex(surf, -1, 1, 0, 0, 0);
    AddVertex(surf, 1, 1, 0, 1, 0);
    AddVertex(surf, 1, -1, 0, 1, 1);
    AddTriangle(surf, 0, 1, 2);
    AddTriangle(surf, 0, 2, 3);
    PositionEntity(mesh, 0, 0, 4);
    EntityFX(mesh, FX_FULLBRIGHT);
    return mesh;
}

// A texture of one colour, drawn into through the engine: a camera that sees
// nothing (the quad lies past its range) clears it. Other cameras must be hidden.
TexturePtr PlainTexture(const Rgb& colour) {
    auto tex = CreateTexture(64, 64, TEX_COLOR);
    auto cam = CreateCamera();
    CameraRange(cam, 1, 2);
    CameraClsColor(cam, colour[0], colour[1], colour[2]);
    EXPECT_EQ(SetRenderTarget(tex), 1);
    CameraViewport(cam, 0, 0, 64, 64);
    RenderWorld();
    SetRenderTarget(nullptr);
    FreeEntity(cam);
    return tex;
}

PixmapPtr Red16() {
    PixmapPtr pixmap = CreatePixmap(16, 16, PixelFormat::RGB888);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixmap->PixelPtr(x, y)[0] = 255;
    return pixmap;
}

TEST(DisplayReopen, ANewDisplayDrawsMeshesTexturesImagesTextAndTargets) {
    const int vbo_enabled = TGlobal::vbo_enabled;
    // Made on the first display and drawn there, so the mesh has buffers and the
    // image and the font have textures in the old context.
    auto mesh = Quad();
    auto cam = CreateCamera();
    CameraClsColor(cam, kClear[0], kClear[1], kClear[2]);
    auto image = CreateImageFromPixmap(Red16(), 0);
    HideEntity(cam);
    auto old_texture = PlainTexture(kWhite);
    ShowEntity(cam);
    BeginLumo2D();
    DrawImage(image, 0, 0, 0);
    DrawText("before", 0, 20);
    EndLumo2D();
    RenderWorld();
    EXPECT_EQ(ReadPixel(400, 300), kWhite);

    EndGraphics();
    EXPECT_FALSE(GraphicsOpen());
    EXPECT_FALSE(render::Live(old_texture->frame_textures[0]));
    ASSERT_EQ(Graphics3D(800, 600, 0, 2, 60), 0);
    TGlobal::vbo_enabled = vbo_enabled;
    while (glGetError() != GL_NO_ERROR) {
    }

    // A texture drawn into on the new display, worn by the mesh from the old one.
    HideEntity(cam);
    auto green = PlainTexture(kGreen);
    ShowEntity(cam);
    EntityTexture(mesh, green);
    RenderWorld();
    EXPECT_EQ(ReadPixel(400, 300), kGreen);
    EXPECT_EQ(ReadPixel(10, 10), kClear);

    // The old texture is gone: the mesh draws untextured, never with a texture
    // that took its place in the new context.
    EntityTexture(mesh, old_texture);
    RenderWorld();
    EXPECT_EQ(ReadPixel(400, 300), kWhite);

    // The image and the font make their textures again.
    BeginPlain2D();
    DrawImage(image, 100, 100, 0);
    SetColor(255, 255, 0);
    DrawText("WWWW", 200, 100);
    EndLumo2D();
    EXPECT_EQ(ReadPixel(108, 108), (Rgb{255, 0, 0}));
    int text_pixels = 0;
    for (int y = 100; y < 116; ++y)
        for (int x = 200; x < 240; ++x)
            text_pixels += ReadPixel(x, y) == Rgb{255, 255, 0};
    EXPECT_GT(text_pixels, 20);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    FreeEntity(mesh);
    FreeEntity(cam);
    FreeTexture(green);
    FreeTexture(old_texture);
}

// A display opened again at another size, after EndGraphics or while open: the
// camera that covered the old one covers the new one, as after a window resize;
// a camera with a viewport of its own keeps it.
TEST(DisplayReopen, TheWholeWindowCameraFollowsANewDisplaySize) {
    const int vbo_enabled = TGlobal::vbo_enabled;
    auto whole = CreateCamera();
    CameraClsColor(whole, kClear[0], kClear[1], kClear[2]);
    auto corner = CreateCamera();
    CameraViewport(corner, 0, 500, 100, 100); // the bottom left corner
    CameraClsColor(corner, 0, 255, 0);
    const struct {
        bool end_first;
        int width, height;
    } reopenings[] = {{true, 640, 480}, {false, 720, 560}, {true, 800, 600}};
    for (const auto& r : reopenings) {
        if (r.end_first) EndGraphics();
        ASSERT_EQ(Graphics3D(r.width, r.height, 0, 2, 60), 0);
        TGlobal::vbo_enabled = vbo_enabled;
        // A window resized in place has its new size on screen from the next flip.
        RenderWorld();
        Flip(0);
        RenderWorld();
        EXPECT_EQ(whole->vwidth, r.width);
        EXPECT_EQ(whole->vheight, r.height);
        EXPECT_EQ(corner->vwidth, 100);
        EXPECT_EQ(corner->vheight, 100);
        EXPECT_EQ(ReadPixel(r.width - 2, 2, r.height), kClear)
            << "the far top corner at " << r.width;
        EXPECT_EQ(ReadPixel(50, r.height - 50, r.height), kGreen) << "the corner camera's own";
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    FreeEntity(whole);
    FreeEntity(corner);
}

} // namespace
