// What a program reaches for around the picture: the ground plane, textures from
// pixels in memory, fonts of its own, 2D drawing refused outside the bracket, a
// missing texture's line, and cameras that follow a resized or full-screen window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render_scene.h"

namespace {

using WindowAndTextTest = RenderScene;

TEST_F(WindowAndTextTest, ThePlaneDrawsToTheHorizon) {
    auto plane = Keep(CreatePlane());
    EntityColor(plane, 0, 200, 0);
    EntityFX(plane, FX_FULLBRIGHT);
    PositionEntity(cam, 0, 2, 0);
    CameraRange(cam, 0.1f, 5000);
    RenderWorld();
    EXPECT_TRUE(Near(ReadPixel(400, 599), {0, 200, 0})) << "ground below the middle";
    EXPECT_TRUE(Near(ReadPixel(400, 305), {0, 200, 0})) << "ground far away";
    EXPECT_TRUE(Near(ReadPixel(400, 290), kClear)) << "sky above the horizon";
}

TEST_F(WindowAndTextTest, ATextureFromPixelsInMemoryShowsThem) {
    auto pixels = CreatePixmap(2, 2, PixelFormat::RGBA8888);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = pixels->PixelPtr(x, y);
            p[0] = 250, p[1] = 100, p[2] = 0, p[3] = 255;
        }
    auto tex = CreateTextureFromPixmap(pixels);
    ASSERT_TRUE(tex);
    textures.push_back(tex);
    EXPECT_TRUE(TextureName(tex).empty());
    EXPECT_NE(tex, CreateTextureFromPixmap(pixels)) << "never shared through the cache";
    auto cube = Keep(CreateCube());
    PositionEntity(cube, 0, 0, 4);
    EntityTexture(cube, tex);
    EntityFX(cube, FX_FULLBRIGHT);
    RenderWorld();
    EXPECT_TRUE(Near(ReadPixel(400, 300), {250, 100, 0}));
    EXPECT_EQ(CreateTextureFromPixmap(nullptr), nullptr);
}

TEST_F(WindowAndTextTest, FontsOfAProgramsOwnChangeTheTextSize) {
    const int default_height = TextHeight("Hg");
    EXPECT_GT(default_height, 0) << "the built-in font loads";
    auto big = LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 40);
    ASSERT_TRUE(big);
    SetFont(big);
    EXPECT_GE(TextHeight("Hg"), 40);
    EXPECT_GT(TextWidth("Hello"), 2 * default_height);
    SetFont(nullptr);
    EXPECT_EQ(TextHeight("Hg"), default_height);

    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadFont("/no/such/font.ttf", 12), nullptr);
    EXPECT_EQ(LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("/no/such/font.ttf: neither a font file nor an installed font family\n"),
              std::string::npos);
    EXPECT_NE(said.find("DejaVuSans.ttf: LoadFont size 0 is not 1..256 pixels"), std::string::npos);
}

// The window's top left corner after white text is drawn at (4, 4) over the
// cleared picture in the font SetFont chose, as RGBA rows.
std::vector<uint8_t> TextCorner(const std::string& text) {
    constexpr int kWidth = 300, kHeight = 30;
    RenderWorld();
    BeginPlain2D();
    DrawText(text, 4, 4);
    SetBlend(SOLIDBLEND);
    EndLumo2D();
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 600 - kHeight, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The default text is the engine's own DejaVu Sans Mono, whatever fontconfig
// prefers for "monospace" on this machine (Noto Sans Mono where fonts-noto-mono
// is installed, as scripts/setup installs it); fonts by file or by family name
// still come from the machine. (The 2D bracket takes the engine's state down, so
// this runs outside the fixture, which pushes state of its own.)
TEST(DefaultFontTest, IsTheBuiltInDejaVuSansMonoWhateverFontconfigPrefers) {
    auto cam = CreateCamera();
    CameraClsColor(cam, kClear[0], kClear[1], kClear[2]);
    const std::string text = "Default text: Hg 0123 {}";
    const auto by_default = TextCorner(text);
    int lit = 0;
    for (size_t i = 0; i < by_default.size(); i += 4)
        lit += by_default[i] > 128;
    EXPECT_GT(lit, 100) << "text is drawn";
    const struct {
        std::string font;
        bool same;
    } cases[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", true},
        {"DejaVu Sans Mono", true},
        {"Noto Sans Mono", false},
        {"Nimbus Mono PS", false},
    };
    for (const auto& c : cases) {
        auto font = LoadFont(c.font, 14);
        ASSERT_TRUE(font) << c.font;
        SetFont(font);
        EXPECT_EQ(TextCorner(text) == by_default, c.same) << c.font;
        SetFont(nullptr);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadFont("No Such Family", 14), nullptr) << "never fontconfig's fallback";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "No Such Family: neither a font file nor an installed font family\n");
    FreeEntity(cam);
}

// Outside BeginLumo2D ... EndLumo2D the 2D layer draws nothing, says so once per
// call, and the next frame's 3D picture is whole.
TEST_F(WindowAndTextTest, TwoDDrawingOutsideTheBracketIsRefusedAndNamed) {
    auto cube = Keep(CreateCube());
    PositionEntity(cube, 0, 0, 4);
    EntityColor(cube, 0, 0, 255);
    EntityFX(cube, FX_FULLBRIGHT);
    RenderWorld();
    testing::internal::CaptureStderr();
    SetColor(255, 0, 0);
    DrawRect(0, 0, 800, 600);
    DrawRect(0, 0, 800, 600);
    DrawText("lost", 10, 10);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "DrawRect outside BeginLumo2D ... EndLumo2D: nothing drawn\n"
                    "DrawText outside BeginLumo2D ... EndLumo2D: nothing drawn\n");
    EXPECT_TRUE(Near(ReadPixel(400, 300), {0, 0, 255}));
    RenderWorld();
    EXPECT_TRUE(Near(ReadPixel(400, 300), {0, 0, 255}));
    SetColor(255, 255, 255);
}

TEST_F(WindowAndTextTest, AMissingTextureSaysSoWithoutTheDebugLog) {
    ASSERT_FALSE(DebugLogEnabled());
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadTexture("no_such_texture.png"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: Cannot find texture: no_such_texture.png\n");
}

// A window its user resizes: the camera that covered it covers it again.
TEST_F(WindowAndTextTest, AResizedWindowIsFilledByTheWholeWindowCamera) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_TRUE(window);
    auto resize = [&](int width, int height) {
        SDL_SetWindowSize(window, width, height);
        for (int i = 0; i < 200 && GraphicsWidth() != width; ++i) {
            PollSystem();
            SDL_Delay(5);
        }
    };
    resize(640, 480);
    EXPECT_EQ(GraphicsWidth(), 640);
    EXPECT_EQ(WindowResized(), 1);
    EXPECT_EQ(WindowResized(), 0) << "said once";
    RenderWorld();
    EXPECT_EQ(cam->vwidth, 640);
    EXPECT_EQ(cam->vheight, 480);
    EXPECT_TRUE(Near(ReadPixel(630, 470, 480), kClear)) << "the far corner is drawn";
    resize(800, 600);
    WindowResized();
    RenderWorld();
    EXPECT_EQ(cam->vwidth, 800);
}

std::string SizesNow(SDL_Window* window) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return "window " + std::to_string(width) + "x" + std::to_string(height) + ", picture " +
           std::to_string(GraphicsWidth()) + "x" + std::to_string(GraphicsHeight());
}

// The whole screen and back: the state is reported, the picture's size and the
// whole-window camera follow whatever size the window took, and the window comes
// back at its old size, filled.
TEST_F(WindowAndTextTest, FullscreenTakesTheScreensSizeAndWindowedRestoresIt) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_TRUE(window);
    // Waits until the picture's size is the window's, and that is `wanted` if given.
    auto settled = [&](int wanted_width, int wanted_height) {
        for (int i = 0; i < 200; ++i) {
            PollSystem();
            int width = 0, height = 0;
            SDL_GetWindowSize(window, &width, &height);
            if (width == GraphicsWidth() && height == GraphicsHeight() &&
                (wanted_width == 0 || (width == wanted_width && height == wanted_height)))
                return true;
            SDL_Delay(5);
        }
        return false;
    };
    EXPECT_FALSE(Fullscreen());
    SetFullscreen(true);
    EXPECT_TRUE(Fullscreen());
    EXPECT_TRUE(settled(0, 0)) << SizesNow(window);
    WindowResized();
    Flip(0); // a frame shown at the new size, as a program would
    RenderWorld();
    const int width = GraphicsWidth(), height = GraphicsHeight();
    EXPECT_EQ(cam->vwidth, width);
    EXPECT_EQ(cam->vheight, height);

    SetFullscreen(false);
    EXPECT_FALSE(Fullscreen());
    EXPECT_TRUE(settled(800, 600)) << SizesNow(window);
    WindowResized();
    Flip(0);
    RenderWorld();
    EXPECT_EQ(cam->vwidth, 800);
    EXPECT_EQ(cam->vheight, 600);
    EXPECT_TRUE(Near(ReadPixel(795, 595), kClear));
}

} // namespace
