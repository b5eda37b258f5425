// Drivers without the buffer-object or multitexture extensions: with their entry
// points missing, meshes are drawn from client arrays on texture unit 0 and text
// is still written, instead of calling through null pointers.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include "core/global.h"
#include "render_scene.h"

namespace {

const Rgb kGreen = {0, 255, 0};

// Takes the extensions' entry points away while it lives, as GLEW leaves them on
// a driver that lacks the extensions, and turns buffers off for new surfaces.
class WithoutExtensions {
  public:
    WithoutExtensions()
        : gen(glGenBuffersARB), bind(glBindBufferARB), data(glBufferDataARB),
          del(glDeleteBuffersARB), active(glActiveTextureARB), client(glClientActiveTextureARB),
          vbo_enabled(TGlobal::vbo_enabled) {
        glGenBuffersARB = nullptr;
        glBindBufferARB = nullptr;
        glBufferDataARB = nullptr;
        glDeleteBuffersARB = nullptr;
        glActiveTextureARB = nullptr;
        glClientActiveTextureARB = nullptr;
        TGlobal::vbo_enabled = 0;
    }
    ~WithoutExtensions() {
        glGenBuffersARB = gen;
        glBindBufferARB = bind;
        glBufferDataARB = data;
        glDeleteBuffersARB = del;
        glActiveTextureARB = active;
        glClientActiveTextureARB = client;
        TGlobal::vbo_enabled = vbo_enabled;
    }
    WithoutExtensions(const WithoutExtensions&) = delete;
    WithoutExtensions& operator=(const WithoutExtensions&) = delete;

  private:
    PFNGLGENBUFFERSARBPROC gen;
    PFNGLBINDBUFFERARBPROC bind;
    PFNGLBUFFERDATAARBPROC data;
    PFNGLDELETEBUFFERSARBPROC del;
    PFNGLACTIVETEXTUREARBPROC active;
    PFNGLCLIENTACTIVETEXTUREARBPROC client;
    int vbo_enabled;
};

class FallbackTest : public RenderScene {};

// One textured square made before the extensions went (its surface asked for
// buffers) and one made after; both must be drawn.
TEST_F(FallbackTest, MeshesAndTextDrawWithoutTheExtensions) {
    auto green = Plain(kGreen);
    auto before = Square(4, {255, 255, 255}, 0.5f);
    PositionEntity(before, -1, 0, 4);
    EntityTexture(before, green);
    const auto left = ScreenOf(-1, 0, 4), right = ScreenOf(1, 0, 4);
    {
        WithoutExtensions missing;
        auto after = Square(4, {255, 255, 255}, 0.5f);
        PositionEntity(after, 1, 0, 4);
        EntityTexture(after, green);
        RenderWorld();
        EXPECT_TRUE(Near(ReadPixel(left[0], left[1]), kGreen)) << "made with buffers";
        EXPECT_TRUE(Near(ReadPixel(right[0], right[1]), kGreen)) << "made without";
        Text(10, 10, "client arrays");
        FreeEntity(after);
    }
}

} // namespace
