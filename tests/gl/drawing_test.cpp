// What the drawing settings do to the picture, read back from the window: the
// wireframe switch, the effect flags for vertex colours, flat shading and both
// faces, texture clamping, the texture transform and coordinate set, animation
// frames, and distance fading.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <functional>
#include <string>

#include "render_scene.h"
#include "render/gl_objects.h"

namespace {

const Rgb kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255};
const Rgb kYellow = {255, 255, 0}, kBlack = {0, 0, 0}, kWhite = {255, 255, 255};

class DrawingTest : public RenderScene {
  protected:
    // Four quadrants of 4 x 4 texels each: red grows with u, green with v.
    std::shared_ptr<TTexture> Quadrants(int flags = TEX_COLOR) {
        return Texture(8, 8, flags, [](int x, int y) {
            return Rgba{x >= 4 ? 255 : 0, y >= 4 ? 255 : 0, 0, 255};
        });
    }

    // Window pixel of the point (u, v) of Square(4, ..) in its coordinate set 0.
    static std::array<int, 2> PixelAt(float u, float v) {
        return ScreenOf(-1 + 2 * u, 1 - 2 * v, 4);
    }

    static std::string Show(const Rgb& c) {
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
    }
};

// Edges only: a point inside a triangle shows the clear colour, an edge the mesh.
TEST_F(DrawingTest, WireframeDrawsOnlyTheEdges) {
    auto square = Square(4, kRed);
    const auto inside = PixelAt(0.75f, 0.5f);
    for (int wireframe : {0, 1}) {
        Wireframe(wireframe);
        RenderWorld();
        EXPECT_TRUE(Near(ReadPixel(inside[0], inside[1]), wireframe ? kClear : kRed))
            << "wireframe " << wireframe;
        int edge = 0; // the left edge, x = -1 at depth 4
        for (int x = 297; x <= 303; ++x)
            edge += Near(ReadPixel(x, 320), kRed) ? 1 : 0;
        EXPECT_GT(edge, 0) << "wireframe " << wireframe;
    }
    Wireframe(0);
}

// Corner 0 red, the others blue. Vertex colours replace the brush colour; flat
// shading gives each triangle the colour of the corner given first to AddTriangle.
TEST_F(DrawingTest, VertexColourAndFlatShadingFlags) {
    struct Case {
        const char* what;
        int fx;
        bool expect_white, expect_red;
    };
    const Case cases[] = {
        {"brush colour", FX_FULLBRIGHT, true, false},
        {"vertex colours, smooth", FX_FULLBRIGHT | FX_VERTEX_COLORS, false, false},
        {"vertex colours, flat", FX_FULLBRIGHT | FX_VERTEX_COLORS | FX_FLAT_SHADED, false, true},
    };
    for (const auto& c : cases) {
        auto square = Square(4, kWhite);
        auto surf = GetSurface(square, 1);
        for (int v = 0; v < 4; ++v)
            VertexColor(surf, v, v == 0 ? 255 : 0, 0, v == 0 ? 0 : 255);
        EntityFX(square, c.fx);
        RenderWorld();
        const Rgb got = Centre();
        if (c.expect_white) {
            EXPECT_TRUE(Near(got, kWhite)) << c.what << ": " << Show(got);
        } else if (c.expect_red) {
            EXPECT_TRUE(Near(got, kRed)) << c.what << ": " << Show(got);
        } else {
            EXPECT_TRUE(got[0] > 20 && got[2] > 20 && got[1] < 5) << c.what << ": " << Show(got);
        }
        FreeEntity(square);
    }
}

TEST_F(DrawingTest, NoCullingFlagShowsBackFaces) {
    for (int fx : {int{FX_FULLBRIGHT}, FX_FULLBRIGHT | FX_NO_CULLING}) {
        auto square = Square(4, kRed);
        TurnEntity(square, 0, 180, 0); // its back to the camera
        EntityFX(square, fx);
        RenderWorld();
        EXPECT_TRUE(Near(Centre(), fx & FX_NO_CULLING ? kRed : kClear)) << "fx " << fx;
        FreeEntity(square);
    }
}

// Coordinates run 0..2 over the square; at (1.3, 1.3) repeating gives the first
// quadrant's (0.3, 0.3) and clamping holds each clamped axis at the far edge.
TEST_F(DrawingTest, ClampFlagsHoldCoordinatesAtTheEdge) {
    struct Case {
        int flags;
        Rgb expected;
    };
    const Case cases[] = {{TEX_COLOR, kBlack},
                          {TEX_COLOR | TEX_CLAMP_U, kRed},
                          {TEX_COLOR | TEX_CLAMP_V, kGreen},
                          {TEX_COLOR | TEX_CLAMP_U | TEX_CLAMP_V, kYellow}};
    for (const auto& c : cases) {
        auto square = Square(4, kWhite);
        auto surf = GetSurface(square, 1);
        for (int v = 0; v < 4; ++v)
            VertexTexCoords(surf, v, VertexU(surf, v) * 2, VertexV(surf, v) * 2);
        EntityTexture(square, Quadrants(c.flags));
        RenderWorld();
        const auto at = PixelAt(0.65f, 0.65f);
        const Rgb got = ReadPixel(at[0], at[1]);
        EXPECT_TRUE(Near(got, c.expected, 6)) << "flags " << c.flags << ": " << Show(got);
        FreeEntity(square);
    }
}

// The texture transform and the coordinate set, each against the untouched mapping.
TEST_F(DrawingTest, TextureTransformAndCoordinateSetAsDrawn) {
    struct Case {
        const char* what;
        std::function<void(const TexturePtr&, const SurfacePtr&)> set;
        float u, v; // where on the square (coordinate set 0)
        Rgb untouched, expected;
    };
    const Case cases[] = {
        {"scale halves the size", [](auto& t, auto&) { ScaleTexture(t, 0.5f, 0.5f); }, 0.35f, 0.1f,
         kBlack, kRed},
        {"position shifts u", [](auto& t, auto&) { PositionTexture(t, 0.5f, 0); }, 0.25f, 0.25f,
         kBlack, kRed},
        {"rotate by 90 degrees", [](auto& t, auto&) { RotateTexture(t, 90); }, 0.75f, 0.25f, kRed,
         kYellow},
        {"coordinate set 1",
         [](auto& t, auto& surf) {
             for (int v = 0; v < 4; ++v)
                 VertexTexCoords(surf, v, VertexU(surf, v) + 0.5f, VertexV(surf, v), 0, 1);
             TextureCoords(t, 1);
         },
         0.25f, 0.25f, kBlack, kRed},
    };
    for (const auto& c : cases) {
        auto square = Square(4, kWhite);
        auto tex = Quadrants();
        EntityTexture(square, tex);
        const auto at = PixelAt(c.u, c.v);
        RenderWorld();
        EXPECT_TRUE(Near(ReadPixel(at[0], at[1]), c.untouched, 6)) << c.what << ", untouched";
        c.set(tex, GetSurface(square, 1));
        RenderWorld();
        const Rgb got = ReadPixel(at[0], at[1]);
        EXPECT_TRUE(Near(got, c.expected, 6)) << c.what << ": " << Show(got);
        FreeEntity(square);
    }
}

TEST_F(DrawingTest, EachTextureFrameShowsItsOwnPicture) {
    auto tex = CreateTexture(2, 2, TEX_COLOR, 3);
    textures.push_back(tex);
    const Rgb pictures[3] = {kRed, kGreen, kBlue};
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<unsigned char> texels;
        for (int i = 0; i < 4; ++i)
            texels.insert(texels.end(), {static_cast<unsigned char>(pictures[frame][0]),
                                         static_cast<unsigned char>(pictures[frame][1]),
                                         static_cast<unsigned char>(pictures[frame][2]), 255});
        glBindTexture(GL_TEXTURE_2D, render::TextureName(tex->frame_textures[frame]));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    auto square = Square(4, kWhite);
    for (int frame : {2, 1, 0}) {
        EntityTexture(square, tex, frame);
        RenderWorld();
        EXPECT_TRUE(Near(Centre(), pictures[frame])) << "frame " << frame;
    }
}

// A red square 5 units away over a blue one: the fade range sets how much of the
// red is drawn.
TEST_F(DrawingTest, AutoFadeLowersTheDrawnAlpha) {
    struct Case {
        float near_dist, far_dist;
        Rgb expected;
    };
    const Case cases[] = {{10, 20, kRed}, {0, 10, {128, 0, 127}}, {1, 4, kBlue}};
    Square(8, kBlue, 4);
    for (const auto& c : cases) {
        auto square = Square(5, kRed);
        EntityAutoFade(square, c.near_dist, c.far_dist);
        RenderWorld();
        const Rgb got = Centre();
        EXPECT_TRUE(Near(got, c.expected, 4))
            << c.near_dist << ".." << c.far_dist << ": " << Show(got);
        FreeEntity(square);
    }
}

} // namespace
