// A small world for reading rendered pixels back: one camera at the origin
// looking along +z over the whole 800 x 600 window, no lights, and helpers that
// build flat quads and plain-colour textures. Everything made through the fixture
// is freed and the world-wide switches are restored afterwards.
#pragma once
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "gl_helpers.h"
#include "render/gl_objects.h"
#include "vantor.h"

using Rgba = std::array<int, 4>;

inline const Rgb kClear = {10, 20, 30};

// Window pixel of a point at (x, y, z) in front of the unturned camera at the origin
// (zoom 1: one unit at distance z spans 400 / z pixels).
inline std::array<int, 2> ScreenOf(float x, float y, float z) {
    return {static_cast<int>(400.0f + x / z * 400.0f), static_cast<int>(300.0f - y / z * 400.0f)};
}

class RenderScene : public ::testing::Test {
  protected:
    void SetUp() override {
        while (glGetError() != GL_NO_ERROR) {
        }
        ASSERT_TRUE(TCamera::cam_list.empty()) << "a camera was left by another test";
        // Core and ES contexts have no attribute stacks and no GL lights to switch off.
        if (FixedFunctionContext()) {
            glPushAttrib(GL_ALL_ATTRIB_BITS);
            glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
            for (int n = 0; n < 8; ++n)
                glDisable(GL_LIGHT0 + n);
        }
        cam = CreateCamera();
        CameraClsColor(cam, kClear[0], kClear[1], kClear[2]);
        made.push_back(cam);
    }

    void TearDown() override {
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        for (const auto& e : made)
            FreeEntity(e);
        for (const auto& t : textures)
            FreeTexture(t);
        AntiAlias(0);
        AmbientLight(127.5f, 127.5f, 127.5f);
        Wireframe(0);
        if (!FixedFunctionContext()) return;
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glClientActiveTextureARB(GL_TEXTURE0_ARB);
        glMatrixMode(GL_MODELVIEW);
        glPopClientAttrib();
        glPopAttrib();
    }

    template <class T> std::shared_ptr<T> Keep(std::shared_ptr<T> ent) {
        made.push_back(ent);
        return ent;
    }

    // Adds a quad from (x0, y0) to (x1, y1) at depth z, facing the camera, with
    // u and v running 0..1 from left to right and top to bottom.
    static void AddQuad(const std::shared_ptr<TSurface>& surf, float x0, float y0, float x1,
                        float y1, float z) {
        const int v0 = AddVertex(surf, x0, y0, z, 0, 1);
        AddVertex(surf, x0, y1, z, 0, 0);
        AddVertex(surf, x1, y1, z, 1, 0);
        AddVertex(surf, x1, y0, z, 1, 1);
        AddTriangle(surf, v0, v0 + 1, v0 + 2);
        AddTriangle(surf, v0, v0 + 2, v0 + 3);
    }

    // A full-bright square of half-size `half` centred on the view axis at depth z.
    std::shared_ptr<TMesh> Square(float z, const Rgb& colour, float half = 1.0f) {
        auto mesh = Keep(CreateMesh());
        AddQuad(CreateSurface(mesh), -half, -half, half, half, 0);
        PositionEntity(mesh, 0, 0, z);
        EntityColor(mesh, colour[0], colour[1], colour[2]);
        EntityFX(mesh, 1);
        return mesh;
    }

    // A texture of w x h texels from a rule, uploaded as given (alpha included).
    std::shared_ptr<TTexture> Texture(int w, int h, int flags,
                                      const std::function<Rgba(int x, int y)>& texel) {
        auto tex = CreateTexture(w, h, flags);
        textures.push_back(tex);
        std::vector<unsigned char> pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c : texel(x, y))
                    pixels.push_back(static_cast<unsigned char>(c));
        glBindTexture(GL_TEXTURE_2D, render::TextureName(tex->frame_textures[0]));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return tex;
    }

    std::shared_ptr<TTexture> Plain(const Rgb& c) {
        return Texture(2, 2, 1, [&](int, int) { return Rgba{c[0], c[1], c[2], 255}; });
    }

    static Rgb Centre() { return ReadPixel(400, 300); }

    std::shared_ptr<TCamera> cam;
    std::vector<std::shared_ptr<TEntity>> made;
    std::vector<std::shared_ptr<TTexture>> textures;
};
