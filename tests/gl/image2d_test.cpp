// The 2D image layer in a real context: the blend table as OpenGL state, where
// images land, cell order of animation strips, rotation and scale about the
// handle, colour and alpha, the built-in font, and counting the fragments drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "gl_helpers.h"
#include "vantor.h"
#include "render/gl_objects.h"

namespace fs = std::filesystem;

namespace {
// Runs the 2D image layer in a live GL context and checks it by reading pixels back with ReadPixel
// and by querying GL state. Before each test, the Image2DTest fixture opens the layer's bracket,
// sets the draw state to solid, white, opaque, unturned and unscaled, and clears the back buffer
// to opaque black. A pixel that still reads kBlack was therefore never drawn. Picture builds test
// images in memory with a colour per pixel. The GLDrawText test runs outside the fixture and saves
// and restores the GL state it disturbs itself.
const Rgb kBlack = {0, 0, 0};

// Errors raised before the code under test would be blamed on it.
void ClearGLErrors() {
    // glGetError hands back one pending error per call, so the loop drains them all. Otherwise a
    // later EXPECT_EQ(glGetError(), GL_NO_ERROR) could report an error left by an earlier step.
    while (glGetError() != GL_NO_ERROR) {
    }
}

// A pixmap of w x h whose pixel colour comes from colour_of(x, y).
template <typename ColourOf> PixmapPtr Picture(int width, int height, ColourOf colour_of) {
    // RGB888 holds three bytes per pixel, and each channel is narrowed to uint8_t. colour_of must
    // therefore return values from 0 to 255, or they wrap.
    PixmapPtr pixmap = CreatePixmap(width, height, PixelFormat::RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour_of(x, y);
            for (int i = 0; i < 3; ++i)
                pixmap->PixelPtr(x, y)[i] = static_cast<uint8_t>(c[i]);
        }
    }
    return pixmap;
}

class Image2DTest : public ::testing::Test {
  protected:
    // The layer's blend, colour, alpha, rotation and scale carry over between tests, so each test
    // starts from the same plain state.
    void SetUp() override {
        BeginLumo2D();
        ClearGLErrors();
        SetBlend(SOLIDBLEND);
        SetColor(255, 255, 255);
        SetAlpha(1);
        SetRotation(0);
        SetScale(1, 1);
        // Clearing to opaque black is what lets Blank and the comparisons with kBlack mean
        // "nothing landed here".
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // TearDown closes the bracket that SetUp opened. A test that closes it itself must reopen it
    // before returning, as the render-target test does.
    void TearDown() override { EndLumo2D(); }

    // True when every pixel of the box has the background colour.
    static bool Blank(int x0, int y0, int x1, int y1) {
        // The box is half-open: x runs from x0 up to but not including x1, and y likewise. Each
        // ReadPixel flushes the layer and reads a single pixel.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (ReadPixel(x, y) != kBlack) return false;
        return true;
    }
};

TEST_F(Image2DTest, BlendModesSetOpenGLState) {
    struct Case {
        int mode;
        bool blending, alpha_test;
        GLenum source, destination;
    };
    // Rows 9 and 0 are plain numbers. They expect GL_BLEND and GL_ALPHA_TEST both off while
    // GetBlend still returns the number that was set. The MASKBLEND row after 9 shows that alpha
    // testing comes back after such a mode.
    const Case cases[] = {
        {ALPHABLEND, true, false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {MASKBLEND, false, true, 0, 0},
        {LIGHTBLEND, true, false, GL_SRC_ALPHA, GL_ONE},
        {SOLIDBLEND, false, false, 0, 0},
        {SHADEBLEND, true, false, GL_DST_COLOR, GL_ZERO},
        {9, false, false, 0, 0},
        {MASKBLEND, false, true, 0, 0},
        {0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetBlend(c.mode);
        EXPECT_EQ(GetBlend(), c.mode);
        EXPECT_EQ(IsEnabled(GL_BLEND), c.blending);
        EXPECT_EQ(IsEnabled(GL_ALPHA_TEST), c.alpha_test);
        // Blend factors are checked only while blending is on. Factors left by an earlier mode
        // have no effect once GL_BLEND is off.
        if (c.blending) {
            EXPECT_EQ(GetInt(GL_BLEND_SRC), static_cast<int>(c.source));
            EXPECT_EQ(GetInt(GL_BLEND_DST), static_cast<int>(c.destination));
        }
        if (c.alpha_test) {
            // MASKBLEND keeps fragments whose alpha is at least 0.5 and discards the rest.
            EXPECT_EQ(GetInt(GL_ALPHA_TEST_FUNC), GL_GEQUAL);
            GLfloat reference = 0;
            glGetFloatv(GL_ALPHA_TEST_REF, &reference);
            EXPECT_FLOAT_EQ(reference, 0.5f);
        }
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(Image2DTest, AskingForTheCurrentModeSetsNoState) {
    SetBlend(ALPHABLEND);
    // GL is changed behind the layer's back. The second SetBlend(ALPHABLEND) leaves that alone, so
    // the layer compares against the mode it remembers rather than reading GL. Changing to another
    // mode does set state.
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    SetBlend(ALPHABLEND);
    EXPECT_FALSE(IsEnabled(GL_BLEND));
    EXPECT_EQ(GetInt(GL_BLEND_SRC), GL_ONE);

    SetBlend(MASKBLEND);
    EXPECT_FALSE(IsEnabled(GL_BLEND));
    EXPECT_TRUE(IsEnabled(GL_ALPHA_TEST));
}

TEST_F(Image2DTest, Init2DStateSetsWindowPixelsAndReappliesTheBlend) {
    SetBlend(LIGHTBLEND);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, 10, 10);
    // Init2DState puts the remembered LIGHTBLEND back although GL_BLEND was turned off directly.
    // It also turns off the 3D capabilities and maps the viewport and projection to window pixels.
    Init2DState(800, 600);

    EXPECT_TRUE(IsEnabled(GL_BLEND));
    EXPECT_EQ(GetInt(GL_BLEND_DST), GL_ONE);
    for (GLenum cap : {GL_DEPTH_TEST, GL_LIGHTING, GL_FOG, GL_CULL_FACE, GL_SCISSOR_TEST})
        EXPECT_FALSE(IsEnabled(cap)) << std::hex << cap;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<int>(viewport, viewport + 4), (std::vector<int>{0, 0, 800, 600}));
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // In the column-major matrix, x from 0 to 800 maps to -1 to 1 and y from 0 to 600 maps to 1 to
    // -1, which puts the origin at the top left. For example, x = 800 gives 800 * 2/800 - 1 = 1,
    // and y = 600 gives 600 * -2/600 + 1 = -1.
    EXPECT_FLOAT_EQ(projection[0], 2.0f / 800);
    EXPECT_FLOAT_EQ(projection[5], -2.0f / 600);
    EXPECT_FLOAT_EQ(projection[12], -1);
    EXPECT_FLOAT_EQ(projection[13], 1);
    EXPECT_EQ(GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
}

TEST_F(Image2DTest, ImageLandsWithItsHandleOnTheDrawPosition) {
    const Rgb red = {255, 0, 0}, green = {0, 255, 0}, blue = {0, 0, 255}, white = {255, 255, 255};
    ImagePtr image = CreateImageFromPixmap(Picture(4, 4,
                                                   [&](int x, int y) {
                                                       // The 4 x 4 picture has a 2 x 2 quadrant in each
                                                       // colour: red at top left, green at top right, blue
                                                       // at bottom left and white at bottom right.
                                                       return y < 2 ? (x < 2 ? red : green)
                                                                    : (x < 2 ? blue : white);
                                                   }),
                                           0);
    ASSERT_TRUE(image);
    // Before any handle is set, texel (0, 0) lands on the draw position. Pixel (4, 4) lies just
    // past the 4-pixel image.
    DrawImage(image, 0, 0);
    EXPECT_EQ(ReadPixel(0, 0), red);
    EXPECT_EQ(ReadPixel(3, 0), green);
    EXPECT_EQ(ReadPixel(0, 3), blue);
    EXPECT_EQ(ReadPixel(3, 3), white);
    EXPECT_EQ(ReadPixel(4, 4), kBlack);

    // A handle at (2, 2) moves the image up and left by 2. Drawn at (50, 50), it covers pixels 48
    // to 51, so 47 and 52 stay black.
    SetImageHandle(image, 2, 2);
    DrawImage(image, 50, 50);
    EXPECT_EQ(ReadPixel(48, 48), red);
    EXPECT_EQ(ReadPixel(51, 51), white);
    EXPECT_EQ(ReadPixel(47, 47), kBlack);
    EXPECT_EQ(ReadPixel(52, 52), kBlack);
}

TEST_F(Image2DTest, AnimationCellsRunInRowsAndDoNotBleed) {
    // A 3 x 2 sheet of 2 x 2 cells, each cell one colour.
    const std::vector<Rgb> colours = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                      {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    // Sheet pixel (x, y) takes colour index y/2*3 + x/2. For example, pixel (4, 3) gives 1*3 + 2 =
    // 5, the last cell.
    const fs::path path = fs::temp_directory_path() / "vantor_image2d_sheet.png";
    ASSERT_TRUE(SavePixmapPNG(
        Picture(6, 4, [&](int x, int y) { return colours[y / 2 * 3 + x / 2]; }), path.string()));
    // The strip uses 2 x 2 cells and starts at cell 1 for four frames, so frames 0 to 3 show
    // colours 1 to 4. The order runs along the first row and then onto the second. Starting at
    // cell 3 would need cells 3 to 6, but the sheet has only cells 0 to 5.
    ImagePtr strip = LoadAnimImage(path.string(), 2, 2, 1, 4);
    EXPECT_FALSE(LoadAnimImage(path.string(), 2, 2, 3, 4)); // runs past the last cell
    // The file is removed before ASSERT_TRUE, so a failed assertion does not leave it behind.
    fs::remove(path);
    ASSERT_TRUE(strip);
    EXPECT_EQ(ImageWidth(strip), 2);
    EXPECT_EQ(ImageHeight(strip), 2);

    for (int frame = 0; frame < 4; ++frame) {
        DrawImage(strip, static_cast<float>(10 * frame), 0, frame);
        EXPECT_EQ(ReadPixel(10 * frame, 0), colours[frame + 1]) << frame;
        EXPECT_EQ(ReadPixel(10 * frame + 1, 1), colours[frame + 1]) << frame;
    }
    // Frames 4 and -1 fall outside the four-frame strip, and the area is checked to have stayed
    // blank.
    DrawImage(strip, 100, 0, 4);
    DrawImage(strip, 100, 0, -1);
    EXPECT_TRUE(Blank(100, 0, 102, 2));

    // Filtered and enlarged, a cell's edges keep its own colour, not its neighbours'.
    SetScale(16, 16);
    DrawImage(strip, 200, 200, 1); // the blue cell, between green and yellow
    // At scale 16 the cell covers pixels 200 to 231. Its corners and centre must all be blue, with
    // no green or yellow sampled from neighbouring cells.
    for (const auto& [x, y] : {std::pair{200, 200}, {231, 200}, {200, 231}, {231, 231}, {215, 215}})
        EXPECT_EQ(ReadPixel(x, y), colours[2]) << x << "," << y;
}

TEST_F(Image2DTest, RotationAndScaleActAboutTheHandle) {
    const Rgb red = {255, 0, 0}, green = {0, 255, 0}, blue = {0, 0, 255};
    // Left half red, right half green.
    ImagePtr halves =
        CreateImageFromPixmap(Picture(10, 4, [&](int x, int) { return x < 5 ? red : green; }), 0);
    // On the 10 x 4 image the handle ends up at (5, 2). Turned 90 degrees, the image spans y 95 to
    // 104 and x 98 to 101, so (96, 100) and (100, 94) lie just outside it.
    MidHandleImage(halves);
    SetRotation(90); // clockwise on screen: the image's left edge ends up on top
    DrawImage(halves, 100, 100);
    EXPECT_EQ(ReadPixel(100, 96), red);
    EXPECT_EQ(ReadPixel(100, 103), green);
    EXPECT_EQ(ReadPixel(96, 100), kBlack);
    EXPECT_EQ(ReadPixel(100, 94), kBlack);

    // Top half red, bottom half blue; -1 on y mirrors about the handle row.
    ImagePtr layers =
        CreateImageFromPixmap(Picture(10, 4, [&](int, int y) { return y < 2 ? red : blue; }), 0);
    MidHandleImage(layers);
    SetRotation(0);
    // Scale 2 widens the image to x 190 to 209. Scale -1 flips the rows about the handle row, so
    // the red top rows land on y 100 to 101 and the blue rows on y 98 to 99. Row 102 lies below
    // the image.
    SetScale(2, -1);
    DrawImage(layers, 200, 100);
    EXPECT_EQ(ReadPixel(200, 98), blue);
    EXPECT_EQ(ReadPixel(200, 101), red);
    EXPECT_EQ(ReadPixel(190, 101), red);
    EXPECT_EQ(ReadPixel(209, 101), red);
    EXPECT_EQ(ReadPixel(189, 101), kBlack);
    EXPECT_EQ(ReadPixel(210, 101), kBlack);
    EXPECT_EQ(ReadPixel(200, 102), kBlack);
}

// Solid images at scale 1, upright or mirrored, on whole pixels: each texel lands on
// one pixel, on the display, partly outside it, and in a texture drawn into.
TEST_F(Image2DTest, SolidImagesOnWholePixelsShowEachTexelOnAPixel) {
    // Red and green together fix x and y, so every texel has its own colour and a texel one pixel
    // off is caught. The channels peak at 180, 160 and 200, all within a byte.
    const auto colour = [](int x, int y) { return Rgb{x * 30, y * 40, 200 - x * 10 - y * 5}; };
    ImagePtr image = CreateImageFromPixmap(Picture(7, 5, colour), 0);
    ASSERT_TRUE(image);
    // Counts the texels not found where they belong; read(x, y) gives a layer pixel.
    const auto misplaced = [&](auto read, int left, int top, bool mirrored) {
        int wrong = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                if (left + x >= 0 &&
                    read(left + x, mirrored ? top - 1 - y : top + y) != colour(x, y))
                    ++wrong;
        return wrong;
    };
    DrawImage(image, 20, 30);
    DrawImage(image, -3, 50);
    SetScale(1, -1);
    DrawImage(image, 40, 35);
    const auto display = [](int x, int y) { return ReadPixel(x, y); };
    EXPECT_EQ(misplaced(display, 20, 30, false), 0);
    EXPECT_EQ(misplaced(display, -3, 50, false), 0);
    EXPECT_EQ(misplaced(display, 40, 35, true), 0);
    // Pixel (27, 30) is one past the 7-wide image drawn at x = 20. Row 35 is the handle row, which
    // the mirrored image does not cover.
    EXPECT_EQ(ReadPixel(27, 30), kBlack);
    EXPECT_EQ(ReadPixel(40, 35), kBlack);

    EndLumo2D(); // the fixture's bracket, opened again below for the target
    // The target is a 64 x 64 colour texture, and SetRenderTarget is expected to return 1 here.
    // The bracket is opened again inside so that the 2D state is set up for the target.
    auto target = CreateTexture(64, 64, TEX_COLOR, 1);
    ASSERT_EQ(SetRenderTarget(target), 1);
    BeginLumo2D();
    DrawImage(image, 10, 12); // mirrored, as the scale is kept
    EndLumo2D();
    SetRenderTarget(nullptr);
    BeginLumo2D();
    std::vector<uint8_t> texels(64 * 64 * 4);
    // The test reads the target's first frame texture directly, because it is not the window.
    glBindTexture(GL_TEXTURE_2D, render::TextureName(target->frame_textures[0]));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const auto in_target = [&](int x, int y) { // y from the top, GL rows from the bottom
        // GL stores rows from the bottom, so y = 12 is row 51. Each texel is 4 bytes of RGBA.
        const uint8_t* p = &texels[(static_cast<size_t>(63 - y) * 64 + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(misplaced(in_target, 10, 12, true), 0);
    FreeTexture(target);
}

TEST_F(Image2DTest, ColourMultipliesAndAlphaBlends) {
    ImagePtr white = CreateImageFromPixmap(Picture(4, 4,
                                                   [](int, int) {
                                                       return Rgb{255, 255, 255};
                                                   }),
                                           0);
    SetColor(255, 128, 0);
    // The colour multiplies white texels, so (255, 128, 0) comes out within 1.
    DrawImage(white, 0, 0);
    EXPECT_TRUE(Near(ReadPixel(1, 1), {255, 128, 0}, 1));

    SetColor(255, 255, 255);
    SetBlend(ALPHABLEND);
    SetAlpha(0.5f);
    DrawImage(white, 10, 0);
    // Half alpha over black gives 255 * 0.5, about 128, within 2.
    EXPECT_TRUE(Near(ReadPixel(11, 1), {128, 128, 128}, 2));
}

TEST_F(Image2DTest, MaskedImageHidesBlackInMaskBlend) {
    ImagePtr ring =
        CreateImageFromPixmap(Picture(3, 3,
                                      [](int x, int y) {
                                          return x == 1 && y == 1 ? kBlack : Rgb{255, 255, 255};
                                      }),
                              MASKEDIMAGE);
    // A blue background tells a discarded texel apart from a texel that is drawn black.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SetBlend(MASKBLEND);
    DrawImage(ring, 0, 0);
    EXPECT_EQ(ReadPixel(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(ReadPixel(1, 1), (Rgb{0, 0, 255}));
}

TEST_F(Image2DTest, TextDrawsInsideItsBox) {
    EXPECT_GT(TextWidth("Hi"), 0);
    // Two copies of the string measure exactly twice one copy.
    EXPECT_EQ(TextWidth("HiHi"), 2 * TextWidth("Hi"));
    const int width = TextWidth("Hi"), height = TextHeight("Hi");
    EXPECT_GE(height, 12);
    SetColor(255, 255, 255);
    DrawText("Hi", 300, 300);
    int lit = 0;
    for (int y = 300; y < 300 + height; ++y)
        for (int x = 300; x < 300 + width; ++x)
            lit += ReadPixel(x, y) != kBlack;
    EXPECT_GT(lit, 10);
    // Fewer lit pixels than half the box shows glyph shapes rather than filled rectangles.
    EXPECT_LT(lit, width * height / 2); // glyphs, not solid boxes
    // The strips to the right of and below the measured box stay blank, so the text stays within
    // TextWidth and TextHeight.
    EXPECT_TRUE(Blank(300 + width, 300, 300 + width + 8, 300 + height));
    EXPECT_TRUE(Blank(290, 300 + height, 300 + width, 300 + height + 4));
}
} // namespace

// GLDrawText runs with the engine's 3D state live, as the engine's Text does.
TEST(GLDrawTextTest, DrawsAtWindowPixelsAndPutsItsMatricesBack) {
    ClearGLErrors();
    // glPopAttrib restores attributes but not matrices, so the engine's projection is saved here
    // and reloaded at the end.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    GLfloat engine_projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, engine_projection);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A 64 x 64 viewport and a frustum stand in for a 3D pass. GLDrawText must still draw at
    // window pixel (20, 500), outside that viewport, and afterwards leave the viewport, projection
    // and matrix mode as they were.
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 10);
    GLfloat before[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    glColor3f(1, 1, 1);
    glDisable(GL_TEXTURE_2D);

    GLDrawText("FPS", 20, 500);

    EXPECT_TRUE(IsEnabled(GL_TEXTURE_2D));
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    EXPECT_EQ(std::vector<float>(before, before + 16), std::vector<float>(after, after + 16));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(GetInt(GL_MATRIX_MODE), GL_PROJECTION);
    EXPECT_TRUE(IsEnabled(GL_DEPTH_TEST));
    int lit = 0;
    for (int y = 500; y < 500 + TextHeight("FPS"); ++y)
        for (int x = 20; x < 20 + TextWidth("FPS"); ++x)
            lit += ReadPixel(x, y) != Rgb{0, 0, 0};
    EXPECT_GT(lit, 10);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    // The matrix mode is still GL_PROJECTION, so this restores the engine's projection before the
    // attributes are popped.
    glLoadMatrixf(engine_projection);
    glPopAttrib();
}

// A renderer may shade whole blocks of pixels along edges, so the count may run over.
TEST_F(Image2DTest, FragmentCountCoversWhatWasDrawn) {
    BeginFragmentCount();
    DrawRect(0, 0, 64, 64);
    const std::uint64_t drawn = EndFragmentCount();
    // A 64 x 64 rectangle shades at least 4096 fragments, and the test allows fewer than twice
    // that.
    EXPECT_GE(drawn, 64u * 64u);
    EXPECT_LT(drawn, 2u * 64u * 64u);
    // A second EndFragmentCount with no count running returns 0.
    EXPECT_EQ(EndFragmentCount(), 0u) << "no count is running any more";
}

// Quads that cannot change a pixel are not sent at all, so they shade nothing.
TEST_F(Image2DTest, DrawsThatChangeNoPixelAreNotSent) {
    ImagePtr clear = CreateImageFromPixmap(CreatePixmap(8, 8, PixelFormat::RGBA8888), 0);
    ASSERT_TRUE(clear);
    // The helper wraps a single draw in its own fragment count.
    const auto fragments = [](auto draw) {
        BeginFragmentCount();
        draw();
        return EndFragmentCount();
    };
    // The test expects these three blends to send nothing when every texel is clear or the alpha
    // is 0, because no pixel would change.
    for (int blend : {ALPHABLEND, LIGHTBLEND, MASKBLEND}) {
        SetBlend(blend);
        EXPECT_EQ(fragments([&] { DrawImage(clear, 10, 10, 0); }), 0u) << "clear cell, " << blend;
        SetAlpha(0);
        EXPECT_EQ(fragments([] { DrawRect(10, 10, 8, 8); }), 0u) << "alpha 0, " << blend;
        SetAlpha(1);
    }
    // This rectangle covers x from -20 to -1, wholly left of the view.
    EXPECT_EQ(fragments([] { DrawRect(-20, 10, 20, 8); }), 0u) << "left of the view";
    SetBlend(SHADEBLEND);
    // SHADEBLEND uses the factors GL_DST_COLOR and GL_ZERO, which ignore alpha, so clear texels
    // still change the destination and must be sent.
    EXPECT_GT(fragments([&] { DrawImage(clear, 10, 10, 0); }), 0u) << "shading uses colour only";
    SetBlend(SOLIDBLEND);
    SetColor(255, 255, 255);
    DrawRect(10, 10, 8, 8);
    DrawImage(clear, 10, 10, 0);
    // The clear image drawn solid over the white rectangle turns it black, so solid blending
    // writes the texels' colour whatever their alpha.
    EXPECT_EQ(ReadPixel(12, 12), kBlack) << "solid draws every texel";
}
